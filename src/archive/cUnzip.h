#pragma once
// The archive extractor: the program's only way into ZIP, RAR and 7z archives.
//
// How the owner uses it (Add Car):
//   class frmMain : public cUnzipEvents { ...overrides of the events it handles... };
//   cUZ = std::make_unique<cUnzip>(this);   // this: the cUnzipEvents owner
//   cUZ->SetZipFile(package);               // also empties the entry table
//   cUZ->SetUnzipFolder(storeFolder);
//   cUZ->SetOverwriteExisting(true);
//   cUZ->SetUseFolderNames(false);          // every file lands directly in storeFolder
//   bool clean = cUZ->Unzip();              // returns once the extraction has ended
// The events are raised from inside Unzip (and Directory), on the caller's
// thread. A successful extraction raises at least one Progress; Unzip answers
// true only when every entry was extracted: a refused, unreadable or
// password-protected entry makes it answer false, and Problems() says why.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/mUnzip.h"

// What the owner hears while Directory or Unzip runs; unhandled events keep
// their starting answers.
class cUnzipEvents {
public:
    // The library is about to process the entry sMsg; bCancel = true asks it to stop.
    virtual void Cancel(const std::string& /*sMsg*/, bool& /*bCancel*/) {}
    // sFIle exists; eResponse (starting at 100, "no") is the answer.
    virtual void OverwritePrompt(const std::string& /*sFIle*/, int32_t& /*eResponse*/) {}
    // An entry is encrypted; an empty (or blank) sPassword or bCancel refuses,
    // and no further request comes during the same call.
    virtual void PasswordRequest(std::string& /*sPassword*/, bool& /*bCancel*/) {}
    // A message of the library (lCount is always 1).
    virtual void Progress(int32_t /*lCount*/, const std::string& /*sMsg*/) {}

protected:
    ~cUnzipEvents() = default;
};

// A date and time as the listing gives it (to the minute; seconds are 0).
struct UnzipDate {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    bool operator==(const UnzipDate&) const = default;
};

class cUnzip {
public:
    explicit cUnzip(cUnzipEvents* owner = nullptr);
    ~cUnzip();
    cUnzip(const cUnzip&) = delete;
    cUnzip& operator=(const cUnzip&) = delete;

    bool ExtractOnlyNewer() const { return options_.flags.extractOnlyNewer != 0; }
    void SetExtractOnlyNewer(bool value) { options_.flags.extractOnlyNewer = value ? 1 : 0; }
    bool SpaceToUnderScore() const { return options_.flags.spaceToUnderscore != 0; }
    void SetSpaceToUnderScore(bool value) { options_.flags.spaceToUnderscore = value ? 1 : 0; }
    bool PromptToOverwrite() const { return options_.flags.promptToOverwrite != 0; }
    void SetPromptToOverwrite(bool value) { options_.flags.promptToOverwrite = value ? 1 : 0; }
    int32_t MessageLevel() const { return options_.flags.messageLevel; }
    void SetMessageLevel(int32_t value) { options_.flags.messageLevel = value; }
    bool TestZip() const { return options_.flags.testZip != 0; }
    void SetTestZip(bool value) { options_.flags.testZip = value ? 1 : 0; }
    bool UseFolderNames() const { return options_.flags.useFolderNames != 0; }
    void SetUseFolderNames(bool value) { options_.flags.useFolderNames = value ? 1 : 0; }
    bool OverwriteExisting() const { return options_.flags.overwriteExisting != 0; }
    void SetOverwriteExisting(bool value) { options_.flags.overwriteExisting = value ? 1 : 0; }
    bool ConvertCRToCRLF() const { return options_.flags.convertCRToCRLF != 0; }
    void SetConvertCRToCRLF(bool value) { options_.flags.convertCRToCRLF = value ? 1 : 0; }
    bool CaseSensitiveFileNames() const { return options_.flags.caseSensitive != 0; }
    void SetCaseSensitiveFileNames(bool value) { options_.flags.caseSensitive = value ? 1 : 0; }

    const std::string& ZipFile() const { return zipFile_; }
    void SetZipFile(const std::string& path);  // also empties the entry table
    const std::string& UnzipFolder() const { return unzipFolder_; }
    void SetUnzipFolder(const std::string& folder) { unzipFolder_ = folder; }
    int32_t FileCount() const { return static_cast<int32_t>(entries_.size()); }

    // Per-entry properties: lIndex from 1 to FileCount, else std::out_of_range.
    std::string Filename(int32_t lIndex) const { return At(lIndex).fileName; }
    std::string FileDirectory(int32_t lIndex) const { return At(lIndex).directory; }
    int32_t FileSize(int32_t lIndex) const { return At(lIndex).size; }
    // Ratio × size / 100; std::overflow_error when the product leaves 32 signed bits.
    int32_t FilePackedSize(int32_t lIndex) const;
    int32_t FileCompressionRatio(int32_t lIndex) const { return At(lIndex).ratio; }
    UnzipDate FileDate(int32_t lIndex) const { return At(lIndex).date; }
    uint32_t FileCRC(int32_t lIndex) const { return At(lIndex).crc; }
    std::string FileCompressionMethod(int32_t lIndex) const { return At(lIndex).method; }
    bool FileEncrypted(int32_t lIndex) const { return At(lIndex).encrypted; }
    bool FileSelected(int32_t lIndex) const { return At(lIndex).selected; }
    void SetFileSelected(int32_t lIndex, bool selected) { At(lIndex).selected = selected; }

    // Lists ZipFile into the entry table, after the entries already there.
    void Directory();
    // Extracts the selected entries (all when none or every one is selected)
    // into UnzipFolder; true only when the extraction succeeded.
    bool Unzip();
    // What the library reported as wrong during the last Directory or Unzip,
    // one message each, in order: names refused and why, damaged data (a CRC
    // error), unsupported methods, passwords not given, files not written.
    const std::vector<std::string>& Problems() const { return problems_; }
    // The library's version; dDate is left as passed.
    void GetVersion(int32_t& lMajor, int32_t& lMinor, int32_t& lRevision, UnzipDate& dDate,
                    std::string& sExtraInfo);

    // For mUnzip's callbacks alone.
    void AddListedEntry(const std::string& name, const std::string& folder, const UnzipDate& date, int32_t size,
                        uint32_t crc, bool encrypted, int32_t factor, const std::string& method);
    void RaiseCancel(const std::string& sMsg, bool& bCancel);
    void RaiseOverwritePrompt(const std::string& sFIle, int32_t& eResponse);
    void RaisePasswordRequest(std::string& sPassword, bool& bCancel);
    void RaiseProgress(int32_t lCount, const std::string& sMsg);

private:
    struct Entry {
        std::string fileName;
        std::string directory;
        int32_t size = 0;
        int32_t ratio = 0;
        std::string method;
        UnzipDate date;
        uint32_t crc = 0;
        bool encrypted = false;
        bool selected = true;
    };
    const Entry& At(int32_t lIndex) const;
    Entry& At(int32_t lIndex);
    std::vector<std::string> SelectedPaths() const;

    cUnzipEvents* owner_;
    UnzipOptionsRecord options_;
    std::string zipFile_;
    std::string unzipFolder_;
    std::vector<Entry> entries_;
    std::vector<std::string> problems_;
};
