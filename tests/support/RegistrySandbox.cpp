/*
 * Redirects HKEY_LOCAL_MACHINE for this process to a fresh key under HKEY_CURRENT_USER, named by
 * process id. Code under test then reads the values a test sets with SetText or SetGame. The
 * destructor removes the redirection and deletes the key.
 */
#include "support/RegistrySandbox.h"

#include <stdexcept>

RegistrySandbox::RegistrySandbox() : path_("Software\\VantrellTest\\Machine" + std::to_string(GetCurrentProcessId())) {
    // A key left over from an earlier run with the same process id is deleted first, so every
    // sandbox starts empty.
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
    if (RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root_, nullptr) !=
        ERROR_SUCCESS)
        throw std::runtime_error("cannot create the test registry key");
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, root_);
}

RegistrySandbox::~RegistrySandbox() {
    // The redirection is removed before root_ is closed and its tree deleted.
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegCloseKey(root_);
    RegDeleteTreeA(HKEY_CURRENT_USER, path_.c_str());
}

void RegistrySandbox::SetText(const std::string& key, const std::string& name, const std::string& value) {
    HKEY opened;
    if (RegCreateKeyExA(root_, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS)
        throw std::runtime_error("cannot create " + key);
    RegSetValueExA(opened, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(opened);
}

void RegistrySandbox::SetGame(const std::string& installDir, const std::string& cdDrive) {
    const char* key = "SOFTWARE\\EA Games\\Need For Speed Hot Pursuit 2";
    SetText(key, "Install Dir", installDir);
    SetText(key, "CD Drive", cdDrive);
}
