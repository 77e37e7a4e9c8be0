#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RgbaImage.h"

namespace engine {

// Writes RGBA images as PNG files. The image data is kept uncompressed
// (stored deflate blocks), which every PNG reader accepts and which needs no
// compression library: screenshots are for tests and bug reports.
class PngWriter {
public:
    static std::vector<uint8_t> Encode(const RgbaImage& image);
    // False, with a reason in `error` when given, when the file cannot be written.
    static bool Write(const std::string& path, const RgbaImage& image, std::string* error = nullptr);

    // Checksums of the format: CRC-32 of every chunk, Adler-32 of the zlib stream.
    // Pass the previous result to continue a running checksum.
    static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
    static uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler = 1);
};

}  // namespace engine
