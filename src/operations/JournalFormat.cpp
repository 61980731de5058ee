/*
 * Turns a journal entry into its text and back. JournalText writes a header line, the entry's
 * lines and an end line carrying the CRC-32 of everything before it. ParseJournal reads line by
 * line with a Cursor and sends each line, by its first word, into Entries. It then checks the
 * checksum and that nothing follows the end line. It accepts either one swap, rebuild or fill, or
 * a commit made only of file and remove lines. Any malformed part makes the whole parse give
 * nothing rather than part of an entry.
 */
#include "operations/JournalFormat.h"

#include <zlib.h>

#include <cstdio>

#include "database/DatabaseFormat.h"
#include "platform/Text.h"

namespace {

constexpr char kHeader[] = "Vantrell journal 1";
constexpr char kEnd[] = "end ";
constexpr int kLargestCar = 32767;

std::string Checksum(const std::string& text) {
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    char hex[9];
    // The value is masked to 32 bits because uLong may be wider, then printed as eight lowercase
    // hex digits with leading zeros; for example, 0x1a2b gives "00001a2b".
    std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(crc & 0xFFFFFFFFUL));
    return hex;
}

bool IsDatabaseFile(const std::string& name) {
    return name == kPlaceholderListFile || name == kCarListFile || name == kAssignmentFile;
}

// A decimal number without sign or leading zeros, no larger than `largest`.
std::optional<long long> ReadNumber(const std::string& text, long long largest) {
    // Each number has a single spelling. For example, "" and "007" are refused, and "0" reads as
    // 0.
    if (text.empty() || text.size() > 10 || (text[0] == '0' && text.size() > 1)) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // The check runs after each digit, so the value never passes largest * 10 + 9 before it is
        // refused.
        if (value > largest) return std::nullopt;
    }
    return value;
}

std::optional<short> ReadCar(const std::string& text) {
    std::optional<long long> car = ReadNumber(text, kLargestCar);
    // Zero is refused and the largest is 32767, so every car read fits a short; for example,
    // "32768" fails inside ReadNumber.
    if (!car || *car < 1) return std::nullopt;
    return static_cast<short>(*car);
}

std::string EntryLines(const FolderSwap& swap) {
    // An unknown former car is written as "?", which ReadSwap reads back as no value.
    std::string from = swap.from ? std::to_string(*swap.from) : "?";
    return Line("swap " + from + " " + std::to_string(swap.to) + " " + swap.placeholder);
}

std::string EntryLines(const FolderRebuild& rebuild) {
    return Line("rebuild " + std::to_string(rebuild.car) + " " + rebuild.placeholder);
}

std::string EntryLines(const StoreFolderFill& fill) { return Line("fill " + fill.storeFolder); }

std::string EntryLines(const DatabaseCommit& commit) {
    std::string text;
    for (const auto& [name, content] : commit.files)
        text += Line("file " + std::to_string(content.size()) + " " + name) + Line(content);
    for (const std::string& folder : commit.removedStoreFolders) text += Line("remove " + folder);
    return text;
}

// Reads the journal's text from the front.
class Cursor {
public:
    // Only a reference is kept, so the text must outlive the Cursor.
    explicit Cursor(const std::string& text) : text_(text) {}
    std::size_t Position() const { return at_; }
    bool AtEnd() const { return at_ == text_.size(); }
    // The next line without its CR LF; nothing when no CR LF ends it.
    std::optional<std::string> NextLine() {
        std::size_t end = text_.find("\r\n", at_);
        if (end == std::string::npos) return std::nullopt;
        std::string line = text_.substr(at_, end - at_);
        at_ = end + 2;
        return line;
    }
    // The next `count` bytes, which must be followed by CR LF.
    std::optional<std::string> NextBlock(std::size_t count) {
        // The first test keeps at_ + count within the text, so at the very end the compare sees
        // fewer than two bytes and fails.
        if (text_.size() - at_ < count || text_.compare(at_ + count, 2, "\r\n") != 0) return std::nullopt;
        std::string block = text_.substr(at_, count);
        at_ += count + 2;
        return block;
    }

private:
    const std::string& text_;
    std::size_t at_ = 0;
};

// The first word of a line and the rest after one space.
std::pair<std::string, std::string> SplitWord(const std::string& line) {
    // Only the first space splits, so the rest keeps its spaces. For example, "swap 3 5 my car"
    // gives "swap" and "3 5 my car"; a line with no space gives an empty rest.
    std::size_t space = line.find(' ');
    if (space == std::string::npos) return {line, ""};
    return {line.substr(0, space), line.substr(space + 1)};
}

