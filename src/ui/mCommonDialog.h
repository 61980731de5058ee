#pragma once
// The standard open-file dialog in one operation. Its texts are UTF-8: the
// file chosen may lie in a folder whose name the ANSI code page cannot hold.
#include <windows.h>

#include <string>

// lOwner for a dialog without an owner window.
inline const HWND kNoOwner = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

// The dialog's Flags: the four bits from the Booleans, every other bit of
// lFlags as given except the hook and template bits, which are always cleared.
DWORD OpenDialogFlags(bool bFileMustExist, bool bMultiSelect, bool bReadOnly, bool bHideReadOnly, long lFlags);

// "Desc|*.a|Desc 2|*.b" with every "|" and ":" made a NUL, and two NULs after.
std::string ConvertFilter(const std::string& sFilter);

// The n-th description/pattern pair (from 1) of a converted filter: its
// description, a NUL and its pattern; empty when there is no such pair.
std::string FilterPairAt(const std::string& converted, long n);

// Shows the open-file dialog modally. True when the user chose a file: then
// sFileName is its full path, sFileTitle its name, sFilter the pair in use
// (FilterPairAt), lFilterIndex that pair's number, lFlags the dialog's flags,
// and bReadOnly True when the read-only box came back checked. False when the
// dialog was cancelled or failed: the texts empty, lFilterIndex -1, lFlags 0.
bool ShowOpenDialog(std::string& sFileName, std::string& sFileTitle, bool bFileMustExist, bool bMultiSelect,
                    bool& bReadOnly, bool bHideReadOnly, std::string& sFilter, long& lFilterIndex,
                    const std::string& sInitDir, const std::string& sTitle, const std::string& sDefaultExt,
                    HWND lOwner, long& lFlags);
