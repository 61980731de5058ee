#include "archive/RarComment.h"

#include <archive.h>
#include <archive_entry.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "archive/CodePage.h"

namespace {

constexpr std::string_view kRar4Signature{"Rar!\x1a\x07\x00", 7};
constexpr std::string_view kRar5Signature{"Rar!\x1a\x07\x01\x00", 8};
constexpr std::size_t kMostCommentBytes = kRarCommentHeadSize / 4;
constexpr std::string_view kCommentName = "CMT";
constexpr uint32_t kFileAttributeArchive = 0x20;
constexpr uint32_t kFirstDosDay = 0x00210000;  // 1 January 1980

// RAR 4 block types and flags.
constexpr uint8_t kRar4Main = 0x73, kRar4File = 0x74, kRar4Sub = 0x7a, kRar4End = 0x7b;
constexpr uint16_t kRar4HeadersEncrypted = 0x0080;  // of the main block
constexpr uint16_t kRar4DataEncrypted = 0x0004, kRar4LargeSizes = 0x0100, kRar4DataFollows = 0x8000;
constexpr uint8_t kRar4Stored = 0x30;

// RAR 5 header types and flags.
constexpr uint64_t kRar5Main = 1, kRar5File = 2, kRar5Service = 3, kRar5Encryption = 4, kRar5End = 5;
constexpr uint64_t kRar5HasExtra = 0x1, kRar5HasData = 0x2;
constexpr uint64_t kRar5HasTime = 0x2, kRar5HasCrc = 0x4;
constexpr uint64_t kRar5Solid = 0x40;

// Reads little-endian numbers and RAR 5's variable-length ones; once a read
// would pass the end, every later read gives 0 and `ok` stays false.
struct Reader {
    std::string_view bytes;
    std::size_t at = 0;
    bool ok = true;

    uint64_t Fixed(int count) {
        if (!Has(static_cast<std::size_t>(count))) return 0;
        uint64_t value = 0;
        for (int i = 0; i < count; ++i) value |= uint64_t{static_cast<uint8_t>(bytes[at++])} << (8 * i);
        return value;
    }
    uint64_t Vint() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64 && Has(1); shift += 7) {
            auto byte = static_cast<uint8_t>(bytes[at++]);
            value |= uint64_t{byte & 0x7fu} << shift;
            if (!(byte & 0x80)) return value;
        }
        ok = false;
        return 0;
    }
    std::string_view Take(uint64_t count) {
        if (!Has(count)) return {};
        std::string_view taken = bytes.substr(at, static_cast<std::size_t>(count));
        at += static_cast<std::size_t>(count);
        return taken;
    }
    bool Has(uint64_t count) {
        ok = ok && at <= bytes.size() && count <= bytes.size() - at;
        return ok;
    }
};

