#pragma once
// One running buff on the event bar: its icon, a bar draining with the time
// left and the time as minutes:seconds. The tile counts its record down once
// a second; the record is the one the game state saves, so a saved game
// always holds the time left.
//
// Children: "timeTxt", "bar" (filled image), "timeIcon".

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

#include <memory>
#include <string>

namespace eng::ui {
class Image;
class Text;
} // namespace eng::ui
struct EventBuffInfo;

class BuffItem : public eng::Component {
public:
    void Awake() override;

    void init(std::shared_ptr<EventBuffInfo> info);
    // After the record was extended: the new total, the bar and the time again.
    void updateUI();
    const std::shared_ptr<EventBuffInfo>& record() const { return info; }

    // "mm:ss"; minutes of 100 or more keep all their digits.
    static std::string timeText(int seconds);
    // The tile's sprite for a buff kind.
    static std::string iconFor(int type);

    std::shared_ptr<EventBuffInfo> info;
    int totalTime = 0;
    int h = 0;
    int s = 0;

private:
    void bind();
    void show();
    eng::Routine countdown();

    bool m_bound = false;
    eng::RoutineId m_countdown{};
    eng::ui::Text* m_timeTxt = nullptr;
    eng::ui::Image* m_bar = nullptr;
    eng::ui::Image* m_icon = nullptr;
};
