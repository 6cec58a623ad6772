#include "game/save/ArchiveJson.h"

#include "game/base/BigInteger.h"

namespace {
using ojson = nlohmann::ordered_json;

ojson optString(const std::optional<std::string>& s) { return s ? ojson(*s) : ojson(nullptr); }

template <class Map, class F> ojson mapToJson(const std::shared_ptr<Map>& map, F each) {
    if (!map) return nullptr;
    ojson out = ojson::array();
    for (auto& [id, rec] : *map) out.push_back(rec ? each(*rec) : ojson(nullptr));
    return out;
}

// Field readers that say which field was wrong.
struct Reader {
    const nlohmann::json& j;
    std::string& error;
    std::string where;

    const nlohmann::json* field(const char* name) {
        auto it = j.find(name);
        if (it == j.end()) {
            error = where + name + " is missing";
            return nullptr;
        }
        return &*it;
    }
    template <class T> bool number(const char* name, T& out) {
        const auto* f = field(name);
        if (!f) return false;
        if (!f->is_number_integer()) {
            error = where + name + " must be a whole number";
            return false;
        }
        const auto v = f->get<long long>();
        if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            v > static_cast<long long>(std::numeric_limits<T>::max())) {
            error = where + name + " is out of range";
            return false;
        }
        out = static_cast<T>(v);
        return true;
    }
    bool real(const char* name, float& out) {
        const auto* f = field(name);
        if (!f) return false;
        if (!f->is_number()) {
            error = where + name + " must be a number";
            return false;
        }
        out = f->get<float>();
        return true;
    }
    bool flag(const char* name, bool& out) {
        const auto* f = field(name);
        if (!f) return false;
        if (!f->is_boolean()) {
            error = where + name + " must be true or false";
            return false;
        }
        out = f->get<bool>();
        return true;
    }
    bool text(const char* name, std::string& out) {
        const auto* f = field(name);
        if (!f) return false;
        if (!f->is_string()) {
            error = where + name + " must be text";
            return false;
        }
        out = f->get<std::string>();
        return true;
    }
    bool optText(const char* name, std::optional<std::string>& out) {
        const auto* f = field(name);
        if (!f) return false;
        if (f->is_null()) {
            out.reset();
            return true;
        }
        std::string s;
        if (!text(name, s)) return false;
        out = s;
        return true;
    }
    bool amount(const char* name, std::string& out) {
        if (!text(name, out)) return false;
        auto v = BigInteger::parse(out);
        if (!v || v->isNegative()) {
            error = where + name + " must be a non-negative whole number written as text";
            return false;
        }
        return true;
    }
};

template <class Rec, class Map, class F>
bool mapFromJson(const nlohmann::json& j, const char* name, std::shared_ptr<Map>& out,
                 std::string& error, F read) {
    auto it = j.find(name);
    if (it == j.end()) {
        error = std::string(name) + " is missing";
        return false;
    }
    if (it->is_null()) {
        out.reset();
        return true;
    }
    if (!it->is_array()) {
        error = std::string(name) + " must be a list or null";
        return false;
    }
    out = std::make_shared<Map>();
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& e = (*it)[i];
        Reader r{e, error, std::string(name) + "[" + std::to_string(i) + "]."};
        if (!e.is_object()) {
            error = r.where + " must be an object";
            return false;
        }
        Rec rec;
        std::int32_t key = 0;
        if (!read(r, rec, key)) return false;
        if (out->contains(key)) {
            error = r.where + " repeats the id " + std::to_string(key);
            return false;
        }
        out->set(key, std::make_shared<Rec>(rec));
    }
    return true;
}
} // namespace

nlohmann::ordered_json archiveToJson(const Archive& a) {
    ojson j;
    j["level"] = a.level;
    j["gold"] = a.gold;
    j["needExp"] = a.needExp;
    j["loginNum"] = a.loginNum;
    j["lastOffLineTime"] = a.lastOffLineTime;
    j["lvOnlineTime"] = a.lvOnlineTime;
    j["useBuffNum"] = a.useBuffNum;
    j["engineDic"] = mapToJson(a.engineDic, [](const EngineInfo& e) {
        return ojson{{"id", e.id},
                     {"lv", e.lv},
                     {"earnLv", e.earnLv},
                     {"productivityLv", e.productivityLv},
                     {"beltLv", e.beltLv},
                     {"state", e.state},
                     {"unlockAdsNum", e.unlockAdsNum},
                     {"unlockLv", e.unlockLv},
                     {"rebirthLv", e.rebirthLv}};
    });
    j["pestDic"] = mapToJson(a.pestDic, [](const PestInfo& p) {
        return ojson{{"Id", p.Id},
                     {"Fragment", p.Fragment},
                     {"tempFragment", p.tempFragment},
                     {"level", p.level},
                     {"earnings", p.earnings}};
    });
    if (a.buffLst) {
        ojson buffs = ojson::array();
        for (auto& b : *a.buffLst) {
            if (!b) continue;
            buffs.push_back(ojson{{"type", static_cast<int>(b->type)},
                                  {"times", b->times},
                                  {"totalTime", b->totalTime},
                                  {"isVip", b->isVip}});
        }
        j["buffLst"] = std::move(buffs);
    } else {
        j["buffLst"] = nullptr;
    }
    j["guideIndex"] = a.guideIndex;
    j["vipAccelerateTime"] = a.vipAccelerateTime;
    j["secretAgree"] = a.secretAgree;
    j["virusAccelerateNum"] = a.virusAccelerateNum;
    j["productivityAccelerateNum"] = a.productivityAccelerateNum;
    j["mysteriousGiftNum"] = a.mysteriousGiftNum;
    j["superAccelerateNum"] = a.superAccelerateNum;
    j["mysteriousStatueNum"] = a.mysteriousStatueNum;
    j["isEvaluate"] = a.isEvaluate;
    j["rejectEvaluateNum"] = a.rejectEvaluateNum;
    j["birthDay"] = a.birthDay;
    j["preLoginDay"] = optString(a.preLoginDay);
    j["loginDay"] = a.loginDay;
    j["preAutoOpenEvaluateTime"] = optString(a.preAutoOpenEvaluateTime);
    j["unlockBottomBuffEventBtn"] = a.unlockBottomBuffEventBtn;
    j["globalSellScale"] = a.globalSellScale;
    return j;
}

