#pragma once
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/AtlasPacker.h"

namespace engine {

// A square texture that pictures are packed into as they are first needed.
// Single-channel atlases hold glyph coverage; four-channel ones hold
// premultiplied RGBA sprites with a few mip levels, for pictures drawn small.
//
// Each picture is sent with its transparent border, and its smaller levels
// are made on the CPU from that picture alone: adding one costs in
// proportion to its own size, never to the atlas's.
class GlAtlasTexture {
public:
    GlAtlasTexture(int size, bool singleChannel, int padding, int mipLevels);
    ~GlAtlasTexture();
    GlAtlasTexture(const GlAtlasTexture&) = delete;
    GlAtlasTexture& operator=(const GlAtlasTexture&) = delete;

    // Copies `pixels` (tightly packed, rows from the top) into a free slot;
    // false when the atlas is full. Adds the bytes sent to `uploaded`.
    bool Add(const uint8_t* pixels, int w, int h, AtlasPacker::Slot& slot, size_t& uploaded);
    // Forgets every slot (the texels stay until overwritten).
    void Reset() { packer_.Reset(); }

    GLuint id() const { return tex_; }
    int size() const { return size_; }

private:
    AtlasPacker packer_;
    GLuint tex_ = 0;
    int size_;
    int channels_;
    int padding_;
    int mipLevels_;
    std::vector<uint8_t> level_, next_;
};

}  // namespace engine
