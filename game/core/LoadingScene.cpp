/*
 * Shows a percentage bar and a fading logo while the next scene loads in the background. Start
 * launches a coroutine that polls the load and moves the displayed percentage towards it one point
 * per frame, so the bar climbs smoothly even when the load jumps. The new scene is held back until
 * the bar reaches 100.
 */
#include "game/core/LoadingScene.h"

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/Ports.h"

void LoadingScene::Deserialize(eng::FieldReader& f) {
    f.read("loadingSpeed", loadingSpeed);
    f.read("sceneToLoad", sceneToLoad);
    f.read("logo", logo);
    f.read("progressFill", progressFill);
    f.read("progressText", progressText);
    std::vector<eng::Keyframe> keys;
    f.each("m_LerpCurve", [&keys](eng::FieldReader& k) {
        eng::Keyframe& kf = keys.emplace_back();
        k.read("time", kf.time);
        k.read("value", kf.value);
        k.read("inTangent", kf.inTangent);
        k.read("outTangent", kf.outTangent);
    });
    // Without keys in the data, the curve keeps the value it already had.
    if (!keys.empty()) m_LerpCurve = eng::AnimationCurve(std::move(keys));
}

void LoadingScene::Start() { LoadButton(); }

// Stopping the running coroutine first keeps two of them from advancing the same counter.
void LoadingScene::LoadButton() {
    StopAllCoroutines();
    StartCoroutine(loadScene());
}

// The fade follows the displayed percentage, not time: at 50 % the curve is read at 1.5, at 100 %
// at 3.0.
void LoadingScene::step() {
    ++m_displayProgress;
    m_lastFadeInput = static_cast<float>(m_displayProgress) * 0.03f;
    m_logoAlpha = m_LerpCurve.Evaluate(m_lastFadeInput);
    ++m_fadeSteps;
    show();
}

void LoadingScene::show() {
    auto find = [this](const std::string& path) -> eng::GameObject* {
        return path.empty() ? nullptr : gameObject().Find(path);
    };
    if (auto* o = find(logo))
        if (auto* image = o->GetComponent<eng::ui::Image>()) {
            // White with the curve's alpha, as the logo has always faded in.
            image->setColor({1.0f, 1.0f, 1.0f, m_logoAlpha});
        }
    if (auto* o = find(progressFill))
        if (auto* image = o->GetComponent<eng::ui::Image>())
            image->setFillAmount(static_cast<float>(m_displayProgress) / 100.0f);
    if (auto* o = find(progressText))
        if (auto* text = o->GetComponent<eng::ui::Text>())
            text->setText(std::to_string(m_displayProgress) + "%");
}

eng::Routine LoadingScene::loadScene() {
    m_displayProgress = 0;
    m_targetProgress = 0;
    // A restart reuses the load already begun; only the percentage goes back to 0.
    if (!m_load) {
        if (auto* w = eng::World::current()) {
            m_load = w->LoadSceneAsync(sceneToLoad);
            m_load->allowSceneActivation = false;
        }
    }
    Ports::atlases().LoadAtlasSprite("TexturesOnLoad/BallImageGroup");
    Ports::atlases().LoadAtlasSprite("TexturesOnLoad/UITextureGroups");
    if (!m_load) co_return;

    while (m_load->progress < 0.9f && !m_load->failed) {
        m_targetProgress = static_cast<int>(m_load->progress * 100.0f);
        while (m_displayProgress < m_targetProgress) {
            step();
            co_await eng::WaitForEndOfFrame{};
        }
        // Yields even when the bar has caught up; otherwise this loop would spin within one frame
        // while progress stands still.
        co_await eng::NextFrame{};
    }
    // On failure the bar stays where it is and activation is not granted.
    if (m_load->failed) co_return;
    m_targetProgress = 100;
    while (m_displayProgress < m_targetProgress) {
        step();
        co_await eng::WaitForEndOfFrame{};
    }
    m_load->allowSceneActivation = true;
}
