#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;
class Scene;
class Tween;

// Owns and plays every tween. Tweens live in reusable slots, so playing them
// allocates nothing once the slots are warm; handles (Tween) name a slot and
// its generation and go stale when the tween ends.
//
// The game runs one manager per scene, ticked in the scene's Tweens phase
// with Time::deltaTime (or unscaledDeltaTime for tweens set to unscaled time).
// A tween created before that phase plays from the same frame; one created
// during a tick (from a callback) plays from the next tick.
class TweenManager {
public:
    // A manager that nobody ticks on its own: call Tick by hand.
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager new tweens go to: the most recently created one that is
    // alive; when there is none, one is installed on Scene::Current().
    static TweenManager& Current();
    // The manager of `scene`, created and hooked into its Tweens phase on the
    // first call. The scene owns it.
    static TweenManager& Install(Scene& scene);

    // Advances every playing tween by scaled or unscaled seconds; tweens set
    // to rest when quiet hold while Input::restingQuiet().
    void Tick(float scaledDt, float unscaledDt);

    // Ease of tweens created without one (sequences themselves run linear).
    void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Default ? Ease::OutQuad : ease; }
    Ease defaultEase() const { return defaultEase_; }

    // Stops every tween that changes `target` or was given it with SetTarget,
    // and every sequence holding such a tween. With `complete` they first jump
    // to their end and run their callbacks. Returns how many were stopped.
    int Kill(const Object* target, bool complete = false);
    // Stops everything without completing it.
    void KillAll();
    // Tweens playing or waiting to play (not counting those inside sequences).
    int activeCount() const;

private:
    friend class Tween;
    friend class TweenSequence;
    class Busy;

    uint32_t Create(TweenKind kind, float duration);
    TweenCore* Find(uint32_t slot, uint32_t generation) const;
    TweenCore& at(uint32_t slot) const { return *slots_[slot]; }
    bool Playing(const TweenCore& c) const { return c.inUse && !c.nested && !c.killed && !c.completed; }

    bool MoveTo(TweenCore& c, TweenCore& root, float position, bool forward);
    bool MoveSequence(TweenCore& seq, TweenCore& root, float time, bool forward);
    bool Invoke(const std::function<void()>& fn, TweenCore& root);
    void RefreshDuration(TweenCore& seq);
    bool Contains(const TweenCore& c, const Object* target) const;
    void CompleteRoot(TweenCore& root);
    void KillRoot(TweenCore& root);
    void GotoRoot(TweenCore& root, float time, bool andPlay);
    bool Nest(uint32_t sequence, uint32_t child, uint32_t childGeneration, float time);
    void AddItem(TweenCore& seq, TweenCore::Item item);
    void Release(uint32_t slot);
    void Flush();
    // A tween came, or may play again: the next tick walks the tweens.
    void Stir();

    std::vector<std::unique_ptr<TweenCore>> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> roots_;  // top-level tweens in creation order
    std::shared_ptr<int> alive_;   // handles hold it weakly to know the manager is still there
    Ease defaultEase_ = Ease::OutQuad;
    int busy_ = 0;
    bool ticking_ = false;
    // The last tick, while the player rested, found every tween holding still.
    bool restingOnly_ = false;
    bool stirred_ = false;  // Stir() during the tick

    Scene* scene_ = nullptr;
    TweenManager* below_ = nullptr;
    TweenManager* above_ = nullptr;
    static inline TweenManager* top_ = nullptr;
};

}  // namespace engine
