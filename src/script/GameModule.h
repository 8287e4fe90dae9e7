#pragma once
// The process-wide game managers as Lua reaches them (global "ScriptInterface.GameModule"),
// one read-only property each. The managers of this layer and below are read directly; those
// of higher areas come through hooks that the process wiring assigns. An unset hook, or a
// manager not made yet, reads as nil. Static; main thread.
#include <functional>

#include "platform/lua/LuaState.h"

namespace lua {
struct ClassInfo;
}

namespace ScriptInterface {

class GameModule {
 public:
  using Getter = std::function<lua::LuaValue()>;
  static inline Getter fnTowerMgr;
  static inline Getter fnTowerLordMgr;
  static inline Getter fnDungeonMgr;
  static inline Getter fnAbyssMgr;
  static inline Getter fnCrusadeMgr;
  static inline Getter fnChargeMgr;
  static inline Getter fnSystemNotificationMgr;
  static inline Getter fnTeamMgr;
  static inline Getter fnChatMgr;
  static inline Getter fnSceneMgr;
  static inline Getter fnPlayerResMgr;
  static inline Getter fnRoleTipRequestMgr;

  static const lua::ClassInfo& Describe();
};

}  // namespace ScriptInterface
