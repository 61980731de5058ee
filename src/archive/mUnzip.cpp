/*
 * Connects cUnzip to the library's single-entry call. RunUnzip points gActiveUnzip at the
 * extractor, resets gPasswordRefused, builds the name lists and an ANSI options record from local
 * copies, runs the library and copies its flags back. The callbacks turn the library's buffers
 * into bounded strings, with backslashes in names and messages, and forward them to gActiveUnzip.
 * Each step runs inside Contained, so no exception crosses into the library. The two globals hold
 * the state of one call at a time.
 */
#include "archive/mUnzip.h"

#include <cstring>
#include <stdexcept>

#include "archive/cUnzip.h"
#include "platform/Text.h"

// RunUnzip leaves this set when it returns; cUnzip's destructor clears it if it points at that
// extractor.
cUnzip* gActiveUnzip = nullptr;
bool gPasswordRefused = false;

namespace {

constexpr uint32_t kShortestMessage = 2;
constexpr uint32_t kLongestMessage = 31999;
constexpr size_t kLongestReplaceName = 32801;
constexpr size_t kLongestListedText = 256;
constexpr size_t kLongestPassword = 254;

// A name list as the library takes it: names, an empty text, then null slots.
struct NameList {
    std::vector<std::string> texts;
    // The slots point into texts, so the list must outlive the library call.
    std::vector<char*> slots = std::vector<char*>(kUnzipNameSlots, nullptr);
};

void FillNameList(NameList& list, int32_t count, const std::vector<std::string>& names) {
    count = std::max(count, 0);
    // Throws std::out_of_range before anything is added once count reaches the slot count.
    list.slots.at(static_cast<size_t>(count));  // room for the closing empty text: 1,023 names at most
    for (int32_t i = 0; i < count; ++i) list.texts.push_back(names.at(static_cast<size_t>(i)));
    list.texts.emplace_back();
    // Slots are filled only after every push, so no reallocation can move a text out from under
    // them. With names "a" and "b", the slots are "a", "b", "", then nulls.
    for (size_t i = 0; i < list.texts.size(); ++i) list.slots[i] = list.texts[i].data();
}

// The text up to its first NUL, looking at no more than `limit` bytes.
std::string BoundedText(const char* text, size_t limit) {
    // The limit keeps an unterminated buffer from being read past it; a null pointer gives an
    // empty text.
    return text ? std::string(text, strnlen(text, limit)) : std::string();
}

// Runs one step of a callback; a failure skips the step and nothing more.
template <typename Step>
void Contained(Step step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

int32_t RunUnzip(cUnzip& extractor, UnzipOptionsRecord& options, int32_t includeCount,
                 const std::vector<std::string>& includeNames, int32_t excludeCount,
                 const std::vector<std::string>& excludeNames) {
    gActiveUnzip = &extractor;
    UnzipCallbacks callbacks;
    callbacks.print = PrintCallback;
    callbacks.replace = ReplaceCallback;
    callbacks.password = PasswordCallback;
    callbacks.message = MessageCallback;
    callbacks.service = ServiceCallback;
    NameList includes, excludes;
    FillNameList(includes, includeCount, includeNames);
    FillNameList(excludes, excludeCount, excludeNames);
    // Reset on each call, so a refusal in an earlier call does not refuse this call's requests.
    gPasswordRefused = false;
    // The local copies keep the c_str pointers valid for the whole library call.
    std::string zipFile = options.zipFile, extractFolder = options.extractFolder;
    UnzipOptions ansi;
    ansi.flags = options.flags;
    ansi.zipFile = zipFile.c_str();
    ansi.extractFolder = extractFolder.c_str();
    int32_t status = Wiz_SingleEntryUnzip(includeCount, includes.slots.data(), excludeCount,
                                          excludes.slots.data(), &ansi, &callbacks);
    options.flags = ansi.flags;
    return status;
}

int32_t ToBackslashes(std::string& text) {
    int32_t afterLast = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '/') continue;
        text[i] = '\\';
        // i is 0-based, so i + 2 is one past the slash's 1-based position: "a/b/c" answers 5.
        afterLast = static_cast<int32_t>(i) + 2;
    }
    return afterLast;
}

