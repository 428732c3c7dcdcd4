/*
 * Supplies the media tests with input: paths of built fixtures, whole-file reads and writes,
 * hand-made zip packs and a temporary directory. writePack builds the archive in memory, filling
 * the entries and the central directory side by side, then joins them and saves through
 * writeBytes. Failures are reported as test failures rather than thrown.
 */
#include "tests/desktop/media/MediaFixtures.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace mediatest {

namespace {

// Low byte first, as zip wants it, and anything above 16 bits is dropped: 0x4b50 becomes 50 4b.
void le16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void le32(std::vector<uint8_t>& out, uint32_t value) {
    le16(out, value & 0xFFFF);
    le16(out, value >> 16);
}

}  // namespace

std::string fixture(const std::string& name) {
    return std::string(PHONICS_MEDIA_FIXTURES) + "/" + name;
}

// A file that cannot be opened marks the test as failed but still returns, with an empty vector.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // ASSERT_TRUE returns from this function only, which is why it must return void; the calling
    // test goes on with a failure recorded.
    ASSERT_TRUE(out) << path;
}

void writePack(const std::string& path, const std::vector<PackEntry>& entries) {
    std::vector<uint8_t> zip;
    std::vector<uint8_t> directory;
    for (const PackEntry& entry : entries) {
        // Taken before anything of this entry is appended, because the directory must point at the
        // start of the local header.
        const auto offset = static_cast<uint32_t>(zip.size());
        const auto crc =
            static_cast<uint32_t>(crc32(0, entry.bytes.data(), static_cast<uInt>(entry.bytes.size())));
        const auto size = static_cast<uint32_t>(entry.bytes.size());
        // 0 is stored and 8 is deflate in the zip format. The bytes are written unchanged either
        // way, so both size fields hold the same number.
        const uint16_t method = entry.stored ? 0 : 8;
        // An extra field of 4 bytes in the local header only, as some zip writers add: the data does not
        // start where the central directory's lengths alone would put it.
        const std::vector<uint8_t> extra = {0xFE, 0xCA, 0, 0};
        le32(zip, 0x04034b50);
        for (uint32_t v : {20u, 0u, uint32_t(method), 0u, 0u}) {
            le16(zip, v);
        }
        le32(zip, crc);
        le32(zip, size);
        le32(zip, size);
        le16(zip, static_cast<uint32_t>(entry.name.size()));
        le16(zip, static_cast<uint32_t>(extra.size()));
        zip.insert(zip.end(), entry.name.begin(), entry.name.end());
        zip.insert(zip.end(), extra.begin(), extra.end());
        zip.insert(zip.end(), entry.bytes.begin(), entry.bytes.end());

        le32(directory, 0x02014b50);
        for (uint32_t v : {20u, 20u, 0u, uint32_t(method), 0u, 0u}) {
            le16(directory, v);
        }
        le32(directory, crc);
        le32(directory, size);
        le32(directory, size);
        le16(directory, static_cast<uint32_t>(entry.name.size()));
        // The first of these zeros is the extra field's length, which differs on purpose from the
        // 4 in the local header.
        for (uint32_t v : {0u, 0u, 0u, 0u}) {
            le16(directory, v);
        }
        le32(directory, 0);
        le32(directory, offset);
        directory.insert(directory.end(), entry.name.begin(), entry.name.end());
    }
    // Must be read before the directory is appended, since the end record gives the place where
    // the directory begins.
    const auto directoryOffset = static_cast<uint32_t>(zip.size());
    zip.insert(zip.end(), directory.begin(), directory.end());
    le32(zip, 0x06054b50);
    le16(zip, 0);
    le16(zip, 0);
    // Written twice: the entries on this disk and the entries in total, equal in an archive of one
    // part.
    le16(zip, static_cast<uint32_t>(entries.size()));
    le16(zip, static_cast<uint32_t>(entries.size()));
    le32(zip, static_cast<uint32_t>(directory.size()));
    le32(zip, directoryOffset);
    le16(zip, 0);
    writeBytes(path, zip);
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "phonics-media-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the pattern holds the real name afterwards;
    // on failure the path stays empty and the check below fails the test.
    if (mkdtemp(pattern.data())) {
        _path = pattern;
    }
    EXPECT_FALSE(_path.empty());
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The form with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace mediatest
