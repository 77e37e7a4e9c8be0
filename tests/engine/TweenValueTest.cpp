// Every kind of tween against its value worked out by hand at a chosen time.
#include <functional>

#include "TweenFixture.h"

using namespace engine;

namespace {

// Selects what Read returns. World and Local differ by the parent's offset of 100 on x, so a tween
// working in the wrong space fails its case.
enum class Probe { World, Local, Right, Scale, Alpha };

struct KindCase {
    const char* name;
    // Starts the tween on `g`, a child at local (0, 0, 0) of a parent at world (100, 0, 0).
    std::function<void(GameObject* g)> start;
    float at;
    Probe probe;
    // Start plus the eased fraction of the way to the target. On a path the fraction counts along
    // the total length: Path_PointsAreWorld runs 90 units from x 100 to 10 and then 10 upwards, so
    // at 1.5 of 2 it has covered 75 of 100 units and stands at x 25.
    Vec3 expected;
    // Floats near 100 lie about 0.0000076 apart, so 1e-4 leaves room for rounding at the parent's
    // offset. The Catmull-Rom halfway rows widen it to 1e-3.
    float tolerance = 1e-4f;
};

std::ostream& operator<<(std::ostream& os, const KindCase& c) { return os << c.name; }

// Gives each probe as a Vec3 so that one ExpectNear serves the whole table; alpha travels in x,
// with y and z zero on both sides.
Vec3 Read(Probe p, GameObject* g) {
    Transform* t = g->transform();
    switch (p) {
        case Probe::World: return t->position();
        case Probe::Local: return t->localPosition;
        case Probe::Right: return RightOf(g);
        case Probe::Scale: return t->localScale;
        case Probe::Alpha: return {g->GetComponent<CanvasGroup>()->alpha, 0, 0};
    }
    return {};
}

Transform* T(GameObject* g) { return g->transform(); }
CanvasGroup* Group(GameObject* g) { return g->GetComponent<CanvasGroup>(); }
// Shifts the child's world angle while its local angle stays put. The rows call it before starting
// the tween, which then begins from the turned pose.
void RotateParent(GameObject* g, float z) { g->parent()->transform()->localRotation = Quat::Euler(0, 0, z); }

// Sine and cosine of 45 degrees. Halfway to 270 the long way is 135 degrees, so right is (-0.707,
// 0.707); the short way heads for -90 and is at -45, which flips both signs.
constexpr float kHalfRoot2 = 0.70710678f;
// With the usual overshoot of 1.70158, out-back at 0.5 is 1 - 2.70158 * 0.125 + 1.70158 * 0.25 =
// 1.0876975, already past the target. In-back at 0.25 is 2.70158 * 0.015625 - 1.70158 * 0.0625 =
// -0.0641, a step away from it.
constexpr float kOB25 = 0.8174096875f, kOB50 = 1.0876975f, kIB25 = -0.0641365625f;  // back curves
// 1 - 0.75 * 0.75. Jump_DefaultEase uses the eased value for both parts of the jump: 10 * 0.4375 =
// 4.375 along the line and 12 * 4 * 0.4375 * 0.5625 = 11.8125 up.
constexpr float kOQ25 = 0.4375f;                                                       // out-quad at 1/4

class TweenKindTest : public TweenFixture, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TweenKindTest, ValueAtTime) {
    const KindCase& c = GetParam();
    GameObject* parent = Make("parent", {100, 0, 0});
    GameObject* g = Make("g", {}, parent);
    // Added before start runs, because the fade cases look the group up there.
    g->AddComponent<CanvasGroup>();
    c.start(g);
    Run(c.at);
    ExpectNear(Read(c.probe, g), c.expected, c.tolerance);
}

