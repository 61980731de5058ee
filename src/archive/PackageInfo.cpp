#include "archive/PackageInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Text.h"

namespace {

constexpr std::string_view kEndSignature{"PK\x05\x06", 4};
constexpr std::string_view kTag = "[vantrell-";
constexpr std::size_t kCommentLengthOffset = 20, kEndRecordSize = 22;

// The version: after the tag up to the first "]" or the next tag, whichever comes first.
std::string_view VersionOf(std::string_view tagLine) {
    std::string_view rest = tagLine.substr(kTag.size());
    return rest.substr(0, std::min(rest.find(']'), rest.find(kTag)));
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The longest decimal number (sign, digits, fraction, exponent) at the start
// of the text once its blanks are dropped.
std::string LeadingNumber(std::string_view text) {
    std::string packed;
    for (char c : text)
        if (!IsBlank(c)) packed += c;
    std::size_t at = 0;
    auto digits = [&] {
        std::size_t start = at;
        while (at < packed.size() && IsDigit(packed[at])) ++at;
        return at > start;
    };
    if (at < packed.size() && (packed[at] == '+' || packed[at] == '-')) ++at;
    bool whole = digits();
    bool fraction = false;
    if (at < packed.size() && packed[at] == '.') {
        ++at;
        fraction = digits();
    }
    if (!whole && !fraction) return "0";
    std::size_t mantissaEnd = at;
    if (at < packed.size() && (packed[at] == 'e' || packed[at] == 'E' || packed[at] == 'd' || packed[at] == 'D')) {
        std::string number = packed.substr(0, at) + 'e';
        ++at;
        if (at < packed.size() && (packed[at] == '+' || packed[at] == '-')) number += packed[at++];
        std::size_t exponentStart = at;
        if (digits()) return number + packed.substr(exponentStart, at - exponentStart);
    }
    return packed.substr(0, mantissaEnd);
}

// Only the space is trimmed: a tab before the tag defeats it, as package writers are told.
bool IsTagLine(const std::vector<std::string_view>& lines, std::size_t i) {
    std::string_view t = TrimSpaces(lines[i]);
    return t.substr(0, kTag.size()) == kTag && VersionReadsAsOne(VersionOf(t)) && i + 3 < lines.size();
}

}  // namespace

bool VersionReadsAsOne(std::string_view version) {
    double value = std::strtod(LeadingNumber(version).c_str(), nullptr);
    return std::nearbyint(value) == 1.0;  // the default rounding mode sends halves to the even neighbour
}

PackageInfo ParsePackageComment(std::string_view comment) {
    std::vector<std::string_view> lines = SplitAtCrLf(comment);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!IsTagLine(lines, i)) continue;
        return PackageInfo{PackageOutcome::Info, std::string(TrimSpaces(lines[i + 1])),
                           std::string(TrimSpaces(lines[i + 2])), std::string(TrimSpaces(lines[i + 3]))};
    }
    return PackageInfo{PackageOutcome::NoInfo, {}, {}, {}};
}

PackageInfo ParsePackageTail(std::string_view tail) {
    if (tail.size() > kPackageTailSize) tail.remove_prefix(tail.size() - kPackageTailSize);
    std::size_t record = tail.find(kEndSignature);
    if (record == std::string_view::npos) return PackageInfo{};
    std::string_view rest = tail.substr(record);
    // A file that ends inside the end record, or a length that reaches past the
    // file's end, comes from a false signature: there is no comment to read.
    if (rest.size() < kEndRecordSize) return PackageInfo{PackageOutcome::NoInfo, {}, {}, {}};
    std::size_t length = static_cast<unsigned char>(rest[kCommentLengthOffset]) |
                         static_cast<std::size_t>(static_cast<unsigned char>(rest[kCommentLengthOffset + 1])) << 8;
    if (length == 0 || kEndRecordSize + length > rest.size()) return PackageInfo{PackageOutcome::NoInfo, {}, {}, {}};
    return ParsePackageComment(rest.substr(kEndRecordSize, length));
}
