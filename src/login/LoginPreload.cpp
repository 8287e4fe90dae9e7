/*
 * Answers, per table holder, whether its configuration has arrived. DataComplete asks the counter
 * holder directly, then a registered function, and last compares the holder's table list with the
 * tables applied so far. Nothing is cached, so the preload can ask repeatedly.
 */
#include "login/LoginPreload.h"

#include <map>

#include "data/CounterConf.h"
#include "data/ServerConfigMgr.h"

namespace {

// The transparent comparison lets a string_view be looked up without building a string.
std::map<std::string, std::function<bool()>, std::less<>>& Registered() {
  static std::map<std::string, std::function<bool()>, std::less<>> m;
  return m;
}

}  // namespace

const std::vector<LoginPreload::HolderTables>& LoginPreload::Holders() {
  static const std::vector<HolderTables> holders = {
      {"CombatConfMgr", {412}},
      {"ItemGroupConfMgr", {226}},
      {"ItemExpMgr", {219}},
      {"EquipDressProMgr", {229}},
      {"NPCRoleConf", {400, 403, 414, 420}},
      {"SceneConfMgr", {500, 501, 504, 505}},
      {"SkillConfMgr", {100, 101, 103, 105, 106, 107}},
      {"RoleExpConf", {413}},
      {"QuestConfMgr", {300, 304}},
      {"CounterConf", {901, 902, 903, 904}},
      {"DungeonConf", {906, 907, 908}},
  };
  return holders;
}

void LoginPreload::RegisterComplete(std::string sHolder, std::function<bool()> fnComplete) {
  // Registering a name again replaces its function.
  Registered()[std::move(sHolder)] = std::move(fnComplete);
}

void LoginPreload::UnregisterComplete(std::string_view sHolder) {
  auto& m = Registered();
  // After this DataComplete falls back to the table list. A function that captures an object must
  // be removed before that object goes.
  if (auto it = m.find(sHolder); it != m.end()) m.erase(it);
}

bool LoginPreload::DataComplete(std::string_view sHolder) {
  // The counter tables' holder lives below the login road and answers itself.
  if (sHolder == "CounterConf") return CounterConf::Instance().data_complete();
  auto& m = Registered();
  // An empty function counts as not registered, as calling it would throw.
  if (auto it = m.find(sHolder); it != m.end() && it->second) return it->second();
  for (const HolderTables& h : Holders())
    if (sHolder == h.sHolder) {
      // With 906 and 907 applied but not 908, DungeonConf is still incomplete. A name found
      // nowhere also answers false, so waiting on it would not end.
      for (int32_t type : h.arTypes)
        if (!ServerConfigMgr::mapMD5.contains(type)) return false;
      return true;
    }
  return false;
}
