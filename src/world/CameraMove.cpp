/*
 * Scrolls the camera along y from touch events and moves its parent along x between factories. A
 * drag passes through MoveCamera, which leaves its last step in inertia; OnTouchEnd turns that
 * into speed, and Update coasts on it until it dies out. CheckCamYPos sets the lower limit from
 * the chosen factory, so it runs again after a change of scene or of unlock state. Factory IDs
 * count from 1 and currentScene from 0, hence the +1 and -1 between them.
 */
#include "world/CameraMove.h"

#include <cmath>

#include "core/ConfigManager.h"
#include "core/EventManager.h"
#include "economy/FactoryMgr.h"
#include "engine/tween/Tween.h"
#include "flow/TouchScreen.h"
#include "ui/UI.h"
#include "world/ISceneChangeView.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// The x distance between neighbouring factories. Without a config it is 0, which puts every
// factory at the same x.
float MoveX() {
    const General* g = ConfigManager::Instance().general();
    return g ? g->moveX : 0.f;
}
}  // namespace

void CameraMove::Init() {
    RegEvent(EventEnum::TouchStartWithOutUI, this, &CameraMove::OnTouchStart);
    RegEvent(EventEnum::TouchMoveWithOutUI, this, &CameraMove::OnTouchMove);
    RegEvent(EventEnum::TouchEndWithOutUI, this, &CameraMove::OnTouchEnd);
    RegEvent(EventEnum::NextScene, this, &CameraMove::OnNextScene);
    RegEvent(EventEnum::LastScene, this, &CameraMove::OnLastScene);
    RegEvent(EventEnum::FactoryUnlock, this, &CameraMove::OnFactoryUnlock);
    RegEvent(EventEnum::FactoryResetUp, this, &CameraMove::OnFactoryResetUp);
    if (!myCamera) myCamera = GetComponent<engine::Camera>();
    if (!myCamera) myCamera = engine::Camera::main();
    // Taken before anything scrolls, as JumpToScene and SwitchScene return the camera to this
    // position.
    initLocalPos = transform()->localPosition;
    _prevPosition = transform()->position();
    TouchScreen::Instance();
    currentScene = 0;
}

void CameraMove::Start() {
    lastScene = -1;
    FactoryInfo* chosen = FactoryMgr::Instance().chooseFactoryInfo;
    currentScene = chosen ? chosen->FactoryID() - 1 : 0;
    if (engine::Transform* scene = moveSceneTransform.get()) {
        Vec3 p = scene->position();
        scene->SetPosition({MoveX() * static_cast<float>(currentScene), p.y, p.z});
    }
    CheckCamYPos();
}

void CameraMove::JumpToScene(int scene) {
    lastScene = currentScene;
    currentScene = scene;
    // Running tweens are stopped first; a slide still under way would overwrite the positions set
    // below.
    engine::Tween::Kill(transform());
    if (engine::Transform* t = moveSceneTransform.get()) {
        engine::Tween::Kill(t);
        t->SetPosition({MoveX() * static_cast<float>(currentScene), 0.f, 0.f});
    }
    transform()->localPosition = initLocalPos;
    speed = 0.f;
    CheckCamYPos();
}

// Sets the lowest y a drag may reach. If the next unlock is 13 in factory 2, 20 >= 13 holds and
// the limit is 56 - 8 * 2 = 40, the height of that row. If the next unlock belongs to a later
// factory, the limit is -30.
void CameraMove::CheckCamYPos() {
    FactoryInfo* chosen = FactoryMgr::Instance().chooseFactoryInfo;
    if (!chosen || chosen->FactoryID() != currentScene + 1) {
        // The factory on screen is not the chosen one, for example because it is still locked.
        // Equal limits pin the camera to the top.
        m_minCamYPos = m_maxCamYPos;
        return;
    }
    const int next = chosen->GetNextUnlockID();
    if (chosen->FactoryID() * 10 >= next)
        m_minCamYPos = 56.f - 8.f * static_cast<float>((next - 1) % 10);
    else
        m_minCamYPos = -30.f;
}

// Rows are 8 units apart and start again with each ten IDs: 1 and 11 both give 56, and 4 gives 32.
// CheckCamYPos uses the same formula for its limit, so the two must change together.
float CameraMove::GetBottomPosY(int id) const { return 56.f - 8.f * static_cast<float>((id - 1) % 10); }

float CameraMove::Clamp(float y) const {
    if (y < m_minCamYPos) return m_minCamYPos;
    if (y > m_maxCamYPos) return m_maxCamYPos;
    return y;
}

void CameraMove::MoveCamera(Vec2 prevPosition, Vec2 curPosition) {
    engine::Camera* cam = myCamera.get();
    if (!cam) return;
    const float nearPlane = cam->nearClipPlane;
    const Vec3 a = cam->ScreenToWorldPoint({prevPosition.x, prevPosition.y, nearPlane});
    const Vec3 b = cam->ScreenToWorldPoint({curPosition.x, curPosition.y, nearPlane});
    // Previous minus current, so the camera moves against the finger and the world appears to
    // follow it.
    const float delta = a.y - b.y;
    Vec3 pos = transform()->position();
    pos.y = Clamp(pos.y + delta * m_cameraScaleVal);
    transform()->SetPosition(pos);
    // Old minus new, the reverse of the movement, which is why InertiaStep subtracts speed. It is
    // measured after clamping, so a drag held against a limit leaves no inertia.
    inertia = _prevPosition - pos;
    _prevPosition = pos;
}

