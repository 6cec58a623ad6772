#include "game/save/ArchiveCodec.h"

#include <functional>

#include "engine/nrbf/Nrbf.h"

namespace nrbf = eng::nrbf;

// The save classes carry no namespace, as they always have; they belong to
// our own library. Member names, order and types are the file format: never
// reorder them, and read by name so an older file with fewer members loads.

namespace {
using nrbf::TypeInfo;
using nrbf::Value;
using P = nrbf::PrimitiveType;

const std::string kLibrary{
    "Scoopworks.Save, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"};

TypeInfo classType(const char* name) { return TypeInfo::ofClass(name, kLibrary); }
TypeInfo i32() { return TypeInfo::ofPrimitive(P::Int32); }

TypeInfo engineDicType() {
    return TypeInfo::systemClass(nrbf::intDictionaryTypeName(classType("EngineInfo")));
}
TypeInfo pestDicType() {
    return TypeInfo::systemClass(nrbf::intDictionaryTypeName(classType("PestInfo")));
}
TypeInfo buffListType() {
    return TypeInfo::systemClass(nrbf::listTypeName(classType("EventBuffInfo")));
}

Value str(const std::string& s) { return Value(s); }
Value optStr(const std::optional<std::string>& s) { return s ? Value(*s) : Value(nullptr); }

nrbf::ClassPtr engineRecord(const EngineInfo& e) {
    auto c = nrbf::ClassObject::make("EngineInfo", kLibrary);
    c->add("id", e.id, i32());
    c->add("lv", e.lv, i32());
    c->add("earnLv", e.earnLv, i32());
    c->add("productivityLv", e.productivityLv, i32());
    c->add("beltLv", e.beltLv, i32());
    c->add("state", e.state, i32());
    c->add("unlockAdsNum", e.unlockAdsNum, i32());
    c->add("unlockLv", e.unlockLv, i32());
    c->add("rebirthLv", e.rebirthLv, i32());
    return c;
}

nrbf::ClassPtr pestRecord(const PestInfo& p) {
    auto c = nrbf::ClassObject::make("PestInfo", kLibrary);
    c->add("Id", p.Id, i32());
    c->add("Fragment", p.Fragment, i32());
    c->add("tempFragment", p.tempFragment, i32());
    c->add("level", p.level, i32());
    c->add("earnings", p.earnings, TypeInfo::ofPrimitive(P::Single));
    return c;
}

nrbf::ClassPtr buffRecord(const EventBuffInfo& b) {
    auto c = nrbf::ClassObject::make("EventBuffInfo", kLibrary);
    c->add("type", static_cast<std::int32_t>(b.type), i32());
    c->add("times", b.times, i32());
    c->add("totalTime", b.totalTime, i32());
    c->add("isVip", b.isVip, TypeInfo::ofPrimitive(P::Boolean));
    return c;
}

template <class Map, class Make>
Value dictionary(const std::shared_ptr<Map>& map, const TypeInfo& valueType, Make make) {
    if (!map) return nullptr;
    std::vector<std::pair<std::int32_t, Value>> entries;
    for (auto& [id, rec] : *map) entries.emplace_back(id, rec ? Value(make(*rec)) : Value(nullptr));
    return nrbf::makeIntDictionary(valueType, std::move(entries));
}

// ---- reading --------------------------------------------------------------

struct Fields {
    const nrbf::ClassObject& c;
    template <class T> T get(std::string_view name, T fallback) const {
        const Value* v = c.find(name);
        if (!v || v->isNull()) return fallback;
        return v->as<T>();
    }
    std::string text(std::string_view name, std::string fallback = {}) const {
        const Value* v = c.find(name);
        if (!v || v->isNull()) return fallback;
        return v->asString();
    }
    std::optional<std::string> optText(std::string_view name) const {
        const Value* v = c.find(name);
        if (!v || v->isNull()) return std::nullopt;
        return v->asString();
    }
    const Value* member(std::string_view name) const {
        const Value* v = c.find(name);
        return v && !v->isNull() ? v : nullptr;
    }
};

const nrbf::ClassObject& record(const Value& v, const char* name) {
    const auto& c = v.asClass();
    if (c->name() != name) throw nrbf::Error(std::string("expected a ") + name + " record, found " + c->name());
    return *c;
}

EngineInfo readEngine(const Value& v) {
    Fields f{record(v, "EngineInfo")};
    EngineInfo e;
    e.id = f.get<std::int32_t>("id", 0);
    e.lv = f.get<std::int32_t>("lv", 0);
    e.earnLv = f.get<std::int32_t>("earnLv", 0);
    e.productivityLv = f.get<std::int32_t>("productivityLv", 0);
    e.beltLv = f.get<std::int32_t>("beltLv", 0);
    e.state = f.get<std::int32_t>("state", 0);
    e.unlockAdsNum = f.get<std::int32_t>("unlockAdsNum", 0);
    e.unlockLv = f.get<std::int32_t>("unlockLv", 0);
    e.rebirthLv = f.get<std::int32_t>("rebirthLv", 0);
    return e;
}

PestInfo readPest(const Value& v) {
    Fields f{record(v, "PestInfo")};
    PestInfo p;
    p.Id = f.get<std::int32_t>("Id", 0);
    p.Fragment = f.get<std::int32_t>("Fragment", 0);
    p.tempFragment = f.get<std::int32_t>("tempFragment", 0);
    p.level = f.get<std::int32_t>("level", 0);
    p.earnings = f.get<float>("earnings", 0.0f);
    return p;
}

EventBuffInfo readBuff(const Value& v) {
    Fields f{record(v, "EventBuffInfo")};
    EventBuffInfo b;
    b.type = static_cast<gameEventType>(f.get<std::int32_t>("type", 0));
    b.times = f.get<std::int32_t>("times", 0);
    b.totalTime = f.get<std::int32_t>("totalTime", 0);
    b.isVip = f.get<bool>("isVip", false);
    return b;
}

template <class Map, class Rec, class Read>
std::shared_ptr<Map> readDictionary(const Value* v, Read read) {
    if (!v) return nullptr;
    auto map = std::make_shared<Map>();
    for (auto& [id, rec] : nrbf::readIntDictionary(*v).entries)
        map->set(id, rec.isNull() ? nullptr : std::make_shared<Rec>(read(rec)));
    return map;
}
} // namespace

