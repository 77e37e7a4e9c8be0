/*
 * Drives one product item from its workshop to the ship with a state machine that Update advances
 * once per frame. StartMove loads the two paths, the owner and the amount, then Step swims the
 * item clear of its start and on to the first point of posList1, where MoveUp reports the gold.
 * FollowPath then moves it along the paths by the shared index, and the last leg heads for the
 * ship's startPos. From StartErupt on, tweens move the item and Step does nothing. Recycle hands
 * it back to the pool found under its workshop's ID.
 */
#include "world/FinishComponent.h"

#include "core/BasePoolComponent.h"
#include "core/EventManager.h"
#include "economy/FactoryMgr.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"
#include "world/BaseFactoryComponent.h"
#include "world/ShipComponent.h"
#include "world/WorkShopComponent.h"

using engine::Vec3;

void FinishComponent::StartMove(const std::vector<Vec3>& list1, const std::vector<Vec3>& list2,
                                WorkShopComponent* components, double gold) {
    state = FinishMoveState::NormalSwim;
    engine::Transform* t = transform();
    // Clears only x, so the random y and z that CreateFinishGroup gave the item stay and keep
    // neighbours apart. initPos is read after this, because NormalSwim measures its distance from
    // there.
    t->localPosition.x = 0.f;
    t->SetLocalEulerAngles({0.f, 90.f, 0.f});
    initPos = t->position();
    // Assigning into the kept vectors reuses their storage.
    posList1.assign(list1.begin(), list1.end());
    posList2.assign(list2.begin(), list2.end());
    component = components;
    earningGold = gold;
    index = 0;
}

// An exception from a step ends the run: with the state at None, Step returns at once, so the same
// error is not logged again on each frame.
void FinishComponent::Update() {
    try {
        Step(engine::Time::deltaTime);
    } catch (const std::exception& e) {
        ErrLog(std::string("发送错误:") + e.what());
        state = FinishMoveState::None;
    }
}

// Heads for path[index] and moves on by at most one point per call. With three points index runs
// 0, 1, 2, 3, and the call that finds 3 returns false without moving, so the caller changes state
// one call after the last point is reached. An empty path returns false at once.
bool FinishComponent::FollowPath(const std::vector<Vec3>& path, float step) {
    if (index >= static_cast<int>(path.size())) return false;
    const Vec3 p = path[index];
    engine::Transform* t = transform();
    t->SetPosition(Vec3::MoveTowards(t->position(), p, step));
    t->LookAt(p);
    if (Vec3::Distance(t->position(), p) < 0.1f) ++index;
    return true;
}

void FinishComponent::Step(float dt) {
    engine::Transform* t = transform();
    switch (state) {
        case FinishMoveState::None:
        case FinishMoveState::StartErupt:
            return;
        case FinishMoveState::NormalSwim:
            // The swim ends once the item is more than 5 units from initPos, about half a second
            // at the default normalSpeed of 10.
            if (Vec3::Distance(t->position(), initPos) > 5.f)
                state = FinishMoveState::CanSwim;
            else
                t->Translate({static_cast<float>(normalSpeed) * dt, 0.f, 0.f});
            return;
        case FinishMoveState::CanSwim: {
            // Without a first path there is no point to pass, but MoveUp still runs so that the
            // gold is reported.
            if (posList1.empty()) {
                MoveUp();
                return;
            }
            const Vec3 p = posList1[0];
            if (Vec3::Distance(t->position(), p) < 0.1f) {
                MoveUp();
                return;
            }
            t->SetPosition(Vec3::MoveTowards(t->position(), p, static_cast<float>(normalSpeed) * dt));
            const Vec3 d = p - t->position();
            // The step above may land exactly on p, and a zero vector gives no direction to look
            // in, so the old rotation is kept.
            if (d.SqrMagnitude() >= 1e-10f) t->localRotation = engine::Quat::LookRotation(d);
            return;
        }
        case FinishMoveState::ReadyEnterCan: {
            // Higher workshop levels move items faster here: level 5 with normalSpeed 10 gives 15
            // units per second.
            const int level = component ? component->WorkShop->Level() : 1;
            if (!FollowPath(posList1, static_cast<float>(level + normalSpeed) * dt)) state = FinishMoveState::EnterCan;
            return;
        }
        case FinishMoveState::EnterCan:
            if (!FollowPath(posList2, static_cast<float>(speed) * dt)) state = FinishMoveState::EruptOut;
            return;
        case FinishMoveState::EruptOut: {
            ShipComponent* ship = component ? component->baseFactoryComponent->shipComponent.get() : nullptr;
            if (!ship || !ship->startPos) {
                Recycle();
                return;
            }
            const Vec3 p = ship->startPos->position();
            if (Vec3::Distance(t->position(), p) < 0.1f) {
                // The state is set before the call because StartErupt may recycle the item at
                // once, and that must leave None as the final state.
                state = FinishMoveState::StartErupt;
                StartErupt();
                return;
            }
            t->SetPosition(Vec3::MoveTowards(t->position(), p, static_cast<float>(speed) * dt));
            return;
        }
    }
}

