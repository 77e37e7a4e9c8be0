/*
 * Packs pictures into one GL texture, or into the pages of a texture array, and makes their
 * smaller mip levels on the CPU. Add gets a place from the packer and hands it to Upload for page
 * 0, while a caller that places pictures itself goes straight to Upload. Upload builds a bordered
 * copy in level_, sends it, then halves it through next_ until the last level is sent. Both
 * buffers are scratch space that keeps its memory between calls.
 */
#include "engine/sdl/GlAtlasTexture.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
// Works for v >= 0: with step 4, 5 gives (5 + 3) / 4 * 4 = 8, and 8 stays 8.
int RoundUp(int v, int step) { return (v + step - 1) / step * step; }
}  // namespace

GlAtlasTexture::GlAtlasTexture(int size, bool singleChannel, int padding, int mipLevels, int layers)
    : packer_(size, size, padding), size_(size), channels_(singleChannel ? 1 : 4), padding_(padding),
      mipLevels_(mipLevels), layers_(std::max(1, layers)) {
    glGenTextures(1, &tex_);
    const GLenum t = target();
    glBindTexture(t, tex_);
    // Storage only: every slot is written with its border, nothing else is ever sampled.
    if (layers_ > 1)
        glTexStorage3D(t, mipLevels_ + 1, singleChannel ? GL_R8 : GL_RGBA8, size, size, layers_);
    else
        glTexStorage2D(t, mipLevels_ + 1, singleChannel ? GL_R8 : GL_RGBA8, size, size);
    glTexParameteri(t, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(t, GL_TEXTURE_MIN_FILTER, mipLevels_ > 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(t, GL_TEXTURE_MAX_LEVEL, mipLevels_);
    glTexParameteri(t, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(t, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlAtlasTexture::~GlAtlasTexture() {
    if (tex_) glDeleteTextures(1, &tex_);
}

bool GlAtlasTexture::Add(const uint8_t* pixels, int w, int h, AtlasPacker::Slot& slot, size_t& uploaded) {
    // Slots on a grid of 2^levels texels, so every mip level starts on a whole texel.
    const int grid = 1 << mipLevels_;
    if (!packer_.Add(RoundUp(w, grid), RoundUp(h, grid), slot)) return false;
    // The packer was asked for the rounded size. The true size goes into the slot because Upload
    // takes the row length of `pixels` from it.
    slot.w = w;
    slot.h = h;
    Upload(0, slot, pixels, uploaded);
    return true;
}

void GlAtlasTexture::Upload(int layer, const AtlasPacker::Slot& slot, const uint8_t* pixels, size_t& uploaded) {
    const int grid = 1 << mipLevels_;
    const int w = slot.w, h = slot.h;
    const int pw = RoundUp(w, grid) + 2 * padding_, ph = RoundUp(h, grid) + 2 * padding_;
    const size_t c = static_cast<size_t>(channels_);
    // The zeros become the transparent border and the rounded-up remainder, and they overwrite
    // whatever an earlier picture left in that area.
    level_.assign(static_cast<size_t>(pw) * static_cast<size_t>(ph) * c, 0);
    for (int y = 0; y < h; ++y)
        std::memcpy(&level_[(static_cast<size_t>(y + padding_) * static_cast<size_t>(pw) + static_cast<size_t>(padding_)) * c],
                    pixels + static_cast<size_t>(y) * static_cast<size_t>(w) * c, static_cast<size_t>(w) * c);
    const GLenum t = target();
    glBindTexture(t, tex_);
    // Rows are sent without gaps. Under GL's default alignment of 4, a single-channel row 5 texels
    // wide would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = channels_ == 1 ? GL_RED : GL_RGBA;
    int x0 = slot.x - padding_, y0 = slot.y - padding_;
    int lw = pw, lh = ph;
    for (int level = 0; level <= mipLevels_; ++level) {
        if (layers_ > 1)
            glTexSubImage3D(t, level, x0, y0, layer, lw, lh, 1, format, GL_UNSIGNED_BYTE, level_.data());
        else
            glTexSubImage2D(t, level, x0, y0, lw, lh, format, GL_UNSIGNED_BYTE, level_.data());
        uploaded += level_.size();
        if (level == mipLevels_) break;
        // Next level: the average of each 2 x 2 block.
        const int nw = lw / 2, nh = lh / 2;
        next_.assign(static_cast<size_t>(nw) * static_cast<size_t>(nh) * c, 0);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x)
                for (size_t k = 0; k < c; ++k) {
                    auto at = [&](int xx, int yy) {
                        return static_cast<unsigned>(
                            level_[(static_cast<size_t>(yy) * static_cast<size_t>(lw) + static_cast<size_t>(xx)) * c + k]);
                    };
                    unsigned sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
                    // Adding 2 rounds to the nearest value: a sum of 7 gives 9 / 4 = 2, where
                    // plain division would give 1.
                    next_[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * c + k] =
                        static_cast<uint8_t>((sum + 2) / 4);
                }
        level_.swap(next_);
        lw = nw;
        lh = nh;
        // The corner shrinks along with the picture: 8 becomes 4, then 2. This is exact only while
        // slot.x - padding_ and slot.y - padding_ are multiples of the grid.
        x0 /= 2;
        y0 /= 2;
    }
}

}  // namespace engine
