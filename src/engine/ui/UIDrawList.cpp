#include "engine/ui/UIDrawList.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

void UIDrawList::BeginBuild() { back_.clear(); }

UIQuad& UIDrawList::Add() { return back_.emplace_back(); }

void UIDrawList::EndBuild() {
    if (back_ == front_) return;
    front_.swap(back_);
    ++version_;
}

size_t UIDrawList::CountUnder(const GameObject* root) const {
    size_t n = 0;
    for (const UIQuad& q : front_)
        for (const GameObject* g = q.source; g; g = g->parent())
            if (g == root) {
                ++n;
                break;
            }
    return n;
}

void UIDrawList::Clear() {
    back_.clear();
    if (!front_.empty()) {
        front_.clear();
        ++version_;
    }
}

}  // namespace engine
