#pragma once
// The part of the game state that the archive holds, under the names the
// game uses. The game state (GameMgr) is one: it inherits these members, so
// the archive's description table in this library can name them without the
// save code seeing the game core. Two values live in subsystems the game
// state owns; it lends them through the accessors.

#include <cstdint>
#include <memory>
#include <string>

#include "game/base/BigInteger.h"
#include "game/save/Archive.h"

struct SavedState {
    virtual ~SavedState() = default;

    std::int32_t level = 1;
    std::shared_ptr<EngineDic> engineDic = std::make_shared<EngineDic>();
    std::shared_ptr<BuffList> buffLst = std::make_shared<BuffList>();
    bool unlockBottomBuffEventBtn = false;
    std::int32_t globalSellScale = 100;
    std::int32_t loginNum = 0;
    float lvOnlineTime = 0.0f;
    std::int32_t guideIndex = 0;
    std::int32_t useBuffNum = 0;
    bool secretAgree = false;
    std::string vipAccelerateTime;
    std::int32_t virusAccelerateNum = 0;
    std::int32_t productivityAccelerateNum = 0;
    std::int32_t mysteriousGiftNum = 0;
    std::int32_t superAccelerateNum = 0;
    std::int32_t mysteriousStatueNum = 0;
    bool isEvaluate = false;
    std::string preAutoOpenEvaluateTime;
    std::int32_t rejectEvaluateNum = 0;

    // The offline accounting's clock stamp and the pest economy's map.
    virtual std::int64_t& savedOffLineTime() = 0;
    virtual std::shared_ptr<PestDic>& savedPestDic() = 0;
    const std::int64_t& savedOffLineTime() const {
        return const_cast<SavedState*>(this)->savedOffLineTime();
    }
    const std::shared_ptr<PestDic>& savedPestDic() const {
        return const_cast<SavedState*>(this)->savedPestDic();
    }

protected:
    BigInteger _gold;
    BigInteger _needExp;

    friend struct SavedAmounts;
};
