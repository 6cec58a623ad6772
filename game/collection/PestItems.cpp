/*
 * Draws the two small pieces of the pest screen, a grid tile and a row of found fragments, and
 * supplies the picture paths and texts that the card shares. Both pieces look up their widgets in
 * Init, which must run before they are filled, and take their numbers from the caller instead of
 * asking GameMgr.
 */
#include "game/collection/PestItems.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataMgr.h"
#include "game/ui/DialogParts.h"

namespace pest_art {
// Ids count from 0 but the pictures from 1: id 0 gives "Pest/quality_1".
std::string picture(int id) {
    return "Pest/quality_" + std::to_string(id + 1);
}
// Gives an empty text while there is no GameDataMgr.
std::string languageTxt(int id) {
    const GameDataMgr* data = GameDataMgr::getInst();
    return data ? data->getLanguageTxt(id) : std::string();
}
} // namespace pest_art

using dialog_parts::find;
using dialog_parts::setText;

void PestItems::Init() {
    eng::GameObject& root = gameObject();
    Icon = find<eng::ui::Image>(root, "icon");
    unlockIcon = find<eng::ui::Image>(root, "unlockIcon");
    Experience = find<eng::ui::Text>(root, "experience");
    barSlider = find<eng::ui::Slider>(root, "Slider");
    bar = find<eng::ui::Image>(root, "Slider/Background/Fill");
}

void PestItems::SetItemInfo(const std::string& sp, int pestId, int fragment, int lvUpNeedFragment,
                            int lv) {
    id = pestId;
    if (lvUpNeedFragment == -1)
        setText(Experience, pest_art::languageTxt(pest_art::kTopLevelText));
    else
        setText(Experience, std::to_string(fragment) + "/" + std::to_string(lvUpNeedFragment));
    SetBar(fragment, lvUpNeedFragment);
    // One fragment is enough to show the pest's picture, even at level 0; otherwise unlockIcon
    // takes its place.
    const bool owned = lv > 0 || fragment > 0;
    if (Icon) {
        Icon->setSprite(sp);
        Icon->setNativeSize();
        Icon->gameObject().SetActive(owned);
    }
    if (unlockIcon) unlockIcon->gameObject().SetActive(!owned);
}

void PestItems::SetBar(int fragment, int lvUpNeedFragment) {
    const bool full = lvUpNeedFragment == -1 || fragment >= lvUpNeedFragment;
    // Needs of 0 and -1 both fill the slider, which also keeps the division away from zero; 5 of
    // 20 sets it to 0.25.
    if (barSlider)
        barSlider->setValue(lvUpNeedFragment <= 0 ? 1.0f
                                                  : static_cast<float>(fragment) /
                                                        static_cast<float>(lvUpNeedFragment));
    if (bar) bar->setSprite(full ? pest_art::kBarFull : pest_art::kBarFilling);
}

void PestOutLinePriceUI::Init() {
    eng::GameObject& root = gameObject();
    pestName = find<eng::ui::Text>(root, "name");
    count = find<eng::ui::Text>(root, "count");
    icon = find<eng::ui::Image>(root, "icon");
}

void PestOutLinePriceUI::Open(int num, int id) {
    setText(pestName, pest_art::languageTxt(pest_art::kNameText + id));
    setText(count, "x" + std::to_string(num));
    if (icon) {
        icon->setSprite(pest_art::picture(id));
        icon->setNativeSize();
    }
}
