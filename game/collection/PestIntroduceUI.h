#pragma once
// The card of one owned pest: name, picture, price bonus, description, level,
// progress and the level-up button.
//
// Template (paths from the card's root): name, icon, price, introduce, level,
// progressBar (its image is the bar), experience, plane, introducePlane,
// levelUp (caption levelUp/Text, tint levelUp/leveluoTex), exit.

#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace eng::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace eng::ui

class PestIntroduceUI : public eng::Component {
public:
    static constexpr float kBarWidth = 170.0f;
    static constexpr float kBarHeight = 50.0f;
    static constexpr int languageNameId = 89;
    static constexpr int languageIntroduceId = 101;
    static constexpr int languagePlane = 113;
    static constexpr int kPriceText = 59;
    static constexpr int kLevelUpText = 2;

    void Deserialize(eng::FieldReader& fields) override;
    void Init();
    void Open(int id);
    void LevelUp();
    void Close();

    eng::ui::Text* pestName = nullptr;
    eng::ui::Image* icon = nullptr;
    eng::ui::Text* price = nullptr;
    eng::ui::Text* introduce = nullptr;
    eng::ui::Text* level = nullptr;
    eng::ui::RectTransform* progressBar = nullptr;
    eng::ui::Image* bar = nullptr;
    eng::ui::Text* experience = nullptr;
    eng::ui::Image* plane = nullptr;
    eng::ui::Text* introducePlane = nullptr;
    eng::ui::Button* levelUp = nullptr;
    eng::ui::Text* levelUpText = nullptr;
    eng::ui::Image* leveluoTex = nullptr;
    eng::ui::Button* exit = nullptr;
    int thisId = -1;
    // The picture beside the plane text, one per pest (a template field);
    // hidden for a pest without one.
    std::vector<std::string> icons;

    // Set by the pest screen: after a level-up, and when the card closes.
    std::function<void()> onLevelUp;
    std::function<void()> onClose;

private:
    bool m_bound = false;
};
