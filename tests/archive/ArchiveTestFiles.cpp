#include "ArchiveTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/CodePage.h"

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

}  // namespace

ScratchFolder::ScratchFolder() {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path root = fs::temp_directory_path() /
                    ("vantrell-archive-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    fs::create_directories(root);
    root_ = root.string();
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

std::string ScratchFolder::Join(const std::string& folder, const std::string& relative) {
    std::string path = folder;
    if (!path.empty() && path.back() != kSeparator) path += kSeparator;
    for (char c : relative) path += c == '/' ? kSeparator : c;
    return path;
}

namespace {

std::vector<std::string> PathsUnder(const std::string& folder, bool folders) {
    std::vector<std::string> paths;
    if (!fs::exists(folder)) return paths;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        if (folders ? item.is_directory() : item.is_regular_file())
            paths.push_back(fs::relative(item.path(), folder).generic_string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

std::vector<std::string> FilesUnder(const std::string& folder) { return PathsUnder(folder, false); }

std::vector<std::string> FoldersUnder(const std::string& folder) { return PathsUnder(folder, true); }

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

void WriteWhole(const std::string& path, const std::string& content) {
    std::ofstream file(path, std::ios::binary);
    file << content;
}

std::string Fixture(const std::string& name) {
    const char* folder = std::getenv("VANTRELL_FIXTURES");
    if (!folder) ADD_FAILURE() << "VANTRELL_FIXTURES is not set";
    std::string path = std::string(folder ? folder : "") + "/" + name;
#if defined(_WIN32)
    // The tests get the Unix path; Wine shows the Unix root as drive Z:.
    std::replace(path.begin(), path.end(), '/', '\\');
    path = "Z:" + path;
#endif
    return path;
}

JapaneseCodePage::JapaneseCodePage() {
    CodePages japanese;
    japanese.isLeadByte = [](unsigned char byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); };
    UseCodePages(japanese);
}

JapaneseCodePage::~JapaneseCodePage() { UseCodePages({}); }
