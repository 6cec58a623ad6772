#pragma once
// The framework's window stack: a canvas made on first use, views opened by
// name from templates, and a stack that shows the previous view again when
// the current one closes. None of the game's own screens go through it; it is
// ready for screens that want a back stack.

#include <memory>
#include <optional>
#include <stack>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace CommonWorkFlow::UIBase {

enum class OpenPanelType : int {
    Open_Mul = 0,
    Open_Single = 1,
    Open_Single_WithFunction = 2,
    Open_NotDisable = 3,
};

class BaseView : public eng::Component {
public:
    virtual void OnEnter() { gameObject().SetActive(true); }
    virtual void OnExit() { gameObject().SetActive(false); }
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnReInit() {}
    void DestroySelf();
};

// A window may destroy itself (or go with its scene) without closing through
// the stack, so the stack holds it by handle.
struct PanelInfo {
    std::string name;
    eng::Handle<eng::GameObject> obj;
    OpenPanelType type = OpenPanelType::Open_Mul;
    bool isDestory = false;
    eng::Handle<BaseView> t;
};

class WindowSwitch : public eng::Component {
public:
    ~WindowSwitch() override;
    static WindowSwitch* instance() { return s_instance; }

    void Awake() override;

    template <class T>
    T* OpenWindow(const std::string& name, const std::string& path, OpenPanelType openType,
                  bool isNeedOcclusion = false, eng::GameObject* parent = nullptr,
                  bool isdestory = false) {
        (void)isNeedOcclusion;
        return dynamic_cast<T*>(openByName(name, path, openType, parent, isdestory, false,
                                           [](eng::GameObject& o) { return ensure<T>(o); }));
    }
    template <class T>
    void PerOpenWindow(const std::string& name, const std::string& path, OpenPanelType openType,
                       eng::GameObject* parent = nullptr, bool isDestory = false) {
        openByName(name, path, openType, parent, isDestory, true,
                   [](eng::GameObject& o) { return ensure<T>(o); });
    }

    void OpenWindow(eng::GameObject* obj, OpenPanelType openType, bool isDestory, BaseView* t);
    void PreOpenWindow(eng::GameObject* obj, OpenPanelType openType, bool isDestory, BaseView* t);
    void CloseCurrentWindow();
    void CloseSomePanel(int count);
    void CloseAllWindow();
    void ShowPanel(BaseView* t, bool isShow, eng::GameObject* obj);
    void ClearStack(bool saveBuilding);
    std::string PopStack();
    std::string PeekStack() const;
    const PanelInfo* GetPreObj() const;

    std::optional<PanelInfo> prePanel;
    std::optional<PanelInfo> curPanel;
    std::vector<std::string> preStack; // top is back()
    std::unordered_map<std::string, PanelInfo> mPanelDic;

private:
    using ViewMaker = BaseView* (*)(eng::GameObject&);
    // Drops windows that have gone from the table and the back stack.
    void forgetClosedWindows();
    template <class T> static BaseView* ensure(eng::GameObject& o) {
        if (T* v = o.GetComponent<T>()) return v;
        return &o.AddComponent<T>();
    }
    BaseView* openByName(const std::string& name, const std::string& path,
                         OpenPanelType openType, eng::GameObject* parent, bool isDestory,
                         bool preOpen, ViewMaker makeView);
    static inline WindowSwitch* s_instance = nullptr;
};

class PanelManager : public eng::Component {
public:
    ~PanelManager() override;
    // The manager, making the canvas from "Prefabs/UI/Common/UI_Canvas" on first use.
    static PanelManager* instance();

    void Awake() override;
    eng::GameObject* UITransform();

    template <class T>
    T* OpenPanel(const std::string& name, const std::string& path, OpenPanelType openType,
                 bool isNeedOcclusion = false, eng::GameObject* parent = nullptr,
                 bool isdestory = false) {
        return windowswitch->OpenWindow<T>(name, path, openType, isNeedOcclusion, parent,
                                           isdestory);
    }
    void CloseCurrentPanel() { windowswitch->CloseCurrentWindow(); }
    void CloseAllPanel() { windowswitch->CloseAllWindow(); }
    void CloseSomePanel() { windowswitch->CloseSomePanel(2); }

    eng::Handle<WindowSwitch> windowswitch;

private:
    eng::Handle<eng::GameObject> mUITransform;
    static inline PanelManager* mInstance = nullptr;
};

} // namespace CommonWorkFlow::UIBase
