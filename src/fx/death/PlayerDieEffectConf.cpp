/*
 * Loads the death sequences and the table that assigns them to models. _InitData fills mapConf by
 * sequence name and mapRoleModelvsEffName by model number, both from the same XML text. A role is
 * resolved in two steps, from number to name and from name to record. Loading does not check that
 * a mapped name has a record, so the second step can still give null.
 */
#include "fx/death/PlayerDieEffectConf.h"

#include <exception>

#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"

namespace {

std::string DieAttrText(pugi::xml_node el, const char* name) { return el.attribute(name).as_string(); }

}  // namespace

PlayerDieEffectConfMgr& PlayerDieEffectConfMgr::Instance() {
  if (!s_Instance) {
    // Loading works on a local manager, so s_Instance never points to one whose _InitData threw.
    auto mgr = std::make_unique<PlayerDieEffectConfMgr>();
    mgr->_InitData();
    s_Instance = std::move(mgr);
  }
  return *s_Instance;
}

PlayerDieEffectConfPtr PlayerDieEffectConfMgr::GetDieEffConf(std::string_view name) const {
  auto it = mapConf.find(name);
  return it == mapConf.end() ? nullptr : it->second;
}

std::string PlayerDieEffectConfMgr::GetDieEffNameConfForRole(int32_t roleid) const {
  auto it = mapRoleModelvsEffName.find(roleid);
  // An empty result means no mapping, or a mapping whose EffectName is missing; the two look alike
  // to the caller.
  return it == mapRoleModelvsEffName.end() ? std::string() : it->second;
}

void PlayerDieEffectConfMgr::_InitData() {
  mapConf.clear();
  mapRoleModelvsEffName.clear();
  std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("DieEffect");
  // With no text, roles get an empty name and names get null, without any message.
  if (!text) return;
  pugi::xml_document doc;
  if (pugi::xml_parse_result res = doc.load_buffer(text->data(), text->size()); !res) {
    const std::string msg = GameLang::GetText(862) + res.description();
    HUDInfo::ShowErrorMsg(msg);
    LogMgr::LogError(LogMgr::LOG_FUNCTION, msg);
    return;
  }
  for (pugi::xml_node el : XmlUtils::XmlGetAllChildElements(doc, "DieEffect")) {
    std::shared_ptr<PlayerDieEffectConf> conf = _ParseDieEff(el);
    const std::string key = conf->name;
    // try_emplace leaves an existing entry untouched, so the first sequence of a name stays and a
    // repeat is only logged.
    if (!mapConf.try_emplace(key, std::move(conf)).second)
      LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "DieEff Add Fail:" + key);
  }
  for (pugi::xml_node el : XmlUtils::XmlGetAllChildElements(doc, "RoleDieEffect")) {
    int32_t model = 0;
    try {
      // A mapping without npcmodel is filed under 0, so a second one of that kind is refused as a
      // duplicate. A number that throws drops this mapping alone, and the loop goes on.
      model = XmlUtils::XmlGetAttr_Int(el, "npcmodel", 0);
    } catch (const std::exception& e) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("DieEff dropped a model mapping: ") + e.what());
      continue;
    }
    if (!mapRoleModelvsEffName.try_emplace(model, DieAttrText(el, "EffectName")).second)
      LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "DieEff ModelvsEff Add Fail:" + std::to_string(model));
  }
}

std::shared_ptr<PlayerDieEffectConf> PlayerDieEffectConfMgr::_ParseDieEff(pugi::xml_node el) {
  auto c = std::make_shared<PlayerDieEffectConf>();
  c->name = DieAttrText(el, "name");
  // Every entry of the data carries its Delay; one without keeps the defaults of a missing one.
  pugi::xml_node d = XmlUtils::XmlGetOneChildElement(el, "Delay");
  // pugixml gives empty text for an attribute of a missing node, so d needs no test here. The
  // comparison is exact: any spelling other than DeadLie selects the timed wait.
  c->delay.bWaitDeadLie = DieAttrText(d, "type") == "DeadLie";
  // burst_time is read only for the timed wait; crBurstAndDie draws no random delay when it waits
  // for the body.
  if (!c->delay.bWaitDeadLie) c->delay.frDelay = ValueRange::Parse(DieAttrText(d, "burst_time"), 0.2f);
  // Counted from the burst, not from the death: a burst after 0.2 seconds with a disappear_time of
  // 3 removes the object after about 3.2.
  c->delay.fDisappearDelay = XmlUtils::XmlGetAttr_Float(d, "disappear_time", 0);
  if (pugi::xml_node m = XmlUtils::XmlGetOneChildElement(el, "MaterialEffect")) {
    c->mtrl_eff.delay = XmlUtils::XmlGetAttr_Float(m, "delay", 0);
    c->mtrl_eff.sMtrlEff = DieAttrText(m, "name");
  }
  // Document order is kept, and _Burst creates the effects in that order.
  for (pugi::xml_node ef : XmlUtils::XmlGetAllChildElements(el, "Effect"))
    c->arEff.push_back({DieAttrText(ef, "file"), DieAttrText(ef, "bonetag")});
  for (pugi::xml_node a : XmlUtils::XmlGetAllChildElements(el, "Audio")) {
    // A fresh object for each element keeps one sound's values from carrying over into the next.
    BattleAudioConf ac;
    ac.ParseXml(a);
    c->arAudio.push_back(ac);
  }
  return c;
}
