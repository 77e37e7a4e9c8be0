/*
 * Encodes images and takes the bytes apart again with a small decoder written here, so the output
 * is checked against the PNG and zlib layout and not just against itself. The decoder borrows the
 * writer's own checksum functions, which is why a separate test first pins those to known values.
 * The last test covers writing to disk and the two ways it must fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "engine/render/PngWriter.h"

using namespace engine;

namespace {

// Reads four bytes with the highest first, as PNG fields and zlib's closing checksum are stored:
// 00 00 01 00 is 256. The caller must make sure that four bytes are there.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Reads a PNG as far as this writer's output needs: chunks with their CRCs,
// the header, and a zlib stream of stored blocks.
struct Decoded {
    // Stays not ok until every check has passed; otherwise problem names the first one that
    // failed.
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
    std::vector<uint8_t> raw;  // the inflated scanlines
    bool ok = false;
    std::string problem;
};

Decoded Decode(const std::vector<uint8_t>& png) {
    Decoded d;
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The comma expression stores the reason and then returns d, with ok still false. The later
    // checks leave the same way.
    if (png.size() < 8 || std::memcmp(png.data(), sig, 8) != 0) return d.problem = "signature", d;
    size_t at = 8;
    std::vector<uint8_t> z;
    bool ended = false;
    // A chunk has 12 bytes besides its data: length, type and CRC, four each.
    while (at + 12 <= png.size()) {
        uint32_t len = U32(png, at);
        std::string type(png.begin() + at + 4, png.begin() + at + 8);
        if (at + 12 + len > png.size()) return d.problem = "chunk past the end", d;
        uint32_t crc = U32(png, at + 8 + len);
        // The CRC covers the type and the data but not the length, so it starts at byte 4 and
        // spans len + 4.
        if (crc != PngWriter::Crc32(png.data() + at + 4, len + 4)) return d.problem = "crc of " + type, d;
        const uint8_t* data = png.data() + at + 8;
        if (type == "IHDR") {
            d.width = U32(png, at + 8);
            d.height = U32(png, at + 12);
            d.bitDepth = data[8];
            d.colourType = data[9];
        } else if (type == "IDAT") {
            // The zlib stream may be split over several chunks at any byte, so it is joined before
            // being read.
            z.insert(z.end(), data, data + len);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + len;
    }
    if (!ended || at != png.size()) return d.problem = "IEND", d;
    // The two header bytes, read as one number, must be a multiple of 31, and a low nibble of 8
    // means deflate. 0x78 0x01 fits: 30721 = 31 * 991. Six bytes are the header plus the closing
    // checksum.
    if (z.size() < 6 || ((z[0] << 8) | z[1]) % 31 != 0 || (z[0] & 0x0F) != 8) return d.problem = "zlib header", d;
    size_t p = 2;
    for (bool last = false; !last;) {
        if (p + 5 > z.size()) return d.problem = "block header", d;
        last = z[p] & 1;
        // Bit 0 marks the last block and the next two bits give its type, where 0 is stored. The
        // padding bits above them must be 0 as well.
        if ((z[p] >> 1) != 0) return d.problem = "not a stored block", d;
        uint16_t n = uint16_t(z[p + 1] | (z[p + 2] << 8)), nn = uint16_t(z[p + 3] | (z[p + 4] << 8));
        // The complement is computed as an int; without the cast its upper bits would be set and
        // never match.
        if (uint16_t(~n) != nn) return d.problem = "block length check", d;
        p += 5;
        d.raw.insert(d.raw.end(), z.begin() + p, z.begin() + p + n);
        p += n;
    }
    // Exactly four bytes must remain. The size is tested first, so U32 can't read past the end.
    if (p + 4 != z.size() || U32(z, p) != PngWriter::Adler32(d.raw.data(), d.raw.size()))
        return d.problem = "adler", d;
    d.ok = true;
    return d;
}

TEST(PngWriterTest, ChecksumsMatchTheirStandardValues) {
    const std::string digits = "123456789", wiki = "Wikipedia";
    auto bytes = [](const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); };
    EXPECT_EQ(PngWriter::Crc32(bytes(digits), digits.size()), 0xCBF43926u);
    EXPECT_EQ(PngWriter::Adler32(bytes(wiki), wiki.size()), 0x11E60398u);
    // Running checksums continue where they stopped.
    EXPECT_EQ(PngWriter::Crc32(bytes(digits) + 4, 5, PngWriter::Crc32(bytes(digits), 4)), 0xCBF43926u);
    EXPECT_EQ(PngWriter::Adler32(bytes(wiki) + 3, 6, PngWriter::Adler32(bytes(wiki), 3)), 0x11E60398u);
    // Long runs of 0xFF are where a missing modulo would overflow.
    std::vector<uint8_t> ones(100000, 0xFF);
    // A plain Adler-32 that reduces after every byte serves as the reference.
    uint32_t a = 1, b = 0;
    for (uint8_t v : ones) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(PngWriter::Adler32(ones.data(), ones.size()), (b << 16) | a);
}

TEST(PngWriterTest, EncodesEveryPixelInValidChunks) {
    struct Size {
        int w, h;
    } sizes[] = {{1, 1}, {3, 2}, {200, 100} /* more than one stored block */, {7, 300}};
    for (auto s : sizes) {
        RgbaImage img;
        img.Resize(s.w, s.h);
        // Neighbouring bytes differ, so swapped channels or shifted rows would show.
        for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = uint8_t(i * 7 + i / 5);
        Decoded d = Decode(PngWriter::Encode(img));
        ASSERT_TRUE(d.ok) << s.w << "x" << s.h << ": " << d.problem;
        EXPECT_EQ(d.width, uint32_t(s.w));
        EXPECT_EQ(d.height, uint32_t(s.h));
        EXPECT_EQ(d.bitDepth, 8);
        EXPECT_EQ(d.colourType, 6);
        ASSERT_EQ(d.raw.size(), size_t(s.h) * (1 + 4 * size_t(s.w)));
        for (int y = 0; y < s.h; ++y) {
            const uint8_t* row = d.raw.data() + y * (1 + 4 * s.w);
            // Filter 0 leaves the row unchanged, which allows the direct comparison with the
            // pixels.
            EXPECT_EQ(row[0], 0) << "filter byte of row " << y;
            EXPECT_EQ(std::memcmp(row + 1, img.at(0, y), 4 * size_t(s.w)), 0) << "row " << y;
        }
    }
}

TEST(PngWriterTest, WritesAFileAndExplainsAFailure) {
    RgbaImage img;
    img.Resize(4, 4);
    // The process id keeps test runs at the same time from sharing a file.
    auto path = std::filesystem::temp_directory_path() / ("gw_png_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(PngWriter::Write(path.string(), img, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, PngWriter::Encode(img));
    // Has to go now: the check at the end expects no file at this path after the empty image is
    // refused.
    std::filesystem::remove(path);

    EXPECT_FALSE(PngWriter::Write("/nonexistent-dir/x.png", img, &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
    RgbaImage empty;
    EXPECT_FALSE(PngWriter::Write(path.string(), empty, &error));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
