#pragma once
// The settings panel, made by the top bar's settings button: privacy
// ("secretBtn"), language ("languageBtn"), rating in the store
// ("dianzhanBtn") and close ("closeBtn"). Each destroys the panel.

#include "game/framework/BaseUI.h"

class SetUI : public CommonWorkFlow::BaseUI {
public:
    void Start() override;

    void onPrivacy();
    void onLanguage();
    void onRate();
    void close();

    // Where "secretBtn" leads: the platform's own consent dialog where the
    // native side has one, else this game's consent panel on its data page.
    static bool platformHasConsentDialog();
};