std::optional<Archive> archiveFromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "an archive is a JSON object";
        return std::nullopt;
    }
    Archive a;
    Reader r{j, error, ""};
    const bool ok =
        r.number("level", a.level) && r.amount("gold", a.gold) && r.amount("needExp", a.needExp) &&
        r.number("loginNum", a.loginNum) && r.number("lastOffLineTime", a.lastOffLineTime) &&
        r.real("lvOnlineTime", a.lvOnlineTime) && r.number("useBuffNum", a.useBuffNum) &&
        mapFromJson<EngineInfo>(j, "engineDic", a.engineDic, error,
                                [](Reader& e, EngineInfo& rec, std::int32_t& key) {
                                    const bool good =
                                        e.number("id", rec.id) && e.number("lv", rec.lv) &&
                                        e.number("earnLv", rec.earnLv) &&
                                        e.number("productivityLv", rec.productivityLv) &&
                                        e.number("beltLv", rec.beltLv) &&
                                        e.number("state", rec.state) &&
                                        e.number("unlockAdsNum", rec.unlockAdsNum) &&
                                        e.number("unlockLv", rec.unlockLv) &&
                                        e.number("rebirthLv", rec.rebirthLv);
                                    key = rec.id;
                                    return good;
                                }) &&
        mapFromJson<PestInfo>(j, "pestDic", a.pestDic, error,
                              [](Reader& e, PestInfo& rec, std::int32_t& key) {
                                  const bool good = e.number("Id", rec.Id) &&
                                                    e.number("Fragment", rec.Fragment) &&
                                                    e.number("tempFragment", rec.tempFragment) &&
                                                    e.number("level", rec.level) &&
                                                    e.real("earnings", rec.earnings);
                                  key = rec.Id;
                                  return good;
                              });
    if (!ok) return std::nullopt;
    auto buffs = j.find("buffLst");
    if (buffs == j.end()) {
        error = "buffLst is missing";
        return std::nullopt;
    }
    if (!buffs->is_null()) {
        if (!buffs->is_array()) {
            error = "buffLst must be a list or null";
            return std::nullopt;
        }
        a.buffLst = std::make_shared<BuffList>();
        for (std::size_t i = 0; i < buffs->size(); ++i) {
            Reader b{(*buffs)[i], error, "buffLst[" + std::to_string(i) + "]."};
            auto rec = std::make_shared<EventBuffInfo>();
            std::int32_t type = 0;
            if (!(*buffs)[i].is_object() || !b.number("type", type) || !b.number("times", rec->times) ||
                !b.number("totalTime", rec->totalTime) || !b.flag("isVip", rec->isVip)) {
                if (error.empty()) error = b.where + " must be an object";
                return std::nullopt;
            }
            rec->type = static_cast<gameEventType>(type);
            a.buffLst->push_back(rec);
        }
    }
    const bool rest =
        r.number("guideIndex", a.guideIndex) && r.text("vipAccelerateTime", a.vipAccelerateTime) &&
        r.flag("secretAgree", a.secretAgree) && r.number("virusAccelerateNum", a.virusAccelerateNum) &&
        r.number("productivityAccelerateNum", a.productivityAccelerateNum) &&
        r.number("mysteriousGiftNum", a.mysteriousGiftNum) &&
        r.number("superAccelerateNum", a.superAccelerateNum) &&
        r.number("mysteriousStatueNum", a.mysteriousStatueNum) && r.flag("isEvaluate", a.isEvaluate) &&
        r.number("rejectEvaluateNum", a.rejectEvaluateNum) && r.text("birthDay", a.birthDay) &&
        r.optText("preLoginDay", a.preLoginDay) && r.number("loginDay", a.loginDay) &&
        r.optText("preAutoOpenEvaluateTime", a.preAutoOpenEvaluateTime) &&
        r.flag("unlockBottomBuffEventBtn", a.unlockBottomBuffEventBtn) &&
        r.number("globalSellScale", a.globalSellScale);
    if (!rest) return std::nullopt;
    return a;
}
