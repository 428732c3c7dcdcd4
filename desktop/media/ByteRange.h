#pragma once

#include <cstdint>
#include <string>

// A run of bytes inside a file: a whole video file, or a video stored in a media pack.
struct ByteRange {
    std::string path;
    int64_t offset = 0;
    int64_t size = 0;
};
