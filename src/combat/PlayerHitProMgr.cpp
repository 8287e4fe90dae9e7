/*
 * Turns the HitPro text into a map from id to a shared, read-only hit property. The first call of
 * Instance creates the store and loads it: Reload fetches the text and clears the map, LoadText
 * walks the elements, and ParseHitPro builds each row, filling in reactions the text leaves out.
 * After that the lookups only read the map. A plain pointer from GetHitPro must not be kept across
 * a Reload or DestroyInstance.
 */
#include "combat/PlayerHitProMgr.h"

#include <cerrno>
#include <cstdlib>
#include <pugixml.hpp>
#include <string>

#include "core/FormatError.h"
#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"

namespace {

// Every element of that name below `el`, in document order.
template <class Fn>
void ForEachBelow(pugi::xml_node el, const char* name, Fn&& fn) {
  // Descends into matches as well, so an element nested inside another of the same name is
  // reported too, after its parent.
  for (pugi::xml_node ch = el.first_child(); ch; ch = ch.next_sibling()) {
    if (ch.type() != pugi::node_element) continue;
    if (std::string_view(ch.name()) == name) fn(ch);
    ForEachBelow(ch, name, fn);
  }
}

pugi::xml_node First(pugi::xml_node el, const char* name) { return XmlUtils::XmlGetOneChildElement(el, name); }

int Int(pugi::xml_node el, const char* name, int def = 0) { return XmlUtils::XmlGetAttr_Int(el, name, def); }

// Invariant-culture float; empty, missing or not wholly a number: the default.
float Float(pugi::xml_node el, const char* name, float def = 0) {
  const char* s = el.attribute(name).value();
  if (!s || !*s) return def;
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it, so an old value would look like a
  // failure here. Trailing blanks are accepted: "1.5 " gives 1.5, while "1.5x" gives the default.
  errno = 0;
  const float v = std::strtof(s, &end);
  while (end && (*end == ' ' || *end == '\t')) ++end;
  if (end == s || (end && *end) || errno == ERANGE) return def;
  return v;
}

// An exact match: "true" and "01" both read as false.
bool TextIsOne(pugi::xml_node el, const char* name) { return std::string_view(el.attribute(name).value()) == "1"; }

PlayerHitProSub ReadReaction(pugi::xml_node hp) {
  PlayerHitProSub s;
  s.m_eTargetDestState = Int(hp, "DestState");
  s.m_nTargetHurtLevel = Int(hp, "HurtLevel");
  s.m_nTargetDestStateParam = Int(hp, "DestStateParam");
  s.m_fHitSlip = Float(hp, "HitSlip");
  s.m_fHitSlipY = Float(hp, "HitSlipY");
  const std::string_view dist = hp.attribute("HitSlipAdjustDist").value();
  const std::string_view distY = hp.attribute("HitSlipAdjustDistY").value();
  // One scale serves both axes, but an axis takes it only when it has a distance of its own.
  // Otherwise its scale stays 0, which the hit code reads as no adjustment.
  const float scale = Float(hp, "HitSlipAdjustScale");
  if (!dist.empty()) {
    s.m_fHitSlipAdjustDesiredDist = ValueRange::Parse(dist, 0);
    s.m_fHitSlipAdjustScale = scale;
  }
  if (!distY.empty()) {
    s.m_fHitSlipAdjustDesiredDistY = ValueRange::Parse(distY, 0);
    s.m_fHitSlipAdjustScaleY = scale;
  }
  s.nHitTurn = Int(hp, "Turn");
  s.bInverseFace = TextIsOne(hp, "InvFace");
  s.m_fPassiveTimeScale = Float(hp, "PassiveTimeScale", 1);
  s.m_fHeightRef = Float(hp, "HeightRef", 1);
  return s;
}

// A reaction made for a missing case keeps only the turn, the face, the hurt level and the slips.
PlayerHitProSub MadeReaction(const PlayerHitProSub& def, int state, int param) {
  PlayerHitProSub s;
  s.nHitTurn = def.nHitTurn;
  s.bInverseFace = def.bInverseFace;
  s.m_nTargetHurtLevel = def.m_nTargetHurtLevel;
  s.m_fHitSlip = def.m_fHitSlip;
  s.m_fHitSlipY = def.m_fHitSlipY;
  s.m_eTargetDestState = state;
  s.m_nTargetDestStateParam = param;
  return s;
}

// Missing elements leave the struct's defaults in place, so a hit without a Damage element keeps
// an attack factor of 0.
PlayerHitPro ParseHitPro(pugi::xml_node el) {
  PlayerHitPro hp;
  hp.m_nID = Int(el, "id");
  if (pugi::xml_node d = First(el, "Damage")) {
    hp.m_Damage.m_fAttackDamage = Float(d, "Attack");
    hp.m_Damage.bIgnoreMPAdd = TextIsOne(d, "IgnoreMPAdd");
  }
  hp.m_bIgnoreBati = Int(el, "IgnoreBati") == 1;
  if (pugi::xml_node t = First(el, "Target")) hp.m_Target.bHitLie = Int(t, "HitLie") == 1;
  if (pugi::xml_node e = First(el, "Effect")) {
    ForEachBelow(e, "Obj", [&](pugi::xml_node o) {
      PlayerHitProEffectObjConf c;
      c.file = o.attribute("file").value();
      c.angle = ValueRange::Parse(o.attribute("Rotate").value(), 0);
      c.bind = Int(o, "bind") == 1;
      c.sAttBindPt = o.attribute("AttackerBindPt").value();
      c.sTargBindPt = o.attribute("TargetBindPt").value();
      hp.m_Effect.arEffObj.push_back(std::move(c));
    });
    if (pugi::xml_node n = First(e, "CamShake")) hp.m_Effect.m_CamShake.emplace().ParseXml(n);
    if (pugi::xml_node n = First(e, "SlowMotion")) hp.m_Effect.m_SlowMotion.emplace().ParseXml(n);
    if (pugi::xml_node n = First(e, "Audio")) hp.m_Effect.m_Audio.emplace().ParseXml(n);
    if (pugi::xml_node n = First(e, "Blur")) hp.m_Effect.m_Blur.emplace().ParseXml(n);
  }
  // A repeated type replaces the earlier reaction, and an unknown type is ignored.
  ForEachBelow(el, "HitProc", [&](pugi::xml_node p) {
    const std::string_view type = p.attribute("type").value();
    if (type == "Default")
      hp.m_HitProDefault = ReadReaction(p);
    else if (type == "FlyLow")
      hp.m_HitProForFlyLow = ReadReaction(p);
    else if (type == "Fly")
      hp.m_HitProForFly = ReadReaction(p);
    else if (type == "Lie")
      hp.m_HitProForLie = ReadReaction(p);
  });
  // Must follow the loop above, because the Default element may come after the others. A default
  // param of 300 to 309, such as 302, gets a fly reaction with state 31 when none was given; with
  // other params it stays empty. A missing lie reaction is made in every case.
  const int defParam = hp.m_HitProDefault.m_nTargetDestStateParam;
  if (!hp.m_HitProForFly && defParam >= 300 && defParam <= 309) hp.m_HitProForFly = MadeReaction(hp.m_HitProDefault, 31, 310);
  if (!hp.m_HitProForLie) hp.m_HitProForLie = MadeReaction(hp.m_HitProDefault, 32, 320);
  ForEachBelow(el, "Ustate", [&](pugi::xml_node u) {
    PlayerHitUstateConf c;
    c.nID = Int(u, "id");
    c.fDuration = Float(u, "Duration");
    c.fStrength = Float(u, "Strength");
    c.bPreProc = TextIsOne(u, "PreProc");
    hp.m_arUstateHit.push_back(c);
  });
  ForEachBelow(el, "SkillUstate", [&](pugi::xml_node u) {
    PlayerSkHitUstateConf c;
    c.nIndex = Int(u, "id");
    c.bPreProc = TextIsOne(u, "PreProc");
    hp.m_arUstateSkHit.push_back(c);
  });
  return hp;
}

}  // namespace

