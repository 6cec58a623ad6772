#pragma once
// The privacy consent panel. Its consent view ("startUI") asks first
// ("askbg", with a short "msg1" and the details "msg2") and asks again after
// a decline ("reAskbg"); its data view ("dataMgrUI") offers what is kept and
// the deletion ("btnbg") or the list of what is collected ("collectMsg").
//
// Each button of the template carries a SecretBtn naming what it does: a
// number for clickBtn, or kShowDataMgr for the data view.

#include "engine/scene/ObjectRef.h"
#include "game/ui/SettingsPanels.h"

#include <functional>

class SecretBtn : public eng::Component {
public:
    static constexpr int kShowDataMgr = -1;
    void Deserialize(eng::FieldReader& fields) override;
    int btnType = 0;
};

class SecretUI : public ConsentPanel {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;

    void showStart(std::function<void()> ation) override;
    void showDataMgr() override;
    void clickBtn(int btnType);
    void close();

    eng::ObjectRef<eng::GameObject> startUI;
    eng::ObjectRef<eng::GameObject> dataMgrUI;
    std::function<void()> thisAtion;

private:
    void accept();
    static void quitGame();
    // Everything this game keeps about the player goes, and nothing is
    // written back on the way out.
    static void deleteDataAndQuit();
    void showChild(eng::ObjectRef<eng::GameObject>& view, const char* shown, const char* hidden);
};
