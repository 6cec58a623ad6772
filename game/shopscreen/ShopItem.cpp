/*
 * Fills one shop row from its catalogue record and carries a press on its price button through to
 * a visible result. A row priced in diamonds buys at once; a video row starts a claim, plays the
 * video and finishes the claim in the video's callback. Both routes meet in apply(), which turns
 * the outcome into a tip, the award dialog or a fly animation and then refreshes the top panel.
 * The owner must set panel, shoptype and ItemID before InitItemInfo. The time left is read afresh
 * from Config::_AllBuff, so the row keeps no clock of its own.
 */
#include "game/shopscreen/ShopItem.h"

#include "engine/core/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/base/Ports.h"
#include "game/data/GameDataMgr.h"
#include "game/shopscreen/ShopSprites.h"
#include "game/shopscreen/UIShopPanel.h"
#include "game/ui/DialogParts.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"
#include "game/ui/NoEnoughTip.h"

#include <sstream>

namespace {

constexpr int kVideoCaption = 131;
constexpr int kFreeBox = 133;
constexpr int kNormalBox = 134;
constexpr int kMagicBox = 135;
constexpr int kFreeDiamonds = 137;
constexpr int kFirstSkip = 139;
constexpr int kSecondSkip = 140;
constexpr int kProfitBoost = 141;

enum Fly { kMoney, kDiamond, kProfit };

// Gives an empty text while there is no data manager, so a row can be built without one.
std::string languageTxt(int id) {
    const GameDataMgr* data = GameDataMgr::getInst();
    return data ? data->getLanguageTxt(id) : std::string();
}

// An empty or unknown name returns before anything is touched, so the image keeps both its sprite
// and its alpha. A picture that is found also gets full alpha, which brings out an image left
// transparent until then.
void setPicture(eng::ui::Image* image, const std::string& name) {
    if (!image || name.empty()) return;
    const std::string ref = ShopSprites::find(name);
    if (ref.empty()) return;
    image->setSprite(ref);
    eng::Color c = image->color();
    c.a = 1.0f;
    image->setColor(c);
}

} // namespace

// 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5. Hours are not wrapped into days, so
// 90000 reads "25:0:0"; a negative time reads "0:0:0".
std::string ShopItem::countdownText(int seconds) {
    if (seconds < 0) seconds = 0;
    return std::to_string(seconds / 3600) + ":" + std::to_string(seconds / 60 % 60) + ":" +
           std::to_string(seconds % 60);
}

// The stream's default notation turns to an exponent once a whole number needs more than seven
// digits: 1234567 stays as it is, 12345678 becomes "1.234568e+07".
std::string ShopItem::generalFormat(double value) {
    std::ostringstream s;
    s.precision(7);
    s << value;
    return s.str();
}

void ShopItem::Deserialize(eng::FieldReader& f) {
    f.read("originColor", originColor);
    f.read("adsColor", adsColor);
}

void ShopItem::Awake() {
    bind();
}

// InitItemInfo and UpdateItemText may come before Awake, so all three call this. The flag keeps
// the click listener single; a second one would handle each press twice.
void ShopItem::bind() {
    if (m_bound) return;
    m_bound = true;
    using dialog_parts::find;
    eng::GameObject& root = gameObject();
    costButton = find<eng::ui::Button>(root, "Button");
    costIcon = find<eng::ui::Image>(root, "Button/CostIcon");
    costText = find<eng::ui::Text>(root, "Button/Text");
    icon1 = find<eng::ui::Image>(root, "Icon1");
    icon2 = find<eng::ui::Image>(root, "Icon2");
    descriptText = find<eng::ui::Text>(root, "DescriptText");
    if (costButton) costButton->onClick.addListener([this] { OnCostButtonClick(); });
}

// Any type but Bonus reads the "Diamond" entry, so the result has a meaning for video rows only. A
// missing entry counts as zero, and find() makes sure that asking does not create one.
int ShopItem::coolDownLeft() const {
    const char* name = shoptype == ShopItemType::Bonus ? "Bonus" : "Diamond";
    const auto it = Config::_AllBuff.find(name);
    return it == Config::_AllBuff.end() ? 0 : it->second;
}

void ShopItem::InitItemInfo(const ShopBonusAndBoostAndDiamondInfo& Info, int /*languageID*/) {
    bind();
    // isVideoItem() reads this copy, so it must be stored before the button's picture and tint are
    // chosen.
    itemInfo = Info;
    adsStr = languageTxt(kVideoCaption);
    auto* face = costButton ? costButton->GetComponent<eng::ui::Image>() : nullptr;
    if (face) face->setColor(originColor);
    // setPicture forces the alpha to 1, so the video tint has to follow it to keep its own alpha.
    setPicture(face, isVideoItem() ? "anniu2" : "anniu");
    if (shoptype == ShopItemType::Boost && !ShopRules::isBoostOffered(ItemID))
        gameObject().SetActive(false);
    if (isVideoItem() && face) face->setColor(adsColor);
    setPicture(costIcon, itemInfo.CostIcon);
    setPicture(icon1, itemInfo.Icon1);
    setPicture(icon2, itemInfo.Icon2);
}

void ShopItem::UpdateItemText(const ShopBonusAndBoostAndDiamondInfo& Info, int /*languageID*/) {
    bind();
    // UIShopPanel::refreshRows hands in the row's own itemInfo, so Info can be the very object
    // assigned here.
    itemInfo = Info;
    adsStr = languageTxt(kVideoCaption);
    std::string description;
    // ItemID is the position in the tab's catalogue. Positions 0 and 1 have texts of their own;
    // for gift boxes and boosts, all later ones share the last text.
    switch (shoptype) {
    case ShopItemType::Bonus:
        description = languageTxt(ItemID == 0 ? kFreeBox : ItemID == 1 ? kNormalBox : kMagicBox);
        break;
    case ShopItemType::Diamond:
        description = languageTxt(kFreeDiamonds) + generalFormat(itemInfo.AcquireDiamondCount);
        break;
    case ShopItemType::Boost:
        description = languageTxt(ItemID == 0   ? kFirstSkip
                                  : ItemID == 1 ? kSecondSkip
                                                : kProfitBoost);
        break;
    }
    dialog_parts::setText(descriptText, description);
    dialog_parts::setText(costText, priceCaption());
}

