/*
 * Builds the timeline of a sequence by working out a start time for each step and handing it to
 * the manager. Tween steps go through Place to TweenManager::Nest, callbacks straight to AddItem.
 * The next start time comes from two values in the core: duration, the end of the timeline, and
 * lastInsert, the start of the latest step.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

TweenCore* TweenSequence::Building() const {
    TweenCore* c = core();
    // The position test also refuses a sequence that is still waiting out its delay, where started
    // is not yet set.
    if (c && c->kind == TweenKind::Sequence && !c->started && !c->killed && !c->completed && c->position <= 0.f)
        return c;
    Log::Warning("[TweenSequence]:cannot add to a sequence that has started or ended");
    return nullptr;
}

TweenSequence& TweenSequence::Place(float at, const Tween& tween) {
    if (!Building()) return *this;
    // A slot number has meaning only within its own manager, so this must be settled before Nest
    // looks it up.
    if (tween.manager_ != manager_ || tween.alive_.expired()) {
        Log::Warning("[TweenSequence]:cannot add a tween: the tween has ended or belongs to another manager");
        return *this;
    }
    manager_->Nest(slot_, tween.slot_, tween.generation_, std::max(at, 0.f));
    return *this;
}

TweenSequence& TweenSequence::Append(const Tween& tween) {
    TweenCore* c = core();
    // Without a core the time does not matter, as Place then warns and adds nothing.
    return Place(c ? c->duration : 0.f, tween);
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
    TweenCore* c = core();
    return Place(c ? c->lastInsert : 0.f, tween);
}

TweenSequence& TweenSequence::Insert(float time, const Tween& tween) { return Place(time, tween); }

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    TweenCore* c = core();
    return InsertCallback(c ? c->duration : 0.f, std::move(callback));
}

TweenSequence& TweenSequence::InsertCallback(float time, std::function<void()> callback) {
    TweenCore* c = Building();
    if (!c) return *this;
    TweenCore::Item item;
    item.at = std::max(time, 0.f);
    item.callback = std::move(callback);
    // The item's time is needed here and in the next line, before the item is moved away.
    c->duration = std::max(c->duration, item.at);
    c->lastInsert = item.at;
    manager_->AddItem(*c, std::move(item));
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    TweenCore* c = Building();
    if (!c) return *this;
    // A pause adds no item, just length. At duration 2, an interval of 1 sets lastInsert to 2 and
    // duration to 3, so Join starts with the pause and Append after it.
    c->lastInsert = c->duration;
    c->duration += std::max(seconds, 0.f);
    return *this;
}

}  // namespace engine
