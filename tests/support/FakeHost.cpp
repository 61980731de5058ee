#include "support/FakeHost.h"

#include <cstring>

int FakeHost::Ask(HWND owner, const std::string& text, const std::string& title, UINT style) {
    asked.push_back({owner, text, title, style});
    if (onAsk) onAsk(asked.back());
    if (!answers.empty()) {
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL: return IDCANCEL;
        case MB_YESNO: return IDNO;
        case MB_YESNOCANCEL: return IDCANCEL;
        default: return IDOK;
    }
}

void FakeHost::EndProgramAtOnce() {
    ++endings;
    throw ProgramEnded{};
}

double FakeHost::SecondsOfDay() {
    double now = clock;
    clock += tick;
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

BOOL FakeHost::OpenFileDialog(OPENFILENAMEA* request) {
    dialogRequests.push_back(*request);
    const char* end = request->lpstrFilter;
    while (end[0] || end[1]) ++end;
    requestTexts.push_back({request->lpstrTitle, request->lpstrDefExt, std::string(request->lpstrFilter, end + 2)});
    if (pickedFile.empty()) return FALSE;
    std::strncpy(request->lpstrFile, pickedFile.c_str(), request->nMaxFile - 1);
    request->lpstrFile[request->nMaxFile - 1] = '\0';
    if (request->lpstrFileTitle) {
        std::string title = pickedFile.substr(pickedFile.find_last_of('\\') + 1);
        std::strncpy(request->lpstrFileTitle, title.c_str(), request->nMaxFileTitle - 1);
    }
    return TRUE;
}

DWORD FakeHost::LogicalDrives() { return realDrives ? GetLogicalDrives() : drives; }

UINT FakeHost::DriveType(const std::string& root) {
    if (realDrives) return GetDriveTypeA(root.c_str());
    auto type = driveTypes.find(root);
    return type == driveTypes.end() ? DRIVE_FIXED : type->second;
}
