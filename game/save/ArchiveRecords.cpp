/*
 * Describes the saved records as tables with one row per field: its key, its member and, where
 * needed, a rule for values out of range. The engine, pest and buff tables are nested in the
 * archive's table through its dictionary and list rows. Archive rows can also name the matching
 * place in SavedState, which ties the record to the live game. Amounts and a few other fields go
 * through pairs of small functions, one for each direction. Each accessor builds its table on the
 * first call and then returns the same one.
 */
#include "game/save/ArchiveRecords.h"

#include "engine/core/Assert.h"

#include <limits>

using namespace saverec;

namespace {
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// A count or a level the game only ever raises from zero.
constexpr Rule count() {
    // Clamping repairs the value where refusing would reject it: a stored -3 is taken as 0.
    return clampTo(0, kInt32Max);
}

// Decode and the save tool have already refused an amount that does not
// parse, so a failure here is a record built in code that skipped the checks.
BigInteger amount(const std::string& text, const char* field) {
    auto v = BigInteger::parse(text);
    SW_ASSERT(v, std::string("Archive.") + field +
                     " reached the game without its checks; load records through "
                     "decodeArchive or archiveFromJson");
    // Where the assertion does not stop the program, an amount that cannot be parsed counts as 0.
    return v.value_or(BigInteger(0));
}

} // namespace

// The amounts are the state's own (it keeps them behind setters); the table
// reaches them through this friend.
struct SavedAmounts {
    // The record holds the amount as decimal text and the state as a BigInteger, so both
    // directions convert.
    static void goldIntoState(Archive& a, SavedState& g) { g._gold = amount(a.gold, "gold"); }
    static void goldFromState(const SavedState& g, Archive& a) { a.gold = g._gold.toString(); }
    // Passes its own field name so that a failed assertion says which of the two amounts was bad.
    static void needExpIntoState(Archive& a, SavedState& g) {
        g._needExp = amount(a.needExp, "needExp");
    }
    static void needExpFromState(const SavedState& g, Archive& a) {
        a.needExp = g._needExp.toString();
    }
};

namespace {
// The state hands this field out through an accessor, so a plain member pointer like those of the
// other rows cannot reach it. The pest dictionary below needs its pair of functions for the same
// reason.
void offLineTimeIntoState(Archive& a, SavedState& g) {
    g.savedOffLineTime() = a.lastOffLineTime;
}
void offLineTimeFromState(const SavedState& g, Archive& a) {
    a.lastOffLineTime = g.savedOffLineTime();
}
void pestDicIntoState(Archive& a, SavedState& g) {
    g.savedPestDic() = a.pestDic;
}
void pestDicFromState(const SavedState& g, Archive& a) {
    a.pestDic = g.savedPestDic();
}

// The state has no notion of "none": an absent time becomes empty text, and the function below has
// to tell the two apart again when saving.
void evaluateTimeIntoState(Archive& a, SavedState& g) {
    g.preAutoOpenEvaluateTime = a.preAutoOpenEvaluateTime.value_or("");
}
// With none in the record and empty text in the state, the record stays at none. Once the state
// has a time, it is stored. A record that already holds a value is overwritten, even by empty
// text.
void evaluateTimeFromState(const SavedState& g, Archive& a) {
    // Keep "none" in the record until the rating panel has opened by itself.
    if (a.preAutoOpenEvaluateTime || !g.preAutoOpenEvaluateTime.empty())
        a.preAutoOpenEvaluateTime = g.preAutoOpenEvaluateTime;
}
} // namespace

const RecordTable<EngineInfo>& engineInfoRecord() {
    using E = EngineInfo;
    // Values that decide what a line is, such as id, lv and state, are refused when out of range,
    // while plain counters are clamped. A lv of 0 is therefore an error, but an earnLv of -1
    // becomes 0.
    static const RecordTable<E> table{
        "EngineInfo",
        {
            i32("id", &E::id, refuseOutside(1, kMaxLineId)),
            i32("lv", &E::lv, refuseOutside(1, kMaxLineLevel)),
            i32("earnLv", &E::earnLv, count()),
            i32("productivityLv", &E::productivityLv, count()),
            i32("beltLv", &E::beltLv, count()),
            i32("state", &E::state, refuseOutside(kEngineStateLocked, kEngineStateUnlocked)),
            i32("unlockAdsNum", &E::unlockAdsNum, count()),
            i32("unlockLv", &E::unlockLv, count()),
            i32("rebirthLv", &E::rebirthLv, refuseOutside(0, kMaxRebirthLv)),
        }};
    return table;
}

const RecordTable<PestInfo>& pestInfoRecord() {
    using P = PestInfo;
    // The Id row has no rule of its own because the check after the rows judges it and can give a
    // reason.
    static const RecordTable<P> table{
        "PestInfo",
        {
            i32("Id", &P::Id),
            i32("Fragment", &P::Fragment, count()),
            i32("tempFragment", &P::tempFragment, count()),
            i32("level", &P::level, clampTo(0, 10)),
            // The sum of the level bonuses is well under 10; a price carries it.
            single("earnings", &P::earnings, clampTo(0, 10)),
        },
        // A pest the game has no kind for is dropped; the twelve it knows load.
        [](const P& p) -> std::string {
            // Empty text means the entry is kept; any other text is the reason it is not. Ids
            // start at 0, so kPestKinds itself is the first one outside.
            if (p.Id >= 0 && p.Id < kPestKinds) return {};
            return "id " + std::to_string(p.Id) + " is not a pest";
        }};
    return table;
}

