#pragma once
// The collectible pests as an economy: each pest levels up with fragments,
// every level adds to the sale price of all lines, and time away brings
// fragments for the pests already found. The pest panels and the pests on
// the lines will use this through the game state, which owns it.

#include "game/save/Archive.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class PestEconomy {
public:
    static constexpr int AllPestId = kPestKinds;
    static constexpr int MaxFragment = 90;

    std::shared_ptr<PestInfo> getPestInfo(int id) const;
    std::shared_ptr<PestInfo> CreatPestInfo(int id);
    // The pest that rides on line lineId, or -1.
    int GetPestSoureid(int lineId) const;
    // Fragments to the next level; -1 at the top level or for no such pest.
    int GetLvUpNeedfragment(int id) const;
    bool isCanLvUp(int id) const;
    // Spends the fragments and refreshes lines 1 to maxUnlockEngineID, whose
    // prices just changed.
    void lvUp(int id, int maxUnlockEngineID);
    float GetEarnings(int level) const;
    void GetFragmentPrice();
    float GetFragmentProfit() const;
    // Fills isUnLockList with the pests that away fragments and prizes go to.
    void isUnLock();
    // Hands out the fragments of offlineTime away (at most limitSeconds of
    // it) once per run; they wait in tempFragment until AddFragment.
    int GetOutLineFragment(int limitSeconds);
    // A prize of BonusTime seconds' worth of fragments for one found pest.
    int SetOutLineFragment(int BonusTime);
    int GetOfflineId() const;
    void AddFragment(bool isDouble);
    void ResetOestDic();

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
    bool isGetOffLine = false;
};