// MoveX_Linear is a quarter through at 0.5 of 2, so 100 + 10 * 0.25 = 102.5; the target 10 read as
// a world coordinate gives 100 - 90 * 0.25 = 77.5. In-out-quad is 2 * 0.25 * 0.25 = 0.125 at a
// quarter and 0.875 at three quarters, hence 1.25 and 8.75 of 10.
const KindCase kCases[] = {
    // moves: world targets are world coordinates, local ones are relative to the parent
    {"MoveX_Linear", [](GameObject* g) { Tween::MoveX(T(g), 110, 2).SetEase(Ease::Linear); }, 0.5f, Probe::World, {102.5f, 0, 0}},
    {"MoveX_TargetIsWorld", [](GameObject* g) { Tween::MoveX(T(g), 10, 2).SetEase(Ease::Linear); }, 0.5f, Probe::World, {77.5f, 0, 0}},
    {"LocalMoveX_TargetIsLocal", [](GameObject* g) { Tween::LocalMoveX(T(g), 10, 2).SetEase(Ease::Linear); }, 0.5f, Probe::World, {102.5f, 0, 0}},
    {"MoveY_OutBack", [](GameObject* g) { Tween::MoveY(T(g), 5, 1).SetEase(Ease::OutBack); }, 0.5f, Probe::World, {100, 5 * kOB50, 0}},
    {"MoveZ_InBack", [](GameObject* g) { Tween::MoveZ(T(g), 4, 1).SetEase(Ease::InBack); }, 0.25f, Probe::World, {100, 0, 4 * kIB25}},
    {"Move3D_InOutQuad_Early", [](GameObject* g) { Tween::Move(T(g), {110, 10, -10}, 1).SetEase(Ease::InOutQuad); }, 0.25f, Probe::World, {101.25f, 1.25f, -1.25f}},
    {"Move3D_InOutQuad_Late", [](GameObject* g) { Tween::Move(T(g), {110, 10, -10}, 1).SetEase(Ease::InOutQuad); }, 0.75f, Probe::World, {108.75f, 8.75f, -8.75f}},
    {"LocalMove_DefaultEaseIsOutQuad", [](GameObject* g) { Tween::LocalMove(T(g), {10, 10, 10}, 1); }, 0.25f, Probe::Local, {4.375f, 4.375f, 4.375f}},
    {"LocalMoveY_StaysAtEnd", [](GameObject* g) { Tween::LocalMoveY(T(g), 3, 0.5f); }, 1.f, Probe::Local, {0, 3, 0}},
    {"LocalMoveZ_Linear", [](GameObject* g) { Tween::LocalMoveZ(T(g), -8, 1).SetEase(Ease::Linear); }, 0.75f, Probe::Local, {0, 0, -6}},
    {"MoveXAndMoveY_RunTogether",
     [](GameObject* g) {
         // Both tweens drive the same localPosition, so each may change its own axis only; writing
         // the whole starting vector back would wipe out the other's progress.
         Tween::LocalMoveX(T(g), 8, 1).SetEase(Ease::Linear);
         Tween::LocalMoveY(T(g), 4, 1).SetEase(Ease::Linear);
     },
     0.5f, Probe::Local, {4, 2, 0}},

    // scales
    {"Scale_Uniform_OutBack",
     [](GameObject* g) {
         // Set before the tween is made, so that it runs from 0.4. Halfway the result is 0.4 + 0.6
         // * 1.0877 = 1.0526, beyond the target of 1 because the curve overshoots.
         T(g)->localScale = {0.4f, 0.4f, 0.4f};
         Tween::Scale(T(g), 1.f, 0.5f).SetEase(Ease::OutBack);
     },
     0.25f, Probe::Scale, Vec3::One() * (0.4f + 0.6f * kOB50)},
    {"Scale_3D_Linear", [](GameObject* g) { Tween::Scale(T(g), Vec3{2, 3, 4}, 1).SetEase(Ease::Linear); }, 0.25f, Probe::Scale, {1.25f, 1.5f, 1.75f}},
    {"Scale_OneAxisFromZero",
     [](GameObject* g) {
         // y and z start on their target and must stay there while x reaches 0 + 1 * 0.25.
         T(g)->localScale = {0, 1, 1};
         Tween::Scale(T(g), Vec3::One(), 0.5f).SetEase(Ease::Linear);
     },
     0.125f, Probe::Scale, {0.25f, 1, 1}},

    // group alpha
    {"Fade_Out_DefaultEase", [](GameObject* g) { Tween::Fade(Group(g), 0, 1); }, 0.5f, Probe::Alpha, {0.25f, 0, 0}},
    {"Fade_In_Linear",
     [](GameObject* g) {
         Group(g)->alpha = 0;
         Tween::Fade(Group(g), 1, 0.5f).SetEase(Ease::Linear);
     },
     0.125f, Probe::Alpha, {0.25f, 0, 0}},

    // jumps: straight line plus parabolic hops of the jump power
    {"Jump_OneHop_Apex", [](GameObject* g) { Tween::Jump(T(g), {110, 0, 0}, 12, 1, 1).SetEase(Ease::Linear); }, 0.5f, Probe::World, {105, 12, 0}},
    {"Jump_OneHop_Quarter", [](GameObject* g) { Tween::Jump(T(g), {110, 0, 0}, 12, 1, 1).SetEase(Ease::Linear); }, 0.25f, Probe::World, {102.5f, 9, 0}},
    {"Jump_TwoHops_FirstApex", [](GameObject* g) { Tween::Jump(T(g), {110, 0, 0}, 12, 2, 1).SetEase(Ease::Linear); }, 0.25f, Probe::World, {102.5f, 12, 0}},
    {"Jump_TwoHops_LandsBetween", [](GameObject* g) { Tween::Jump(T(g), {110, 0, 0}, 12, 2, 1).SetEase(Ease::Linear); }, 0.5f, Probe::World, {105, 0, 0}},
    {"Jump_DefaultEase", [](GameObject* g) { Tween::Jump(T(g), {110, 0, 0}, 12, 1, 1); }, 0.25f, Probe::World, {100 + 10 * kOQ25, 12 * 4 * kOQ25 * (1 - kOQ25), 0}},
    {"Jump_UpwardsHopOnTopOfLine", [](GameObject* g) { Tween::Jump(T(g), {110, 4, 0}, 3, 2, 1).SetEase(Ease::Linear); }, 0.125f, Probe::World, {101.25f, 0.5f + 3 * 0.75f, 0}},
    {"Jump_EndsOnTarget", [](GameObject* g) { Tween::Jump(T(g), {110, 4, 0}, 3, 2, 1); }, 1.f, Probe::World, {110, 4, 0}},
    {"LocalJump", [](GameObject* g) { Tween::LocalJump(T(g), {10, 0, 0}, 2, 1, 1).SetEase(Ease::Linear); }, 0.5f, Probe::Local, {5, 2, 0}},

    // rotations (the probe is where the local x axis points)
    {"Rotate_Beyond360_720_Eighth", [](GameObject* g) { Tween::LocalRotate(T(g), {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear); }, 0.125f, Probe::Right, {0, 1, 0}},
    {"Rotate_Beyond360_720_Quarter", [](GameObject* g) { Tween::LocalRotate(T(g), {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear); }, 0.25f, Probe::Right, {-1, 0, 0}},
    {"Rotate_Beyond360_720_ThreeEighths", [](GameObject* g) { Tween::LocalRotate(T(g), {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear); }, 0.375f, Probe::Right, {0, -1, 0}},
    {"Rotate_Beyond360_TakesTheLongWay", [](GameObject* g) { Tween::LocalRotate(T(g), {0, 0, 270}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear); }, 0.5f, Probe::Right, {-kHalfRoot2, kHalfRoot2, 0}},
    {"Rotate_Fast_TakesTheShortWay", [](GameObject* g) { Tween::LocalRotate(T(g), {0, 0, 270}, 1).SetEase(Ease::Linear); }, 0.5f, Probe::Right, {kHalfRoot2, -kHalfRoot2, 0}},
    {"Rotate_Fast_AboutY", [](GameObject* g) { Tween::Rotate(T(g), {0, 90, 0}, 1).SetEase(Ease::Linear); }, 0.5f, Probe::Right, {kHalfRoot2, 0, -kHalfRoot2}},
    {"Rotate_Beyond360_FromCurrentAngle",
     [](GameObject* g) {
         // The target is an end angle, not an amount to add, so the turn is 1170 - 30 = 1140
         // degrees.
         T(g)->SetLocalEulerAngles({0, 0, 30});
         Tween::LocalRotate(T(g), {0, 0, 1170}, 3, RotateMode::FastBeyond360).SetEase(Ease::Linear);
     },
     1.5f, Probe::Right, {-0.5f, -0.8660254f, 0}},  // 30 + 1140 / 2 = 600, i.e. 240 degrees
    {"Rotate_World_UnderRotatedParent",
     [](GameObject* g) {
         // The world target of 90 equals the parent's own turn, so right ends at (0, 1, 0). Taken
         // as a local angle the same numbers would give 180, which is what the next row expects.
         RotateParent(g, 90);
         Tween::Rotate(T(g), {0, 0, 90}, 1);
     },
     1.f, Probe::Right, {0, 1, 0}},
    {"LocalRotate_UnderRotatedParent",
     [](GameObject* g) {
         RotateParent(g, 90);
         Tween::LocalRotate(T(g), {0, 0, 90}, 1);
     },
     1.f, Probe::Right, {-1, 0, 0}},
    {"Rotate_WorldBeyond360_UnderRotatedParent",
     [](GameObject* g) {
         RotateParent(g, 90);  // the world angle starts at 90
         // The turn is 450 - 90 = 360 degrees; starting from the local angle of 0 would put the
         // halfway point at 225 instead.
         Tween::Rotate(T(g), {0, 0, 450}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
     },
     0.5f, Probe::Right, {0, -1, 0}},  // halfway: 270

    // paths start from the current position and move at constant speed
    {"Path_Linear_FirstLeg", [](GameObject* g) { Tween::Path(T(g), {{110, 0, 0}, {110, 10, 0}}, 2).SetEase(Ease::Linear); }, 0.5f, Probe::World, {105, 0, 0}},
    {"Path_Linear_SecondLeg", [](GameObject* g) { Tween::Path(T(g), {{110, 0, 0}, {110, 10, 0}}, 2).SetEase(Ease::Linear); }, 1.5f, Probe::World, {110, 5, 0}},
    {"Path_PointsAreWorld", [](GameObject* g) { Tween::Path(T(g), {{10, 0, 0}, {10, 10, 0}}, 2).SetEase(Ease::Linear); }, 1.5f, Probe::World, {25, 0, 0}},
    {"LocalPath_PointsAreLocal", [](GameObject* g) { Tween::LocalPath(T(g), {{10, 0, 0}, {10, 10, 0}}, 2).SetEase(Ease::Linear); }, 1.5f, Probe::Local, {10, 5, 0}},
    {"Path_InOutQuad", [](GameObject* g) { Tween::Path(T(g), {{110, 0, 0}}, 1).SetEase(Ease::InOutQuad); }, 0.25f, Probe::World, {101.25f, 0, 0}},
    {"Path_CatmullRom_HalfwayIsTheMiddlePoint", [](GameObject* g) { Tween::Path(T(g), {{105, 5, 0}, {110, 0, 0}}, 2, PathType::CatmullRom).SetEase(Ease::Linear); }, 1.f, Probe::World, {105, 5, 0}, 1e-3f},
    {"Path_CatmullRom_EndsOnLastPoint", [](GameObject* g) { Tween::Path(T(g), {{105, 5, 0}, {110, 0, 0}}, 2, PathType::CatmullRom); }, 2.f, Probe::World, {110, 0, 0}},
    {"LocalPath_CatmullRom", [](GameObject* g) { Tween::LocalPath(T(g), {{5, 5, 0}, {10, 0, 0}}, 2, PathType::CatmullRom).SetEase(Ease::Linear); }, 1.f, Probe::Local, {5, 5, 0}, 1e-3f},

    // values through setters
    {"Value_Float", [](GameObject* g) { Tween::Value(0.f, 10.f, 2, [g](float v) { T(g)->localPosition.x = v; }).SetEase(Ease::Linear); }, 0.5f, Probe::Local, {2.5f, 0, 0}},
    {"Value_Vec3", [](GameObject* g) { Tween::Value(Vec3{}, Vec3{4, 8, 12}, 1, [g](Vec3 v) { T(g)->localPosition = v; }).SetEase(Ease::Linear); }, 0.25f, Probe::Local, {1, 2, 3}},
    {"To_GetterSetter",
     [](GameObject* g) {
         // The getter supplies the start, so halfway is 2 + (10 - 2) * 0.5 = 6; a start of 0 would
         // give 5.
         T(g)->localPosition.y = 2;
         Tween::To([g] { return T(g)->localPosition.y; }, [g](float v) { T(g)->localPosition.y = v; }, 10, 1)
             .SetEase(Ease::Linear);
     },
     0.5f, Probe::Local, {0, 6, 0}},
};

// The name becomes the test's suffix, so each row needs its own, made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, TweenKindTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

}  // namespace
