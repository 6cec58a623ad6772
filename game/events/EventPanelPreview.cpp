/*
 * Fills a dashboard or an event tip with values from the template's fields, for display without a
 * running game. Start writes shared state, namely Config::dashboardInfo and the rewarded video
 * source, and OnDestroy resets the video source.
 */
#include "game/events/EventPanelPreview.h"

#include "engine/core/FieldReader.h"
#include "engine/ui/Text.h"
#include "game/base/BigInteger.h"
#include "game/events/CommonTipUI.h"
#include "game/events/Dashboard.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/Config.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"

namespace {} // namespace

void EventPanelPreview::Deserialize(eng::FieldReader& f) {
    f.read("dashboardLevel", dashboardLevel);
    f.read("dashboardMultiple", dashboardMultiple);
    f.read("dashboardSeconds", dashboardSeconds);
    f.read("videoReady", videoReady);
    f.read("tipType", tipType);
    f.read("awardGold", awardGold);
}

void EventPanelPreview::Start() {
    // The level and the type start at -1, so a template that sets neither leaves both panels
    // alone; level 0 still counts as chosen.
    if (dashboardLevel >= 0) {
        if (auto* dash = GetComponent<Dashboard>()) {
            ArchiveMgr::LoadDashboardJson();
            // The table and this info are in place before InitNeedleState is called, since it
            // takes no arguments.
            Config::dashboardInfo = {dashboardSeconds, dashboardLevel, dashboardMultiple};
            RewardedVideo::previewWith(videoReady);
            dash->InitNeedleState();
            if (dashboardLevel > 0 && dash->profitTimeText)
                dash->profitTimeText->setText(GameUIMgr::dashboardTimeText(dashboardSeconds));
        }
    }
    if (tipType >= 0) {
        if (auto* tip = GetComponent<CommonTipUI>()) {
            const auto type = static_cast<TipType>(tipType);
            tip->openTip(type, {}, Config::mysteriousStatue_awardTime, "");
            if (type == TipType::eventStatueTip)
                tip->fillTip(28, "bouns_05", BigInteger(awardGold));
        }
    }
}

void EventPanelPreview::OnDestroy() {
    if (dashboardLevel >= 0) RewardedVideo::setSource(nullptr);
}
