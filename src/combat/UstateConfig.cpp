/*
 * Reads the "Ustate" XML text into a store of records keyed by id, from which a ustate takes its
 * record when it starts. Instance loads the store on first use; ReloadConf fetches the text and
 * ParseText walks it, building one record for each Ustate element with ParseUstate. Records are
 * held by shared pointers, so a running ustate keeps its record across a reload and looks it up
 * again only at its next start.
 */
#include "combat/UstateConfig.h"

#include <exception>
#include <pugixml.hpp>

#include "core/ClientSettings.h"
#include "core/FormatError.h"
#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"

namespace {

// Every element of that name below `el`, in document order; iterative, so a deep document
// cannot exhaust the stack.
template <class Fn>
void EachBelow(pugi::xml_node el, const char* name, Fn&& fn) {
  pugi::xml_node n = el.first_child();
  while (n) {
    if (n.type() == pugi::node_element && std::string_view(n.name()) == name) fn(n);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != el && !n.next_sibling()) n = n.parent();
    // Climbing stops at el itself, so the walk never leaves the subtree for the siblings of el.
    if (!n || n == el) break;
    n = n.next_sibling();
  }
}

std::string Text(pugi::xml_node el, const char* name) { return el.attribute(name).as_string(); }
bool Flag(pugi::xml_node el, const char* name) { return Text(el, name) == "1"; }

UstateAuroraTarget AuroraTarget(const std::string& s) {
  if (s == "AllyNoSelf") return UstateAuroraTarget::allyExceptSelf;
  if (s == "Enemy") return UstateAuroraTarget::enemy;
  if (s == "All") return UstateAuroraTarget::all;
  if (s == "AllNoSelf") return UstateAuroraTarget::allExceptSelf;
  // A missing or unknown target ends here too, so it counts as ally.
  return UstateAuroraTarget::ally;
}

std::shared_ptr<UstateConfig> ParseUstate(pugi::xml_node el) {
  auto c = std::make_shared<UstateConfig>();
  c->nID = XmlUtils::XmlGetAttr_Int(el, "id", 0);
  c->nMaxOverlap = XmlUtils::XmlGetAttr_Int(el, "MaxOverlap", 1);
  if (pugi::xml_node d = XmlUtils::XmlGetOneImmChild(el, "UIDisplay")) {
    c->DisplayConf.sIcon = Text(d, "icon");
    c->DisplayConf.sSpawnType = Text(d, "uispawn");
    c->DisplayConf.sText = Text(d, "name");
    c->DisplayConf.sHeadText = Text(d, "headtext");
  }
  EachBelow(el, "Effect", [&](pugi::xml_node e) {
    PlayerBindEffectConf b;
    b.ParseXml(e);
    c->arEffect.push_back(std::move(b));
  });
  // Slots follow document order, and Ustate::GetDisplayText shows the value of slot 0.
  // Ustate::Start computes strength * (ValueConst + ValueOverlap * overlap): 10 and 5 with
  // strength 2 and overlap 3 give 2 * (10 + 15) = 50.
  EachBelow(el, "Logic", [&](pugi::xml_node l) {
    UstateLogicConf lc;
    lc.sType = Text(l, "type");
    lc.fValueConst = XmlUtils::XmlGetAttr_Float(l, "ValueConst", 0);
    lc.fValueAddForOverlap = XmlUtils::XmlGetAttr_Float(l, "ValueOverlap", 0);
    lc.nContentID = XmlUtils::XmlGetAttr_Int(l, "ContentID", 0);
    if (pugi::xml_node p = XmlUtils::XmlGetOneChildElement(l, "Params")) lc.mParamSet = FunctionParamSet::ParseXml(p);
    c->arLogic.push_back(std::move(lc));
  });
  if (pugi::xml_node d = XmlUtils::XmlGetOneChildElement(el, "DieEffect")) c->sDieEffect = Text(d, "name");
  if (pugi::xml_node m = XmlUtils::XmlGetOneChildElement(el, "ModelEffect")) c->sModelEffect = Text(m, "name");
  if (pugi::xml_node s = XmlUtils::XmlGetOneChildElement(el, "ScriptCall")) {
    c->sStartCallScript = Text(s, "callstart");
    c->sEndCallScript = Text(s, "callend");
    c->sBehitCallScript = Text(s, "callbehit");
    c->sBeHitModifierScript = Text(s, "behitmodifier");
    // Searched in the whole ustate element, though only when ScriptCall exists. Ustate::_Step runs
    // a delay in the step that crosses its time: time 1 fires when the elapsed time goes from 0.9
    // to 1.1.
    EachBelow(el, "Delay", [&](pugi::xml_node d) {
      c->arDelayScript.push_back(UstateScriptCallConf{XmlUtils::XmlGetAttr_Float(d, "time", 0), Text(d, "call")});
    });
  }
  if (pugi::xml_node s = XmlUtils::XmlGetOneChildElement(el, "StopCondition")) {
    c->mStopCond.bEndBeHit = Flag(s, "BeHit");
    c->mStopCond.bEndStateChanged = Flag(s, "StateChange");
    c->mStopCond.bEndStatePassive = Flag(s, "Passive");
  }
  if (pugi::xml_node a = XmlUtils::XmlGetOneChildElement(el, "Aurora")) {
    UstateAurora& au = c->mAurora;
    au.nUstate = XmlUtils::XmlGetAttr_Int(a, "Ustate", 0);
    au.fUstateStr = XmlUtils::XmlGetAttr_Float(a, "Str", 0);
    au.fUstateDur = XmlUtils::XmlGetAttr_Float(a, "Dur", 0);
    // The default is copied in at parse time, so a later change of the setting shows only after a
    // reload.
    au.fAuroraInterval = XmlUtils::XmlGetAttr_Float(a, "Interval", ClientSettings::fUstateAuroraInterval);
    au.fRadius = XmlUtils::XmlGetAttr_Float(a, "Radius", 0);
    au.eTarg = AuroraTarget(Text(a, "Target"));
  }
  return c;
}

}  // namespace

