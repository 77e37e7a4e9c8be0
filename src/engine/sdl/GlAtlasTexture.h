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
//
// With `layers` > 1 the texture is an array of that many square pages
// (GL_TEXTURE_2D_ARRAY) and the caller places pictures itself (Upload).
class GlAtlasTexture {
public:
    GlAtlasTexture(int size, bool singleChannel, int padding, int mipLevels, int layers = 1);
    ~GlAtlasTexture();
    GlAtlasTexture(const GlAtlasTexture&) = delete;
    GlAtlasTexture& operator=(const GlAtlasTexture&) = delete;

    // Copies `pixels` (tightly packed, rows from the top) into a free slot;
    // false when the atlas is full. Adds the bytes sent to `uploaded`.
    bool Add(const uint8_t* pixels, int w, int h, AtlasPacker::Slot& slot, size_t& uploaded);
    // Copies `pixels` into `slot` (placed by the caller on a grid of
    // grid() texels, with padding() free around it) of page `layer`.
    void Upload(int layer, const AtlasPacker::Slot& slot, const uint8_t* pixels, size_t& uploaded);
    // Forgets every slot (the texels stay until overwritten).
    void Reset() { packer_.Reset(); }

    GLuint id() const { return tex_; }
    GLenum target() const { return layers_ > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D; }
    int size() const { return size_; }
    int layers() const { return layers_; }
    int padding() const { return padding_; }
    int grid() const { return 1 << mipLevels_; }

private:
    AtlasPacker packer_;
    GLuint tex_ = 0;
    int size_;
    int channels_;
    int padding_;
    int mipLevels_;
    int layers_;
    std::vector<uint8_t> level_, next_;
};

}  // namespace engine
