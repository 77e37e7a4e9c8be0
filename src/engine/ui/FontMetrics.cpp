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

const FontMetrics& FontMetrics::Active() {
    static const ApproxFontMetrics builtIn;
    const FontMetrics* m = State().installed;
    return m ? *m : builtIn;
}

void FontMetrics::SetActive(const FontMetrics* metrics) {
    State().installed = metrics;
    ++State().generation;
}

unsigned FontMetrics::generation() { return State().generation; }

}  // namespace engine
