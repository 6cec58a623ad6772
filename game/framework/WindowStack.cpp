/*
 * Keeps one current window, a stack of the names it covered and a table from name to window
 * record. Opening hides or keeps the current window according to the open type, pushes its name,
 * and makes the new window current; closing pops a name and looks it up in the table to show that
 * window again. Windows are held by handles that turn null once the object is gone, so opening and
 * closing both sweep out dead entries first or before popping. The panel manager supplies the
 * canvas whose "UI" child is the default parent for windows opened by name.
 */
#include "game/framework/WindowStack.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"

namespace CommonWorkFlow::UIBase {

// Bypasses the stack: the record stays until the next open or close sweeps out windows whose
// handle has gone null.
void BaseView::DestroySelf() {
    if (auto* w = eng::World::current()) w->Destroy(gameObject());
}

WindowSwitch::~WindowSwitch() {
    // Another instance may have registered itself in Awake since, and its registration must
    // survive this one's end.
    if (s_instance == this) s_instance = nullptr;
}

void WindowSwitch::Awake() {
    s_instance = this;
    preStack.clear();
    mPanelDic.clear();
}

// A view decides for itself what entering and leaving mean, so the object is switched directly
// only when there is no view.
void WindowSwitch::ShowPanel(BaseView* t, bool isShow, eng::GameObject* obj) {
    if (t) {
        if (isShow)
            t->OnEnter();
        else
            t->OnExit();
    } else if (obj) {
        obj->SetActive(isShow);
    }
}

void WindowSwitch::OpenWindow(eng::GameObject* obj, OpenPanelType openType, bool isDestory,
                              BaseView* t) {
    if (!obj) return;
    forgetClosedWindows();
    // Opening the window that is already current must not push its own name, or closing it would
    // bring it straight back.
    const bool coverCurrent = curPanel && curPanel->name != obj->name();
    switch (openType) {
    case OpenPanelType::Open_Mul:
    case OpenPanelType::Open_Single:
        if (coverCurrent) {
            prePanel = curPanel;
            preStack.push_back(curPanel->name);
            ShowPanel(curPanel->t.get(), false, curPanel->obj.get());
        }
        // Runs after the push, so the window just covered is dropped from the back stack too,
        // unless it is the one ClearStack keeps.
        if (openType == OpenPanelType::Open_Single) ClearStack(true);
        break;
    // The covered window stays visible, yet still goes on the stack so that closing returns to it.
    case OpenPanelType::Open_NotDisable:
        if (coverCurrent) {
            prePanel = curPanel;
            preStack.push_back(curPanel->name);
        }
        break;
    // The current window is neither hidden nor pushed, so closing the new one returns to whatever
    // the stack already held.
    case OpenPanelType::Open_Single_WithFunction:
        break;
    }
    ShowPanel(t, true, obj);
    PanelInfo info{obj->name(), obj, openType, isDestory, t};
    curPanel = info;
    // A name already in the table keeps its existing record; curPanel takes the new one.
    mPanelDic.try_emplace(info.name, info);
}

void WindowSwitch::PreOpenWindow(eng::GameObject* obj, OpenPanelType openType, bool isDestory,
                                 BaseView* t) {
    // Opening and closing at once leaves a window that is not marked for destruction in the scene,
    // hidden and ready for a later open by name.
    OpenWindow(obj, openType, isDestory, t);
    CloseCurrentWindow();
}

BaseView* WindowSwitch::openByName(const std::string& name, const std::string& path,
                                   OpenPanelType openType, eng::GameObject* parent,
                                   bool isDestory, bool preOpen, ViewMaker makeView) {
    if (!parent) {
        if (auto* pm = PanelManager::instance()) parent = pm->UITransform();
    }
    if (!parent) return nullptr;
    eng::GameObject* obj = nullptr;
    BaseView* view = nullptr;
    // Looks at direct children only, and with duplicate names the last one is taken.
    for (auto& child : parent->children())
        if (child->name() == name) obj = child.get();
    if (obj) {
        view = obj->GetComponent<BaseView>();
        obj->SetAsLastSibling(); // drawn on top
    } else {
        obj = eng::Prefabs::Instantiate(path, parent);
        if (!obj) return nullptr;
        // The name is what the search above goes by, so the next open reuses this object instead
        // of making another.
        obj->setName(name);
        view = makeView(*obj);
    }
    if (preOpen)
        PreOpenWindow(obj, openType, isDestory, view);
    else
        OpenWindow(obj, openType, isDestory, view);
    if (view) view->OnReInit();
    return view;
}

void WindowSwitch::CloseCurrentWindow() {
    if (!curPanel) return;
    ShowPanel(curPanel->t.get(), false, curPanel->obj.get());
    if (curPanel->isDestory) {
        mPanelDic.erase(curPanel->name);
        if (auto* w = eng::World::current())
            if (eng::GameObject* o = curPanel->obj.get()) w->Destroy(*o);
        curPanel.reset();
    }
    // A window below may have gone while it was covered.
    forgetClosedWindows();
    // With A and B on the stack and C closing, B is popped and becomes current, A stays on the
    // stack and becomes prePanel.
    const std::string popped = PopStack();
    const PanelInfo* below = GetPreObj();
    prePanel = below ? std::optional<PanelInfo>(*below) : std::nullopt;
    auto it = popped.empty() ? mPanelDic.end() : mPanelDic.find(popped);
    if (it == mPanelDic.end()) {
        curPanel.reset();
        return;
    }
    curPanel = it->second;
    ShowPanel(curPanel->t.get(), true, curPanel->obj.get());
    // The view is looked up on the object again, so a window recorded without one still gets
    // OnReInit if it has a view now.
    if (eng::GameObject* o = curPanel->obj.get())
        if (auto* v = o->GetComponent<BaseView>()) v->OnReInit();
}

void WindowSwitch::forgetClosedWindows() {
    const auto gone = [](const PanelInfo& p) { return !p.obj; };
    if (curPanel && gone(*curPanel)) curPanel.reset();
    if (prePanel && gone(*prePanel)) prePanel.reset();
    std::vector<std::string> names;
    for (auto it = mPanelDic.begin(); it != mPanelDic.end();) {
        if (gone(it->second)) {
            names.push_back(it->first);
            it = mPanelDic.erase(it);
        } else {
            ++it;
        }
    }
    // The names go from the stack as well, every occurrence, so that a close does not pop a window
    // that no longer exists.
    std::erase_if(preStack, [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    });
}

void WindowSwitch::CloseSomePanel(int count) {
    for (int i = 0; i < count && curPanel; ++i) CloseCurrentWindow();
}

void WindowSwitch::CloseAllWindow() {
    // Emptied before closing, so CloseCurrentWindow finds no name to pop and shows nothing in
    // place of the closed window.
    preStack.clear();
    prePanel.reset();
    CloseCurrentWindow();
}

void WindowSwitch::ClearStack(bool saveBuilding) {
    if (!saveBuilding) {
        prePanel.reset();
        preStack.clear();
        return;
    }
    while (!preStack.empty()) {
        const std::string& top = preStack.back();
        if (top.empty()) {
            prePanel.reset();
            preStack.clear();
            return;
        }
        // This entry stays on the stack and ends the clearing. With BuildFuncPanel, A and B
        // stacked, B and A are dropped and the next close returns to BuildFuncPanel.
        if (top == "BuildFuncPanel") {
            auto it = mPanelDic.find(top);
            prePanel = it == mPanelDic.end() ? std::nullopt : std::optional<PanelInfo>(it->second);
            return;
        }
        preStack.pop_back();
    }
}

std::string WindowSwitch::PopStack() {
    if (preStack.empty()) return {};
    std::string top = preStack.back();
    preStack.pop_back();
    return top;
}

std::string WindowSwitch::PeekStack() const { return preStack.empty() ? std::string() : preStack.back(); }

// The pointer leads into the table and is good until that entry is erased; CloseCurrentWindow
// copies the record for this reason.
const PanelInfo* WindowSwitch::GetPreObj() const {
    auto it = mPanelDic.find(PeekStack());
    return it == mPanelDic.end() ? nullptr : &it->second;
}

PanelManager::~PanelManager() {
    if (mInstance == this) mInstance = nullptr;
}

void PanelManager::Awake() {
    mInstance = this;
    WindowSwitch* ws = GetComponent<WindowSwitch>();
    if (!ws) ws = &gameObject().AddComponent<WindowSwitch>();
    windowswitch = ws;
}

PanelManager* PanelManager::instance() {
    if (mInstance) return mInstance;
    auto* world = eng::World::current();
    if (!world) return nullptr;
    eng::GameObject* canvas = eng::Prefabs::Instantiate("Prefabs/UI/Common/UI_Canvas");
    if (!canvas) {
        eng::log::error("the window canvas template is missing; making a bare canvas");
        canvas = &world->CreateObject("UI_Canvas");
        // UITransform searches for a child of this name, so the bare canvas needs it to give
        // windows a parent.
        canvas->CreateChild("UI");
    }
    canvas->setName("UI_Canvas");
    // The canvas lives for the whole game, after every other top-level
    // object so it draws last.
    world->DontDestroyOnLoad(*canvas);
    PanelManager* pm = canvas->GetComponent<PanelManager>();
    if (!pm) pm = &canvas->AddComponent<PanelManager>();
    mInstance = pm;
    return pm;
}

eng::GameObject* PanelManager::UITransform() {
    // The handle turns null if the cached object is destroyed, which makes the next call search
    // again. Without a "UI" child the result is null.
    if (!mUITransform) mUITransform = gameObject().Find("UI");
    return mUITransform.get();
}

} // namespace CommonWorkFlow::UIBase
