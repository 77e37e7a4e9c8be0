/*
 * Keeps the driver's commands by name and gives them two helpers for reaching the scene: one turns
 * a path or name into an object, the other turns an object into a screen rectangle. Lookup tries
 * the scene's own path search first, then walks the trees for a match on the end of the path,
 * preferring active objects. ScreenRect takes canvas corners or a projected point and reduces them
 * to a bounding box.
 */
#include "engine/DriverCommands.h"

#include <algorithm>
#include <map>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
struct Entry {
    std::string usage;
    DriverCommands::Handler handler;
};
std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> t;
    return t;
}
}  // namespace

bool DriverCommands::Add(const std::string& name, std::string usage, Handler handler) {
    // Adding a name again replaces its usage and handler in place.
    Table()[name] = {std::move(usage), std::move(handler)};
    return true;
}

const DriverCommands::Handler* DriverCommands::Find(const std::string& name) {
    auto it = Table().find(name);
    // The pointer stays good as commands are added, because map nodes don't move.
    return it == Table().end() ? nullptr : &it->second.handler;
}

std::vector<std::string> DriverCommands::Usages() {
    std::vector<std::string> out;
    for (const auto& [n, e] : Table()) out.push_back(e.usage);
    return out;
}

namespace {

// Visits every live object below `g` (itself included), depth first.
template <class F>
bool Walk(GameObject* g, F&& visit) {
    // A destroyed object hides its whole subtree but lets the walk go on; false is kept for a
    // visitor that wants everything stopped.
    if (g->destroyed()) return true;
    if (!visit(g)) return false;
    for (const auto& c : g->children())
        if (!Walk(c.get(), visit)) return false;
    return true;
}

// The last part names the object itself; each part before it names an
// ancestor, in order, with any objects between them ("WorkShop1/btn_lock"
// finds the button however deep it sits in the row).
bool EndsWithPath(const GameObject* g, std::string_view suffix) {
    auto slash = suffix.rfind('/');
    std::string_view last = slash == std::string_view::npos ? suffix : suffix.substr(slash + 1);
    if (g->name != last) return false;
    suffix = slash == std::string_view::npos ? std::string_view{} : suffix.substr(0, slash);
    const GameObject* cur = g->parent();
    // For "A/B/btn" the name btn has matched already; B is sought from the parent upwards, then A
    // above B. Taking the nearest match leaves the most ancestors for the parts still to come.
    while (!suffix.empty()) {
        slash = suffix.rfind('/');
        std::string_view part = slash == std::string_view::npos ? suffix : suffix.substr(slash + 1);
        while (cur && cur->name != part) cur = cur->parent();
        if (!cur) return false;
        // Moving past the match keeps one object from serving two parts, so "A/A/btn" needs two
        // ancestors named A.
        cur = cur->parent();
        suffix = slash == std::string_view::npos ? std::string_view{} : suffix.substr(0, slash);
    }
    return true;
}

const Canvas* RootCanvasOf(const GameObject* g) {
    const Canvas* found = nullptr;
    // The climb goes on after a hit, so the outermost enabled canvas wins and its render mode
    // decides how corners are read.
    for (const GameObject* p = g; p; p = p->parent())
        if (const Canvas* c = p->GetComponent<Canvas>(); c && c->enabled()) found = c;
    return found;
}

}  // namespace

GameObject* DriverCommands::Lookup(const std::string& pathOrName) {
    if (!Scene::HasCurrent() || pathOrName.empty()) return nullptr;
    Scene& scene = Scene::Current();
    if (pathOrName.find('/') != std::string::npos)
        if (GameObject* g = scene.Find(pathOrName)) return g;
    GameObject* active = nullptr;
    GameObject* hidden = nullptr;
    for (const auto& r : scene.roots()) {
        Walk(r.get(), [&](GameObject* g) {
            if (!EndsWithPath(g, pathOrName)) return true;
            if (g->activeInHierarchy()) {
                // An active match ends the search, while a hidden one is only remembered: the
                // first hidden match is returned once every root has been walked without an active
                // one.
                active = g;
                return false;
            }
            if (!hidden) hidden = g;
            return true;
        });
        if (active) return active;
    }
    return hidden;
}

bool DriverCommands::ScreenRect(const GameObject* object, float rect[4], bool& onScreen) {
    onScreen = false;
    if (!object) return false;
    Vec3 corners[4];
    int count = 0;
    auto* rt = dynamic_cast<RectTransform*>(object->transform());
    const Canvas* canvas = rt ? RootCanvasOf(object) : nullptr;
    if (rt && canvas) {
        rt->GetWorldCorners(corners);
        count = 4;
        // Corners under any other render mode are used as screen coordinates unchanged; only a
        // world-space canvas needs the camera.
        if (canvas->renderMode == Canvas::RenderMode::WorldSpace) {
            Camera* cam = Camera::main();
            if (!cam) return false;
            for (Vec3& c : corners) {
                c = cam->WorldToScreenPoint(c);
                // One corner level with or behind the camera rejects the whole rectangle, since
                // its projection would distort the box.
                if (c.z <= 0.f) return false;
            }
        }
    } else {
        Camera* cam = Camera::main();
        if (!cam) return false;
        Vec3 p = cam->WorldToScreenPoint(object->transform()->position());
        if (p.z <= 0.f) return false;
        // Without a canvas rectangle there is no size to measure, so the object gets a box of 8 by
        // 8 around its projected position.
        corners[0] = {p.x - 4.f, p.y - 4.f, p.z};
        corners[1] = {p.x + 4.f, p.y + 4.f, p.z};
        count = 2;
    }
    // Rotation or projection can leave the corners in any order, hence the minimum and maximum
    // over all of them.
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, corners[i].x);
        x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y);
        y1 = std::max(y1, corners[i].y);
    }
    rect[0] = x0;
    rect[1] = y0;
    rect[2] = x1;
    rect[3] = y1;
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // Partial overlap is enough, touching an edge is not: at width 800, a box from 790 to 830
    // counts, one starting at 800 doesn't. The return value stays true either way, as the
    // rectangle itself is known.
    onScreen = x1 > 0.f && y1 > 0.f && x0 < w && y0 < h;
    return true;
}

}  // namespace engine
