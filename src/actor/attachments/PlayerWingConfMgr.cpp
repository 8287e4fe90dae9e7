/*
 * Turns the "Wing" text into shared records keyed by wing id. Instance creates the manager and
 * loads the text on first use, and GetPro then only looks records up. Parsing goes from wing to
 * state to action, and a bad integer costs the innermost element whose read is guarded by
 * WingReadElement.
 */
#include "actor/attachments/PlayerWingConfMgr.h"

#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include "core/FormatError.h"
#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"
#include "ui/HUDInfo.h"

namespace {

using XU = XmlUtils;

// Runs `read` on an element; a bad integer drops just that element, with a warning.
template <class F>
bool WingReadElement(pugi::xml_node el, F&& read) {
  // Only FormatError is absorbed; any other exception passes on to the caller.
  try {
    read();
    return true;
  } catch (const FormatError& e) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, std::string("Wing: <") + el.name() + "> dropped: " + e.what());
    return false;
  }
}

// A missing holder, such as a state without "OnEnter", gives an empty list. An action joins the
// list only when it was read in full.
std::vector<PlayerWingActionConf> WingReadActions(pugi::xml_node holder) {
  std::vector<PlayerWingActionConf> out;
  if (!holder) return out;
  for (pugi::xml_node a : XU::XmlGetAllChildElements(holder, "Action")) {
    PlayerWingActionConf c;
    if (WingReadElement(a, [&] {
          c.sType = a.attribute("type").value();
          c.nContentID = XU::XmlGetAttr_Int(a, "contentid", 0);
          c.sContent = a.attribute("content").value();
        }))
      out.push_back(std::move(c));
  }
  return out;
}

// A bad state id throws out of here, and ParseText drops the whole state. A bad "contentid" is
// caught in WingReadActions and costs that action alone.
PlayerWingStateConf WingReadState(pugi::xml_node st) {
  PlayerWingStateConf s;
  s.id = XU::XmlGetAttr_Int(st, "id", 0);
  s.sAnm = st.attribute("anm").value();
  s.arAction_Enter = WingReadActions(XU::XmlGetOneImmChild(st, "OnEnter"));
  s.arAction_Exit = WingReadActions(XU::XmlGetOneImmChild(st, "OnExit"));
  for (pugi::xml_node t : XU::XmlGetAllChildElements(st, "OnTime")) {
    PlayerWingTimeActionConf ta;
    ta.fTime = XU::XmlGetAttr_Float(t, "time", 0);
    ta.arAction = WingReadActions(t);
    s.arTimeAction.push_back(std::move(ta));
  }
  return s;
}

}  // namespace

PlayerWingConfMgr& PlayerWingConfMgr::Instance() {
  // Later calls skip the load, so a changed text is not read until s_Instance is reset.
  if (!s_Instance) {
    s_Instance = std::make_unique<PlayerWingConfMgr>();
    s_Instance->Load();
  }
  return *s_Instance;
}

std::shared_ptr<const PlayerWingConf> PlayerWingConfMgr::GetPro(int32_t id) const {
  auto it = mapConf.find(id);
  return it == mapConf.end() ? nullptr : it->second;
}

bool PlayerWingConfMgr::ParseText(const std::string& text, std::map<int32_t, std::shared_ptr<const PlayerWingConf>>& out,
                                  std::string& sError) {
  pugi::xml_document doc;
  const pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res) {
    sError = std::string(res.description()) + ":at offset " + std::to_string(res.offset);
    return false;
  }
  for (pugi::xml_node wc : XU::XmlGetAllChildElements(doc, "WingConfig")) {
    auto conf = std::make_shared<PlayerWingConf>();
    // A bad wing id drops the wing together with its states, since there is no key to file it
    // under.
    if (!WingReadElement(wc, [&] { conf->id = XU::XmlGetAttr_Int(wc, "id", 0); })) continue;
    for (pugi::xml_node st : XU::XmlGetAllChildElements(wc, "State")) {
      // Assigned only after WingReadState returns, so a half-read state is never stored.
      PlayerWingStateConf s;
      if (WingReadElement(st, [&] { s = WingReadState(st); })) conf->arStates.push_back(std::move(s));
    }
    // Copied before the record is moved away, because both the key and the warning need it.
    const int32_t id = conf->id;
    if (!out.try_emplace(id, std::move(conf)).second)
      LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Wing: wing " + std::to_string(id) + " is configured twice; the first is kept");
  }
  return true;
}

void PlayerWingConfMgr::Load() {
  std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("Wing");
  // Without the text the map stays empty and GetPro returns null for every id.
  if (!text) return;
  std::string sError;
  if (!ParseText(*text, mapConf, sError)) {
    mapConf.clear();
    HUDInfo::ShowErrorMsg(GameLang::GetText(863) + sError);
  }
}
