#pragma once
// A scripted host for tests: message boxes answer from a script and are recorded,
// ending the program throws ProgramEnded, the clock moves only when read (or is
// the real one), and the shell and the open-file dialog are recorded and scripted.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Host.h"

struct ProgramEnded {};

struct AskedMessage {
    HWND owner;
    std::string text;
    std::string title;
    UINT style;
    bool utf8 = false;  // shown by AskUtf8
};

struct ShellCall {
    std::string target;
    std::string workingFolder;
    std::string verb = "open";
    std::string parameters;
};

class FakeHost : public Host {
public:
    FakeHost() { UseHost(this); }
    ~FakeHost() override { UseHost(nullptr); }

    // Answers for the next message boxes, in order; when none is left, a box
    // answers IDOK (or IDCANCEL for OK/Cancel boxes, IDNO for Yes/No boxes).
    std::deque<int> answers;
    // Runs when a message box is shown (after it was recorded), e.g. to fix the
    // condition that a prompt asks about.
    std::function<void(const AskedMessage&)> onAsk;
    std::vector<AskedMessage> asked;

    int endings = 0;
    double clock = 36000.0;       // seconds since midnight
    double tick = 0.05;           // how far the time of day moves at each reading
    ULONGLONG milliseconds = 0;   // the monotonic count that waits measure
    ULONGLONG millisecondStep = 50;  // how far it moves at each reading
    bool realClock = false;       // waits measure the real host's clock instead
    int pumps = 0;
    bool pumpRealEvents = true;
    std::function<void()> onPump;

    std::vector<ShellCall> shellCalls;
    // What ShellRunAs answers: 0 when the new process was asked for.
    DWORD runAsAnswer = 0;
    bool elevated = false;
    // Scripted answers of the file-creation probe by folder; other folders
    // are probed for real.
    std::map<std::string, DWORD> probeAnswers;
    std::vector<std::string> probedFolders;

    // The open-file dialog: the path the "user" picks (UTF-8), or empty to cancel.
    std::string pickedFile;
    std::vector<OPENFILENAMEW> dialogRequests;
    // The texts of each request, which live only during the call.
    struct DialogTexts {
        std::string title, defaultExtension, filter;
    };
    std::vector<DialogTexts> requestTexts;

    // The drives beyond the registry's CD drive: none unless a test sets them, so
    // no test finds a CD of the machine's by chance; realDrives asks the system.
    DWORD drives = 0;
    std::map<std::string, UINT> driveTypes;  // by root ("E:\\"); DRIVE_FIXED when not given
    bool realDrives = false;

    int Ask(HWND owner, const std::string& text, const std::string& title, UINT style) override;
    int AskUtf8(HWND owner, const std::string& text, const std::string& title, UINT style) override;
    [[noreturn]] void EndProgramAtOnce() override;
    double SecondsOfDay() override;
    ULONGLONG Milliseconds() override;
    void PumpEvents() override;
    void ShellOpen(const std::string& target, const std::string& workingFolder) override;
    DWORD ShellRunAs(const std::string& program, const std::string& parameters,
                     const std::string& workingFolder) override;
    bool RunsElevated() override { return elevated; }
    DWORD ProbeFileCreation(const std::string& folder, const std::string& namePrefix) override;
    BOOL OpenFileDialog(OPENFILENAMEW* request) override;
    DWORD LogicalDrives() override;
    UINT DriveType(const std::string& root) override;

private:
    int Answer(const AskedMessage& message);
};
