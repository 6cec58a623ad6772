#pragma once
// The player's progress while the game scene runs: gold, level and
// experience, the lines, the running buffs, the claim counters, the pests,
// and the logic frame counter with the game-wide scheduler. Every other
// subsystem reads and changes the game through this one object.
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
#include "game/framework/Callback.h"
#include "game/data/Tables.h"
#include "game/save/Archive.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class GameMgr : public eng::Component {
public:
    GameMgr();
    ~GameMgr() override;

    static GameMgr* getInst() { return inst; }

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Builds the state from an archive; Awake calls it with the save manager's record.
    void buildFromArchive(Archive& archive);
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
    void delayControl();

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
    // The profit read-out of the panel headers, e.g. "100%".
    std::string getProfitPercentText() const;

    // ---- offline accounting ----
    void setOfflineSecond();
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
    void CalculateOfflineInAllBuff(int offlinetime);
    void AddBuff(const std::string& name, int seconds);
    void LoopShopBonusAdsItem();
    void LoopShopDiamondAdsItem();

    // ---- saving ----
    void save(Archive& archive);

    // ---- fields, in the order the game is designed with ----
    std::int32_t level = 1;
    std::int32_t maxLevel = 0;
    const LevelInfo* curLevelInfo = nullptr;
    CommonWorkFlow::LogicScheduler mLogicScheduler;
    std::int32_t mLogicLoopIndex = 0;
    CommonWorkFlow::Callback<int, BeltUpType> beltUpBtnEvent;
    CommonWorkFlow::Callback<std::string> languageEvent;
    std::shared_ptr<EngineDic> engineDic = std::make_shared<EngineDic>();
    std::shared_ptr<BuffList> buffLst = std::make_shared<BuffList>();
    std::int32_t maxUnlockEngineID = 1;
    bool unlockBottomBuffEventBtn = false;
    std::int32_t globalSellScale = 100;
    std::int32_t MaxMechanismId = 40;
    BigInteger maxExp;
    std::int32_t expUnit = 0;
    std::int32_t loginNum = 0;
    std::int64_t lastOffLineTime = 0;
    float lvOnlineTime = 0.0f;
    std::vector<std::string> unitLst;
    std::int32_t offLineBuffSecond = 0;
    std::int32_t offLineSecond = 0;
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
    std::string tmpStr;
    bool canControl = true;
    std::int32_t dragNum = 0;
    std::int32_t upEngineNum = 0;
    std::int32_t playTime = 0;
    bool isGetOffLine = false;

    // pests
    static constexpr int AllPestId = 12;
    static constexpr int MaxFragment = 90;
    std::int32_t maxPestId = 0;
    std::int32_t unlockPestId = 0;
    std::int32_t maxUnlockPestId = 0;
    std::int32_t pestGoneTime = 10;
    std::int32_t countIdNum = 0;
    std::shared_ptr<PestDic> pestDic = std::make_shared<PestDic>();
    float fragmentPrice = 0.0f;
    std::int32_t offlineTime = 0;
    std::array<std::int32_t, 3> randomNum{};
    std::array<std::int32_t, 3> priceFragement{};
    std::int32_t awardTimes = 0;
    std::vector<std::int32_t> isUnLockList;
    std::array<std::int32_t, 3> totalWeight{};

    // shop
    std::string CDforBonus;
    std::string CDforDiamond;

private:
    eng::Routine timeCount();
    void shopLoopStep(const std::string& name, std::string& text, const std::string& key);

    BigInteger _gold;
    BigInteger _needExp;
    Archive* m_archive = nullptr;
    static inline GameMgr* inst = nullptr;
};
