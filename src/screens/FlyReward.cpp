/*
 * Runs the bonus icon's flight as a chain: StartFly picks the icon, Reset flies it in, and
 * RepeMove then starts one drift after another through a delayed coroutine. OnUpdate watches the
 * clock and, when time is up, breaks the chain and hands over to RecycleMove for the exit. The
 * field currentType doubles as the state: None means no flight, and both OnUpdate and the tap
 * handler then do nothing. StopAnim has to come before any change of course, since tweens and the
 * coroutine would otherwise go on moving the icon.
 */
#include "screens/FlyReward.h"

#include "core/CoDelegator.h"
#include "economy/FlyGoldMgr.h"
#include "engine/Random.h"
#include "engine/TemplateLoader.h"
#include "engine/Time.h"
#include "ui/UI.h"

namespace {

// The platform's vector equality: the squared distance below 1e-10.
bool SamePoint(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
}

void SetShown(engine::GameObject* g, bool shown) {
    if (g && g->activeSelf() != shown) g->SetActive(shown);
}

}  // namespace

void FlyReward::Awake() {
    BaseMonBehaviour::Awake();
    // The target and the list must shift by the same offset, because RandomPos finds the current
    // point by comparing the two. With the defaults, (2, 3, 99) becomes (2, 2, 99) in both.
    spawnPos = spawnPos + offsetPos;
    repePos = repePos + offsetPos;
    for (engine::Vec3& p : posList) p = p + offsetPos;
}

void FlyReward::StartFly() {
    currentType = FlyGoldMgr::Instance().currentType;
    // All three icons are hidden first, so the one from the previous flight cannot stay visible
    // beside the new one.
    SetShown(nd_Coin.get(), false);
    SetShown(nd_Boost.get(), false);
    SetShown(nd_AutoCoin.get(), false);
    if (currentType == FlyRewardType::Boost)
        SetShown(nd_Boost.get(), true);
    else if (currentType == FlyRewardType::AutoCollect)
        SetShown(nd_AutoCoin.get(), true);
    else if (currentType == FlyRewardType::Coin)
        SetShown(nd_Coin.get(), true);
    Reset();
}

void FlyReward::Reset() {
    RandomPos();
    isRecycle = false;
    transform()->localPosition = spawnPos;
    startTime = engine::Time::time;
    dir = 1;
    // The callback holds a Ref and looks the object up again when it fires, as the icon may be
    // destroyed during the flight.
    engine::Ref<FlyReward> self(this);
    *moveTW = engine::Tween::LocalMove(transform(), repePos, kEnterTime)
                  .SetEase(engine::Ease::InOutQuad)
                  .OnComplete([self] {
                      if (FlyReward* fly = self.get()) fly->RepeMove();
                  });
}

void FlyReward::RandomPos() {
    // The list must hold two distinct points; with fewer there is no other one to go to.
    bool other = false;
    // Without this check the loop below would never end on a list whose points all equal repePos.
    for (const engine::Vec3& p : posList) other = other || !SamePoint(p, repePos);
    if (!other) return;
    engine::Vec3 p;
    do {
        p = posList[engine::Random::Range(0, static_cast<int>(posList.size()))];
    } while (SamePoint(p, repePos));
    repePos = p;
}

void FlyReward::RepeMove() {
    RandomPos();
    // The sign flips at every leg, which sends the icon to alternate sides. Going from dir 1 to
    // -1, the point (2, 2, 99) gives the target (-2, 2, 99); repePos itself stays unmirrored, so
    // it still matches its list entry.
    dir = -dir;
    const engine::Vec3 target{repePos.x * static_cast<float>(dir), repePos.y, repePos.z};
    *repeTW = engine::Tween::LocalPath(transform(), GetMovePath(transform()->localPosition, target, 5), ANIM_TIME,
                                       engine::PathType::CatmullRom, 10)
                  .SetEase(engine::Ease::InOutQuad);
    // The next leg starts 7 seconds after this one: 4 of movement and 3 of rest. With the 2 second
    // entry, legs begin at about 2, 9, 16 and 23 seconds.
    coDelay = CoDelegator::Coroutine(CoRepeMove(engine::Ref<FlyReward>(this)));
}

engine::Routine FlyReward::CoRepeMove(engine::Ref<FlyReward> self) {
    co_await engine::WaitForSeconds(ANIM_TIME + WAIT_TIME);
    if (FlyReward* fly = self.get()) {
        // This routine is about to finish, so its handle is dropped before RepeMove stores the
        // next one.
        fly->coDelay = {};
        fly->RepeMove();
    }
}

