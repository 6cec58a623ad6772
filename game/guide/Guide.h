#pragma once
// The tutorial's pointing finger. One finger at a time, made from a template
// and attached to whatever the next touch should land on; the screens that
// own each step decide when it starts and ends and call in here. Progress is
// GameMgr::guideIndex, the last finished step: 0, 1, 2, 6, 7, 3, 4, 5 in that
// order. The step number tells the finger where to sit (kPlacements).

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <string>

namespace eng {
class GameObject;
class Transform;
} // namespace eng

class Guide : public eng::Component {
public:
    // The guide of the main screen, or nullptr while there is none.
    static Guide* find();

    void Deserialize(eng::FieldReader& fields) override;
    void Start() override;
    void OnDestroy() override;

    // Makes and places the finger of step index (1..7) under parentTR. Any
    // other index only shows the existing finger, if there is one.
    void createGuide(int index, eng::Transform* parentTR);
    // Finishes the running step: guideIndex := curIndex (step 7 also opens
    // the bottom buttons of the event bar), the finger goes.
    void removeGuide();
    // Drops the running step without finishing it; guideIndex stays.
    void clear();
    bool isGuiding() const { return isGuide; }
    // Shows or hides the finger, if there is one; showing restarts its clip.
    void showHide(bool show);

    // The finger of the running (or last made) step, or nullptr.
    eng::GameObject* finger() const;

    // The steps' numbers, as the screens test them.
    static constexpr int kStepSell = 1;       // line 1's first sale
    static constexpr int kStepUpgrade = 2;    // belt speed of line 1
    static constexpr int kStepPanelBuy = 6;   // one level in the level-up panel
    static constexpr int kStepPanelClose = 7; // close the level-up panel
    static constexpr int kStepPlayerLevel = 3;
    static constexpr int kStepUnlock = 4;      // line 2
    static constexpr int kStepEvent = 5;       // the first random event
    static constexpr int kFinished = 5;        // guideIndex once the tutorial is over
    static constexpr int kMarkedFinished = 10; // saves marked finished otherwise
    static bool finished(int guideIndex) {
        return guideIndex == kFinished || guideIndex >= kMarkedFinished;
    }

    std::string guideTr = "Prefabs/UI/guideFinger";
    bool isGuide = false;
    int curIndex = 0;
    std::string aniName;

private:
    void destroyFinger();
    void finishStep(int index);
    eng::Handle<eng::GameObject> m_clone;
};
