#pragma once
// The first screen: loads "GameMainScreen" in the background with its
// activation held back, preloads two atlases, and fades the logo in one step
// per frame as the progress climbs, so the fade always takes its last 100
// frames after loading even when the scene loaded at once.

#include <memory>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

class LoadingScene : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Start() override;
    // Starts the sequence again (the loading screen's retry button).
    void LoadButton();

    // Logo alpha as the curve gives it; the renderer reads it.
    float logoAlpha() const { return m_logoAlpha; }
    int displayProgress() const { return m_displayProgress; }
    int targetProgress() const { return m_targetProgress; }
    // How many fade steps have run, and the last curve input (tests).
    int fadeSteps() const { return m_fadeSteps; }
    float lastFadeInput() const { return m_lastFadeInput; }

    eng::AnimationCurve m_LerpCurve = eng::AnimationCurve::EaseInOut(0.0f, 0.0f, 3.0f, 1.0f);
    float loadingSpeed = 1.0f;
    std::string sceneToLoad = "GameMainScreen";
    // Paths below this object: the logo image whose alpha fades in, and the
    // progress bar's fill and label (all optional).
    std::string logo;
    std::string progressFill;
    std::string progressText;

private:
    eng::Routine loadScene();
    void step();
    void show();

    std::shared_ptr<eng::SceneLoad> m_load;
    int m_displayProgress = 0;
    int m_targetProgress = 0;
    float m_logoAlpha = 0.0f;
    int m_fadeSteps = 0;
    float m_lastFadeInput = 0.0f;
};
