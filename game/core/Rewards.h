#pragma once
// What the reward dialogs pay, in multiples of the offline rate
// (GameMgr::getOffLineGold). The dialogs sit above the game state; the
// balance simulator, which sits on it, pays the same multiples.

namespace rewards {

// The offline-earnings dialog: collect, or after a rewarded video.
inline constexpr int kOfflineCollectTimes = 3;
inline constexpr int kOfflineVideoTimes = 9;
// The player level-up dialog.
inline constexpr int kLevelUpCollectTimes = 2;
inline constexpr int kLevelUpVideoTimes = 10;
// The statue's event tip pays its award twice over with the VIP button.
inline constexpr int kStatueVipTimes = 2;

// Seconds of offline-rate gold the level-up dialog offers on reaching newLevel.
inline constexpr int levelUpAwardSeconds(int newLevel) {
    return newLevel <= 3 ? 30 : 15;
}

} // namespace rewards
