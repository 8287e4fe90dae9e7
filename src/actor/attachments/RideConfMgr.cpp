/*
 * Reads the "Ride" text into shared mount records keyed by id, each with its height and a list of
 * states. The first use of Instance constructs the manager, which loads at once; ReloadConf can
 * run again later. A new map is built aside and replaces the old one only when the document
 * parses.
 */
#include "actor/attachments/RideConfMgr.h"

#include <exception>
#include <string>

#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"

// The first match in document order wins. The result points into this record's list, so the caller
// must keep the record alive while using it.
const RideStateConf* RideConf::GetStateConfByPlayerState(int plst) const {
  for (const RideStateConf& st : lstStateConf)
    if (st.nPlayerState == plst) return &st;
  return nullptr;
}

RideConfMgr& RideConfMgr::Instance() {
  static RideConfMgr inst;
  return inst;
}

RideConfMgr::RideConfMgr() { ReloadConf(); }

void RideConfMgr::ReloadConf() {
  // When there is no text, the mounts already loaded stay.
  if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("Ride")) _InitData(*text);
}

void RideConfMgr::_InitData(std::string_view text) {
  pugi::xml_document doc;
  const pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res) {
    // The mounts read before stay: a broken delivery must not unseat every rider.
    const std::string msg = GameLang::GetText(863) + res.description();
    HUDInfo::ShowErrorMsg(msg);
    LogMgr::LogError(LogMgr::LOG_FUNCTION, msg);
    return;
  }
  std::map<int, std::shared_ptr<const RideConf>> parsed;
  std::string repeated;
  for (pugi::xml_node el : XmlUtils::XmlGetAllChildElements(doc, "RideAct")) {
    // Guarded per mount: an exception in one state drops that whole mount, because its states are
    // parsed inside _ParseRideAct, and the loop goes on.
    try {
      std::shared_ptr<RideConf> conf = _ParseRideAct(el);
      // With two mounts of id 7, the second is refused and " 7" is added to the warning.
      if (!parsed.emplace(conf->idx, conf).second) repeated += " " + std::to_string(conf->idx);
    } catch (const std::exception& ex) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("Ride: dropped a mount: ") + ex.what());
    }
  }
  if (!repeated.empty()) LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Ride: repeated mount ids keep their first entry:" + repeated);
  // Whoever holds a record from the old map keeps it valid through its shared pointer, but sees
  // the new data only after asking again.
  mapConf = std::move(parsed);
}

std::shared_ptr<const RideConf> RideConfMgr::GetRideConf(int nID) const {
  auto it = mapConf.find(nID);
  return it == mapConf.end() ? nullptr : it->second;
}

std::shared_ptr<RideConf> RideConfMgr::_ParseRideAct(pugi::xml_node el) {
  auto conf = std::make_shared<RideConf>();
  conf->idx = XmlUtils::XmlGetAttr_Int(el, "idx", 0);
  conf->fNewHeight = XmlUtils::XmlGetAttr_Float(el, "height", 0);
  for (pugi::xml_node st : XmlUtils::XmlGetAllChildElements(el, "State")) conf->lstStateConf.push_back(_ParseState(st));
  return conf;
}

RideStateConf RideConfMgr::_ParseState(pugi::xml_node el) {
  RideStateConf st;
  st.nPlayerState = XmlUtils::XmlGetAttr_Int(el, "playerstate", 0);
  st.nPlayerAct = XmlUtils::XmlGetAttr_Int(el, "playeract", 0);
  // Without an "Anim" child the animation name stays empty.
  if (pugi::xml_node anm = XmlUtils::XmlGetOneImmChild(el, "Anim")) st.anm.sAnm = anm.attribute("name").as_string();
  return st;
}