void CameraMove::OnTouchStart(Vec3 position) {
    CheckCamYPos();
    speed = 0.f;
    touchStart = position;
    // The inertia of a drag is its last step; measured from where this drag
    // starts, a flick released after one step does not inherit an old position
    // (the camera would shoot to a limit).
    _prevPosition = transform()->position();
}

void CameraMove::OnTouchMove(Vec3 position) {
    MoveCamera({touchStart.x, touchStart.y}, {position.x, position.y});
    // The reference point moves along with the finger, so each event adds only its own step.
    touchStart = position;
}

void CameraMove::OnTouchEnd(Vec3) {
    speed = inertia.y;
    // Update puts the component to sleep when speed is 0, so without this call the flick would not
    // coast.
    if (speed != 0.f) Wake();
    _prevPosition = transform()->position();
    inertia = {};
}

void CameraMove::Update() {
    InertiaStep();
    BaseMonBehaviour::Update();
    // Standing still it has nothing to step until a flick sets it coasting.
    if (speed == 0.f) Sleep();
}

// Takes a tenth off the speed per frame, not per second: 2 becomes 1.8, then 1.62. At 0.2 or below
// it drops to 0, which lets Update go to sleep.
void CameraMove::InertiaStep() {
    if (speed == 0.f) return;
    if (std::fabs(speed) > 0.2f) {
        speed = speed + speed / -10.f;
    } else {
        speed = 0.f;
        inertia = {};
    }
    Vec3 pos = transform()->position();
    pos.y = Clamp(pos.y - speed);
    transform()->SetPosition(pos);
    _prevPosition = pos;
    inertia = {};
}

// Coasting is stopped so that it does not pull against the tween. The target is not clamped to the
// scroll limits.
void CameraMove::MoveWorkShop(int id) {
    speed = 0.f;
    engine::Tween::LocalMoveY(transform(), GetBottomPosY(id), 0.1f);
}

void CameraMove::OnNextScene() { SwitchScene(+1); }
void CameraMove::OnLastScene() { SwitchScene(-1); }

void CameraMove::SwitchScene(int delta) {
    lastScene = currentScene;
    currentScene += delta;
    const General* general = ConfigManager::Instance().general();
    const float moveX = general ? general->moveX : 0.f;
    // Duration is distance over speed: a moveX of 30 at speed 60 takes 0.5. A missing config or a
    // speed that is not positive gives 0.
    const float d = general && general->moveCameraFactorySpeed > 0 ? moveX / general->moveCameraFactorySpeed : 0.f;
    speed = 0.f;
    engine::Tween::LocalMove(transform(), initLocalPos, d);
    if (engine::Transform* scene = moveSceneTransform.get())
        engine::Tween::Move(scene, {moveX * static_cast<float>(currentScene), 0.f, 0.f}, d);
    FactoryMgr& mgr = FactoryMgr::Instance();
    // A locked factory can be brought on screen but does not become the chosen one;
    // OnFactoryUnlock chooses it if it opens while in view.
    if (FactoryInfo* target = mgr.GetFactoryInfo(currentScene + 1); target && target->IsUnlock())
        mgr.ChangeChooseFactory(currentScene + 1);
    if (BaseUI* form = UI::Instance().GetFormByPath("UI/UIMain", true))
        if (auto* view = dynamic_cast<ISceneChangeView*>(form)) {
            view->RefreshChangeScene();
            view->CheckEnoughUnlockShop();
        }
    // Has to follow ChangeChooseFactory, since the limit is worked out from the chosen factory.
    CheckCamYPos();
}

void CameraMove::OnFactoryUnlock(int factoryID) {
    if (factoryID == currentScene + 1) FactoryMgr::Instance().ChangeChooseFactory(factoryID);
    CheckCamYPos();
}

void CameraMove::OnFactoryResetUp(int factoryID) {
    FactoryInfo* chosen = FactoryMgr::Instance().chooseFactoryInfo;
    // 10 * factoryID - 9 is the ID of the factory's first workshop: 21 for factory 3.
    if (chosen && factoryID == chosen->FactoryID()) MoveWorkShop(10 * factoryID - 9);
}

float CameraMove::CameraLocalY() const { return transform()->localPosition.y; }

void CameraMove::Fields(engine::FieldVisitor& v) {
    SingletonMonoBehavior<CameraMove>::Fields(v);
    v("myCamera", myCamera);
    v("m_cameraScaleVal", m_cameraScaleVal);
    v("m_minCamYPos", m_minCamYPos);
    v("m_maxCamYPos", m_maxCamYPos);
    v("moveSceneTransform", moveSceneTransform);
    v("currentScene", currentScene);
    v("lastScene", lastScene);
    v("speed", speed);
}
