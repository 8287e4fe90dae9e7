/*
 * Opens ustate records, running ustates and their manager to Lua. DescribeClasses registers the
 * classes once per process, and Publish makes sure of that before it hands the config manager
 * class to a Lua state. Record data is read-only to scripts; what they can change is a running
 * ustate's elapsed time and variables, and the set of ustates on a character through its manager.
 */
#include "combat/UstateLuaBinding.h"

#include "actor/ActorLuaBinding.h"
#include "combat/UstateMgr.h"
#include "platform/lua/LuaClass.h"

namespace {

// Script variables hold Lua values; one set from compiled code of another type reads as nil.
lua::LuaValue VarOf(const Ustate& u, const std::string& name) {
  // A null pointer means no variable of that name, which a script sees as nil.
  const std::any* v = u.GetVar(name);
  if (!v) return {};
  // any_cast matches the exact stored type and converts nothing, so a stored double or const char*
  // falls through to nil. Code that sets a variable for scripts has to store one of the types
  // tested here. Values set by scripts match this first test and come back unchanged.
  if (const auto* lv = std::any_cast<lua::LuaValue>(v)) return *lv;
  if (const auto* f = std::any_cast<float>(v)) return lua::LuaValue(*f);
  if (const auto* i = std::any_cast<int>(v)) return lua::LuaValue(*i);
  if (const auto* s = std::any_cast<std::string>(v)) return lua::LuaValue(*s);
  if (const auto* b = std::any_cast<bool>(v)) return lua::LuaValue(*b);
  return {};
}

}  // namespace

void UstateLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call that comes back in during the registration returns at once
  // instead of describing everything again.
  done = true;
  // The actor classes come first because entries below hand out and extend PlayerMain.
  ActorLuaBinding::DescribeClasses();

  lua::Class<UstateUIDisplayConf>("UstateUIDisplayConf")
      .ReadOnly("sIcon", [](UstateUIDisplayConf& d) { return d.sIcon; })
      .ReadOnly("sSpawnType", [](UstateUIDisplayConf& d) { return d.sSpawnType; })
      .ReadOnly("sText", [](UstateUIDisplayConf& d) { return d.sText; })
      .ReadOnly("sHeadText", [](UstateUIDisplayConf& d) { return d.sHeadText; });
  // GetParam answers an empty string when the record has no parameter set, so scripts can ask
  // without first checking for one.
  lua::Class<UstateLogicConf>("UstateLogicConf")
      .ReadOnly("sType", [](UstateLogicConf& c) { return c.sType; })
      .ReadOnly("fValueConst", [](UstateLogicConf& c) { return c.fValueConst; })
      .ReadOnly("fValueAddForOverlap", [](UstateLogicConf& c) { return c.fValueAddForOverlap; })
      .ReadOnly("nContentID", [](UstateLogicConf& c) { return c.nContentID; })
      .Method("GetParam", [](UstateLogicConf& c, std::string n) { return c.mParamSet ? c.mParamSet->GetS(n) : std::string(); });
  lua::Class<UstateStopCond>("UstateStopCond")
      .ReadOnly("bEndStateChanged", [](UstateStopCond& c) { return c.bEndStateChanged; })
      .ReadOnly("bEndBeHit", [](UstateStopCond& c) { return c.bEndBeHit; })
      .ReadOnly("bEndStatePassive", [](UstateStopCond& c) { return c.bEndStatePassive; });
  // eTarg reaches scripts as its plain number, for example 2 for enemy, so renumbering the enum
  // would change what existing scripts compare against.
  lua::Class<UstateAurora>("UstateAurora")
      .ReadOnly("nUstate", [](UstateAurora& a) { return a.nUstate; })
      .ReadOnly("fUstateStr", [](UstateAurora& a) { return a.fUstateStr; })
      .ReadOnly("fUstateDur", [](UstateAurora& a) { return a.fUstateDur; })
      .ReadOnly("fRadius", [](UstateAurora& a) { return a.fRadius; })
      .ReadOnly("fAuroraInterval", [](UstateAurora& a) { return a.fAuroraInterval; })
      .ReadOnly("eTarg", [](UstateAurora& a) { return int(a.eTarg); });
  lua::Class<UstateConfig>("UstateConfig")
      .ReadOnly("nID", [](UstateConfig& c) { return c.nID; })
      .ReadOnly("nMaxOverlap", [](UstateConfig& c) { return c.nMaxOverlap; })
      // Parts of a record go to Lua as copies: a reload drops the record they sit in.
      .ReadOnly("DisplayConf", [](UstateConfig& c) { return c.DisplayConf; })
      .ReadOnly("mStopCond", [](UstateConfig& c) { return c.mStopCond; })
      .ReadOnly("mAurora", [](UstateConfig& c) { return c.mAurora; })
      .ReadOnly("sModelEffect", [](UstateConfig& c) { return c.sModelEffect; })
      .ReadOnly("sDieEffect", [](UstateConfig& c) { return c.sDieEffect; })
      .ReadOnly("sStartCallScript", [](UstateConfig& c) { return c.sStartCallScript; })
      .ReadOnly("sEndCallScript", [](UstateConfig& c) { return c.sEndCallScript; })
      .ReadOnly("sBehitCallScript", [](UstateConfig& c) { return c.sBehitCallScript; })
      .ReadOnly("sBeHitModifierScript", [](UstateConfig& c) { return c.sBeHitModifierScript; })
      .Method("GetLogicCount", [](UstateConfig& c) { return int(c.arLogic.size()); })
      .Method("GetLogic", [](UstateConfig& c, int i) {
        // The index counts from 0, unlike Lua's own tables: with three logics 0 to 2 are valid,
        // and -1 or 3 gives nil. Each call makes a new copy, so two calls with the same index
        // return different objects.
        return i >= 0 && size_t(i) < c.arLogic.size() ? lua::LuaValue::Object(std::make_shared<UstateLogicConf>(c.arLogic[size_t(i)]))
                                                       : lua::LuaValue();
      });
  // The first Instance call from a script may be the one that loads the text. After ReloadConf a
  // script has to call Find again to see new data, since a record it already holds keeps the old
  // values.
  lua::Class<UstateConfigMgr>("UstateConfigMgr")
      .Static("Instance", [] { return &UstateConfigMgr::Instance(); })
      .Method("ReloadConf", &UstateConfigMgr::ReloadConf)
      // Lua shares the record, so one it keeps outlives a reload.
      .Method("Find", [](UstateConfigMgr& m, int id) { return m.Find(id); });
  lua::Class<UstateStartParam>("UstateStartParam")
      .ReadOnly("nUstateID", [](UstateStartParam& p) { return p.nUstateID; })
      .ReadOnly("fDuration", [](UstateStartParam& p) { return p.fDuration; })
      .ReadOnly("fStrength", [](UstateStartParam& p) { return p.fStrength; })
      .ReadOnly("nOverlap", [](UstateStartParam& p) { return p.nOverlap; })
      .ReadOnly("nSkillIdx", [](UstateStartParam& p) { return p.nSkillIdx; });
  // mStartParam goes out as a pointer to the ustate's own member, so a script reads its current
  // values, unlike the copied parts of a record. mConfig is the record this ustate holds, which
  // after a reload can differ from what Find returns for the same id. TimeEllapsed is the one
  // writable property, and its getter and setter call two overloads of the same name.
  lua::Class<Ustate>("Ustate")
      .ReadOnly("mPlayer", [](Ustate& u) { return u.mPlayer; })
      .ReadOnly("mOwner", [](Ustate& u) { return u.mOwner; })
      .ReadOnly("mConfig", [](Ustate& u) { return u.mConfig; })
      .ReadOnly("mStartParam", [](Ustate& u) { return &u.mStartParam; })
      .ReadOnly("Caster", [](Ustate& u) { return u.GetCaster(); })
      .Property("TimeEllapsed", [](Ustate& u) { return u.TimeEllapsed(); }, [](Ustate& u, float v) { u.TimeEllapsed(v); })
      .ReadOnly("TimeRemain", [](Ustate& u) { return u.TimeRemain(); })
      .Method("IsEnded", [](Ustate& u) { return u.IsEnded(); })
      .Method("GetDisplayText", [](Ustate& u) { return u.GetDisplayText(); })
      .Method("CallScript", [](Ustate& u, std::string f) { u.CallScript(f); })
      .Method("SetVar", [](Ustate& u, std::string n, lua::LuaValue v) { u.SetVar(n, std::move(v)); })
      .Method("GetVar", [](Ustate& u, std::string n) { return VarOf(u, n); });
  // Naming the engine component as base lets a manager be used from Lua where a component is
  // expected.
  lua::Class<UstateMgr>("UstateMgr")
      .Base<engine::Component>()
      .Method("AddUstate",
              [](UstateMgr& m, int id, float dur, float str, int overlap, lua::LuaValue caster) {
                // The caster arrives as a raw Lua value and is converted to a PlayerMain here.
                // Scripts have no argument for a skill index, which matters for the HPFSkillOT and
                // Grab logics, as both look up the caster's skill by it.
                return m.AddUstate(id, dur, str, overlap, caster.ToObject<PlayerMain>());
              })
      .Method("Remove", [](UstateMgr& m, int id) { m.Remove(id); })
      .Method("RemoveAll", [](UstateMgr& m) { m.RemoveAll(); })
      .Method("GetUstateCount", [](UstateMgr& m) { return m.GetUstateCount(); })
      .Method("GetUstateByIndex", [](UstateMgr& m, int i) { return m.GetUstateByIndex(i); })
      .Method("Find", [](UstateMgr& m, int id) { return m.Find(id); })
      .Method("UstateExist", [](UstateMgr& m, int id) { return m.UstateExist(id); })
      .Method("GetCurModelEffect", [](UstateMgr& m) { return m.GetCurModelEffect(); })
      .Method("RefreshUstateAttrForce", [](UstateMgr& m) { m.RefreshUstateAttrForce(); });
  // This is the way from a character to its ustates, as in pl.mUstateMgr:Find(id).
  lua::Class<PlayerMain>("PlayerMain").ReadOnly("mUstateMgr", [](PlayerMain& p) { return p.mUstateMgr; });
}

void UstateLuaBinding::Publish(lua::LuaState* ls) {
  // The description has to exist before its class info is published. Repeated calls cost only a
  // flag test, so Publish can run for each new Lua state.
  DescribeClasses();
  // With a null state the classes are still described, and only the publishing is skipped.
  if (ls) ls->PublishClass(lua::ClassInfoOf<UstateConfigMgr>());
}