UstateConfigMgr& UstateConfigMgr::Instance() {
  if (!s_Instance) {
    auto mgr = std::make_unique<UstateConfigMgr>();
    mgr->ReloadConf();
    // Stored only once the load has returned, so an exception that escapes ReloadConf leaves no
    // store behind and the next call tries again.
    s_Instance = std::move(mgr);
  }
  return *s_Instance;
}

bool UstateConfigMgr::ParseText(const std::string& text, std::map<int32_t, UstateConfigPtr>& out, std::string& sError) {
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res) {
    sError = res.description();
    return false;
  }
  EachBelow(doc, "Ustate", [&](pugi::xml_node el) {
    std::shared_ptr<UstateConfig> c = ParseUstate(el);
    // The first element with an id wins; a later duplicate is dropped.
    out.try_emplace(c->nID, std::move(c));
  });
  return true;
}

void UstateConfigMgr::ReloadConf() {
  std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("Ustate");
  if (!text) return;
  // Cleared first because ParseText never replaces an id already present: old records would
  // otherwise win over new ones. A text that is not well-formed XML therefore leaves the store
  // empty.
  mMapUstateConf.clear();
  std::string sError;
  try {
    if (!ParseText(*text, mMapUstateConf, sError)) HUDInfo::ShowErrorMsg(GameLang::GetText(868) + sError);
  } catch (const std::exception& e) {
    // The ustates before the bad attribute stay; the store does not read the text again on
    // every use, only on the next reload.
    LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("Ustate: ") + e.what() + " after " +
                                               std::to_string(mMapUstateConf.size()) + " ustates");
  }
}

// Null for an unknown id; a ustate started with it has no logics and just runs out its duration.
UstateConfigPtr UstateConfigMgr::Find(int nID) const {
  auto it = mMapUstateConf.find(nID);
  return it == mMapUstateConf.end() ? nullptr : it->second;
}
