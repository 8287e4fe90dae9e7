/*
 * Reads the gate list from JSON or XML, picks the current gate and finds game servers by index.
 * Both parsers build a local list and swap it in at the end, so a rejected document leaves the old
 * gates in place. They do not touch the current gate; AutoSelGate or SelGate has to run afterwards
 * to choose from the new list. The chosen id is remembered in the engine preference "gate".
 */
#include "login/GameServerMgr.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "login/LoginMgr.h"
#include "platform/engine/Engine.h"

bool GameServerMgr::ParseGateConfJson(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  const nlohmann::json* cands = nullptr;
  if (j.is_object()) {
    auto it = j.find("candidates");
    if (it != j.end() && it->is_array()) cands = &*it;
  }
  if (!cands) {
    LogMgr::LogError(LogMgr::LOG_NETWORK, "jstr is err");
    LoginMgr::LogRemote("Login.GateListErr");
    return false;
  }
  // A re-download replaces the gates instead of listing them twice.
  std::vector<GameGateInfo> gates;
  try {
    for (const nlohmann::json& e : *cands) {
      if (!e.is_object()) throw std::runtime_error("gate entry is not an object");
      GameGateInfo g;
      // A missing or null key keeps the field's default; a wrong type throws, which ends the
      // reading of the whole list.
      auto num = [&](const char* k, int32_t& into) {
        auto it = e.find(k);
        if (it == e.end() || it->is_null()) return;
        if (!it->is_number_integer()) throw std::runtime_error(std::string("gate ") + k + " is not an integer");
        into = it->get<int32_t>();
      };
      auto str = [&](const char* k, std::string& into) {
        auto it = e.find(k);
        if (it == e.end() || it->is_null()) return;
        if (!it->is_string()) throw std::runtime_error(std::string("gate ") + k + " is not a text");
        into = it->get<std::string>();
      };
      num("id", g.id);
      str("name", g.name);
      str("ver", g.ver);
      str("ip", g.ip);
      num("port", g.port);
      int32_t status = 0;
      // The outer test keeps status an empty text when the key is absent; without it an absent
      // status would read as "0".
      if (auto it = e.find("status"); it != e.end() && !it->is_null()) {
        num("status", status);
        g.status = std::to_string(status);
      }
      str("api_host", g.APIHost);
      // Appended last, so an entry that throws is left out whole. If the second of three gates has
      // a text as its port, the list holds just the first and the result is still true.
      gates.push_back(std::move(g));
    }
  } catch (const std::exception& ex) {
    LogMgr::LogException(ex);
  }
  lstGateInfo = std::move(gates);
  return true;
}

// A document that parses but has no matching element empties the list and still returns true.
// Missing attributes give 0 or an empty text, and ver, status and APIHost stay empty in this form.
bool GameServerMgr::ParseGateConf(const std::string& text) {
  pugi::xml_document doc;
  if (!doc.load_string(text.c_str())) return false;
  std::vector<GameGateInfo> gates;
  for (pugi::xpath_node n : doc.select_nodes("//GameGate")) {
    pugi::xml_node e = n.node();
    GameGateInfo g;
    g.id = e.attribute("id").as_int(0);
    g.name = e.attribute("name").as_string();
    g.ip = e.attribute("ip").as_string();
    g.port = e.attribute("port").as_int(0);
    gates.push_back(std::move(g));
  }
  lstGateInfo = std::move(gates);
  // The text comes from the language table, and a failure to format it must not undo the reading,
  // which is already finished.
  try {
    LogMgr::Log(LogMgr::LOG_NETWORK, TextFormat::Format(GameLang::GetText(772), static_cast<int32_t>(lstGateInfo.size())));
  } catch (const std::exception&) {
  }
  return true;
}

// Prefers the remembered gate and falls back to the last one listed. An empty list leaves the
// current gate as it was.
void GameServerMgr::AutoSelGate() {
  if (lstGateInfo.empty()) {
    LoginMgr::LogRemote("LoginAutoSelGateNull");
    return;
  }
  engine::Engine* eng = engine::Engine::Current();
  int32_t def = lstGateInfo.back().id;
  SelGate(eng ? eng->prefs().GetInt("gate", def) : def);
  // The remembered id may be gone from the list. This assignment bypasses SelGate, so the
  // preference keeps that id.
  if (!mCurGate) {
    mCurGate = lstGateInfo.back();
    LogMgr::Log(LogMgr::LOG_NETWORK, "AutoSetGate:" + std::to_string(mCurGate->id));
  }
}

// The id is stored before the search, so even an unknown one is remembered, and it leaves no
// current gate. The gate is copied, so replacing the list later does not affect it.
void GameServerMgr::SelGate(int32_t nid) {
  if (engine::Engine* eng = engine::Engine::Current()) eng->prefs().SetInt("gate", nid);
  mCurGate.reset();
  for (const GameGateInfo& g : lstGateInfo)
    if (g.id == nid) {
      mCurGate = g;
      break;
    }
  LogMgr::Log(LogMgr::LOG_NETWORK, (mCurGate ? "SelGate:" : "Cant SelGate:") + std::to_string(nid));
}

// The pointer aims into lstServers and ends with the next change of that list, Clear included;
// null when no server has the index.
const Def::App* GameServerMgr::GetServerByID(int32_t idx) const {
  for (const Def::App& a : lstServers)
    if (a.idx() == idx) return &a;
  return nullptr;
}

// The stored "gate" preference survives, so a later AutoSelGate can return to the same gate.
void GameServerMgr::Clear() {
  lstGateInfo.clear();
  mCurGate.reset();
  lstServers.clear();
}
