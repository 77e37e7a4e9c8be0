#pragma once
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SingletonMonoBehavior.h"
#include "engine/GameObject.h"
#include "engine/WakeList.h"
#include "engine/TypeName.h"
#include "engine/ui/Canvas.h"
#include "ui/BaseUI.h"
#include "core/FormArgs.h"
#include "ui/SceneType.h"
#include "ui/UILayer.h"

// The form manager: creates each form once from its template, keeps it for
// the whole run, shows it on its layer canvas and closes it.
//
// The manager and its seven layer canvases come from the template
// "UI/UIRoot" (a UI component whose layer fields point at the child
// canvases). Instance() finds the live manager, or instantiates that template
// at the top level of the scene; the start scene may also carry the root
// itself. Without the template a bare manager is made and every missing layer
// gets a canvas of its own, so the interface still works.
//
// Forms are addressed by class (CreateForm<UIMain>()) or, from code that must
// not know the screens, by path ("UI/UIMain"): the path names the template and
// its last part names the form's component type.
class UI : public SingletonMonoBehavior<UI> {
    GW_COMPONENT(UI)
public:
    static constexpr int UIWIDTH = 750;
    static constexpr int UIHEIGHT = 1334;
    static constexpr const char* kRootTemplate = "UI/UIRoot";

    std::map<std::string, engine::Ref<BaseUI>> createDict;
    std::vector<engine::Ref<BaseUI>> showUIList;
    engine::Ref<engine::GameObject> copyBg;
    engine::Ref<engine::Canvas> BACKGROUND;
    engine::Ref<engine::Canvas> NORMAL;
    engine::Ref<engine::Canvas> NORMALPLUS;
    engine::Ref<engine::Canvas> ADDITION;
    engine::Ref<engine::Canvas> TOP;
    engine::Ref<engine::Canvas> NOTICE;
    engine::Ref<engine::Canvas> DEBUG;
    engine::Ref<engine::GameObject> bg;
    SceneType sceneType = SceneType::None;
    std::map<std::string, engine::Ref<engine::Transform>> hierarchyDict;

    static UI& Instance();

    void Init() override;
    void OnDestroy() override;

    // ---- by class

    template <class T>
    std::string GetUIPath() const {
        if constexpr (requires {
                          { T::getPath() } -> std::convertible_to<std::string>;
                      }) {
            return T::getPath();
        } else {
            ErrLog("没有找到静态方法:getPath 请先声明方法用于获取路径");
            return {};
        }
    }
    template <class T>
    T* CreateForm() {
        std::string path = GetUIPath<T>();
        if (path.empty()) return nullptr;
        return dynamic_cast<T*>(CreateFormOf(path, ClassOf<T>()));
    }
    template <class T>
    T* GetForm(bool needShowErrLog) {
        std::string path = GetUIPath<T>();
        if (path.empty()) return nullptr;
        return dynamic_cast<T*>(GetFormOf(path, engine::TypeNameOf<T>(), needShowErrLog));
    }
    template <class T>
    T* ShowForm(const FormArgs& args = {}) {
        std::string path = GetUIPath<T>();
        if (path.empty()) return nullptr;
        BaseUI* form = Created(path);
        if (!form) form = CreateFormOf(path, ClassOf<T>());
        return dynamic_cast<T*>(ShowCreated(form, args));
    }
    template <class T>
    void CloseForm() {
        std::string path = GetUIPath<T>();
        if (!path.empty()) CloseFormByPath(path);
    }

    // ---- by path ("UI/UIMain")

    BaseUI* CreateFormByPath(const std::string& path);
    // The created form, or nullptr (with "界面还没有初始化:" when asked to log).
    BaseUI* GetFormByPath(const std::string& path, bool needShowErrLog = false);
    BaseUI* ShowFormByPath(const std::string& path, const FormArgs& args = {});
    void CloseFormByPath(const std::string& path);
    bool IsShowing(const std::string& path) const;
    // Template paths of the showing forms, in the order they were shown.
    std::vector<std::string> ShowingFormPaths() const;

    // ---- lifecycle of the showing list

    void CloseAllForm();
    void AddShowingForm(BaseUI* form);
    void RemoveShowingForm(BaseUI* form);
    // Wakes `c` (see engine::Component::Sleep) the next time a form shows or closes.
    void WakeOnShowingChange(engine::Component& c) { showingWaiters_.Add(c); }
    void SwitchSceneType(SceneType type);

    // An empty UI object stretched over `parent`.
    static engine::GameObject* CreateEmptyObj(const std::string& name, engine::Transform* parent);
    void CreateBg();

    // The canvas transform of a layer; nullptr for NONE and SHADE.
    engine::Transform* LayerTransform(UILayer layer) const;

    void Fields(engine::FieldVisitor& v) override;

private:
    // How to find (and, if the template lacks it, add) a form's component.
    struct FormClass {
        std::string typeName;
        std::function<BaseUI*(engine::GameObject*)> find;
        std::function<std::unique_ptr<engine::Component>()> make;
    };
    template <class T>
    static FormClass ClassOf() {
        return {engine::TypeNameOf<T>(), [](engine::GameObject* g) -> BaseUI* { return g->GetComponent<T>(); },
                [] { return std::unique_ptr<engine::Component>(std::make_unique<T>()); }};
    }
    static FormClass ClassOfPath(const std::string& path);

    BaseUI* Created(const std::string& path);
    BaseUI* CreateFormOf(const std::string& path, const FormClass& cls);
    BaseUI* GetFormOf(const std::string& path, const std::string& typeName, bool needShowErrLog);
    BaseUI* ShowCreated(BaseUI* form, const FormArgs& args);
    void EnsureLayerCanvases();
    // The field of one of the seven layers that have a canvas.
    engine::Ref<engine::Canvas>& LayerCanvas(UILayer layer);

    bool gatePlugged_ = false;
    engine::WakeList showingWaiters_;
};
