#pragma once
// Redirects HKEY_LOCAL_MACHINE of this process to a fresh key under
// HKEY_CURRENT_USER, so tests can lay out (or leave out) the game's key
// without touching the prefix's real machine key.
#include <windows.h>

#include <string>

class RegistrySandbox {
public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

    // Writes a REG_SZ value under the redirected machine key.
    void SetText(const std::string& key, const std::string& name, const std::string& value);
    void SetGame(const std::string& installDir, const std::string& cdDrive);

private:
    std::string path_;
    HKEY root_ = nullptr;
};