void SplitEntryName(std::string path, std::string& folder, std::string& fileName) {
    path.resize(strnlen(path.c_str(), path.size()));
    int32_t p = ToBackslashes(path);
    // For "cars/x/car.viv" the last slash is at index 6, so p = 8, giving folder "cars\x" and name
    // "car.viv".
    if (p > 1) {
        folder = path.substr(0, static_cast<size_t>(p - 2));
        fileName = path.substr(static_cast<size_t>(p - 1));
    } else {
        folder.clear();
        fileName = path;
    }
}

int32_t UNZIP_API PrintCallback(char* text, uint32_t count) {
    if (count < kShortestMessage || count > kLongestMessage || !text) return 0;
    Contained([&] {
        std::string message(text, count);
        ToBackslashes(message);
        // Texts shorter than 2 or longer than 31,999 bytes are ignored. Each message is raised
        // with a count of 1, and the answer is always 0.
        if (gActiveUnzip) gActiveUnzip->RaiseProgress(1, message);
    });
    return 0;
}

int32_t UNZIP_API ReplaceCallback(char* fileName, uint32_t /*bufferSize*/) {
    std::string name;
    int32_t response = kReplaceNo;
    // The name is read in its own step, so a failure there still lets the owner answer, with an
    // empty name. kReplaceNo stands unless the handler changes it.
    Contained([&] {
        name = BoundedText(fileName, kLongestReplaceName);
        ToBackslashes(name);
    });
    Contained([&] {
        if (gActiveUnzip) gActiveUnzip->RaiseOverwritePrompt(name, response);
    });
    return response;
}

int32_t UNZIP_API PasswordCallback(char* password, int32_t bufferSize, const char* /*prompt*/,
                                   const char* /*entryName*/) {
    // After one refusal the owner is not asked again until the next RunUnzip; an answer of 1
    // refuses.
    if (gPasswordRefused) return 1;
    std::string given;
    bool cancel = false;
    Contained([&] {
        if (gActiveUnzip) gActiveUnzip->RaisePasswordRequest(given, cancel);
    });
    int32_t answer = 1;
    Contained([&] {
        given = std::string(TrimSpaces(given));
        if (given.empty() || cancel || !password) {
            gPasswordRefused = true;
            return;
        }
        // Never more than the library's buffer holds, whatever it says it holds.
        size_t room = kLongestPassword;
        // One byte is kept for the NUL: a buffer of 81 takes 80 characters, and a size of 0 or
        // less allows up to 254.
        if (bufferSize > 0) room = std::min(room, static_cast<size_t>(bufferSize) - 1);
        size_t length = std::min(given.size(), room);
        std::memcpy(password, given.data(), length);
        password[length] = '\0';
        answer = 0;
    });
    return answer;
}

void UNZIP_API MessageCallback(uint32_t /*number*/, uint32_t size, uint32_t factor, uint32_t month, uint32_t day,
                               uint32_t year, uint32_t hour, uint32_t minute, char /*unused*/, const char* path,
                               const char* method, uint32_t crc, char encryption) {
    Contained([&] {
        std::string folder, fileName;
        SplitEntryName(BoundedText(path, kLongestListedText), folder, fileName);
        UnzipDate date{static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(day),
                       static_cast<uint16_t>(hour), static_cast<uint16_t>(minute), 0};
        bool encrypted = (static_cast<unsigned char>(encryption) & 0x40) != 0;
        // factor is read as a signed 16-bit value, so 65,486 becomes -50.
        if (gActiveUnzip)
            gActiveUnzip->AddListedEntry(fileName, folder, date, static_cast<int32_t>(size), crc, encrypted,
                                         static_cast<int16_t>(factor), BoundedText(method, kLongestListedText));
    });
}

int32_t UNZIP_API ServiceCallback(const char* entryName, uint32_t count) {
    if (count < kShortestMessage || count > kLongestMessage || !entryName) return 0;
    bool cancel = false;
    std::string name;
    Contained([&] {
        name = BoundedText(entryName, count);
        ToBackslashes(name);
    });
    Contained([&] {
        if (gActiveUnzip) gActiveUnzip->RaiseCancel(name, cancel);
    });
    // An answer of 1 asks the library to stop; ignored texts answer 0.
    return cancel ? 1 : 0;
}