std::string Little(uint64_t value, int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string Vint(uint64_t value) {
    std::string bytes;
    for (; value >= 0x80; value >>= 7) bytes += static_cast<char>(value | 0x80);
    return bytes + static_cast<char>(value);
}

uint32_t Crc(std::string_view bytes) {
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The data of the one file of an archive in memory, at most kMostCommentBytes.
std::optional<std::string> UnpackOnlyFile(const std::string& archiveBytes) {
    std::unique_ptr<archive, decltype(&archive_read_free)> reader(archive_read_new(), archive_read_free);
    if (!reader) return std::nullopt;
    archive_read_support_format_rar(reader.get());
    archive_read_support_format_rar5(reader.get());
    archive_entry* header = nullptr;
    if (archive_read_open_memory(reader.get(), archiveBytes.data(), archiveBytes.size()) != ARCHIVE_OK ||
        archive_read_next_header(reader.get(), &header) != ARCHIVE_OK)
        return std::nullopt;
    std::string text(kMostCommentBytes + 1, '\0');
    std::size_t length = 0;
    for (la_ssize_t got; length < text.size(); length += static_cast<std::size_t>(got)) {
        got = archive_read_data(reader.get(), text.data() + length, text.size() - length);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
    }
    if (length > kMostCommentBytes) return std::nullopt;
    text.resize(length);
    return text;
}

std::string Rar4Block(uint8_t type, uint16_t flags, const std::string& body) {
    std::string block = Little(type, 1) + Little(flags, 2) + Little(7 + body.size(), 2) + body;
    return Little(Crc(block) & 0xffff, 2) + block;
}

// The comment block's packed data as the one file of a RAR 4 archive: its
// sizes, system, CRC, version and method, under a name of its own.
std::optional<std::string> UnpackRar4Comment(std::string_view fields, std::string_view data) {
    std::string file = std::string(fields.substr(0, 13)) + Little(kFirstDosDay, 4) + std::string(fields.substr(17, 2)) +
                       Little(1, 2) + Little(kFileAttributeArchive, 4) + "c";
    return UnpackOnlyFile(std::string(kRar4Signature) + Rar4Block(kRar4Main, 0, std::string(6, '\0')) +
                          Rar4Block(kRar4File, kRar4DataFollows, file) + std::string(data) +
                          Rar4Block(kRar4End, 0x4000, ""));
}

// The sub-block at `at`, whose header is `size` bytes and data `added` bytes,
// when it is the comment: its text, or none when that cannot be read.
std::optional<std::optional<std::string>> Rar4CommentBlock(std::string_view archive, std::size_t at, uint16_t flags,
                                                           uint64_t size, uint64_t added) {
    Reader sub{archive.substr(0, at + static_cast<std::size_t>(size)), at + 7};
    std::string_view fields = sub.Take(25);
    uint64_t nameSize = Reader{fields, 19}.Fixed(2);
    if (flags & kRar4LargeSizes) sub.Take(8);
    if (sub.Take(nameSize) != kCommentName || !sub.ok) return std::nullopt;
    if (added > kMostCommentBytes || (flags & (kRar4DataEncrypted | kRar4LargeSizes)))
        return std::optional<std::string>();
    std::string_view packed = archive.substr(at + static_cast<std::size_t>(size), static_cast<std::size_t>(added));
    if (static_cast<uint8_t>(fields[18]) == kRar4Stored) return std::optional<std::string>(packed);
    return UnpackRar4Comment(fields, packed);
}

// RAR 4: the comment is a sub-block named CMT after the main block, its bytes
// in the code page of the archiver's system, as a ZIP comment's are.
std::optional<std::string> Rar4Comment(std::string_view archive) {
    for (std::size_t at = kRar4Signature.size(); at + 7 <= archive.size();) {
        Reader block{archive, at + 2};
        auto type = static_cast<uint8_t>(block.Fixed(1));
        auto flags = static_cast<uint16_t>(block.Fixed(2));
        uint64_t size = block.Fixed(2);
        uint64_t added = (flags & kRar4DataFollows) ? block.Fixed(4) : 0;
        // Files come after the comment, and so does any block that passes the bytes read.
        if (size < 7 || !block.ok || size + added > archive.size() - at || type == kRar4File ||
            (type == kRar4Main && (flags & kRar4HeadersEncrypted)))
            return std::nullopt;
        if (type == kRar4Sub)
            if (auto comment = Rar4CommentBlock(archive, at, flags, size, added)) return *comment;
        at += static_cast<std::size_t>(size + added);
    }
    return std::nullopt;
}

std::string Rar5Header(const std::string& body) {
    std::string sized = Vint(body.size()) + body;
    return Little(Crc(sized), 4) + sized;
}

struct Rar5Comment {
    uint64_t size = 0, compression = 0, system = 0;
    std::optional<uint32_t> crc;
    std::string_view data;
};

// The comment's packed data as the one file of a RAR 5 archive of its own.
std::optional<std::string> UnpackRar5Comment(const Rar5Comment& comment) {
    std::string file = Vint(kRar5File) + Vint(kRar5HasData) + Vint(comment.data.size()) +
                       Vint(comment.crc ? kRar5HasCrc : 0) + Vint(comment.size) + Vint(kFileAttributeArchive) +
                       (comment.crc ? Little(*comment.crc, 4) : "") + Vint(comment.compression & ~kRar5Solid) +
                       Vint(comment.system) + Vint(1) + "c";
    return UnpackOnlyFile(std::string(kRar5Signature) + Rar5Header(Vint(kRar5Main) + Vint(0) + Vint(0)) +
                          Rar5Header(file) + std::string(comment.data) +
                          Rar5Header(Vint(kRar5End) + Vint(0) + Vint(0)));
}

// The service header that `header` reads, after its type and flags, when it is
// the comment: its text, or none when that cannot be read.
std::optional<std::optional<std::string>> Rar5CommentHeader(Reader& header, uint64_t flags,
                                                            std::string_view data) {
    Rar5Comment comment;
    uint64_t fileFlags = header.Vint();
    comment.size = header.Vint();
    header.Vint();  // attributes
    if (fileFlags & kRar5HasTime) header.Fixed(4);
    if (fileFlags & kRar5HasCrc) comment.crc = static_cast<uint32_t>(header.Fixed(4));
    comment.compression = header.Vint();
    comment.system = header.Vint();
    if (!header.ok || header.Take(header.Vint()) != kCommentName || !header.ok) return std::nullopt;
    if (data.size() > kMostCommentBytes || (flags & kRar5HasExtra)) return std::optional<std::string>();
    comment.data = data;
    bool stored = ((comment.compression >> 7) & 7) == 0;
    return stored ? std::optional<std::string>(data) : UnpackRar5Comment(comment);
}

// RAR 5: the comment is a service header named CMT, in UTF-8.
std::optional<std::string> Rar5Comment(std::string_view archive) {
    for (std::size_t at = kRar5Signature.size(); at < archive.size();) {
        Reader header{archive, at + 4};
        uint64_t size = header.Vint();
        if (!header.ok || size > archive.size() - header.at) return std::nullopt;
        std::size_t end = header.at + static_cast<std::size_t>(size);
        header.bytes = archive.substr(0, end);
        uint64_t type = header.Vint(), flags = header.Vint();
        if (flags & kRar5HasExtra) header.Vint();
        uint64_t dataSize = (flags & kRar5HasData) ? header.Vint() : 0;
        // Files come after the comment, and so does any header whose data pass the bytes read.
        if (!header.ok || type == kRar5File || type == kRar5Encryption || type == kRar5End ||
            dataSize > archive.size() - end)
            return std::nullopt;
        if (type == kRar5Service)
            if (auto comment = Rar5CommentHeader(header, flags, archive.substr(end, static_cast<std::size_t>(dataSize))))
                return *comment;
        at = end + static_cast<std::size_t>(dataSize);
    }
    return std::nullopt;
}

}  // namespace

bool IsRarSignature(std::string_view head) {
    return head.starts_with(kRar4Signature) || head.starts_with(kRar5Signature);
}

std::optional<RarComment> FindRarComment(std::string_view head) {
    std::optional<std::string> bytes;
    if (head.starts_with(kRar4Signature)) bytes = Rar4Comment(head);
    if (head.starts_with(kRar5Signature)) bytes = Rar5Comment(head);
    if (!bytes) return std::nullopt;
    return RarComment{*bytes, head.starts_with(kRar5Signature)};
}

std::optional<std::string> AnsiComment(const RarComment& comment) {
    std::string_view utf8 = comment.text;
    if (!comment.utf8) return comment.text;
    if (utf8.starts_with("\xef\xbb\xbf")) utf8.remove_prefix(3);
    std::u16string text;
    std::string ansi;
    if (!Utf8ToUnicode(utf8, text) || !CurrentCodePages().unicodeToAnsi(text, ansi)) return std::nullopt;
    return ansi;
}