// A video row with 65 seconds left shows "0:1:5"; at zero or below it shows the video caption.
std::string ShopItem::priceCaption() const {
    if (!isVideoItem()) return generalFormat(itemInfo.Cost);
    const int left = coolDownLeft();
    return left > 0 ? countdownText(left) : adsStr;
}

// The countdown moves every logic second; the caption follows it here, and
// turns back to the video caption the frame the cool-down ends.
void ShopItem::Update() {
    if (!isVideoItem() || !costText) return;
    const std::string caption = priceCaption();
    // Comparing first keeps the text component from being written every frame for a caption that
    // changes about once a second.
    if (costText->text() != caption) costText->setText(caption);
}

// The row does not ask for a video itself: UIShopPanel::LoopADS passes the answer in, and the row
// passes false to lock the button until the next pass.
void ShopItem::UpdateADSButtonState(bool hasVedio) {
    if (!costButton) return;
    costButton->setInteractable(hasVedio && coolDownLeft() <= 0);
}

void ShopItem::OnCostButtonClick() {
    // This stands before the split by payment, so a diamond row cannot buy while a video is
    // playing either.
    if (!panel || UIShopPanel::videoPlaying()) return;
    ShopRules* rules = panel->rules();
    if (!rules) return;
    if (!isVideoItem()) {
        apply(rules->buyWithDiamonds(tab(), ItemID));
        return;
    }
    // The button is inert then, but a press that slipped through must not
    // start a second claim.
    if (coolDownLeft() > 0 || !RewardedVideo::ready()) return;
    // CoolingDown is the answer that lets the claim go on; any other kind ends here without a
    // video.
    if (rules->startFreeClaim(tab()).kind != ShopOutcome::Kind::CoolingDown) return;
    UpdateADSButtonState(false);
    dialog_parts::setText(costText, priceCaption());
    // The video may outlast the row and even the panel, so the callback holds handles and a copied
    // tab and looks both objects up again.
    eng::Handle<ShopItem> self(this);
    eng::Handle<UIShopPanel> shop(panel);
    const ShopTab which = tab();
    playRewardedVideo([self, shop, which] {
        // The reward is the player's even when the row went away meanwhile.
        UIShopPanel* p = shop.get();
        ShopRules* r = p ? p->rules() : nullptr;
        if (!r) return;
        const ShopOutcome outcome = r->finishFreeClaim(which);
        // The claim is finished by now. With the row gone, an opened box still needs its dialog,
        // while the other outcomes just go without their animation.
        if (ShopItem* me = self.get())
            me->apply(outcome);
        else if (outcome.kind == ShopOutcome::Kind::BoxOpened)
            p->showAward();
    });
}

void ShopItem::apply(const ShopOutcome& outcome) {
    using Kind = ShopOutcome::Kind;
    switch (outcome.kind) {
    case Kind::NotEnough:
        if (GameUIMgr* main = dialog_parts::mainScreen())
            if (NoEnoughTip* tip = main->noEnoughTup.get()) tip->OnShow(false);
        break;
    case Kind::BoxOpened:
        if (panel) panel->showAward();
        break;
    case Kind::GoldGranted:
        goldNum = outcome.gold;
        PlayMoenyAniamtion();
        break;
    case Kind::ProfitGranted:
        PlayProfitAniamtion();
        // A bought boost leaves the shop for good.
        if (shoptype == ShopItemType::Boost && !ShopRules::isBoostOffered(ItemID)) {
            // The row must be inactive before layoutRows runs, since that skips inactive rows to
            // close the gap.
            gameObject().SetActive(false);
            if (panel) panel->layoutRows();
        }
        break;
    case Kind::DiamondsGranted:
        PlayDiamondAniamtion();
        UpdateADSButtonState(false);
        break;
    case Kind::Ignored:
    case Kind::CoolingDown:
        break;
    }
    // Every case breaks rather than returns, so the top panel is refreshed after any outcome.
    if (panel) panel->UpdateTopPanelInfo();
}

void ShopItem::PlayMoenyAniamtion() {
    fly(kMoney);
}
void ShopItem::PlayDiamondAniamtion() {
    fly(kDiamond);
}
void ShopItem::PlayProfitAniamtion() {
    fly(kProfit);
}

// which indexes kNames, so the names must stay in the order of Fly. The name then picks both the
// target of the flight and the icon punched on arrival: 1 flies to "Diamond" and punches that
// icon.
void ShopItem::fly(int which) {
    GameUIMgr* main = dialog_parts::mainScreen();
    if (!main || !panel) return;
    static const char* const kNames[] = {"Money", "Diamond", "Profit"};
    const std::string name = kNames[which];
    eng::Handle<UIShopPanel> shop(panel);
    CommonWorkFlow::Callback<> arrived([shop, name] {
        if (UIShopPanel* p = shop.get()) {
            p->PlayerTopIconAnimation(name);
            p->UpdateTopPanelInfo();
        }
    });
    const eng::Vec2 to = panel->ReturnTopPanelVec(name);
    if (which == kMoney)
        main->PlayMoneyAnimation(to, arrived);
    else if (which == kDiamond)
        main->PlayDiamondAnimation(to, arrived);
    else
        main->PlayProfitAnimation(to, arrived);
}
