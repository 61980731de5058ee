// Arbitrary bytes as a ZIP archive: the engine listing, testing and extracting
// every entry (into memory), with a password at hand, with and without folder
// names, in a single-byte and a double-byte code page (into which names in
// UTF-8 and the OEM code page are turned); each run reads the archive's
// structure afresh.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "archive/CodePage.h"
#include "archive/ZipArchive.h"
#include "archive/ZipEngine.h"

namespace {

// Every structure and entry kind fits in far less. Larger inputs (the seed of
// 1,100 entries and what grows from it) only repeat entries, eight runs over
// each, and cost a hundred times the time that finds new paths.
constexpr size_t kMostInputBytes = 64 * 1024;

const uint8_t* gData = nullptr;
size_t gSize = 0;

class DiscardedOutput final : public OutputFile {
public:
    bool Write(const void*, size_t, std::string&) override { return true; }
    bool Commit(uint32_t, std::string&) override { return true; }
};

// The fuzz input is the archive; everything written is thrown away.
class MemoryFiles final : public ExtractionFiles {
public:
    char Separator() const override { return '/'; }
    std::unique_ptr<ArchiveSource> OpenArchive(const std::string&, std::string&) override {
        return std::make_unique<MemorySource>(gData, gSize);
    }
    bool Exists(const std::string&) override { return false; }
    bool MakeFolder(const std::string&, std::string&) override { return true; }
    std::unique_ptr<OutputFile> CreateOutput(const std::string&, std::string&) override {
        return std::make_unique<DiscardedOutput>();
    }
};

int32_t UNZIP_API Print(char*, uint32_t) { return 0; }
int32_t UNZIP_API Password(char* buffer, int32_t, const char*, const char*) {
    std::strcpy(buffer, "secret");
    return 0;
}
bool Japanese(unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

// Into a made-up double-byte code page: ASCII as it is, characters up to
// U+00FF as a lead byte and a second byte that may be 0x5C or any other ASCII
// character, the rest lost.
bool JapaneseAnsi(std::u16string_view text, std::string& ansi) {
    ansi.clear();
    bool held = true;
    for (char16_t c : text) {
        if (c < 0x80) {
            ansi += static_cast<char>(c);
        } else if (c <= 0xFF) {
            ansi += '\x83';
            ansi += static_cast<char>(c & 0x7F);
        } else {
            ansi += '?';
            held = false;
        }
    }
    return held;
}

bool IsAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The double-byte code page changes only how names beyond ASCII are walked
// and converted: when every name is ASCII (or no name can be read), the second
// set of runs would repeat the first.
bool AnyNameBeyondAscii(const uint8_t* data, size_t size) {
    MemorySource source(data, size);
    ZipDirectory directory;
    std::string problem;
    if (!ReadZipDirectory(source, directory, problem)) return false;
    for (const ZipEntry& entry : directory.entries)
        if (!IsAscii(entry.name) || !IsAscii(entry.storedName) || !entry.lostCharacters.empty()) return true;
    return false;
}

void UNZIP_API Message(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t, char,
                       const char*, const char*, uint32_t, char) {}

// Runs the engine over the input: mode 0 lists, 1 tests, 2 and 3 extract with
// and without folder names. The test run leaves out a name, so that every
// entry's name is matched against the list. Answers the engine's status.
int32_t RunMode(int mode) {
    MemoryFiles files;
    UnzipCallbacks callbacks;
    callbacks.print = Print;
    callbacks.password = Password;
    callbacks.message = Message;
    UnzipOptions options;
    options.zipFile = "fuzz.zip";
    options.extractFolder = "out";
    options.flags.listOnly = mode == 0;
    options.flags.testZip = mode == 1;
    options.flags.useFolderNames = mode != 3;
    char excluded[] = "Left\\Out.TXT";
    char* excludes[] = {excluded};
    return RunSingleEntryUnzip(files, nullptr, 0, nullptr, mode == 1 ? 1 : 0, excludes, options, callbacks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMostInputBytes) return -1;  // kept out of the corpus
    gData = data;
    gSize = size;
    UseCodePages({});
    // An archive whose structure cannot be read stops every run at the same
    // place (the listing says so): the listing and one other run take every
    // path there is, in either code page.
    if (RunMode(0) == kUnzipNoZip) {
        RunMode(1);
        return 0;
    }
    for (int mode = 1; mode < 4; ++mode) RunMode(mode);
    // The listing walks no names: in the double-byte code page it would repeat itself.
    if (AnyNameBeyondAscii(data, size)) {
        CodePages japanese;
        japanese.isLeadByte = Japanese;
        japanese.unicodeToAnsi = JapaneseAnsi;
        UseCodePages(japanese);
        for (int mode = 1; mode < 4; ++mode) RunMode(mode);
        UseCodePages({});
    }
    return 0;
}
