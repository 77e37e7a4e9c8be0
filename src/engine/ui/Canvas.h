#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Mat4.h"
#include "engine/Math.h"
#include "engine/TrackedVec.h"
#include "engine/Object.h"

namespace engine {

class RectTransform;
class Scene;
class Transform;

// The root of a tree of UI elements that is drawn and hit-tested together.
//
// Screen-space canvases cover the window. Their units are those of the
// reference size (750 x 1334): the canvas scales so that the reference width
// fills the window's width and the extra height of a taller window goes to the
// elements anchored to the top and bottom edges. (On a window wider than the
// reference shape the height is matched instead, so nothing is ever cut off
// and the extra width goes to the sides.) The canvas places its own rectangle
// in the middle of the screen with that scale, so world positions of its
// elements are screen pixels, origin bottom-left.
//
// World-space canvases stand in the 3D world wherever their transform puts
// them (labels and buttons on the factory rows); their rectangle is their own
// size, in units of their transform. (A screen-space root is placed as soon as
// it is enabled: code that adds a Canvas to a live object and then switches it
// to world space sets the transform afterwards. Templates set the mode first.)
//
// A canvas below another canvas is an ordinary part of the outer one.
//
// While a scene has an enabled canvas, the UI layout pass (LayoutRebuilder)
// runs in the scene's input phase of every frame; the draw-list collector runs
// it again before drawing, after the tweens.
class Canvas : public Component {
    GW_COMPONENT(Canvas)
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 1 };

    // These three place the canvas's elements, so their changes are counted
    // (LayoutWrites) as the elements' own are.
    Tracked<RenderMode> renderMode = RenderMode::ScreenSpaceOverlay;
    // Screen-space canvases draw in increasing order (one per form layer), all
    // above the world-space ones.
    Tracked<int> sortingOrder = 0;
    TrackedVec2 referenceResolution{Vec2{750.f, 1334.f}};

    Canvas() = default;
    Canvas(const Canvas& o);
    ~Canvas() override;

    bool isRootCanvas() const;
    // Screen pixels per canvas unit (1 for world-space canvases).
    float scaleFactor() const;
    // Size of the canvas in its own units.
    Vec2 size() const;
    static float ScaleFor(float screenWidth, float screenHeight, Vec2 reference);
    // Puts a screen-space root on the current screen (done by the layout pass).
    void DriveRootTransform();
    // The same, given the canvas's own RectTransform (the layout pass keeps it).
    void DriveRootTransform(RectTransform& rt);
    // Creation order, the tie-break between canvases of equal sorting order.
    long creationOrder() const { return creationOrder_; }

    // The active root canvases of `scene` in draw order: world-space ones
    // first, then screen-space ones, each by sorting order and creation order.
    // Fills reused storage.
    static void CollectRoots(const Scene* scene, std::vector<Canvas*>& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override;

private:
    void Unregister();
    // What the last DriveRootTransform of a canvas under a parent saw and
    // left: while the parent, the screen and the canvas's own values stay the
    // same, placing it again would change nothing.
    //
    // The parent's world matrix is composed only when one of the first few
    // ancestors' local values differs from what they were at the last check
    // (the same values give the same matrix), or the chain is longer.
    struct Placed {
        struct Link {
            const Transform* transform = nullptr;
            Vec3 localPosition, localScale;
            Quat localRotation;
        };
        static constexpr int kLinks = 4;
        bool valid = false;
        int screenWidth = 0, screenHeight = 0;
        Mat4 parentWorld;
        Vec3 localPosition, localScale;
        Quat localRotation;
        Vec2 sizeDelta;
        Link chain[kLinks];
        int links = -1;  // ancestors kept in `chain`; -1: none or too many
    };
    static bool SameChain(const Transform* parent, const Placed& last);
    static void KeepChain(const Transform* parent, Placed& last);
    Transient<Placed> placed_;
    long creationOrder_ = 0;
    bool registered_ = false;
    Scene* registeredScene_ = nullptr;
};

}  // namespace engine