std::string encodeArchive(const Archive& a) {
    auto root = nrbf::ClassObject::make("Archive", kLibrary);
    root->add("level", a.level, i32());
    root->add("gold", str(a.gold), TypeInfo::string());
    root->add("needExp", str(a.needExp), TypeInfo::string());
    root->add("loginNum", a.loginNum, i32());
    root->add("lastOffLineTime", a.lastOffLineTime, TypeInfo::ofPrimitive(P::Int64));
    root->add("lvOnlineTime", a.lvOnlineTime, TypeInfo::ofPrimitive(P::Single));
    root->add("useBuffNum", a.useBuffNum, i32());
    root->add("engineDic", dictionary(a.engineDic, classType("EngineInfo"), engineRecord),
              engineDicType());
    root->add("pestDic", dictionary(a.pestDic, classType("PestInfo"), pestRecord), pestDicType());
    Value buffs = nullptr;
    if (a.buffLst) {
        std::vector<Value> items;
        for (auto& b : *a.buffLst) items.push_back(b ? Value(buffRecord(*b)) : Value(nullptr));
        buffs = nrbf::makeList(classType("EventBuffInfo"), std::move(items));
    }
    root->add("buffLst", buffs, buffListType());
    root->add("guideIndex", a.guideIndex, i32());
    root->add("vipAccelerateTime", str(a.vipAccelerateTime), TypeInfo::string());
    root->add("secretAgree", a.secretAgree, TypeInfo::ofPrimitive(P::Boolean));
    root->add("virusAccelerateNum", a.virusAccelerateNum, i32());
    root->add("productivityAccelerateNum", a.productivityAccelerateNum, i32());
    root->add("mysteriousGiftNum", a.mysteriousGiftNum, i32());
    root->add("superAccelerateNum", a.superAccelerateNum, i32());
    root->add("mysteriousStatueNum", a.mysteriousStatueNum, i32());
    root->add("isEvaluate", a.isEvaluate, TypeInfo::ofPrimitive(P::Boolean));
    root->add("rejectEvaluateNum", a.rejectEvaluateNum, i32());
    root->add("birthDay", str(a.birthDay), TypeInfo::string());
    root->add("preLoginDay", optStr(a.preLoginDay), TypeInfo::string());
    root->add("loginDay", a.loginDay, i32());
    root->add("preAutoOpenEvaluateTime", optStr(a.preAutoOpenEvaluateTime), TypeInfo::string());
    root->add("unlockBottomBuffEventBtn", a.unlockBottomBuffEventBtn,
              TypeInfo::ofPrimitive(P::Boolean));
    root->add("globalSellScale", a.globalSellScale, i32());
    const auto bytes = nrbf::write(Value(root));
    return std::string(bytes.begin(), bytes.end());
}

