/*
 * Builds forms from templates on demand, caches them by path in createDict and keeps the visible
 * ones in showUIList in the order they were shown. A show request looks in the cache, creates the
 * form if it is absent, lists it, activates it and then hands it the arguments. Closing only takes
 * the form off the list and calls its CloseForm; the cache entry stays for the next show. Init has
 * to run before forms are created, because their parent canvas is looked up in hierarchyDict,
 * which Init fills.
 */
#include "ui/UI.h"

#include "core/LogClass.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/TemplateBuilder.h"
#include "engine/TemplateLoader.h"
#include "core/FormGate.h"

namespace {

// The order here sets the sorting order of canvases made in code: BACKGROUND gets 10, NORMAL 20,
// and so on up to DEBUG with 70.
constexpr UILayer kCanvasLayers[] = {UILayer::BACKGROUND, UILayer::NORMAL, UILayer::NORMALPLUS, UILayer::ADDITION,
                                     UILayer::TOP,        UILayer::NOTICE, UILayer::DEBUG};

// The debug panel stays open through every close-all.
constexpr const char* kDebugPanel = "UIFPS";

// "UI/UIMain" gives "UIMain"; a path without a slash comes back whole.
std::string ClassNameOfPath(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Tries the live manager first, then the root template, then the base class. The template is
// skipped when the scene already holds a UI, since instantiating it would add a second root.
UI& UI::Instance() {
    if (UI* ui = Existing()) return *ui;
    engine::Scene& scene = engine::Scene::Current();
    if (!scene.FindObjectOfType<UI>()) {
        // The loader reports a missing or broken root template itself.
        if (engine::GameObject* root = engine::TemplateLoader::Load(kRootTemplate)) {
            // Checked on the template before copying, so a root without a manager never enters the
            // scene.
            if (root->GetComponent<UI>())
                engine::Instantiate(root, nullptr);
            else
                LogClass::ErrLog(std::string(kRootTemplate) + " has no UI component", "UI");
        }
        if (UI* ui = Existing()) return *ui;
    }
    return SingletonMonoBehavior<UI>::Instance();
}

// The order matters: canvases must exist before hierarchyDict can point at their transforms, and
// CreateBg looks up the ADDITION layer in that dictionary.
void UI::Init() {
    gameObject()->persistent = true;
    transform()->SetPosition({0, 0, 0});
    EnsureLayerCanvases();

    hierarchyDict.clear();
    for (UILayer layer : kCanvasLayers) hierarchyDict[EnumName(layer)] = LayerCanvas(layer)->transform();
    CreateBg();

    // The opener captures a Ref instead of a bare this and tests it on each call, so a request
    // arriving after the manager is destroyed is dropped.
    engine::Ref<UI> self(this);
    FormGate::SetOpener([self](const std::string& path, const FormArgs& args) {
        if (UI* ui = self.get(); ui && !ui->destroyed()) ui->ShowFormByPath(path, args);
    });
    gatePlugged_ = true;
}

void UI::OnDestroy() {
    // Only an instance that finished Init clears the opener; one destroyed earlier would otherwise
    // unplug an opener it never set.
    if (gatePlugged_) FormGate::SetOpener(nullptr);
    gatePlugged_ = false;
}

void UI::EnsureLayerCanvases() {
    int order = 0;
    for (UILayer layer : kCanvasLayers) {
        // Raised for existing canvases too, so a new one gets the order of its place in the list:
        // if only NORMALPLUS is missing, it gets 30.
        order += 10;
        engine::Ref<engine::Canvas>& canvas = LayerCanvas(layer);
        if (canvas) continue;
        std::string name = EnumName(layer);
        WarnLog("no canvas for the layer " + name + ", making one");
        engine::GameObject* g = engine::Scene::Current().CreateObject(name, gameObject(), true);
        auto* rect = static_cast<engine::RectTransform*>(g->transform());
        // Both anchors on one point keep the canvas at a fixed 750 by 1334 instead of stretching
        // with its parent.
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->SetSizeDelta({static_cast<float>(UIWIDTH), static_cast<float>(UIHEIGHT)});
        auto* c = g->AddComponent<engine::Canvas>();
        c->sortingOrder = order;
        canvas = c;
    }
}

engine::Ref<engine::Canvas>& UI::LayerCanvas(UILayer layer) {
    switch (layer) {
        case UILayer::BACKGROUND: return BACKGROUND;
        case UILayer::NORMAL: return NORMAL;
        case UILayer::NORMALPLUS: return NORMALPLUS;
        case UILayer::ADDITION: return ADDITION;
        case UILayer::TOP: return TOP;
        case UILayer::NOTICE: return NOTICE;
        // NONE and SHADE would land here as well, but the callers pass only values from
        // kCanvasLayers.
        default: return DEBUG;
    }
}

engine::Transform* UI::LayerTransform(UILayer layer) const {
    auto it = hierarchyDict.find(EnumName(layer));
    return it == hierarchyDict.end() ? nullptr : it->second.get();
}

engine::GameObject* UI::CreateEmptyObj(const std::string& name, engine::Transform* parent) {
    // The object is created in its parent's scene, which need not be the current one; without a
    // parent the current scene is used.
    engine::Scene& scene = parent && parent->gameObject()->scene() ? *parent->gameObject()->scene()
                                                                   : engine::Scene::Current();
    engine::GameObject* g = scene.CreateObject(name, parent ? parent->gameObject() : nullptr, true);
    auto* rect = static_cast<engine::RectTransform*>(g->transform());
    // Anchors at opposite corners with a zero sizeDelta make the rectangle exactly as large as its
    // parent.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    rect->anchoredPosition = {0, 0};
    rect->SyncPosition();
    rect->localPosition = {0, 0, 0};
    rect->localScale = {1, 1, 1};
    rect->SyncPosition();
    return g;
}

// Makes the one backdrop that all forms with isShowBg share: a copy of copyBg if set, otherwise a
// black image at 30% opacity. It starts hidden, and AddShowingForm moves it to the layer where it
// is needed.
void UI::CreateBg() {
    engine::Transform* addition = LayerTransform(UILayer::ADDITION);
    if (!copyBg) {
        engine::GameObject* g = CreateEmptyObj("bg", addition);
        g->AddComponent<engine::Image>()->color = {0, 0, 0, 0.3f};
        bg = g;
    } else {
        bg = engine::Instantiate(copyBg.get(), addition ? addition->gameObject() : nullptr);
    }
    bg->SetActive(false);
}

// ---- creating and finding forms ------------------------------------------

UI::FormClass UI::ClassOfPath(const std::string& path) {
    std::string name = ClassNameOfPath(path);
    FormClass cls;
    cls.typeName = name;
    // Prefers the component named like the last part of the path and falls back to the first live
    // BaseUI on the object, so a template whose form has another type name still opens.
    cls.find = [name](engine::GameObject* g) -> BaseUI* {
        BaseUI* any = nullptr;
        for (const auto& c : g->components()) {
            auto* form = dynamic_cast<BaseUI*>(c.get());
            if (!form || c->destroyed()) continue;
            if (name == c->ComponentName()) return form;
            if (!any) any = form;
        }
        return any;
    };
    // Left empty for an unregistered name; CreateFormOf tests for that before calling it.
    if (engine::ComponentRegistry::Has(name)) cls.make = [name] { return engine::ComponentRegistry::Create(name); };
    return cls;
}

BaseUI* UI::Created(const std::string& path) {
    auto it = createDict.find(path);
    if (it == createDict.end()) return nullptr;
    if (BaseUI* form = it->second.get(); form && !form->destroyed()) return form;
    createDict.erase(it);  // a destroyed form counts as never created
    return nullptr;
}

// Returns the cached form or builds a new one; on failure it returns nullptr and caches nothing,
// so a later call tries again.
BaseUI* UI::CreateFormOf(const std::string& path, const FormClass& cls) {
    if (BaseUI* existing = Created(path)) {
        Log("窗口已经创建 无需创建:" + cls.typeName);
        return existing;
    }
    if (!engine::Resources::Exists(path)) {
        ErrLog("创建界面发生错误 地址不存在预制体:" + path);
        return nullptr;
    }
    // A broken template: the loader has written one line naming the file, the
    // node and the field.
    engine::GameObject* tpl = engine::TemplateLoader::Load(path);
    if (!tpl) return nullptr;

    BaseUI* proto = cls.find(tpl);
    if (!proto) {
        std::unique_ptr<engine::Component> made = cls.make ? cls.make() : nullptr;
        // The cast yields null both when nothing was made and when the made component is not a
        // form, so either case stops here. It also makes the static_cast below valid.
        if (!dynamic_cast<BaseUI*>(made.get())) {
            ErrLog("预制件没有绑定组件：" + cls.typeName);
            return nullptr;
        }
        WarnLog("预制件没有绑定组件：" + cls.typeName + " 自动添加组件");
        // Added to the template before Instantiate, so the copy carries the component too.
        proto = static_cast<BaseUI*>(engine::TemplateBuilder::AddComponent(tpl, std::move(made)));
    }

    // The layer is read from the template's component because the parent must be known before the
    // copy is made.
    engine::Transform* parent = LayerTransform(proto->layer);
    if (!parent) {
        ErrLog(path + ": the layer " + EnumName(proto->layer) + " has no canvas, the form goes on NORMAL");
        parent = LayerTransform(UILayer::NORMAL);
    }
    BaseUI* form = engine::Instantiate(proto, parent ? parent->gameObject() : nullptr);
    if (!form) return nullptr;
    form->formPath_ = path;
    // A created form stays hidden until ShowCreated activates it, so creating one ahead of time
    // shows nothing.
    form->SetNodeActive(false);
    createDict[path] = form;
    return form;
}

BaseUI* UI::CreateFormByPath(const std::string& path) { return CreateFormOf(path, ClassOfPath(path)); }

BaseUI* UI::GetFormOf(const std::string& path, const std::string& typeName, bool needShowErrLog) {
    BaseUI* form = Created(path);
    if (!form && needShowErrLog) ErrLog("界面还没有初始化:" + typeName);
    return form;
}

BaseUI* UI::GetFormByPath(const std::string& path, bool needShowErrLog) {
    return GetFormOf(path, ClassNameOfPath(path), needShowErrLog);
}

// ---- showing and closing ---------------------------------------------------

BaseUI* UI::ShowCreated(BaseUI* form, const FormArgs& args) {
    if (!form) return nullptr;
    // Listed before activation, so code that runs while the form opens already finds it in
    // showUIList.
    AddShowingForm(form);
    form->gameObject()->SetActive(true);
    form->ShowForm(args);
    return form;
}

BaseUI* UI::ShowFormByPath(const std::string& path, const FormArgs& args) {
    BaseUI* form = Created(path);
    // The cache is checked first because CreateFormOf logs a message whenever the form already
    // exists.
    if (!form) form = CreateFormByPath(path);
    return ShowCreated(form, args);
}

void UI::CloseFormByPath(const std::string& path) {
    // A path that was never created is ignored, while a created form gets CloseForm even if it is
    // not showing.
    if (BaseUI* form = Created(path)) {
        RemoveShowingForm(form);
        form->CloseForm();
    }
}

bool UI::IsShowing(const std::string& path) const {
    for (const auto& f : showUIList)
        if (f && f->FormPath() == path) return true;
    return false;
}

std::vector<std::string> UI::ShowingFormPaths() const {
    std::vector<std::string> out;
    out.reserve(showUIList.size());
    for (const auto& f : showUIList)
        if (f) out.push_back(f->FormPath());
    return out;
}

void UI::AddShowingForm(BaseUI* form) {
    if (!form) return;
    // A form already listed keeps its place, and neither it nor the backdrop is moved.
    for (const auto& f : showUIList)
        if (f.get() == form) return;
    showUIList.emplace_back(form);
    showingWaiters_.WakeAll();
    if (form->isShowBg && bg) {
        engine::Transform* layer = LayerTransform(form->layer);
        if (!layer) layer = form->transform()->parent();
        bg->SetActive(true);
        bg->SetParent(layer ? layer->gameObject() : nullptr, false);
        // The backdrop goes last first and the form after it, so with siblings A and B the order
        // becomes A, B, backdrop, form. Swapping the two steps would put the backdrop over the
        // form.
        bg->transform()->SetAsLastSibling();
    }
    form->transform()->SetAsLastSibling();
}

void UI::RemoveShowingForm(BaseUI* form) {
    if (!form) return;
    // Also sweeps out entries whose form no longer exists.
    std::erase_if(showUIList, [form](const engine::Ref<BaseUI>& f) { return !f || f.get() == form; });
    showingWaiters_.WakeAll();
    if (form->isShowBg && bg) bg->SetActive(false);
}

void UI::CloseAllForm() {
    // Closing may show or close other forms (OnClose); walk a snapshot.
    std::vector<engine::Ref<BaseUI>> showing = showUIList;
    // Closes the newest form first. Forms opened by a close are not in the snapshot, so this walk
    // leaves them showing.
    for (auto it = showing.rbegin(); it != showing.rend(); ++it) {
        BaseUI* form = it->get();
        if (!form || engine::TypeNameOf(typeid(*form)) == kDebugPanel) continue;
        RemoveShowingForm(form);
        form->CloseForm();
    }
}

void UI::SwitchSceneType(SceneType type) {
    if (type == sceneType) return;
    // Set before closing, so code run by a closing form already reads the new scene type.
    sceneType = type;
    CloseAllForm();
    switch (type) {
        case SceneType::Battle:
            // Shown before UIMain, so UIMain comes later in the list and, if both share a layer,
            // ends up as the later sibling.
            ShowFormByPath("UI/UIEffect");
            ShowFormByPath("UI/UIMain");
            break;
        case SceneType::Loading:
            ShowFormByPath("UI/UILoading");
            break;
        default:
            break;
    }
}

// Visits only the references a template can supply; the form lists, the backdrop and the
// dictionary are built at run time.
void UI::Fields(engine::FieldVisitor& v) {
    BaseMonBehaviour::Fields(v);
    v("copyBg", copyBg);
    v("BACKGROUND", BACKGROUND);
    v("NORMAL", NORMAL);
    v("NORMALPLUS", NORMALPLUS);
    v("ADDITION", ADDITION);
    v("TOP", TOP);
    v("NOTICE", NOTICE);
    v("DEBUG", DEBUG);
}
