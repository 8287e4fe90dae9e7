/*
 * Loads spawn-in records and movement curves from one XML text into two maps keyed by name.
 * Instance builds the manager on first use and _InitData fills both maps, after which the getters
 * only look up. A record holds just the name of its curve, which is resolved through GetCurve when
 * the move starts, so a wrong name shows up there as null and not while loading.
 */
#include "fx/born/PlayerBornEffectConf.h"

#include <exception>

#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"

namespace {

std::string BornAttrText(pugi::xml_node el, const char* name) { return el.attribute(name).as_string(); }

}  // namespace

void CurveData::ParseXml(pugi::xml_node el) {
  name = BornAttrText(el, "name");
  arVtx.clear();
  for (pugi::xml_node pt : XmlUtils::XmlGetAllChildElements(el, "pt"))
    arVtx.push_back(GameUtils::String2Vector3(BornAttrText(pt, "xyz")));
}

PlayerBornEffectConfMgr& PlayerBornEffectConfMgr::Instance() {
  if (!s_Instance) {
    // The manager is stored only once loading is done: an exception leaves s_Instance empty and
    // the next call tries again. Code reached from _InitData must not call Instance, since it
    // would start a second load.
    auto mgr = std::make_unique<PlayerBornEffectConfMgr>();
    mgr->_InitData();
    s_Instance = std::move(mgr);
  }
  return *s_Instance;
}

PlayerBornEffectConfPtr PlayerBornEffectConfMgr::GetBornEffConf(std::string_view name) const {
  auto it = mapConf.find(name);
  return it == mapConf.end() ? nullptr : it->second;
}

CurveDataPtr PlayerBornEffectConfMgr::GetCurve(std::string_view name) const {
  auto it = mapCurve.find(name);
  return it == mapCurve.end() ? nullptr : it->second;
}

void PlayerBornEffectConfMgr::_InitData() {
  mapConf.clear();
  mapCurve.clear();
  std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("BornEffect");
  // Without the text both maps stay empty and every lookup gives null; the manager still exists,
  // so the text is not asked for again.
  if (!text) return;
  pugi::xml_document doc;
  if (pugi::xml_parse_result res = doc.load_buffer(text->data(), text->size()); !res) {
    const std::string msg = GameLang::GetText(861) + res.description();
    HUDInfo::ShowErrorMsg(msg);
    LogMgr::LogError(LogMgr::LOG_FUNCTION, msg);
    return;
  }
  for (pugi::xml_node el : XmlUtils::XmlGetAllChildElements(doc, "CurveData")) {
    auto cv = std::make_shared<CurveData>();
    cv->ParseXml(el);
    // Names are unique in the data; should one repeat, the first curve stays, as entries do.
    mapCurve.try_emplace(cv->name, std::move(cv));
  }
  for (pugi::xml_node el : XmlUtils::XmlGetAllChildElements(doc, "BornEffect")) {
    std::shared_ptr<PlayerBornEffectConf> conf;
    try {
      conf = _ParseBornEff(el);
    } catch (const std::exception& e) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "BornEff dropped " + BornAttrText(el, "name") + ": " + e.what());
      continue;
    }
    // The name is copied because conf is given away in the next statement while the warning still
    // needs the key.
    const std::string key = conf->name;
    if (!mapConf.try_emplace(key, std::move(conf)).second)
      LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "BornEff Add Fail:" + key);
  }
}

std::shared_ptr<PlayerBornEffectConf> PlayerBornEffectConfMgr::_ParseBornEff(pugi::xml_node el) {
  auto c = std::make_shared<PlayerBornEffectConf>();
  c->name = BornAttrText(el, "name");
  // A Curve element without a name stores an empty string, while a missing element leaves no
  // value; crBorn tests for both. It also skips the move when the duration is 0, the default here.
  if (pugi::xml_node cv = XmlUtils::XmlGetOneChildElement(el, "Curve")) {
    c->curve = BornAttrText(cv, "name");
    c->curve_duration = XmlUtils::XmlGetAttr_Float(cv, "duration", 0);
  }
  // The two defaults differ: without a Player element nAppearState stays 0, but an element that
  // lacks the attribute gives 150.
  if (pugi::xml_node pl = XmlUtils::XmlGetOneChildElement(el, "Player")) {
    c->modeleff.fShowDelay = XmlUtils::XmlGetAttr_Float(pl, "delay", 0);
    c->modeleff.sMtrlEff = BornAttrText(pl, "name");
    c->modeleff.nWaitState = XmlUtils::XmlGetAttr_Int(pl, "waitstate", 0);
    // 150: the born state's first act.
    c->modeleff.nAppearState = XmlUtils::XmlGetAttr_Int(pl, "appearstate", 150);
  }
  for (pugi::xml_node ef : XmlUtils::XmlGetAllChildElements(el, "Effect"))
    c->arEff.push_back({BornAttrText(ef, "file"), BornAttrText(ef, "bonetag")});
  // Each slot points into the new record, so one loop fills both sounds; a missing element leaves
  // its optional empty.
  for (auto [tag, slot] : {std::pair{"StartSound", &c->StartSound}, std::pair{"EndSound", &c->EndSound}})
    if (pugi::xml_node s = XmlUtils::XmlGetOneChildElement(el, tag)) {
      BattleAudioConf a;
      a.ParseXml(s);
      *slot = a;
    }
  return c;
}
