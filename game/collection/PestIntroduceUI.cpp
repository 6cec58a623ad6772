/*
 * Fills and drives the card of a single pest. Init binds the widgets and buttons and has to run
 * before Open, which reads the pest from GameMgr and rewrites the card. LevelUp has GameMgr raise
 * the level, then calls Open again with the id kept in thisId. LevelUp and Close tell the owning
 * screen through the optional callbacks onLevelUp and onClose.
 */
#include "game/collection/PestIntroduceUI.h"

#include "engine/core/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/collection/PestItems.h"
#include "game/core/GameMgr.h"
#include "game/ui/DialogParts.h"

#include <sstream>

using dialog_parts::find;
using dialog_parts::setText;
using pest_art::languageTxt;

namespace {
// General format, up to seven significant digits, as the bonus reads: 1, 3, 0.5.
std::string percent(float fraction) {
    std::ostringstream s;
    // Seven digits hide a float's rounding error in the last place: 7.0000005 still prints as 7.
    s.precision(7);
    s << fraction * 100.0f;
    return s.str();
}
} // namespace

void PestIntroduceUI::Deserialize(eng::FieldReader& f) {
    f.read("icons", icons);
}

void PestIntroduceUI::Init() {
    // Binding twice would add the click listeners twice, and one press would then run LevelUp two
    // times.
    if (m_bound) return;
    m_bound = true;
    eng::GameObject& root = gameObject();
    pestName = find<eng::ui::Text>(root, "name");
    icon = find<eng::ui::Image>(root, "icon");
    price = find<eng::ui::Text>(root, "price");
    introduce = find<eng::ui::Text>(root, "introduce");
    level = find<eng::ui::Text>(root, "level");
    progressBar = find<eng::ui::RectTransform>(root, "progressBar");
    bar = find<eng::ui::Image>(root, "progressBar");
    experience = find<eng::ui::Text>(root, "experience");
    plane = find<eng::ui::Image>(root, "plane");
    introducePlane = find<eng::ui::Text>(root, "introducePlane");
    levelUp = find<eng::ui::Button>(root, "levelUp");
    levelUpText = find<eng::ui::Text>(root, "levelUp/Text");
    leveluoTex = find<eng::ui::Image>(root, "levelUp/leveluoTex");
    exit = find<eng::ui::Button>(root, "exit");
    if (levelUp) levelUp->onClick.addListener([this] { LevelUp(); });
    if (exit) exit->onClick.addListener([this] { Close(); });
}

void PestIntroduceUI::Open(int id) {
    GameMgr* gm = GameMgr::getInst();
    auto pest = gm ? gm->getPestInfo(id) : nullptr;
    // An unknown pest leaves the card and thisId as they were.
    if (!pest) return;
    thisId = id;
    setText(pestName, languageTxt(languageNameId + id));
    if (icon) {
        icon->setSprite(pest_art::picture(id));
        icon->setNativeSize();
    }
    setText(price, languageTxt(kPriceText) + "+" + percent(pest->earnings) + "%");
    setText(introduce, languageTxt(languageIntroduceId + id));
    setText(level, "lv" + std::to_string(pest->level));

    const int need = gm->GetLvUpNeedfragment(id);
    // A need of -1 means the top level, so nothing is divided and the bar is full. With 5 of 20
    // fragments the share is 0.25 and the bar 42.5 wide; with 25 of 20 the width stays at
    // kBarWidth.
    const float share =
        need == -1 ? 1.0f : static_cast<float>(pest->Fragment) / static_cast<float>(need);
    const bool full = need == -1 || share >= 1.0f;
    if (progressBar) progressBar->setSizeDelta({full ? kBarWidth : kBarWidth * share, kBarHeight});
    if (bar) bar->setSprite(full ? pest_art::kBarFull : pest_art::kBarFilling);
    const std::string top = languageTxt(pest_art::kTopLevelText);
    setText(experience, need == -1 ? top + "/" + top
                                   : std::to_string(pest->Fragment) + "/" + std::to_string(need));

    const bool listed = id < static_cast<int>(icons.size());
    if (plane) {
        if (listed) plane->setSprite(icons[static_cast<std::size_t>(id)]);
        plane->gameObject().SetActive(listed);
    }
    setText(introducePlane, languageTxt(languagePlane + id));

    const bool can = gm->isCanLvUp(id);
    if (levelUp) levelUp->setInteractable(can);
    if (leveluoTex)
        leveluoTex->setColor(can ? eng::Color{1, 1, 1, 1} : eng::Color{0.5f, 0.5f, 0.5f, 1});
    // The top-level caption needs both a level of 6 or more and no level-up possible; a lower pest
    // short of fragments keeps the normal caption on a greyed button.
    setText(levelUpText,
            languageTxt(!can && pest->level >= 6 ? pest_art::kTopLevelText : kLevelUpText));
}

void PestIntroduceUI::LevelUp() {
    GameMgr* gm = GameMgr::getInst();
    if (!gm || !gm->isCanLvUp(thisId)) return;
    gm->lvUp(thisId);
    // Redraws the card from the new level and fragments before the screen is told.
    Open(thisId);
    if (onLevelUp) onLevelUp();
}

void PestIntroduceUI::Close() {
    gameObject().SetActive(false);
    if (onClose) onClose();
}
