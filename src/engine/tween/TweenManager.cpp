/*
 * Keeps time for tweens held in reusable slots and runs their callbacks. Tick walks roots_, the
 * top-level tweens, and MoveTo brings each one to its new position; for a sequence, MoveSequence
 * calls MoveTo again for the children, passing the same root along so that a stop deep inside
 * unwinds the whole walk. Ending a tween merely sets killed or completed. Its slot is recycled by
 * Flush once the outermost Busy scope closes, so code that may run callbacks holds a Busy first.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

namespace engine {

// Marks the manager as busy while callbacks may run: slots of tweens that end
// meanwhile are only handed back once the outermost call is done, so nothing
// on the stack ever points at a recycled slot.
class TweenManager::Busy {
public:
    explicit Busy(TweenManager& m) : m_(m) { ++m_.busy_; }
    ~Busy() {
        if (--m_.busy_ == 0) m_.Flush();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenManager& m_;
};

// The live managers form a linked stack with the newest on top, which is the one Current()
// returns.
TweenManager::TweenManager() : alive_(std::make_shared<int>(0)) {
    below_ = top_;
    if (top_) top_->above_ = this;
    top_ = this;
}

// Managers may go in any order, so this unlinks from the middle of the stack as well as from the
// top.
TweenManager::~TweenManager() {
    // Leave the list first, so callbacks' captures released below cannot reach us.
    if (above_) above_->below_ = below_;
    if (below_) below_->above_ = above_;
    if (top_ == this) top_ = below_;
    alive_.reset();
    roots_.clear();
    slots_.clear();
}

TweenManager& TweenManager::Current() {
    if (top_) return *top_;
    return Install(Scene::Current());
}

TweenManager& TweenManager::Install(Scene& scene) {
    for (TweenManager* m = top_; m; m = m->below_)
        if (m->scene_ == &scene) return *m;
    // The hook's copy of this pointer is what keeps the manager alive after the function returns,
    // so its life ends with the scene's hook.
    auto manager = std::make_shared<TweenManager>();
    manager->scene_ = &scene;
    scene.AddHook(FramePhase::Tweens, [manager] { manager->Tick(Time::deltaTime, Time::unscaledDeltaTime); });
    return *manager;
}

// ---- slots --------------------------------------------------------------

uint32_t TweenManager::Create(TweenKind kind, float duration) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        // Growing slots_ moves the pointers but not the cores, so a TweenCore& held further up the
        // stack stays valid when a callback creates a tween.
        slots_.push_back(std::make_unique<TweenCore>());
        // Every slot can be handed back without growing the free list.
        free_.reserve(slots_.size());
    }
    TweenCore& c = at(slot);
    c.inUse = true;
    c.kind = kind;
    c.duration = std::max(duration, 0.f);
    c.ease = kind == TweenKind::Sequence ? Ease::Linear : defaultEase_;
    roots_.push_back(slot);
    Stir();
    return slot;
}

// Null when the slot is out of range, free, or carries another generation than the caller
// remembers.
TweenCore* TweenManager::Find(uint32_t slot, uint32_t generation) const {
    if (slot >= slots_.size()) return nullptr;
    TweenCore& c = at(slot);
    return c.inUse && c.generation == generation ? &c : nullptr;
}

// Hands back a whole tree. The children go first, because Recycle empties the item list that names
// them.
void TweenManager::Release(uint32_t slot) {
    TweenCore& c = at(slot);
    for (const auto& item : c.items)
        if (item.child != TweenCore::kNone) Release(item.child);
    c.Recycle();
    free_.push_back(slot);
}

// Compacts roots_ in place and keeps the creation order: of slots 3, 5, 8 with 5 killed, 3 and 8
// remain. A nested tween is dropped from the list without being released, since Release reaches it
// later through its sequence.
void TweenManager::Flush() {
    size_t kept = 0;
    for (uint32_t slot : roots_) {
        TweenCore& c = at(slot);
        if (c.nested) continue;  // its sequence owns it now
        if (c.killed || c.completed) {
            Release(slot);
            continue;
        }
        roots_[kept++] = slot;
    }
    roots_.resize(kept);
}

int TweenManager::activeCount() const {
    return static_cast<int>(
        std::count_if(roots_.begin(), roots_.end(), [this](uint32_t s) { return Playing(at(s)); }));
}

// ---- playing ------------------------------------------------------------

void TweenManager::Tick(float scaledDt, float unscaledDt) {
    // A callback that calls Tick again is ignored, so no tween advances twice within one tick.
    if (ticking_) return;
    const bool quiet = Input::restingQuiet();
    // While the player rests and every tween holds still, there is nothing
    // to walk until a tween comes or plays again (Stir).
    if (quiet && restingOnly_) return;
    ticking_ = true;
    bool resting = quiet;
    {
        Busy busy(*this);
        // Tweens created by callbacks during this tick wait for the next one.
        const size_t count = roots_.size();
        // Walks by index because a callback may create a tween, and the push to roots_ can move
        // its storage. Entries are not removed meanwhile, as Flush waits for Busy to end.
        for (size_t i = 0; i < count; ++i) {
            TweenCore& c = at(roots_[i]);
            if (!Playing(c) || c.paused || (quiet && c.restsWhenQuiet)) continue;
            // Set before the time check below, so a tween held merely by a zero time step still
            // keeps later ticks walking.
            resting = false;
            const float dt = c.unscaled ? unscaledDt : scaledDt;
            // With no time passing, a started tween has nothing to do, but a new one still goes
            // through once so that it reads and shows its start value, or finishes if it has no
            // duration.
            if (dt <= 0.f && c.started) continue;
            try {
                MoveTo(c, c, c.position + dt, true);
            } catch (const std::exception& e) {
                // A failing callback stops its own tween, not the others.
                c.killed = true;
                Log::Error(std::string("[TweenManager]:a tween callback failed and the tween was stopped: ") +
                           e.what());
            } catch (...) {
                c.killed = true;
                Log::Error("[TweenManager]:a tween callback failed and the tween was stopped");
            }
        }
    }
    // One made or played again by a callback during the tick is news.
    restingOnly_ = resting && !stirred_;
    stirred_ = false;
    ticking_ = false;
}

// Tick overwrites restingOnly_ as it ends, so a call made during the tick has to be remembered in
// stirred_ as well.
void TweenManager::Stir() {
    restingOnly_ = false;
    if (ticking_) stirred_ = true;
}

// Runs a callback that may be empty and tells whether the root is still playing afterwards.
bool TweenManager::Invoke(const std::function<void()>& fn, TweenCore& root) {
    if (fn) fn();
    return !root.killed && !root.completed;
}

// Brings `c` to `position` (delay included) and runs what that passes.
// False when `root` stopped meanwhile (a target gone, or a callback killed
// or completed it): the caller must not touch the timeline any further.
bool TweenManager::MoveTo(TweenCore& c, TweenCore& root, float position, bool forward) {
    // One lost target ends the entire root, so a sequence does not go on with a missing step.
    if (!c.Alive()) {
        root.killed = true;
        return false;
    }
    // Children may have gained a delay or changed length after they were nested, so the length is
    // settled just before the first move.
    if (c.kind == TweenKind::Sequence && !c.started) RefreshDuration(c);
    // Looping is handled here for a non-sequence root moving forward. A zero duration must stay
    // out: subtracting it would never shrink the time left, and an endless tween would hang here.
    if (c.loops != 1 && &c == &root && forward && c.kind != TweenKind::Sequence && c.duration > 0.f) {
        // A finished round of a looping tween starts the next one with the time left over.
        float local = position - c.delay;
        // With duration 0.5, 3 loops and no delay, a local time of 1.3 becomes 0.8, then 0.3, with
        // loopsDone at 2. The last round is not wrapped, so the tween can reach its end and
        // complete.
        while (local >= c.duration && (c.loops < 0 || c.loopsDone + 1 < c.loops)) {
            local -= c.duration;
            ++c.loopsDone;
        }
        position = c.delay + local;
    }
    c.position = std::clamp(position, 0.f, c.total());
    const float local = c.position - c.delay;
    if (local < 0.f) {
        // Waiting out the delay; a rewind into it shows the start again.
        if (!forward && c.started) {
            if (c.kind != TweenKind::Sequence)
                c.Apply(EaseValue(c.ease, 0.f));
            else if (!MoveSequence(c, root, 0.f, false))
                return false;
        }
        // The rewind clears completed but leaves started set, so playing on reuses the start
        // values read the first time.
        c.completed = false;
        return true;
    }
    if (!c.started) {
        c.started = true;
        c.Startup();
    }
    // A tween without duration goes straight to its end value.
    float t = c.duration > 0.f ? local / c.duration : 1.f;
    // Odd rounds run mirrored, for example 0.25 becomes 0.75. Mirroring before the ease makes the
    // way back retrace the same curve.
    if (c.loopType == LoopType::Yoyo && c.loopsDone % 2 == 1) t = 1.f - t;
    if (c.kind == TweenKind::Sequence) {
        // An eased sequence bends its whole timeline: the eased progress becomes a time for the
        // children. The clamp keeps an ease that overshoots from asking for a time outside the
        // timeline.
        const float time =
            c.ease == Ease::Linear ? local : std::clamp(EaseValue(c.ease, t), 0.f, 1.f) * c.duration;
        if (!MoveSequence(c, root, time, forward)) return false;
    } else {
        c.Apply(EaseValue(c.ease, t));
    }
    if (c.onUpdate && !Invoke(c.onUpdate, root)) return false;
    const bool finished = local >= c.duration;
    if (!finished) {
        c.completed = false;
    } else if (forward && !c.completed) {
        // Set before the callback runs, so Playing is already false for a root there and a Kill
        // from inside does not complete it a second time.
        c.completed = true;
        if (c.onComplete) {
            c.onComplete();
            // A root that has just completed is expected here; for a nested tween, a completed
            // root means a callback ended the sequence from outside.
            if (root.killed || (&c != &root && root.completed)) return false;
        }
    }
    return !root.killed;
}

// Plays the items up to `time`, or undoes those after it. Items stay put during the walk because
// TweenSequence refuses to add to a sequence once started is set.
bool TweenManager::MoveSequence(TweenCore& seq, TweenCore& root, float time, bool forward) {
    if (forward) {
        for (auto& item : seq.items) {
            // The items are sorted by time, so the rest lie in the future too. An item exactly at
            // `time` is run.
            if (item.at > time) break;
            if (item.child == TweenCore::kNone) {
                if (item.fired) continue;
                // Marked first, so the callback is not run again if it throws or moves the
                // sequence itself.
                item.fired = true;
                if (!Invoke(item.callback, root)) return false;
                continue;
            }
            TweenCore& child = at(item.child);
            if (child.completed) continue;  // done: a later step may own its value now
            if (!MoveTo(child, root, time - item.at, true)) return false;
        }
        return true;
    }
    // Backward: undo the steps after `time`, latest first.
    for (size_t i = seq.items.size(); i-- > 0;) {
        auto& item = seq.items[i];
        if (item.child == TweenCore::kNone) {
            // Going back does not run callbacks; it arms those after `time` to fire again on the
            // next way forward.
            if (item.at > time) item.fired = false;
            continue;
        }
        TweenCore& child = at(item.child);
        if (!child.started) continue;
        const float to = std::max(time - item.at, 0.f);
        // Going latest first lets the earlier step write last. With a move to 800 over 0 to 0.5
        // and one back over 0.5 to 1, a rewind to 0.25 resets the second, then the first sets the
        // value that stays.
        if (to < child.position && !MoveTo(child, root, to, false)) return false;
    }
    return true;
}

// Inner sequences are refreshed first, since their totals feed this one. The length can only grow,
// which preserves a trailing interval: an item at 1 with delay 0.5 and duration 2 needs at least
// 3.5.
void TweenManager::RefreshDuration(TweenCore& seq) {
    for (const auto& item : seq.items) {
        if (item.child == TweenCore::kNone) continue;
        TweenCore& child = at(item.child);
        if (child.kind == TweenKind::Sequence && !child.started) RefreshDuration(child);
        seq.duration = std::max(seq.duration, item.at + child.total());
    }
}

void TweenManager::CompleteRoot(TweenCore& root) {
    if (!Playing(root)) return;
    Busy busy(*this);
    try {
        MoveTo(root, root, root.total(), true);
    } catch (...) {
        // Marked before the exception leaves, so that Busy can hand back the slot while the stack
        // unwinds.
        root.killed = true;
        throw;
    }
    root.killed = true;
}

void TweenManager::KillRoot(TweenCore& root) {
    // No callback runs here; the scope is there so its end flushes the slot at once, unless an
    // outer call is still busy.
    Busy busy(*this);
    root.killed = true;
}

void TweenManager::GotoRoot(TweenCore& root, float time, bool andPlay) {
    if (!Playing(root)) return;
    Busy busy(*this);
    // `time` does not count the delay: with a delay of 1, going to 0.5 means position 1.5.
    // Comparing with the present position then picks the direction.
    const float position = root.delay + std::max(time, 0.f);
    try {
        MoveTo(root, root, position, position >= root.position);
    } catch (...) {
        root.killed = true;
        throw;
    }
    root.paused = !andPlay;
    Stir();
}

// ---- killing ------------------------------------------------------------

bool TweenManager::Contains(const TweenCore& c, const Object* target) const {
    if (c.Involves(target)) return true;
    for (const auto& item : c.items)
        if (item.child != TweenCore::kNone && Contains(at(item.child), target)) return true;
    return false;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    Busy busy(*this);
    int stopped = 0;
    // Completing a tween may create others for the same target; fixing the count first leaves
    // those playing.
    const size_t count = roots_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& c = at(roots_[i]);
        if (!Playing(c) || !Contains(c, target)) continue;
        ++stopped;
        if (complete)
            CompleteRoot(c);
        else
            c.killed = true;
    }
    return stopped;
}

void TweenManager::KillAll() {
    Busy busy(*this);
    for (uint32_t slot : roots_)
        if (!at(slot).nested) at(slot).killed = true;
}

// ---- sequences ----------------------------------------------------------

void TweenManager::AddItem(TweenCore& seq, TweenCore::Item item) {
    // Finds the first item that is later, so adding one at 1 to items at 0, 1, 2 puts it between 1
    // and 2.
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), item.at,
                                [](float at, const TweenCore::Item& i) { return at < i.at; });
    seq.items.insert(pos, std::move(item));
}

bool TweenManager::Nest(uint32_t sequence, uint32_t childSlot, uint32_t childGeneration, float time) {
    TweenCore* child = Find(childSlot, childGeneration);
    TweenCore& seq = at(sequence);
    const char* problem = nullptr;
    if (!child)
        problem = "the tween has ended or belongs to another manager";
    else if (child == &seq)
        problem = "a sequence cannot hold itself";
    else if (child->nested)
        problem = "the tween is in a sequence already";
    else if (child->started || child->position > 0.f || child->killed || child->completed)
        problem = "the tween has started already";
    if (problem) {
        Log::Warning(std::string("[TweenSequence]:cannot add a tween: ") + problem);
        return false;
    }
    // From here the sequence drives the child and owns its slot. The child's own pause is cleared,
    // and its entry in roots_ goes at the next Flush.
    child->nested = true;
    child->paused = false;
    TweenCore::Item item;
    item.at = time;
    item.child = childSlot;
    AddItem(seq, std::move(item));
    // A child with delay 0.2 and duration 0.5 placed at 1 ends at 1.7; a sequence already lasting
    // 2 stays at 2.
    seq.duration = std::max(seq.duration, time + child->total());
    seq.lastInsert = time;
    return true;
}

}  // namespace engine
