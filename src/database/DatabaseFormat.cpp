/*
 * Writes the placeholder list, car list and assignment file as CR LF lines, and parses them back
 * with a DatabaseError from Damaged for any text these writers could not have made. ParseCarList
 * reads four-line car records and checks each one. ParsePlaceholders reads phcount and each ph<k>
 * folder from the list, then finds that folder's car in the assignment text, so it needs the car
 * count of a car list parsed first. Every number read passes through ReadWholeNumber, which keeps
 * it within 16 signed bits.
 */
#include "database/DatabaseFormat.h"

#include <optional>
#include <utility>

#include "archive/EntryNames.h"
#include "database/Settings.h"
#include "platform/Text.h"

namespace {

// Counts and indices are 16-bit signed numbers.
constexpr int kLargestCount = 32767;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Digits with blanks around them and, when allowed, a fraction that is dropped;
// nothing when the text is no such number or exceeds 16 bits.
std::optional<int> ReadWholeNumber(const std::string& text, bool fractionAllowed) {
    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;
    // Checked after each digit, so a long run of digits stops at the first value above 32767 and
    // long never overflows.
    long value = 0;
    std::size_t digits = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at, ++digits) {
        value = value * 10 + (text[at] - '0');
        if (value > kLargestCount) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    // With a fraction allowed, " 12.50 " reads as 12; without it the '.' is left over and the text
    // is refused below.
    if (fractionAllowed && at < text.size() && text[at] == '.')
        for (++at; at < text.size() && IsDigit(text[at]); ++at) {
        }
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at != text.size()) return std::nullopt;
    return static_cast<int>(value);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

DatabaseError Damaged(const std::string& path, const std::string& problem) {
    return DatabaseError("The car database file " + Quoted(path) + " is damaged or was not written by Vantrell: " +
                         problem +
                         ".\r\n\r\nStarting Vantrell with -config rebuilds the car database from the game CD; "
                         "add-on cars must then be added again.");
}

int PlaceholderCount(const std::string& listText, const std::string& listPath) {
    // A missing entry gives empty text, which has no digits and is refused; a fraction is allowed
    // here and dropped.
    std::optional<int> count = ReadWholeNumber(FindSetting(listText, "phcount"), true);
    if (!count) throw Damaged(listPath, "it has no usable \"phcount\" entry");
    // Zero is refused, so a parsed placeholder table always has at least one entry.
    if (*count == 0) throw Damaged(listPath, "it lists no placeholders");
    return *count;
}

std::string PlaceholderFolder(const std::string& listText, const std::string& listPath, int number) {
    std::string key = "ph" + std::to_string(number);
    std::string folder = FindSetting(listText, key);
    if (folder.empty()) throw Damaged(listPath, "the entry " + Quoted(key) + " is missing");
    if (!IsPlainFolderName(folder))
        throw Damaged(listPath, "the entry " + Quoted(key) + " holds " + Quoted(folder) + ", which is no folder name");
    return folder;
}

short AssignedCar(const std::string& assignmentText, const std::string& assignmentPath, const std::string& folder,
                  int carCount) {
    std::vector<std::string> values = FindSettings(assignmentText, folder);
    // Two cars for one folder: whichever were taken, the other may be the one in the game.
    if (values.size() > 1) throw Damaged(assignmentPath, "the placeholder " + Quoted(folder) + " is listed twice");
    std::string value = values.empty() ? std::string() : values.front();
    // A folder with no entry at all and one written as "folder=" or just "folder" both arrive here
    // empty.
    if (value.empty()) throw Damaged(assignmentPath, "the placeholder " + Quoted(folder) + " has no car assigned");
    // No fraction here: a car index must be digits only, so "3.0" is refused.
    std::optional<int> index = ReadWholeNumber(value, false);
    if (!index) throw Damaged(assignmentPath, "the car of the placeholder " + Quoted(folder) + " is no number");
    // Indices are one-based: with 40 cars, 1 to 40 pass and 0 or 41 are refused.
    if (*index < 1 || *index > carCount)
        throw Damaged(assignmentPath, "the placeholder " + Quoted(folder) + " holds car " + std::to_string(*index) +
                                          ", but the car list has only " + std::to_string(carCount) + " cars");
    return static_cast<short>(*index);
}

}  // namespace

std::string CarTextRefusal(const std::string& what, const std::string& text) {
    // Empty means the text may be kept; a 256-character name gives a reason naming 256 and 255.
    if (text.size() <= kLongestCarText) return {};
    return "its " + what + " is " + std::to_string(text.size()) + " characters long, and Vantrell takes at most " +
           std::to_string(kLongestCarText);
}

