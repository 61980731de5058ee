/*
 * Lists a cUnzip directory as ListedFile values and tests a password by decrypting one entry in
 * test mode. TryPackagePassword opens its own cUnzip on the package, with TrialPassword answering
 * its password requests, and sorts the outcome by the engine's problem texts.
 */
#include "operations/PackageChoices.h"

#include <algorithm>

#include "archive/cUnzip.h"

namespace {

// Gives the extractor the password under trial, as often as it asks.
class TrialPassword final : public cUnzipEvents {
public:
    explicit TrialPassword(const std::string& password) : password_(password) {}
    void PasswordRequest(std::string& sPassword, bool&) override { sPassword = password_; }

private:
    // A reference: the caller's string must outlive this object, as it does within
    // TryPackagePassword.
    const std::string& password_;
};

// The engine's words when the password check before the data fails.
bool SaysIncorrectPassword(const std::string& problem) { return problem.ends_with("  incorrect password"); }

}  // namespace

// cUnzip numbers entries from 1, so entry k lands at files[k - 1].
std::vector<ListedFile> ListedFiles(const cUnzip& listing) {
    std::vector<ListedFile> files;
    for (int32_t index = 1; index <= listing.FileCount(); ++index)
        files.push_back({listing.FileDirectory(index), listing.Filename(index), listing.FileSize(index),
                         listing.FileEncrypted(index)});
    return files;
}

PasswordTrial TryPackagePassword(const std::string& package, const std::vector<ListedFile>& files,
                                 const std::string& password, std::vector<std::string>& problems) {
    std::optional<size_t> smallest = SmallestEncrypted(files);
    // No encrypted entry means no password is needed, so any password is right.
    if (!smallest) return PasswordTrial::Right;
    TrialPassword events(password);
    cUnzip trial(&events);
    trial.SetZipFile(package);
    trial.Directory();
    for (int32_t index = 1; index <= trial.FileCount(); ++index)
        trial.SetFileSelected(index, static_cast<size_t>(index - 1) == *smallest);
    trial.SetTestZip(true);
    if (trial.Unzip()) return PasswordTrial::Right;
    problems = trial.Problems();
    bool wrong = std::any_of(problems.begin(), problems.end(), SaysIncorrectPassword);
    return wrong ? PasswordTrial::Wrong : PasswordTrial::Failed;
}
