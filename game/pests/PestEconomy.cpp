/*
 * Keeps the fragment and level bookkeeping of the pests. Fragments pay for levels, each level
 * gained adds to a pest's earnings, and the sum of those earnings is cached in fragmentPrice. Time
 * away yields fragments by two routes: GetOutLineFragment holds them in tempFragment until
 * AddFragment moves them over or ResetOestDic drops them, while SetOutLineFragment adds them to
 * Fragment at once.
 */
#include "game/pests/PestEconomy.h"

#include "engine/core/Random.h"
#include "game/base/Ports.h"

#include <algorithm>
#include <string>

namespace {
constexpr std::array<int, 12> kPestLines{4, 6, 9, 12, 15, 18, 20, 24, 26, 30, 33, 39};
constexpr std::array<int, 10> kPestFragments{1, 10, 20, 30, 50, 80, 120, 240, 480, 10000};
constexpr std::array<float, 10> kPestEarnings{0.0f,  0.01f, 0.02f, 0.02f, 0.03f,
                                              0.03f, 0.04f, 0.06f, 0.12f, 0.15f};
} // namespace

std::shared_ptr<PestInfo> PestEconomy::getPestInfo(int id) const {
    if (id < 0 || id >= AllPestId) return nullptr;
    const auto* p = pestDic->find(id);
    return p ? *p : nullptr;
}

std::shared_ptr<PestInfo> PestEconomy::CreatPestInfo(int id) {
    auto info = std::make_shared<PestInfo>();
    info->Id = id;
    pestDic->set(id, info);
    return info;
}

int PestEconomy::GetPestSoureid(int lineId) const {
    for (std::size_t i = 0; i < kPestLines.size(); ++i)
        if (kPestLines[i] == lineId) return static_cast<int>(i);
    return -1;
}

// The table is indexed by the current level: level 0 needs 1 fragment, level 3 needs 30, level 9
// needs 10000. -1 means there is no further level or no such pest.
int PestEconomy::GetLvUpNeedfragment(int id) const {
    auto p = getPestInfo(id);
    if (!p) return -1;
    if (p->level < 0) return kPestFragments[0];
    if (p->level >= 10) return -1;
    return kPestFragments[static_cast<std::size_t>(p->level)];
}

bool PestEconomy::isCanLvUp(int id) const {
    auto p = getPestInfo(id);
    const int need = GetLvUpNeedfragment(id);
    return p && need != -1 && p->Fragment >= need;
}

void PestEconomy::lvUp(int id, int maxUnlockEngineID) {
    auto p = getPestInfo(id);
    if (!p || p->level > 9) return;
    const int need = GetLvUpNeedfragment(id);
    p->Fragment -= need;
    // Built before the increment, so the event carries the level being left: id 0 at level 2 gives
    // Quality1_LvUp2.
    Ports::analytics().designEvent("Quality" + std::to_string(id + 1) + "_LvUp" +
                                   std::to_string(p->level));
    ++p->level;
    // Earnings accumulate: going from level 1 to level 3 adds 0.02 twice.
    p->earnings += GetEarnings(p->level);
    GetFragmentPrice();
    for (int line = 1; line <= maxUnlockEngineID; ++line)
        Ports::lineManager().upGradeEngine(line);
}

float PestEconomy::GetEarnings(int lv) const {
    if (lv <= 0) return 0.0f;
    if (lv >= 10) return 0.2f;
    return kPestEarnings[static_cast<std::size_t>(lv)];
}

void PestEconomy::GetFragmentPrice() {
    fragmentPrice = GetFragmentProfit();
}

float PestEconomy::GetFragmentProfit() const {
    float sum = 0.0f;
    for (int id = 0; id < AllPestId; ++id)
        if (auto p = getPestInfo(id)) sum += p->earnings;
    return sum;
}

void PestEconomy::isUnLock() {
    isUnLockList.clear();
    for (int id = 0; id < AllPestId; ++id) {
        auto p = getPestInfo(id);
        // Level 6 pests are left out of the draw whatever fragments they hold.
        if (p && (p->level > 0 || p->Fragment > 0) && p->level != 6) isUnLockList.push_back(id);
    }
}

int PestEconomy::GetOutLineFragment(int limitSeconds) {
    if (isGetOffLine) return 0;
    offlineTime = std::min(offlineTime, limitSeconds);
    const float r = eng::Random::Range(0.5f, 1.5f);
    // Only whole blocks of 7200 seconds count: 20000 seconds give 2, and a factor of 1.4 makes
    // 2.8, cut to 2 fragments.
    const int blocks = std::max(offlineTime, 0) / 7200;
    const int n = static_cast<int>(r * static_cast<float>(blocks));
    isUnLock();
    if (isUnLockList.empty()) return n;
    for (int i = 0; i < n; ++i) {
        const int pick = isUnLockList[static_cast<std::size_t>(
            eng::Random::Range(0, static_cast<int>(isUnLockList.size())))];
        if (auto p = getPestInfo(pick)) ++p->tempFragment;
    }
    isGetOffLine = true;
    return n;
}

int PestEconomy::SetOutLineFragment(int BonusTime) {
    const float r = eng::Random::Range(0.5f, 1.5f);
    int n = static_cast<int>(r * static_cast<float>(std::max(BonusTime, 0) / 7200));
    // Any positive time pays at least one fragment: 3600 seconds make 0 blocks, raised here to 1.
    if (BonusTime > 0 && n <= 0) n = 1;
    isUnLock();
    // Pest 0 takes the award when the draw list is empty.
    int pest = 0;
    if (!isUnLockList.empty())
        pest = isUnLockList[static_cast<std::size_t>(
            eng::Random::Range(0, static_cast<int>(isUnLockList.size())))];
    const auto slot = static_cast<std::size_t>(std::clamp(awardTimes, 0, 2));
    randomNum[slot] = pest;
    priceFragement[slot] = n;
    if (auto p = getPestInfo(pest)) p->Fragment += n;
    return n;
}

// The result is the number of pests with held fragments, not an id.
int PestEconomy::GetOfflineId() const {
    int n = 0;
    for (int id = 0; id < AllPestId; ++id)
        if (auto p = getPestInfo(id); p && p->tempFragment > 0) ++n;
    return n;
}

void PestEconomy::AddFragment(bool isDouble) {
    for (int id = 0; id < AllPestId; ++id) {
        if (auto p = getPestInfo(id)) {
            p->Fragment += p->tempFragment * (isDouble ? 2 : 1);
            // Cleared so that a second call does not add the same fragments again.
            p->tempFragment = 0;
        }
    }
}

void PestEconomy::ResetOestDic() {
    for (int id = 0; id < AllPestId; ++id)
        if (auto p = getPestInfo(id)) p->tempFragment = 0;
}
