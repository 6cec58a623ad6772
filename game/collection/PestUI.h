#pragma once
// The pest screen: a full-screen layer over the factory with the collection
// grid (first panel), the card of one pest (second panel), the fragments
// found while away (third panel) and the show of a pest just caught. While
// its panels are up it counts as an open window, so the factory takes no
// drags under it.
//
// Template (paths from the layer's root): bg, TopPanel (read-outs),
// FirstPanel (exit; the tiles are made under it), secondPanel (the card,
// PestIntroduceUI), ThirdPanel (collectBtn, doubleCollectBtn,
// Scroll View/Viewport/Content for the rows), Show (bg, Icon, with the four
// tweens of the catch show).

#include "engine/scene/Handle.h"
#include "game/ui/PestShopPanels.h"

#include <array>

namespace eng {
class GameObject;
namespace ui {
class Button;
class ScrollRect;
} // namespace ui
} // namespace eng
namespace CommonWorkFlow {
class DoTweener;
}
class PestItems;
class PestOutLinePriceUI;
class PestIntroduceUI;

class PestUI : public PestPanel {
public:
    static constexpr int maxX = 250;
    static constexpr int maxY = 450;
    static constexpr int minY = 150;
    static constexpr int pesetItemNum = 12;
    static constexpr float kShowSeconds = 2.0f;
    static constexpr const char* kReadOutKey = "LoopUpdateTopPanelInfo";
    static constexpr const char* kItemPool = "PestItem";
    static constexpr const char* kRowPool = "outLinePriceItem";
    static constexpr const char* kItemTemplate = "Prefabs/UI/PestItem";
    static constexpr const char* kRowTemplate = "Prefabs/UI/outLinePriceItem";

    // Where tile n (0 to 11) and away row k sit.
    static eng::Vec2 tilePosition(int n);
    // Row k of a list of rowCount rows in a list viewHeight tall: 470 − 150·k
    // while seven or fewer fit; a longer list grows downwards and its rows
    // keep their distance from its top.
    static eng::Vec2 rowPosition(int k, int rowCount = 0, float viewHeight = kListHeight);
    static float listHeight(int rowCount, float viewHeight = kListHeight);
    static constexpr float kListHeight = 1080.0f;

    void Init() override;
    void PestIsCanOpen(int num) override;
    void OpenGetNewItem(int id) override;
    void OnDisable() override;

    void OpenFirstPanel();
    void exit();
    void OpenSecondPanel(int id);
    void OpenThirdPanel();
    void Collect();
    void DoubleCollect();
    void closeThirdPanel();
    void UpdateTopPanelInfo();
    // The pest button was pressed.
    void onPestClick();
    bool isOpen() const { return m_open; }

    std::array<PestItems*, pesetItemNum> items{};
    std::array<PestOutLinePriceUI*, pesetItemNum> outItem{};
    std::array<eng::ui::Button*, pesetItemNum> pestItemBtn{};
    int countPestId = 0;
    eng::GameObject* FirstPanel = nullptr;
    eng::GameObject* secondPanel = nullptr;
    eng::GameObject* ThirdPanel = nullptr;
    eng::GameObject* bg = nullptr;
    eng::GameObject* topPanel = nullptr;
    eng::GameObject* pestBtn = nullptr;
    eng::GameObject* shopBtn = nullptr;
    eng::ui::Button* firstExit = nullptr;
    eng::ui::Button* collect = nullptr;
    eng::ui::Button* doubleCollect = nullptr;
    eng::GameObject* ScrollbarRoot = nullptr;
    eng::GameObject* Show = nullptr;
    eng::GameObject* Icon = nullptr;
    CommonWorkFlow::DoTweener* ShowRoationBg = nullptr;
    CommonWorkFlow::DoTweener* ShowScaleIcon = nullptr;
    CommonWorkFlow::DoTweener* CloseShowScaleIcon = nullptr;
    CommonWorkFlow::DoTweener* showPosition = nullptr;
    PestIntroduceUI* card = nullptr;

private:
    void fillTiles();
    void setOpen(bool open);
    eng::Routine closeShowLater();
    bool m_inited = false;
    eng::ui::ScrollRect* m_rowScroll = nullptr;
    bool m_open = false;
    int m_showRun = 0;
};
