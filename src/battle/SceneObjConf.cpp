/*
 * Turns the "SceneObjConf" XML into prop configurations looked up by id. The first call of
 * Instance loads the text, and _InitData builds one SceneObjConf per element through the nested
 * parse methods. Users get shared pointers to const data, so a configuration in use outlives its
 * entry in the map. An unreadable text leaves the map empty, and GetPro then returns null.
 */
#include "battle/SceneObjConf.h"

#include <exception>
#include <optional>

#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"

SceneObjConfMgr& SceneObjConfMgr::Instance() {
  static SceneObjConfMgr inst;
  return inst;
}

SceneObjConfMgr::SceneObjConfMgr() {
  std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("SceneObjConf");
  if (text) _InitData(*text);
}

std::shared_ptr<const SceneObjConf> SceneObjConfMgr::GetPro(int id) const {
  auto it = mapConf.find(id);
  return it == mapConf.end() ? nullptr : it->second;
}

void SceneObjConfMgr::_InitData(std::string_view text) {
  // Cleared before parsing, so a text that fails to load leaves no earlier entries behind.
  mapConf.clear();
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res) {
    const std::string msg = GameLang::GetText(115) + res.description();
    HUDInfo::ShowErrorMsg(msg);
    LogMgr::LogError(LogMgr::LOG_FUNCTION, msg);
    return;
  }
  for (pugi::xml_node el : XmlUtils::XmlGetAllChildElements(doc, "SceneObj")) {
    // A kind with a malformed integer is dropped alone; the others stand.
    try {
      std::shared_ptr<SceneObjConf> c = _ParseSceneObj(el);
      // The id is still readable here, as std::move only casts and the pointer is taken by the
      // assignment itself. A repeated id replaces the earlier kind.
      mapConf[c->id] = std::move(c);
    } catch (const std::exception& ex) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("SceneObjConf: dropped a kind: ") + ex.what());
    }
  }
}

std::shared_ptr<SceneObjConf> SceneObjConfMgr::_ParseSceneObj(pugi::xml_node el) {
  auto c = std::make_shared<SceneObjConf>();
  c->id = XmlUtils::XmlGetAttr_Int(el, "id", 0);
  c->sTags = XmlUtils::XmlGetAttr_Text(el, "tag");
  if (pugi::xml_node h = XmlUtils::XmlGetOneImmChild(el, "HitConf")) c->HitConf = _ParseHitConf(h);
  for (pugi::xml_node st : XmlUtils::XmlGetAllChildElements(el, "State")) {
    // Filled in place through a reference, because a state owns its action lists by unique_ptr and
    // cannot be copied. Document order is kept, and SceneObj takes the first state that fits.
    c->arStateConf.emplace_back();
    _ParseSceneObjState(st, c->arStateConf.back());
  }
  return c;
}

SceneObjHitConf SceneObjConfMgr::_ParseHitConf(pugi::xml_node el) {
  SceneObjHitConf h;
  // Without a Team attribute the prop is on team 2, which SceneObj::CanBeHitBy closes to attackers
  // of that team; an explicit 0 opens it to all.
  h.nTeam = XmlUtils::XmlGetAttr_Int(el, "Team", 2);
  h.bCanBeHit = XmlUtils::XmlGetAttr_Flag(el, "CanBeHit");
  h.bForceOneDamage = XmlUtils::XmlGetAttr_Flag(el, "ForceOneDamage");
  h.fMissProb = XmlUtils::XmlGetAttr_Float(el, "MissProb", 0);
  return h;
}

void SceneObjConfMgr::_ParseSceneObjState(pugi::xml_node el, SceneObjStateConf& st) {
  st.id = XmlUtils::XmlGetAttr_Int(el, "id", 0);
  const std::vector<float> range = GameUtils::String2FloatList(XmlUtils::XmlGetAttr_Text(el, "HPRange"));
  // Any other count of numbers leaves the range at the struct's defaults.
  if (range.size() == 2) {
    st.fHPRatioMin = range[0];
    st.fHPRatioMax = range[1];
  }
  if (pugi::xml_node a = XmlUtils::XmlGetOneImmChild(el, "Anim")) st.AnmConf.sName = XmlUtils::XmlGetAttr_Text(a, "name");
  // Without this element the pointer stays null, which ExecuteActionList treats as a success with
  // nothing to do.
  if (pugi::xml_node e = XmlUtils::XmlGetOneImmChild(el, "OnEnter"))
    st.arAction_Enter = std::make_unique<std::vector<SceneObjActionConf>>(_ParseActionList(e));
  if (pugi::xml_node e = XmlUtils::XmlGetOneImmChild(el, "OnExit"))
    st.arAction_Exit = std::make_unique<std::vector<SceneObjActionConf>>(_ParseActionList(e));
  // Kept in document order, not sorted by time: two actions due in the same step run as they are
  // written.
  for (pugi::xml_node t : XmlUtils::XmlGetAllChildElements(el, "OnTime"))
    st.arTimeAction.push_back({XmlUtils::XmlGetAttr_Float(t, "time", 0), _ParseActionList(t)});
}

std::vector<SceneObjActionConf> SceneObjConfMgr::_ParseActionList(pugi::xml_node el) {
  std::vector<SceneObjActionConf> out;
  // Types are not checked here; an unknown one is ignored when it runs. The texts are copied
  // because the XML document ends with _InitData.
  for (pugi::xml_node a : XmlUtils::XmlGetAllChildElements(el, "Action"))
    out.push_back({std::string(XmlUtils::XmlGetAttr_Text(a, "type")), XmlUtils::XmlGetAttr_Int(a, "contentid", 0), std::string(XmlUtils::XmlGetAttr_Text(a, "content"))});
  return out;
}