std::optional<Archive> decodeArchive(std::string_view bytes, std::string& error) {
    try {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
        nrbf::Graph g = nrbf::read({p, bytes.size()});
        if (g.root.kind() != Value::Kind::Class || g.root.asClass()->name() != "Archive") {
            error = "the file holds " + g.root.describe() + ", not an archive";
            return std::nullopt;
        }
        Fields f{*g.root.asClass()};
        Archive a;
        a.level = f.get<std::int32_t>("level", 1);
        a.gold = f.text("gold", "0");
        a.needExp = f.text("needExp", "0");
        a.loginNum = f.get<std::int32_t>("loginNum", 0);
        a.lastOffLineTime = f.get<std::int64_t>("lastOffLineTime", 0);
        a.lvOnlineTime = f.get<float>("lvOnlineTime", 0.0f);
        a.useBuffNum = f.get<std::int32_t>("useBuffNum", 0);
        a.engineDic = readDictionary<EngineDic, EngineInfo>(f.member("engineDic"), readEngine);
        a.pestDic = readDictionary<PestDic, PestInfo>(f.member("pestDic"), readPest);
        if (const Value* list = f.member("buffLst")) {
            a.buffLst = std::make_shared<BuffList>();
            for (const Value& item : nrbf::readList(*list).items)
                a.buffLst->push_back(item.isNull() ? nullptr
                                                   : std::make_shared<EventBuffInfo>(readBuff(item)));
        }
        a.guideIndex = f.get<std::int32_t>("guideIndex", 0);
        a.vipAccelerateTime = f.text("vipAccelerateTime");
        a.secretAgree = f.get<bool>("secretAgree", false);
        a.virusAccelerateNum = f.get<std::int32_t>("virusAccelerateNum", 0);
        a.productivityAccelerateNum = f.get<std::int32_t>("productivityAccelerateNum", 0);
        a.mysteriousGiftNum = f.get<std::int32_t>("mysteriousGiftNum", 0);
        a.superAccelerateNum = f.get<std::int32_t>("superAccelerateNum", 0);
        a.mysteriousStatueNum = f.get<std::int32_t>("mysteriousStatueNum", 0);
        a.isEvaluate = f.get<bool>("isEvaluate", false);
        a.rejectEvaluateNum = f.get<std::int32_t>("rejectEvaluateNum", 0);
        a.birthDay = f.text("birthDay");
        a.preLoginDay = f.optText("preLoginDay");
        a.loginDay = f.get<std::int32_t>("loginDay", 0);
        a.preAutoOpenEvaluateTime = f.optText("preAutoOpenEvaluateTime");
        a.unlockBottomBuffEventBtn = f.get<bool>("unlockBottomBuffEventBtn", false);
        a.globalSellScale = f.get<std::int32_t>("globalSellScale", 100);
        return a;
    } catch (const nrbf::Error& e) {
        error = e.what();
        return std::nullopt;
    }
}
