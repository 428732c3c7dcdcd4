/*
 * Finds where an uncompressed zip entry's bytes lie inside its archive, so that a caller can read
 * them straight from the pack. The search follows the format from the back: the end record near
 * the tail, the central directory it points to, then the local header of the matching entry. Each
 * step either passes its checks or ends the search with false and a reason in error. The result is
 * a ByteRange of path, offset and size, which keeps no file open; reading one opens the file
 * again.
 */
#include "desktop/media/MediaPack.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr uint32_t kEndOfCentralDirectory = 0x06054b50;
constexpr uint32_t kCentralDirectoryEntry = 0x02014b50;
constexpr uint32_t kLocalHeader = 0x04034b50;
constexpr size_t kEndRecordSize = 22;
constexpr size_t kCentralEntrySize = 46;
constexpr size_t kLocalHeaderSize = 30;
// The end record is followed by a comment of at most 65535 bytes.
constexpr int64_t kEndSearchSpan = kEndRecordSize + 0xFFFF;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kFlagEncrypted = 1;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Zip numbers are little-endian: the bytes 0x16 0x00 give 22. Joining them byte by byte works with
// any host byte order and at any alignment.
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift, because a top byte of 0x80 or more shifted by 24 would
// not fit a signed int.
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Succeeds only when all count bytes arrive. The vector is resized before the read, so after a
// failure its content is of no use.
bool readAt(FILE* file, int64_t offset, size_t count, std::vector<uint8_t>& bytes) {
    bytes.resize(count);
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 &&
           std::fread(bytes.data(), 1, count, file) == count;
}

// Gives -1 for a missing path and for anything but a regular file. An empty file gives 0, so
// callers test for a negative size.
int64_t fileSize(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return -1;
    }
    return static_cast<int64_t>(info.st_size);
}

}  // namespace

bool MediaPack::wholeFile(const std::string& path, ByteRange& range, std::string& error) {
    const int64_t size = fileSize(path);
    if (size < 0) {
        error = "no file at " + path;
        return false;
    }
    range = ByteRange{path, 0, size};
    return true;
}

// Takes the first directory entry whose name equals entryName byte for byte; the search ends there
// even if that entry is then refused. The range is written only on success.
bool MediaPack::locate(const std::string& packPath, const std::string& entryName, ByteRange& range,
                       std::string& error) {
    const int64_t size = fileSize(packPath);
    File file(size < 0 ? nullptr : std::fopen(packPath.c_str(), "rb"));
    if (!file) {
        error = "no pack at " + packPath;
        return false;
    }
    const int64_t span = std::min(size, kEndSearchSpan);
    std::vector<uint8_t> tail;
    if (span < static_cast<int64_t>(kEndRecordSize) ||
        !readAt(file.get(), size - span, static_cast<size_t>(span), tail)) {
        error = packPath + " is no zip archive (too short)";
        return false;
    }
    int64_t endRecord = -1;
    // Starts at the last place where a whole end record fits and walks towards the front, past a
    // trailing comment. In a 1000-byte pack without a comment the first try, at 978, hits.
    for (int64_t at = span - static_cast<int64_t>(kEndRecordSize); at >= 0; --at) {
        if (le32(&tail[static_cast<size_t>(at)]) == kEndOfCentralDirectory) {
            endRecord = at;
            break;
        }
    }
    if (endRecord < 0) {
        error = packPath + " is no zip archive (no end record)";
        return false;
    }
    const uint8_t* end = &tail[static_cast<size_t>(endRecord)];
    const uint16_t entries = le16(end + 10);
    const uint32_t directorySize = le32(end + 12);
    const uint32_t directoryOffset = le32(end + 16);
    // The all-ones values are ZIP64's sign that the real number is kept elsewhere. The sum is made
    // in 64 bits: in 32, an offset of 0xFFFFFFF0 plus a size of 0x20 would wrap to 0x10 and pass.
    // This check also bounds the allocation below by the size of the file.
    if (entries == 0xFFFF || directoryOffset == 0xFFFFFFFFu ||
        static_cast<int64_t>(directoryOffset) + directorySize > size) {
        error = packPath + ": the central directory is out of the file (or ZIP64, which packs never are)";
        return false;
    }
    std::vector<uint8_t> directory;
    if (!readAt(file.get(), directoryOffset, directorySize, directory)) {
        error = packPath + ": the central directory cannot be read";
        return false;
    }
    size_t at = 0;
    for (uint16_t i = 0; i < entries; ++i) {
        // The fixed 46 bytes must lie inside the directory before a field is read; the variable
        // part is checked through next.
        if (at + kCentralEntrySize > directory.size() || le32(&directory[at]) != kCentralDirectoryEntry) {
            error = packPath + ": the central directory is damaged";
            return false;
        }
        const uint8_t* entry = &directory[at];
        const uint16_t flags = le16(entry + 8);
        const uint16_t method = le16(entry + 10);
        const uint32_t compressedSize = le32(entry + 20);
        const uint32_t plainSize = le32(entry + 24);
        const uint16_t nameLength = le16(entry + 28);
        const uint16_t extraLength = le16(entry + 30);
        const uint16_t commentLength = le16(entry + 32);
        const uint32_t localOffset = le32(entry + 42);
        const size_t next = at + kCentralEntrySize + nameLength + extraLength + commentLength;
        if (next > directory.size()) {
            error = packPath + ": the central directory is damaged";
            return false;
        }
        const std::string name(reinterpret_cast<const char*>(entry + kCentralEntrySize), nameLength);
        at = next;
        if (name != entryName) {
            continue;
        }
        if (method != kMethodStored || compressedSize != plainSize || (flags & kFlagEncrypted)) {
            error = packPath + ": " + entryName + " is compressed or encrypted; a pack stores its media";
            return false;
        }
        std::vector<uint8_t> local;
        if (!readAt(file.get(), localOffset, kLocalHeaderSize, local) || le32(local.data()) != kLocalHeader) {
            error = packPath + ": the local header of " + entryName + " is damaged";
            return false;
        }
        // The data follows the local header's own name and extra field, whose lengths can differ
        // from those in the central directory. With the header at 1000, a name of 8 bytes and an
        // extra field of 20, the data starts at 1000 + 30 + 8 + 20 = 1058.
        const int64_t dataOffset =
            static_cast<int64_t>(localOffset) + kLocalHeaderSize + le16(&local[26]) + le16(&local[28]);
        if (dataOffset + plainSize > size) {
            error = packPath + ": " + entryName + " runs past the end of the file";
            return false;
        }
        range = ByteRange{packPath, dataOffset, plainSize};
        return true;
    }
    error = packPath + " holds no " + entryName;
    return false;
}

bool MediaPack::read(const ByteRange& range, std::vector<uint8_t>& bytes, std::string& error) {
    File file(std::fopen(range.path.c_str(), "rb"));
    // The sign is tested before the cast, which would turn a negative size into a huge count. An
    // empty range succeeds with no bytes.
    if (!file || range.size < 0 ||
        !readAt(file.get(), range.offset, static_cast<size_t>(range.size), bytes)) {
        error = "cannot read " + std::to_string(range.size) + " bytes of " + range.path;
        return false;
    }
    return true;
}
