/*
 * Implements the scripted host. Each override records its call in public fields that tests
 * inspect, then answers from a script set beforehand, or else from a default or the real system.
 * Message boxes go through Answer, and both clocks advance each time they are read. The open-file
 * dialog fills the caller's buffers as the system dialog would.
 */
#include "support/FakeHost.h"

#include <algorithm>
#include <cstring>

#include "platform/Unicode.h"

int FakeHost::Ask(HWND owner, const std::string& text, const std::string& title, UINT style) {
    return Answer({owner, text, title, style, false});
}

int FakeHost::AskUtf8(HWND owner, const std::string& text, const std::string& title, UINT style) {
    return Answer({owner, text, title, style, true});
}

// The message is recorded before onAsk runs, so the callback sees it as asked.back(). Scripted
// answers are used first in, first out; when none is left, the box's button type picks the answer,
// so an MB_YESNO box gets IDNO.
int FakeHost::Answer(const AskedMessage& message) {
    asked.push_back(message);
    if (onAsk) onAsk(asked.back());
    if (!answers.empty()) {
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (message.style & MB_TYPEMASK) {
        case MB_OKCANCEL: return IDCANCEL;
        case MB_YESNO: return IDNO;
        case MB_YESNOCANCEL: return IDCANCEL;
        default: return IDOK;
    }
}

void FakeHost::EndProgramAtOnce() {
    ++endings;
    // Throws instead of exiting, so a test can catch ProgramEnded; the count is taken before the
    // throw.
    throw ProgramEnded{};
}

double FakeHost::SecondsOfDay() {
    double now = clock;
    clock += tick;
    // Returns the time before the step and wraps at midnight: with clock at 86399.98 it returns
    // that value and moves to 0.03.
    if (clock >= 86400.0) clock -= 86400.0;
    return now;
}

ULONGLONG FakeHost::Milliseconds() {
    if (realClock) return RealHost().Milliseconds();
    ULONGLONG now = milliseconds;
    milliseconds += millisecondStep;
    return now;
}

void FakeHost::PumpEvents() {
    ++pumps;
    if (onPump) onPump();
    // When enabled, empties the thread's whole queue through DispatchEvent before returning.
    if (!pumpRealEvents) return;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchEvent(msg);
}

void FakeHost::ShellOpen(const std::string& target, const std::string& workingFolder) {
    shellCalls.push_back({target, workingFolder, "open", ""});
}

DWORD FakeHost::ShellRunAs(const std::string& program, const std::string& parameters,
                           const std::string& workingFolder) {
    shellCalls.push_back({program, workingFolder, "runas", parameters});
    return runAsAnswer;
}

DWORD FakeHost::ProbeFileCreation(const std::string& folder, const std::string& namePrefix) {
    probedFolders.push_back(folder);
    auto scripted = probeAnswers.find(folder);
    return scripted != probeAnswers.end() ? scripted->second : CreateAndRemoveFileIn(folder, namePrefix);
}

BOOL FakeHost::OpenFileDialog(OPENFILENAMEW* request) {
    dialogRequests.push_back(*request);
    const wchar_t* end = request->lpstrFilter;
    while (end[0] || end[1]) ++end;
    auto utf8 = [](std::wstring_view text) { return Utf8ForShowing(text); };
    requestTexts.push_back({utf8(request->lpstrTitle), utf8(request->lpstrDefExt),
                            utf8(std::wstring_view(request->lpstrFilter, end + 2 - request->lpstrFilter))});
    if (pickedFile.empty()) return FALSE;
    std::wstring picked = WideFromUtf8(pickedFile);
    // Cut to nMaxFile - 1 characters so the copy, which includes the NUL, fits the caller's
    // buffer.
    picked.resize(std::min<std::size_t>(picked.size(), request->nMaxFile - 1));
    std::copy(picked.c_str(), picked.c_str() + picked.size() + 1, request->lpstrFile);
    if (request->lpstrFileTitle) {
        // The title is what follows the last backslash; with no backslash, find_last_of gives npos
        // and npos + 1 is 0, so the whole path is used.
        std::wstring title = picked.substr(picked.find_last_of(L'\\') + 1);
        title.resize(std::min<std::size_t>(title.size(), request->nMaxFileTitle - 1));
        std::copy(title.c_str(), title.c_str() + title.size() + 1, request->lpstrFileTitle);
    }
    return TRUE;
}

DWORD FakeHost::LogicalDrives() { return realDrives ? GetLogicalDrives() : drives; }

UINT FakeHost::DriveType(const std::string& root) {
    if (realDrives) return GetDriveTypeA(root.c_str());
    auto type = driveTypes.find(root);
    // Roots not scripted count as fixed drives, so no CD is found unless a test sets one.
    return type == driveTypes.end() ? DRIVE_FIXED : type->second;
}
