#pragma once
// The archive comment of a RAR archive, where modders put the info block that
// a ZIP package carries in its ZIP comment. It lies among the archive's first
// headers, packed as a file's data are: it is unpacked by libarchive from a
// one-file archive made in memory around it. No window code here.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The comment lies before the first file: this many of the archive's first
// bytes hold it, and a comment is at most a quarter of that.
constexpr std::size_t kRarCommentHeadSize = 1 << 20;

// True when the bytes at the file's start are a RAR 4 or RAR 5 signature.
bool IsRarSignature(std::string_view head);

// An archive comment as the archive keeps it: RAR 5 in UTF-8, RAR 4 in the
// code page of the archiver's system (as a ZIP comment).
struct RarComment {
    std::string text;
    bool utf8 = false;
};

// The comment of the RAR archive whose first bytes (up to kRarCommentHeadSize)
// are `head`; none when the archive has none, hides it (encrypted headers),
// or holds one that cannot be unpacked. Any bytes are safe.
std::optional<RarComment> FindRarComment(std::string_view head);
// The comment in the ANSI code page; none when a letter has no place there,
// which no look-alike stands in for.
std::optional<std::string> AnsiComment(const RarComment& comment);
