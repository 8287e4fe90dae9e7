#pragma once
// What the login preload waits for and loads that belongs to the areas above the login
// road: the table holders' complete flags by holder name, and the character resources.
// An area registers its holder's flag from its registration function (the process wiring
// calls them); a holder not yet registered counts as complete once every table it keeps
// has been applied (ServerConfigMgr::mapMD5), an empty table included. The character
// resource calls do nothing until the character resources register them. Process-wide
// static state; main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AssetBundle;
}

class LoginPreload {
 public:
  // The holders the preload waits for, with the table types each keeps.
  struct HolderTables {
    const char* sHolder;
    std::vector<int32_t> arTypes;
  };
  static const std::vector<HolderTables>& Holders();

  static void RegisterComplete(std::string sHolder, std::function<bool()> fnComplete);
  static void UnregisterComplete(std::string_view sHolder);
  static bool DataComplete(std::string_view sHolder);

  // The character resources (PlayerResMgr), the act configuration of the main roles'
  // classes (PlayerActConfMgr.LoadMainRoles), the dungeon holder's completion step
  // (DungeonConf.AfterDataComplete) and the playable classes (PlayerDef.arPlayerClasses).
  static inline std::function<bool()> fnPlayerResHasBase;
  static inline std::function<void(std::unique_ptr<engine::AssetBundle>)> fnPlayerResLoadBase;
  static inline std::function<void(int32_t nType, const std::string& sGroup, const std::string& sRes)> fnPlayerResLoadRes;
  static inline std::function<void(bool bForce)> fnLoadMainRoles;
  static inline std::function<void()> fnDungeonAfterDataComplete;
  static inline std::vector<int32_t> arPlayerClasses = {101, 102, 103, 104};
};