const RecordTable<EventBuffInfo>& eventBuffInfoRecord() {
    using B = EventBuffInfo;
    // The type is tested twice: the row limits it to the span from 0 to upgrade, and the check
    // after the rows accepts just the kinds that are buffs.
    static const RecordTable<B> table{
        "EventBuffInfo",
        {
            i32("type", &B::type,
                refuseOutside(0, static_cast<std::int32_t>(gameEventType::upgrade))),
            i32("times", &B::times, count()),
            i32("totalTime", &B::totalTime, count()),
            boolean("isVip", &B::isVip),
        },
        [](const B& b) -> std::string {
            using T = gameEventType;
            const T t = b.type;
            // Being in range is not enough: upgrade passes the row as its upper bound and is still
            // turned away here. A new kind of buff has to be added to this condition, or its saved
            // entries will not load.
            if (t != T::virusAccelerate && t != T::productivityAccelerate &&
                t != T::mysteriousGift && t != T::ads)
                return "type " + std::to_string(static_cast<int>(t)) + " is not a buff";
            if (b.times < 0 || b.totalTime < 0)
                return "negative time (times " + std::to_string(b.times) + ", totalTime " +
                       std::to_string(b.totalTime) + ")";
            return {};
        }};
    return table;
}

// A row's second part says how the field meets the live state: a member pointer for a direct
// match, an H pair where a conversion or accessor is needed, or loadOnly for a field that is not
// written back. The rows for birthDay, preLoginDay and loginDay have no second part, so this table
// does not carry them into the state; ArchiveMgr::isNewPlayer reads birthDay straight from the
// record.
const RecordTable<Archive, SavedState>& archiveRecord() {
    using A = Archive;
    using G = SavedState;
    using H = Hook<A, G>;
    // The nested tables are fetched while this one is being built, so they exist before it does.
    // Here too the rule chosen matters: a level of 0 is refused, while a guideIndex of -1 is
    // clamped to 0. When adding a row, refuse where a repaired value would mislead the game and
    // clamp where the nearest bound is harmless.
    static const RecordTable<A, G> table{
        "Archive",
        {
            {i32("level", &A::level, refuseOutside(1, kMaxPlayerLevel)), &G::level},
            {text("gold", &A::gold, amountText()),
             H{SavedAmounts::goldIntoState, SavedAmounts::goldFromState}},
            {text("needExp", &A::needExp, amountText()),
             H{SavedAmounts::needExpIntoState, SavedAmounts::needExpFromState}},
            // Below zero the next start would take the player for a new one.
            {i32("loginNum", &A::loginNum, refuseOutside(0, kInt32Max)), &G::loginNum},
            {i64("lastOffLineTime", &A::lastOffLineTime, refuseOutside(0, kMaxTicks)),
             H{offLineTimeIntoState, offLineTimeFromState}},
            // The state resets it on a level-up; the record keeps what it loaded.
            {single("lvOnlineTime", &A::lvOnlineTime, clampTo(0, kInt32Max)),
             loadOnly(&G::lvOnlineTime)},
            {i32("useBuffNum", &A::useBuffNum, count()), &G::useBuffNum},
            {dictionary("engineDic", &A::engineDic, engineInfoRecord(), &EngineInfo::id),
             &G::engineDic},
            {dictionary("pestDic", &A::pestDic, pestInfoRecord(), &PestInfo::Id),
             H{pestDicIntoState, pestDicFromState}},
            {list("buffLst", &A::buffLst, eventBuffInfoRecord()), &G::buffLst},
            {i32("guideIndex", &A::guideIndex, count()), &G::guideIndex},
            {text("vipAccelerateTime", &A::vipAccelerateTime), &G::vipAccelerateTime},
            {boolean("secretAgree", &A::secretAgree), &G::secretAgree},
            {i32("virusAccelerateNum", &A::virusAccelerateNum, count()), &G::virusAccelerateNum},
            {i32("productivityAccelerateNum", &A::productivityAccelerateNum, count()),
             &G::productivityAccelerateNum},
            {i32("mysteriousGiftNum", &A::mysteriousGiftNum, count()), &G::mysteriousGiftNum},
            {i32("superAccelerateNum", &A::superAccelerateNum, count()), &G::superAccelerateNum},
            {i32("mysteriousStatueNum", &A::mysteriousStatueNum, count()), &G::mysteriousStatueNum},
            {boolean("isEvaluate", &A::isEvaluate), &G::isEvaluate},
            {i32("rejectEvaluateNum", &A::rejectEvaluateNum, count()), &G::rejectEvaluateNum},
            {text("birthDay", &A::birthDay)},
            {optionalText("preLoginDay", &A::preLoginDay)},
            {i32("loginDay", &A::loginDay, count())},
            {optionalText("preAutoOpenEvaluateTime", &A::preAutoOpenEvaluateTime),
             H{evaluateTimeIntoState, evaluateTimeFromState}},
            {boolean("unlockBottomBuffEventBtn", &A::unlockBottomBuffEventBtn),
             &G::unlockBottomBuffEventBtn},
            {i32("globalSellScale", &A::globalSellScale, refuseOutside(0, kMaxSellScale)),
             &G::globalSellScale},
        }};
    return table;
}