std::vector<engine::Vec3> FlyReward::GetMovePath(engine::Vec3 StartVec, engine::Vec3 EndVec, int number) {
    std::vector<engine::Vec3> P(number > 0 ? number : 0);
    if (P.empty()) return P;
    P[0] = {StartVec.x, 1.2f * StartVec.y, StartVec.z};
    if (number >= 2) {
        // The waypoints are evenly spaced in x. From x = 2 to x = -2 with 5 points the step is
        // -0.8, giving 2, 1.2, 0.4 and -0.4 before the end point.
        const float step = (EndVec.x - StartVec.x) / static_cast<float>(number);
        for (int i = 1; i < number; ++i)
            P[i] = {P[i - 1].x + step, 1.2f * StartVec.y + GetRamdomLength(i), Z_POS};
    }
    // Overwrites the last computed waypoint so that the path ends exactly on the target. With a
    // single point, the end also replaces the start.
    P[number - 1] = EndVec;
    return P;
}

float FlyReward::GetRamdomLength(int i) {
    // Odd waypoints are raised and even ones lowered, which makes the path wavy.
    return i % 2 == 1 ? engine::Random::Range(0.05f, 0.15f) : engine::Random::Range(-0.15f, -0.05f);
}

void FlyReward::OnUpdate() {
    // The isRecycle flag lets the timeout fire once; otherwise each later frame would restart the
    // exit flight.
    if (currentType == FlyRewardType::None || isRecycle) return;
    if (engine::Time::time - startTime < REWARD_DISAPPEAR_TIME) return;
    isRecycle = true;
    StopAnim();
    RecycleMove();
}

void FlyReward::RecycleMove() {
    // Leaves on the side of the latest leg: with dir at -1 and spawnPos.x at 4, the exit lies at x
    // = -4.
    const engine::Vec3 exit{spawnPos.x * static_cast<float>(dir), spawnPos.y, spawnPos.z};
    engine::Ref<FlyReward> self(this);
    *repeTW = engine::Tween::LocalPath(transform(), GetMovePath(transform()->localPosition, exit, 5), kLeaveTime,
                                       engine::PathType::CatmullRom, 10)
                  .SetEase(engine::Ease::InOutQuad)
                  .OnComplete([self] {
                      FlyReward* fly = self.get();
                      if (!fly) return;
                      // The type stays set until the icon has left, so a tap during the exit
                      // flight still opens the popup.
                      fly->currentType = FlyRewardType::None;
                      FlyGoldMgr::Instance().isFly = false;
                      fly->Hide();
                  });
}

void FlyReward::StopAnim() {
    if (moveTW->IsActive()) moveTW->Kill();
    if (repeTW->IsActive()) repeTW->Kill();
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = {};
}

void FlyReward::Recycle() {
    StopAnim();
    RecycleMove();
}

void FlyReward::OnClick(const std::string& name) {
    if (name != "Button") {
        BaseMonBehaviour::OnClick(name);
        return;
    }
    // One popup per flight: a second tap in the same frame finds the icon gone.
    if (currentType == FlyRewardType::None) return;
    // The popup needs the type, so it opens before currentType is reset.
    UI::Instance().ShowFormByPath("UI/UIFlyReward", FormArgs{currentType});
    StopAnim();
    currentType = FlyRewardType::None;
    Hide();
}

void FlyReward::Hide() { SetShown(gameObject(), false); }

void FlyReward::OnDestroy() { StopAnim(); }

void FlyReward::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("spawnPos", spawnPos);
    v("repePos", repePos);
    v("offsetPos", offsetPos);
    v("isRecycle", isRecycle);
    v("dir", dir);
    v("startTime", startTime);
    // Written as one list of numbers, three per point: [x, y, z, x, y, z, ...].
    std::vector<float> flat;
    flat.reserve(posList.size() * 3);
    for (const engine::Vec3& p : posList) flat.insert(flat.end(), {p.x, p.y, p.z});
    v("posList", flat);
    // Checked before posList is cleared, so a malformed list throws and leaves the old points in
    // place. Seven numbers fail, six give two points.
    if (flat.size() % 3 != 0)
        throw engine::TemplateError("FlyReward, field \"posList\": expected x, y, z per point, got " +
                                    std::to_string(flat.size()) + " numbers");
    posList.clear();
    for (size_t i = 0; i + 2 < flat.size(); i += 3) posList.push_back({flat[i], flat[i + 1], flat[i + 2]});
    v("nd_Coin", nd_Coin);
    v("nd_AutoCoin", nd_AutoCoin);
    v("nd_Boost", nd_Boost);
    v("currentType", currentType);
}
