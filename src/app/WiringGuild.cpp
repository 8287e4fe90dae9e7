// The hooks of the guild forms and the monuments (features/social, features/standings): the
// monument table's holder and its script property, the hub's rank mark.
#include "app/Wiring.h"

#include "features/social/MonumentPro.h"
#include "lobby/UILobbyFuncNotif.h"
#include "platform/lua/LuaState.h"
#include "script/ConfigMgrInterface.h"

void WireGuild() {
  MonumentPro::RegisterHolders();
  MonumentPro::DescribeClass();
  ScriptInterface::ConfigMgrInterface::RegisterHolder(
      "MonumentPro", [] { return lua::LuaValue::Object(&MonumentPro::Instance()); });
  UILobbyFuncNotif::fnMonumentHasReward = [] {
    return MonumentPro::IsMonumentHasReward(MonumentPro::Instance().GetLstReward());
  };
}