// The entries read so far; a journal holds one swap, rebuild or fill, or else a commit.
struct Entries {
    std::vector<JournalEntry> single;
    DatabaseCommit commit;
    bool hasCommit = false;
};

bool ReadSwap(const std::string& rest, Entries& entries) {
    auto [fromText, afterFrom] = SplitWord(rest);
    auto [toText, placeholder] = SplitWord(afterFrom);
    std::optional<short> to = ReadCar(toText);
    std::optional<short> from;
    // `from` is set only when the text is not "?"; any other text that is not a valid car makes
    // the line damaged.
    if (fromText != "?" && !(from = ReadCar(fromText))) return false;
    // The placeholder is everything after the second space, spaces included.
    if (!to || !IsPlainFolderName(placeholder)) return false;
    entries.single.push_back(FolderSwap{placeholder, from, *to});
    return true;
}

bool ReadRebuild(const std::string& rest, Entries& entries) {
    auto [carText, placeholder] = SplitWord(rest);
    std::optional<short> car = ReadCar(carText);
    if (!car || !IsPlainFolderName(placeholder)) return false;
    entries.single.push_back(FolderRebuild{placeholder, *car});
    return true;
}

bool ReadFileBlock(const std::string& rest, Cursor& cursor, Entries& entries) {
    auto [lengthText, name] = SplitWord(rest);
    std::optional<long long> length = ReadNumber(lengthText, 0x7FFFFFFFLL);
    if (!length || !IsDatabaseFile(name)) return false;
    // A database file named twice makes the journal damaged, so a parsed commit never writes one
    // file twice.
    for (const auto& file : entries.commit.files)
        if (file.first == name) return false;
    // `length` is at most 0x7FFFFFFF, so it fits size_t; NextBlock then checks that the text is
    // long enough.
    std::optional<std::string> content = cursor.NextBlock(static_cast<std::size_t>(*length));
    if (!content) return false;
    entries.commit.files.emplace_back(name, std::move(*content));
    // Either a file line or a remove line alone is enough to make a commit.
    entries.hasCommit = true;
    return true;
}

bool ReadEntryLine(const std::string& line, Cursor& cursor, Entries& entries) {
    auto [word, rest] = SplitWord(line);
    if (word == "swap") return ReadSwap(rest, entries);
    if (word == "rebuild") return ReadRebuild(rest, entries);
    if (word == "fill") {
        if (!IsStoreFolderName(rest)) return false;
        entries.single.push_back(StoreFolderFill{rest});
        return true;
    }
    if (word == "file") return ReadFileBlock(rest, cursor, entries);
    if (word == "remove") {
        if (!IsStoreFolderName(rest)) return false;
        entries.commit.removedStoreFolders.push_back(rest);
        entries.hasCommit = true;
        return true;
    }
    return false;
}

}  // namespace

std::string JournalText(const JournalEntry& entry) {
    // The visit picks the EntryLines overload for whichever alternative the entry holds.
    std::string text = Line(kHeader) + std::visit([](const auto& e) { return EntryLines(e); }, entry);
    // The checksum covers the header and every entry line, the same bytes ParseJournal checks.
    return text + Line(kEnd + Checksum(text));
}

std::optional<JournalEntry> ParseJournal(const std::string& text) {
    Cursor cursor(text);
    if (cursor.NextLine() != kHeader) return std::nullopt;
    Entries entries;
    for (;;) {
        std::size_t lineStart = cursor.Position();
        std::optional<std::string> line = cursor.NextLine();
        if (!line) return std::nullopt;
        // Any line beginning with "end " ends the entries, whatever it goes on to say.
        if (line->compare(0, sizeof kEnd - 1, kEnd) == 0) {
            // The checksum is taken over the bytes up to the start of this line. Any bytes after
            // the end line make the journal damaged.
            if (*line != kEnd + Checksum(text.substr(0, lineStart)) || !cursor.AtEnd()) return std::nullopt;
            break;
        }
        if (!ReadEntryLine(*line, cursor, entries)) return std::nullopt;
    }
    // For example, two rebuild lines, a fill mixed with a remove, or a header directly followed by
    // the end line all give nothing.
    if (entries.single.size() == 1 && !entries.hasCommit) return entries.single.front();
    if (entries.single.empty() && entries.hasCommit) return entries.commit;
    return std::nullopt;
}
