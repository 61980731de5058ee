/*
 * Wraps the system's Unicode file-open dialog behind UTF-8 strings and a control-style filter
 * text. ConvertFilter turns "description|pattern" text into the NUL-separated list the dialog
 * reads. OpenDialogFlags merges the caller's bits with the boolean options. ShowOpenDialog fills
 * an OPENFILENAMEW record with NUL-padded buffers and, on success, copies the path, name, flags,
 * filter index and chosen filter pair back into its in/out arguments. On cancel it clears those
 * arguments instead.
 */
#include "ui/mCommonDialog.h"

#include <commdlg.h>

#include <cstddef>

#include "platform/Host.h"
#include "platform/Unicode.h"

namespace {

// A path of any length the system allows; a file's name is shorter.
constexpr std::size_t kPathBufferLength = 32768;
constexpr std::size_t kNameBufferLength = 260;
// The record without its trailing reserved fields (OPENFILENAME_SIZE_VERSION_400W),
// which every version of the dialog accepts.
constexpr DWORD kRecordSize = offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(LPCWSTR);
// The check only applies to 32-bit builds; on other pointer sizes the condition is always true.
static_assert(sizeof(void*) != 4 || kRecordSize == 76);

// The initial text followed by NULs up to the buffer's length (longer texts are cut).
std::wstring TextBuffer(const std::string& initial, std::size_t length) {
    // The text is cut to length - 1 characters, so at least one NUL always ends it. For example,
    // with length 260, at most 259 characters are kept and the rest of the buffer is padding.
    std::wstring buffer = WideFromUtf8(initial).substr(0, length - 1);
    buffer.resize(length, L'\0');
    return buffer;
}

// find returns npos when no NUL is present, and substr then keeps the whole text.
std::string TrimAtNull(const std::wstring& text) { return Utf8ForShowing(text.substr(0, text.find(L'\0'))); }

// An empty text leaves the choice to the dialog.
const wchar_t* TextOrNothing(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

DWORD OpenDialogFlags(bool bFileMustExist, bool bMultiSelect, bool bReadOnly, bool bHideReadOnly, long lFlags) {
    // The six option bits are cleared from the caller's flags and set again only from the
    // booleans. As a result, hook and template bits never reach the dialog, and OFN_READONLY in
    // lFlags is dropped unless bReadOnly is set.
    DWORD flags = static_cast<DWORD>(lFlags) & ~static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT |
                                                                   OFN_READONLY | OFN_HIDEREADONLY |
                                                                   OFN_ENABLEHOOK | OFN_ENABLETEMPLATE);
    if (bFileMustExist) flags |= OFN_FILEMUSTEXIST;
    if (bMultiSelect) flags |= OFN_ALLOWMULTISELECT;
    if (bReadOnly) flags |= OFN_READONLY;
    if (bHideReadOnly) flags |= OFN_HIDEREADONLY;
    return flags;
}

std::string ConvertFilter(const std::string& sFilter) {
    std::string converted = sFilter;
    for (char& c : converted)
        if (c == '|' || c == ':') c = '\0';
    converted.append(2, '\0');
    return converted;
}

// Returns the n-th "description\0pattern" pair, counting from 1. For example, with
// "Text\0*.txt\0All\0*.*\0\0" and n = 2, the loop skips to position 11, and the result is the 7
// characters "All\0*.*".
std::string FilterPairAt(const std::string& converted, long n) {
    if (n < 1) return {};
    std::size_t start = 0;
    for (long pair = 1; pair < n; ++pair) {
        std::size_t description = converted.find('\0', start);
        std::size_t pattern = description == std::string::npos ? description : converted.find('\0', description + 1);
        if (pattern == std::string::npos) return {};
        start = pattern + 1;
    }
    std::size_t description = converted.find('\0', start);
    // Past the last pair, start lands on one of the appended NULs, so an index beyond the list,
    // like n < 1, gives an empty text.
    if (description == std::string::npos || description == start) return {};
    std::size_t pattern = converted.find('\0', description + 1);
    return converted.substr(start, pattern == std::string::npos ? std::string::npos : pattern - start);
}

bool ShowOpenDialog(std::string& sFileName, std::string& sFileTitle, bool bFileMustExist, bool bMultiSelect,
                    bool& bReadOnly, bool bHideReadOnly, std::string& sFilter, long& lFilterIndex,
                    const std::string& sInitDir, const std::string& sTitle, const std::string& sDefaultExt,
                    HWND lOwner, long& lFlags) {
    std::string filter = ConvertFilter(sFilter);
    std::wstring wideFilter = WideFromUtf8(filter), initialFolder = WideFromUtf8(sInitDir),
                 title = WideFromUtf8(sTitle), extension = WideFromUtf8(sDefaultExt);
    std::wstring file = TextBuffer(sFileName, kPathBufferLength);
    std::wstring name = TextBuffer(sFileTitle, kNameBufferLength);

    OPENFILENAMEW request{};
    request.lStructSize = kRecordSize;
    // kNoOwner asks for a dialog without an owner window.
    request.hwndOwner = lOwner == kNoOwner ? nullptr : lOwner;
    request.lpstrFilter = wideFilter.c_str();
    request.nFilterIndex = static_cast<DWORD>(lFilterIndex);
    request.lpstrFile = file.data();
    request.nMaxFile = kPathBufferLength;
    request.lpstrFileTitle = name.data();
    request.nMaxFileTitle = kNameBufferLength;
    request.lpstrInitialDir = TextOrNothing(initialFolder);
    request.lpstrTitle = TextOrNothing(title);
    request.Flags = OpenDialogFlags(bFileMustExist, bMultiSelect, bReadOnly, bHideReadOnly, lFlags);
    request.lpstrDefExt = TextOrNothing(extension);

    // Only a result of 1 counts as a choice; any other result takes the clearing path below.
    if (TheHost().OpenFileDialog(&request) == 1) {
        sFileName = TrimAtNull(file);
        sFileTitle = TrimAtNull(name);
        lFlags = static_cast<long>(request.Flags);
        lFilterIndex = static_cast<long>(request.nFilterIndex);
        // The converted filter is reused here to return the pair that matches the index the dialog
        // ended on.
        sFilter = FilterPairAt(filter, lFilterIndex);
        // bReadOnly is only ever set to true here; when the returned flags lack OFN_READONLY it
        // keeps the caller's value.
        if (request.Flags & OFN_READONLY) bReadOnly = true;
        return true;
    }
    sFileName.clear();
    sFileTitle.clear();
    sFilter.clear();
    lFlags = 0;
    // After a cancel the index is -1, so no filter pair is reported as chosen.
    lFilterIndex = -1;
    return false;
}
