/*
 * Turns the "PetAct" text into shared, read-only pet records. The text is parsed into a local map,
 * one pet at a time through the nested _Parse helpers, and that map replaces the old one only at
 * the end. GetPetConf therefore sees either the old set or the complete new one, and a pet that
 * fails to parse costs only itself.
 */
#include "actor/attachments/pet/PetConfMgr.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"

namespace {

// The view points into the parsed document, so a value that has to outlive _InitData must be
// copied into a string. A missing attribute reads as empty.
std::string_view PetAttr(pugi::xml_node el, const char* name) { return el.attribute(name).as_string(); }
// Only the exact text "1" sets a flag; "true" reads as false.
bool PetFlag(pugi::xml_node el, const char* name) { return PetAttr(el, name) == "1"; }
float PetFloat(pugi::xml_node el, const char* name, float def) { return XmlUtils::XmlGetAttr_Float(el, name, def); }
int PetInt(pugi::xml_node el, const char* name) { return XmlUtils::XmlGetAttr_Int(el, name, 0); }
// Timed items other than camera shakes fire at the earliest in the first step of a state.
float PetItemFrame(pugi::xml_node el) { return std::max(PetFloat(el, "frame", 0), 0.1f); }

}  // namespace

PetConfMgr& PetConfMgr::Instance() {
  if (!s_Instance) {
    // The manager is stored after its first load, so an exception during that load leaves no
    // half-filled instance behind and the next call starts again.
    auto mgr = std::make_unique<PetConfMgr>();
    mgr->ReloadConf();
    s_Instance = std::move(mgr);
  }
  return *s_Instance;
}

void PetConfMgr::ReloadConf() {
  std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("PetAct");
  if (!text) return;
  _InitData(*text);
}

// Null for an unknown id; PetMain then runs the pet without states.
PetConfMgr::PetConfPtr PetConfMgr::GetPetConf(int nID) const {
  auto it = mapConf.find(nID);
  return it == mapConf.end() ? nullptr : it->second;
}

void PetConfMgr::_InitData(std::string_view text) {
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res) {
    // The pets read before stay: a broken text must not leave every pet without states.
    const std::string msg = GameLang::GetText(863) + res.description();
    HUDInfo::ShowErrorMsg(msg);
    LogMgr::LogError(LogMgr::LOG_FUNCTION, msg);
    return;
  }
  // Entries are not merged with the old ones: a pet absent from the new text is gone after the
  // swap, and well-formed XML without any pet leaves the map empty.
  decltype(mapConf) parsed;
  for (pugi::xml_node el : XmlUtils::XmlGetAllChildElements(doc, "PetAct")) {
    std::shared_ptr<PetConf> conf;
    // The exception is caught per pet, so one bad entry does not end the loop for those after it.
    try {
      conf = _ParsePetAct(el);
    } catch (const std::exception& ex) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("PetAct: dropped a pet: ") + ex.what());
      continue;
    }
    // Copied out first, because conf is handed over in the next statement and the warning still
    // needs the id.
    const int id = conf->id;
    if (!parsed.try_emplace(id, std::move(conf)).second)
      LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "PetAct: pet " + std::to_string(id) + " is written twice; the first one is kept");
  }
  mapConf = std::move(parsed);
}

std::shared_ptr<PetConf> PetConfMgr::_ParsePetAct(pugi::xml_node el) {
  auto conf = std::make_shared<PetConf>();
  conf->id = PetInt(el, "id");
  // Without "Track" the pointer stays null: the stand state then does not start following, and the
  // move state ends on its first step.
  if (pugi::xml_node tr = XmlUtils::XmlGetOneImmChild(el, "Track")) {
    auto t = std::make_shared<PetTrackConf>();
    t->beginfollowdist = PetFloat(tr, "beginfollowdist", 0);
    t->followdist = PetFloat(tr, "followdist", 0);
    t->speedmax = PetFloat(tr, "speedmax", 0);
    t->accelerate = PetFloat(tr, "accelerate", 0);
    t->brakedist = PetFloat(tr, "brakedist", 0);
    // The one distance that does not default to 0: a missing value must put the blink far away,
    // whereas 0 would make the pet jump on any distance from its goal.
    t->blinkdist = PetFloat(tr, "blinkdist", 9999);
    t->stickground = PetFlag(tr, "stickground");
    conf->track = std::move(t);
  }
  for (pugi::xml_node st : XmlUtils::XmlGetAllChildElements(el, "State")) conf->lstStateConf.push_back(_ParseState(st));
  return conf;
}

PetStateConf PetConfMgr::_ParseState(pugi::xml_node el) {
  PetStateConf st;
  st.idx = PetInt(el, "id");
  st.frame = PetFloat(el, "frame", 0);
  st.stickground = PetFlag(el, "stickground");
  if (pugi::xml_node anm = XmlUtils::XmlGetOneImmChild(el, "Anim")) st.anm.sAnm = PetAttr(anm, "name");
  for (pugi::xml_node n : XmlUtils::XmlGetAllChildElements(el, "Shoot")) st.lstShoot.push_back(_ParseShoot(n));
  for (pugi::xml_node n : XmlUtils::XmlGetAllChildElements(el, "Effect")) st.lstEff.push_back(_ParseEffect(n));
  for (pugi::xml_node n : XmlUtils::XmlGetAllChildElements(el, "Audio")) st.lstAudio.push_back(_ParseAudio(n));
  for (pugi::xml_node n : XmlUtils::XmlGetAllChildElements(el, "SkUstate")) st.lstSkUstate.push_back(_ParseSkUstate(n));
  for (pugi::xml_node n : XmlUtils::XmlGetAllChildElements(el, "CamShake")) st.lstCamShake.push_back(_ParseCamShake(n));
  return st;
}

PetShootConf PetConfMgr::_ParseShoot(pugi::xml_node el) {
  // The values fill PetShootConf by position, so their order has to match the order of its fields.
  return {PetItemFrame(el), PetInt(el, "ShootID"), GameUtils::String2Vector3(PetAttr(el, "Offset")),
          GameUtils::String2Vector3(PetAttr(el, "Dir"))};
}

PetEffectConf PetConfMgr::_ParseEffect(pugi::xml_node el) {
  // Also by position, and both names are strings: swapping them would still compile and would look
  // up the bone as an effect.
  return {PetItemFrame(el), std::string(PetAttr(el, "Effect")), std::string(PetAttr(el, "BindBone"))};
}

PetAudioConf PetConfMgr::_ParseAudio(pugi::xml_node el) {
  PetAudioConf a;
  a.frame = PetItemFrame(el);
  a.conf.ParseXml(el);
  return a;
}

PetSkillUstate PetConfMgr::_ParseSkUstate(pugi::xml_node el) { return {PetItemFrame(el), PetInt(el, "id")}; }

PetCamShake PetConfMgr::_ParseCamShake(pugi::xml_node el) {
  PetCamShake c;
  // Taken as written, without the 0.1 minimum that the other timed items get from PetItemFrame.
  c.frame = PetFloat(el, "frame", 0);
  c.conf.ParseXml(el);
  return c;
}