bool IsPlainFolderName(const std::string& name) {
    // The rules for names read from archives: nothing that Windows trims
    // (" ", "...", "f50."), no device name, no path; exactly one name.
    std::vector<std::string> parts;
    // Separators are refused first; then EntryNameRefusal must find nothing wrong and give the
    // name back as one part, unchanged.
    return name.find_first_of("\\/") == std::string::npos && EntryNameRefusal(name, true, parts).empty() &&
           parts.size() == 1 && parts[0] == name;
}

std::string PlaceholderListText(const std::vector<std::string>& folders) {
    // The blank after the count is part of the written form; ReadWholeNumber skips it on reading
    // back.
    std::string text = Line("phcount= " + std::to_string(folders.size()) + " ");
    // Folders are numbered from 1: {"a", "b"} gives "phcount= 2 ", "ph1=a", "ph2=b" and an empty
    // line.
    for (std::size_t k = 1; k <= folders.size(); ++k) text += Line("ph" + std::to_string(k) + "=" + folders[k - 1]);
    return text + Line("");
}

std::string CarRecordText(const CarEntry& car) {
    return Line(car.Name) + Line(car.Author) + Line(car.Base) + Line(car.DataFolder);
}

std::string CarListText(const OneBasedTable<CarEntry>& cars) {
    std::string text;
    for (int k = 1; k <= cars.Count(); ++k) text += CarRecordText(cars(k));
    return text;
}

std::string AssignmentFileText(const OneBasedTable<PlaceholderEntry>& placeholders) {
    std::string text;
    for (int i = 1; i <= placeholders.Count(); ++i)
        text += Line(placeholders(i).Folder + "=" + std::to_string(placeholders(i).CarIndex));
    return text;
}

OneBasedTable<CarEntry> ParseCarList(const std::string& text, const std::string& path) {
    std::vector<std::string_view> lines = CrLfLines(text);
    // Text that gives no lines is refused, so a parsed car list always holds at least one car.
    if (lines.empty()) throw Damaged(path, "it lists no cars");
    // Each car takes exactly four lines; 9 lines are refused rather than the last line dropped.
    if (lines.size() % 4 != 0)
        throw Damaged(path, "it has " + std::to_string(lines.size()) +
                                " lines, which is not a whole number of four-line car records");
    if (lines.size() / 4 > kLargestCount) throw Damaged(path, "it lists more cars than Vantrell can number");
    OneBasedTable<CarEntry> cars;
    for (std::size_t line = 0; line < lines.size(); line += 4) {
        CarEntry car{std::string(lines[line]), std::string(lines[line + 1]), std::string(lines[line + 2]),
                     std::string(lines[line + 3])};
        for (auto [what, text] : {std::pair{"name", &car.Name}, std::pair{"author", &car.Author}})
            if (std::string refusal = CarTextRefusal(what, *text); !refusal.empty())
                throw Damaged(path, "car " + std::to_string(line / 4 + 1) + " cannot be kept: " + refusal);
        // The data folder is put behind the car store's path, so it must name one folder inside
        // it.
        if (!IsPlainFolderName(car.DataFolder))
            throw Damaged(path, "car " + std::to_string(line / 4 + 1) + " has the data folder " +
                                    Quoted(car.DataFolder) + ", which is no folder name");
        cars.Add(std::move(car));
    }
    return cars;
}

OneBasedTable<PlaceholderEntry> ParsePlaceholders(const std::string& listText, const std::string& listPath,
                                                  const std::string& assignmentText,
                                                  const std::string& assignmentPath, int carCount) {
    int count = PlaceholderCount(listText, listPath);
    OneBasedTable<PlaceholderEntry> placeholders;
    for (int i = 1; i <= count; ++i) {
        std::string folder = PlaceholderFolder(listText, listPath, i);
        // Folders compare without ASCII case, so "F50" after "f50" counts as listed twice.
        for (int j = 1; j < i; ++j)
            if (AsciiLower(placeholders(j).Folder) == AsciiLower(folder))
                throw Damaged(listPath, "the placeholder " + Quoted(folder) + " is listed twice");
        // A placeholder is added only once its folder has passed, so every j below i indexes an
        // entry already in the table.
        placeholders.Add({folder, AssignedCar(assignmentText, assignmentPath, folder, carCount)});
    }
    return placeholders;
}
