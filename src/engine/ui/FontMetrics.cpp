/*
 * Maps font names to faces and back, and holds one shared pointer to the installed measures, with
 * Active() falling back to a built-in approximation while it is null.
 */
#include "engine/ui/FontMetrics.h"

#include "engine/ui/ApproxFontMetrics.h"

namespace engine {
namespace {

struct ActiveMetrics {
    const FontMetrics* installed = nullptr;
    unsigned generation = 0;
};

ActiveMetrics& State() {
    static ActiveMetrics state;
    return state;
}

}  // namespace

// Matching is exact and case-sensitive; an unknown name leaves `face` as the caller set it.
bool FontFaceFromName(std::string_view name, FontFace& face) {
    if (name == "body") face = FontFace::Body;
    else if (name == "display") face = FontFace::Display;
    else if (name == "cjk") face = FontFace::Cjk;
    else return false;
    return true;
}

const char* FontFaceName(FontFace face) {
    switch (face) {
        case FontFace::Display: return "display";
        case FontFace::Cjk: return "cjk";
        case FontFace::Body: break;
    }
    return "body";
}

const FontMetrics& FontMetrics::Active() {
    static const ApproxFontMetrics builtIn;
    const FontMetrics* m = State().installed;
    return m ? *m : builtIn;
}

void FontMetrics::SetActive(const FontMetrics* metrics) {
    State().installed = metrics;
    // Counts every call, even one that installs the same pointer again.
    ++State().generation;
}

unsigned FontMetrics::generation() { return State().generation; }

}  // namespace engine
