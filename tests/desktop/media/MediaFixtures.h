#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mediatest {

// A video or picture made at build time (tests/desktop/media/CMakeLists.txt).
std::string fixture(const std::string& name);
std::vector<uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

struct PackEntry {
    std::string name;
    std::vector<uint8_t> bytes;
    // A deflated entry is only marked so: the player must refuse it before reading its bytes.
    bool stored = true;
};
// A zip archive as the packs are: each entry's data right after its local header.
void writePack(const std::string& path, const std::vector<PackEntry>& entries);

// A directory of the test's own, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

}  // namespace mediatest
