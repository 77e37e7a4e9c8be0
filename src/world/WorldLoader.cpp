/*
 * Builds factory views on demand and measures the live scene for the state report. The callback
 * handed to FactoryMgr leads to BuildFactory, which first makes sure the shared world root exists
 * and then instantiates the factory's template beneath it. The reporting functions first check
 * that a scene, manager or camera exists and otherwise return 0 or null.
 */
#include "world/WorldLoader.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "core/BasePoolComponent.h"
#include "core/NodePoolManager.h"
#include "economy/FactoryMgr.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/StateReport.h"
#include "flow/GameManager.h"
#include "world/BaseFactoryComponent.h"
#include "world/CameraMove.h"

namespace {

// The reports are registered as a side effect of initialising this constant. The && chain stops at
// the first Add that returns false, which leaves the later ones unregistered.
[[maybe_unused]] const bool kReported =
    engine::StateReport::Add("camera", [] { return WorldLoader::CameraState(); }) &&
    engine::StateReport::Add("productsInFlight",
                             [] { return nlohmann::json(WorldLoader::CountProductsInFlight()); }) &&
    engine::StateReport::Add("sceneObjects", [] { return nlohmann::json(WorldLoader::CountSceneObjects()); });

// A destroyed object ends the walk for its whole subtree, so nothing beneath it is counted. A live
// object with two live leaf children gives 3.
int CountLive(const engine::GameObject* g) {
    if (g->destroyed()) return 0;
    int n = 1;
    for (const auto& c : g->children()) n += CountLive(c.get());
    return n;
}

}  // namespace

void WorldLoader::InstallAsDefault() {
    FactoryMgr::SetDefaultFactoryBuilder([](FactoryInfo& factory) { BuildFactory(factory); });
}

void WorldLoader::Install() {
    FactoryMgr::Instance().SetFactoryBuilder([](FactoryInfo& factory) { BuildFactory(factory); });
}

engine::GameObject* WorldLoader::EnsureWorldRoot() {
    engine::Scene& scene = engine::Scene::Current();
    if (engine::GameObject* root = scene.FindRoot(kRootName)) return root;
    // The floating earnings text is the game manager's template; its pool
    // must exist before the first product reaches its collection point.
    if (GameManager* gm = GameManager::Existing(); gm && !gm->lb_text) {
        gm->lb_text = engine::Resources::Load(kFloatingText);
        if (gm->lb_text) BufferPool::NodePoolManager::Instance().AddNodePool(PoolType::TextAnimation, gm->lb_text.get());
    }
    engine::GameObject* proto = engine::Resources::Load(kWorldRoot);
    if (!proto) return nullptr;
    engine::GameObject* root = engine::Instantiate(proto, nullptr);
    // FindRoot searches for exactly this name, so without the rename the next call would build a
    // second root.
    root->name = kRootName;
    return root;
}

void WorldLoader::BuildFactory(FactoryInfo& factory) {
    engine::GameObject* root = EnsureWorldRoot();
    const auto& row = factory.ConfigInfo();
    if (!row) {
        LogClass::ErrLog("no factory table row for factory " + std::to_string(factory.FactoryID()) +
                             "; its view is not built",
                         "WorldLoader");
        return;
    }
    engine::GameObject* proto = engine::Resources::Load(row->Prefab);
    if (!proto) return;  // the loader has named the file and the problem
    // The template itself is checked before anything is instantiated, so a prefab with no view or
    // with another factory's ID leaves no view in the scene.
    if (auto* view = proto->GetComponent<BaseFactoryComponent>(); !view || view->factoryID != factory.FactoryID()) {
        LogClass::ErrLog(row->Prefab + " is not the view of factory " + std::to_string(factory.FactoryID()) +
                             "; its view is not built",
                         "WorldLoader");
        return;
    }
    engine::Instantiate(proto, root);
}

int WorldLoader::CountSceneObjects() {
    if (!engine::Scene::HasCurrent()) return 0;
    int n = 0;
    for (const auto& r : engine::Scene::Current().roots()) n += CountLive(r.get());
    return n;
}

int WorldLoader::CountProductsInFlight() {
    if (!FactoryMgr::HasInstance()) return 0;
    int n = 0;
    // Null pools and empty list entries are skipped, so a list of item, null, item adds 2.
    for (const auto& [id, pool] : FactoryMgr::Instance().poolDict)
        if (BufferPool::BasePoolComponent* p = pool.get())
            for (const auto& item : p->GetList)
                if (item) ++n;
    return n;
}

nlohmann::json WorldLoader::CameraState() {
    // Without a scene or a camera the result is JSON null, not an object filled with default
    // numbers.
    if (!engine::Scene::HasCurrent()) return nullptr;
    CameraMove* camera = CameraMove::Existing();
    if (!camera) return nullptr;
    return {{"y", camera->CameraLocalY()},
            {"m_minCamYPos", camera->m_minCamYPos},
            {"m_maxCamYPos", camera->m_maxCamYPos},
            {"currentScene", camera->currentScene},
            {"lastScene", camera->lastScene},
            {"speed", camera->speed}};
}
