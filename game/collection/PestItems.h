#pragma once
// The small pieces of the pest screen: a tile of the collection grid and a
// row of the fragments found while away.
//
// Tile template (Prefabs/UI/PestItem): icon, unlockIcon, experience,
// Slider (its Background/Fill is the bar image).
// Row template (Prefabs/UI/outLinePriceItem): name, count, icon.

#include "engine/scene/Component.h"

#include <string>

namespace eng::ui {
class Image;
class Slider;
class Text;
} // namespace eng::ui

// The picture of pest id (0 to 11) and the two faces of its progress bar.
namespace pest_art {
std::string picture(int id);
inline constexpr const char* kLocked = "Pest/quality_lock";
inline constexpr const char* kBarFull = "Pest/quality_bar1";
inline constexpr const char* kBarFilling = "Pest/quality_bar2";
// Language texts: the top level reached, the pest names.
inline constexpr int kTopLevelText = 4;
inline constexpr int kNameText = 89;
std::string languageTxt(int id);
} // namespace pest_art

class PestItems : public eng::Component {
public:
    void Init();
    // need -1: the pest is at its top level.
    void SetItemInfo(const std::string& sp, int id, int fragment, int lvUpNeedFragment, int level);
    void SetBar(int fragment, int lvUpNeedFragment);

    eng::ui::Image* Icon = nullptr;
    eng::ui::Image* unlockIcon = nullptr;
    eng::ui::Text* Experience = nullptr;
    eng::ui::Slider* barSlider = nullptr;
    eng::ui::Image* bar = nullptr;
    int id = -1;
};

class PestOutLinePriceUI : public eng::Component {
public:
    void Init();
    // num: the fragments found for pest id.
    void Open(int num, int id);

    eng::ui::Text* pestName = nullptr;
    eng::ui::Text* count = nullptr;
    eng::ui::Image* icon = nullptr;
};