// Leaving CanSwim here means the amount is reported once per run. Index 0 makes FollowPath start
// at the first point of posList1.
void FinishComponent::MoveUp() {
    index = 0;
    state = FinishMoveState::ReadyEnterCan;
    if (component) component->ShowGetGoldAction(earningGold);
}

void FinishComponent::StartErupt() {
    WorkShopComponent* view = component.get();
    if (!view) return;
    // ShipComponent starts its effects on this event. It goes out before a landing point is looked
    // for, so the effects do not depend on one.
    EventManager::Instance().EmitEvent<int>(EventEnum::FinisErupt, view->factoryInfo->FactoryID());
    engine::Transform* t = transform();
    t->SetLocalEulerAngles({-90.f, 0.f, static_cast<float>(engine::Random::Range(0, 360))});
    ShipComponent* ship = view->baseFactoryComponent->shipComponent.get();
    engine::Transform* landing = nullptr;
    if (ship && !ship->endPosList.empty())
        landing = ship->endPosList[engine::Random::Range(0, static_cast<int>(ship->endPosList.size()))].get();
    if (!landing) {
        Recycle();
        return;
    }
    // The jump changes this item, so it stops with it: `this` is safe in the
    // callback, and a small capture keeps the callback off the heap.
    engine::Tween::Jump(t, landing->position(), 12.f, 1, 1.f).OnComplete([this] { Recycle(); });
    // Tied to the landing point, which it needs; it outlives the item's recycling.
    engine::Tween::Sequence().AppendInterval(0.5f).AppendCallback([landing] {
        if (auto* burst = landing->gameObject()->GetComponentInChildren<engine::ParticleSystem>()) burst->Play();
    }).SetTarget(landing);
    // Starts a third of a second into the jump and takes 0.2 seconds, so the turn is over at about
    // 0.53, well before the one-second jump ends.
    engine::Tween::LocalRotate(t, {90.f, 0.f, static_cast<float>(engine::Random::Range(0, 360))}, 0.2f)
        .SetDelay(0.33333334f);
}

// Stops the state machine first, so an item whose pool cannot be found stays where it is instead
// of moving on.
void FinishComponent::Recycle() {
    state = FinishMoveState::None;
    WorkShopComponent* view = component.get();
    if (!view || !view->WorkShop) return;
    auto& pools = FactoryMgr::Instance().poolDict;
    auto it = pools.find(view->WorkShop->ID());
    if (it != pools.end() && it->second) it->second->RecycleNode(gameObject());
}

// Pool hook. Killing the tweens keeps an unfinished jump from moving an item that is already in
// use again.
void FinishComponent::RecycleNode() {
    state = FinishMoveState::None;
    engine::Tween::Kill(transform());
}

// The two paths are not visited; StartMove fills them for each run.
void FinishComponent::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("speed", speed);
    v("normalSpeed", normalSpeed);
    v("state", state);
    v("component", component);
    v("index", index);
    v("initPos", initPos);
    v("earningGold", earningGold);
}
