#pragma once
// The player's progress while the game scene runs: gold, level and
// experience, the lines, the running buffs, the claim counters, the pests,
// and the logic frame counter with the game-wide scheduler. Every other
// subsystem reads and changes the game through this one object.
//
// The offline accounting, the pest economy and the shop's cool-downs are
// classes of their own subsystems (game/offline, game/pests, game/shop),
// owned here and handed what they need; the methods and fields below under
// those names forward to them, so callers keep the one object. The state
// registers with the save manager, the windows and the language texts while
// it lives, which keeps those lower layers from reaching up for it.
//
// Sections of GameMgr.cpp:
//   1. creation from the archive and the first frame
//   2. gold, experience and the player level
//   3. buffs, counters and notifications
//   4. number display
//   5. line economy
//   6. offline accounting
//   7. pests
//   8. shop cool-downs and prize weights
//   9. saving

#include "engine/scene/Component.h"
#include "game/base/BigInteger.h"
#include "game/base/GameTypes.h"
#include "game/core/LogicScheduler.h"
#include "game/data/Tables.h"
#include "game/framework/Callback.h"
#include "game/framework/FactoryControl.h"
#include "game/offline/OfflineAccounting.h"
#include "game/pests/PestEconomy.h"
#include "game/save/Archive.h"
#include "game/save/ArchiveState.h"
#include "game/save/SavedState.h"
#include "game/shop/ShopCooldowns.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameMgr : public eng::Component,
                public ArchiveState,
                public SavedState,
                public CommonWorkFlow::FactoryControl {
public:
    GameMgr();
    ~GameMgr() override;

    static GameMgr* getInst() { return inst; }

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Builds the state from an archive; the save manager calls it with its
    // record when Awake registers the state.
    void buildFromArchive(Archive& archive) override;
    void OnLocalLoop();
    int logicLoopIndex() const { return mLogicLoopIndex; }

    // ---- gold, experience, player level ----
    const BigInteger& gold() const { return _gold; }
    void setGold(BigInteger v) { _gold = std::move(v); }
    const BigInteger& needExp() const { return _needExp; }
    void setNeedExp(BigInteger v) { _needExp = std::move(v); }

    void addGold(const BigInteger& num, bool exp);
    void addExp(const BigInteger& num);
    bool buy(const BigInteger& num);
    bool canBuy(const BigInteger& num) const;
    bool canUpLevel() const;
    bool upGradeLevel();
    void clearAdsNumByLevelUp();
    bool canAdsUpLevel() const;
    float getUpLevelBarValue();

    // ---- buffs, counters, notifications ----
    std::shared_ptr<EventBuffInfo> createBuff(gameEventType type);
    std::shared_ptr<EventBuffInfo> createBuffByAds(int times);
    std::shared_ptr<EventBuffInfo> getEventBuffByType(gameEventType type) const;
    void removeBuff(const std::shared_ptr<EventBuffInfo>& info);
    void addBuffNum(gameEventType type);
    int getBuffNum(gameEventType type) const;
    void sendBeltUpBtnEvent(int id, BeltUpType type);
    // Touches on the factory stop at once and come back 0.3 s after delayControl.
    void blockControl() override;
    void delayControl() override;

    // ---- number display ----
    std::string getUnitString(const BigInteger& bigNum);
    std::string getUnitOnePointString(const BigInteger& bigNum);
    std::string getUnitMorePointString(const BigInteger& bigNum, int pointNum);
    std::string getUnitSpaceString(const BigInteger& bigNum, int needUnitNum);
    BigInteger getBigInteger(int num, int unitNum) const;
    int getIntByUnit(const BigInteger& bigNum, int unit) const;
    BigInteger Mutil(int id, const BigInteger& num1, const BigInteger& num2) const;

    // ---- line economy ----
    std::shared_ptr<EngineInfo> createEngineInfo(int id);
    std::shared_ptr<EngineInfo> getEngineInfo(int id) const;
    bool isCanUnlockEngine(int id) const;
    void checkNextEngineCanUnlock(int curbeltID);
    int getOpenEngineNum() const;
    int getCanUnlockEngineNum() const;
    int getUnlockEngineNum() const;
    bool isMaxUnlockEngine(int id) const { return id == maxUnlockEngineID; }
    void upGradeEngine(int id, BeltUpType type, int upLvNum, const BigInteger& gold);
    BigInteger getBeltUpNeedGold(int id, BeltUpType type, int lv) const;
    BigInteger getSellPrice(int id, int lv, int rebirthLv) const;
    int getProductivity(int lv) const;
    float getBeltSpeed(int lv) const;
    float getGearGrinderSpeed(int lv) const;
    float getCreamCreateSpeed(int lv) const;
    float getBottomMoveSpeed(int lv) const;
    int getPenZuiNum(int lv) const;
    float GetEnginProfit() const;
    // A line at its top level may be reborn up to three times, once two
    // higher lines are open (or all 40); whether the host allows rebirth at
    // all is the platform's to say. rebirthEngine takes it back to level 1
    // with its price four times higher and every line's 2 % higher.
    static constexpr int kTopLineLevel = 100;
    static constexpr int kRebirthsMax = 3;
    bool canRebirthEngine(int id) const;
    // Two higher lines open, or all of them: the part of the rule the line's
    // panel explains to the player when it is not met.
    bool rebirthFarEnough(int id) const;
    void rebirthEngine(EngineInfo& line);
    // The profit read-out of the panel headers, e.g. "100%".
    std::string getProfitPercentText() const;

    // ---- offline accounting ----
    void setOfflineSecond() override;
    BigInteger getOffLineGold(int times) const;

    // ---- pests ----
    std::shared_ptr<PestInfo> getPestInfo(int id) const;
    std::shared_ptr<PestInfo> CreatPestInfo(int id);
    int GetPestSoureid(int lineId) const;
    int GetLvUpNeedfragment(int id) const;
    bool isCanLvUp(int id) const;
    void lvUp(int id);
    float GetEarnings(int level) const;
    void GetFragmentPrice();
    float GetFragmentProfit() const;
    void isUnLock();
    int GetOutLineFragment();
    int SetOutLineFragment(int BonusTime);
    int GetOfflineId() const;
    void AddFragment(bool isDouble);
    void ResetOestDic();

    // ---- shop ----
    void GainAllWeight();
    int RandomShopBonus(int index) const;
    void CalculateOfflineInAllBuff(int offlinetime);
    void AddBuff(const std::string& name, int seconds);
    void LoopShopBonusAdsItem();
    void LoopShopDiamondAdsItem();

    // ---- saving ----
    void save(Archive& archive) override;
    std::int64_t& savedOffLineTime() override { return offline.lastOffLineTime; }
    std::shared_ptr<PestDic>& savedPestDic() override { return pests.pestDic; }

    // ---- the subsystems the game state owns ----
    OfflineAccounting offline;
    PestEconomy pests;
    ShopCooldowns shop;

    // ---- fields, in the order the game is designed with (the saved ones
    // come from SavedState); the references are the owned subsystems' state
    // under the names the game uses ----
    std::int32_t maxLevel = 0;
    const LevelInfo* curLevelInfo = nullptr;
    CommonWorkFlow::LogicScheduler mLogicScheduler;
    std::int32_t mLogicLoopIndex = 0;
    CommonWorkFlow::Callback<int, BeltUpType> beltUpBtnEvent;
    CommonWorkFlow::Callback<std::string> languageEvent;
    std::int32_t maxUnlockEngineID = 1;
    std::int32_t MaxMechanismId = 40;
    BigInteger maxExp;
    std::int32_t expUnit = 0;
    std::int64_t& lastOffLineTime = offline.lastOffLineTime;
    std::vector<std::string> unitLst;
    std::int32_t& offLineBuffSecond = offline.offLineBuffSecond;
    std::int32_t& offLineSecond = offline.offLineSecond;
    std::string tmpStr;
    bool canControl = true;
    std::int32_t dragNum = 0;
    std::int32_t upEngineNum = 0;
    std::int32_t playTime = 0;
    bool& isGetOffLine = pests.isGetOffLine;

    // pests
    static constexpr int AllPestId = PestEconomy::AllPestId;
    static constexpr int MaxFragment = PestEconomy::MaxFragment;
    std::int32_t& maxPestId = pests.maxPestId;
    std::int32_t& unlockPestId = pests.unlockPestId;
    std::int32_t& maxUnlockPestId = pests.maxUnlockPestId;
    std::int32_t& pestGoneTime = pests.pestGoneTime;
    std::int32_t& countIdNum = pests.countIdNum;
    std::shared_ptr<PestDic>& pestDic = pests.pestDic;
    float& fragmentPrice = pests.fragmentPrice;
    std::int32_t& offlineTime = pests.offlineTime;
    std::array<std::int32_t, 3>& randomNum = pests.randomNum;
    std::array<std::int32_t, 3>& priceFragement = pests.priceFragement;
    std::int32_t& awardTimes = pests.awardTimes;
    std::vector<std::int32_t>& isUnLockList = pests.isUnLockList;
    std::array<std::int32_t, 3>& totalWeight = shop.totalWeight;

    // shop
    std::string& CDforBonus = shop.CDforBonus;
    std::string& CDforDiamond = shop.CDforDiamond;

private:
    eng::Routine timeCount();
    void unregister();

    Archive* m_archive = nullptr;
    static inline GameMgr* inst = nullptr;
};