PlayerHitProMgr& PlayerHitProMgr::Instance() {
  if (!s_Instance) {
    s_Instance = std::make_unique<PlayerHitProMgr>();
    try {
      s_Instance->Reload();
    } catch (const FormatError& e) {
      // Kept as read so far: parsing the same text again would fail the same way.
      s_Instance->sLoadError = e.what();
      LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("HitPro: ") + e.what());
    }
  }
  return *s_Instance;
}

void PlayerHitProMgr::DestroyInstance() { s_Instance.reset(); }

const PlayerHitPro* PlayerHitProMgr::GetHitPro(int nID) const {
  auto it = m_mapHitPro.find(nID);
  return it == m_mapHitPro.end() ? nullptr : it->second.get();
}

// Shares ownership, so a row held by the caller outlives the clearing of the map.
PlayerHitProMgr::Row PlayerHitProMgr::GetHitProRow(int nID) const {
  auto it = m_mapHitPro.find(nID);
  return it == m_mapHitPro.end() ? nullptr : it->second;
}

void PlayerHitProMgr::Reload() {
  std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("HitPro");
  // Leaving before the clear keeps the old rows when there is no text.
  if (!text) return;
  m_mapHitPro.clear();
  sLoadError.clear();
  LoadText(*text);
}

// Adds to the map without emptying it; Reload does that beforehand.
void PlayerHitProMgr::LoadText(std::string_view text) {
  pugi::xml_document doc;
  pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size());
  if (!r) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(221) + r.description());
    // A failed parse can leave a partial tree. Emptying it makes the lookup below find no list, so
    // nothing of a broken text is loaded.
    doc.reset();
  }
  pugi::xml_node list = First(doc, "HitProList");
  if (!list) return;
  ForEachBelow(list, "HitPro", [&](pugi::xml_node el) {
    PlayerHitPro hp = ParseHitPro(el);
    const int id = hp.m_nID;
    // The first row with an id stays; a later one is logged and dropped, so document order
    // decides.
    if (m_mapHitPro.count(id))
      LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(222) + std::to_string(id));
    else
      m_mapHitPro.emplace(id, std::make_shared<const PlayerHitPro>(std::move(hp)));
  });
}
