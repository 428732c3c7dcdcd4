#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/media/ByteRange.h"

// A lesson's media pack (".npk"): a zip archive whose entries (the song video "song.mp4", its still
// "s.jpg") are stored uncompressed, so a player reads a video straight from its byte range in the pack.
// Only the central directory and the entry's local header are read; ZIP64 archives, encrypted entries and
// entries that run past the end of the file are refused.
class MediaPack {
public:
    // The bytes of a stored entry; false (with the reason) when the pack cannot be read, has no such
    // entry, or holds it compressed.
    static bool locate(const std::string& packPath, const std::string& entryName, ByteRange& range,
                       std::string& error);
    // The whole file as a range; false when it is no regular file.
    static bool wholeFile(const std::string& path, ByteRange& range, std::string& error);
    // Reads a range into memory (a still picture); false when the bytes cannot be read.
    static bool read(const ByteRange& range, std::vector<uint8_t>& bytes, std::string& error);
};
