#pragma once
// Files for the windows-free archive tests, which run natively and under Wine.
#include <cstdint>
#include <string>
#include <vector>

// A fresh folder holding an "out" folder to extract into; the tests look at
// the whole scratch folder to prove that nothing landed beside "out".
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Root() const { return root_; }
    // The extraction folder (not made yet).
    std::string Out() const { return Join(root_, "out"); }
    static std::string Join(const std::string& folder, const std::string& relative);

private:
    std::string root_;
};

// Every file under the folder, as relative paths with '/', sorted.
std::vector<std::string> FilesUnder(const std::string& folder);
// Every folder under the folder, the same way.
std::vector<std::string> FoldersUnder(const std::string& folder);
std::string ReadWhole(const std::string& path);
void WriteWhole(const std::string& path, const std::string& content);
// A fixture made by tests/fixtures/make-fixtures, as a path of this platform.
std::string Fixture(const std::string& name);

// Numbers as RAR writes them: little-endian, and RAR 5's of variable length.
std::string Little(uint64_t value, int count);
std::string Vint(uint64_t value);
uint32_t Crc(const std::string& bytes);
// A RAR 4 archive whose comment is stored as it is, then one stored file, as
// RAR 3 and 4 write them: no archiver in Debian writes RAR, and RAR packs
// comments only when they are long.
std::string Rar4WithStoredComment(const std::string& comment);

// Code page 932's rules (Japanese) in place of the system's while it lives:
// lead bytes 0x81 to 0x9F and 0xE0 to 0xFC.
class JapaneseCodePage {
public:
    JapaneseCodePage();
    ~JapaneseCodePage();
    JapaneseCodePage(const JapaneseCodePage&) = delete;
    JapaneseCodePage& operator=(const JapaneseCodePage&) = delete;
};

// The code pages of western Windows in place of the system's while it lives:
// ANSI 1252, and OEM 437 (the United States) or 850 (western Europe).
class WesternCodePages {
public:
    explicit WesternCodePages(int oem);
    ~WesternCodePages();
    WesternCodePages(const WesternCodePages&) = delete;
    WesternCodePages& operator=(const WesternCodePages&) = delete;
};
