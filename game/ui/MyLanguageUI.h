#pragma once
// The language panel: nine buttons "Button0" to "Button8" (the digit is the
// language index), each with a check mark "gou" and a label "Text", and a
// close button "closeBtn". Choosing a language switches every text at once
// and keeps the choice as the preference "languageID".
//
// At the first start the main screen creates the panel and removes it in the
// same moment, only for its opening step, which picks the language from the
// device: open(parent, true) does exactly that.

#include "game/framework/BaseUI.h"

#include <map>
#include <string>

namespace eng {
class GameObject;
}

class MyLanguageUI : public CommonWorkFlow::BaseUI {
public:
    static constexpr const char* kTemplate = "Prefabs/UI/languagePanelUI";

    // Creates the panel under parent (the main UI root). With isStart it runs
    // the opening step at once and removes the panel again, returning
    // nullptr; otherwise it returns the shown panel (nullptr, logged, when
    // the template does not build).
    static MyLanguageUI* open(eng::GameObject* parent, bool isStart);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The opening step: the device's language when no language was ever
    // chosen, else the current one, selected as if tapped. Runs once.
    void onOpen();
    // Selects, saves and announces a language; marks its button.
    void onClickBtn(int id);
    void close();

    // Device-language name to language index.
    std::map<std::string, int> languageNameValue;

private:
    void refreshTexts(const std::string& ignored = {});
    void stopListening();

    bool m_opened = false;
    bool m_listening = false;
};
