// The guide queue's and the story dialog's script facades: published into the Lua host, and
// the auto-battle form the guide facade names its watched item to.
#include "app/Wiring.h"

#include "battle/UINPCDialog.h"
#include "battle/UINPCDialogInterface.h"
#include "features/pve/UIBattleAutoProcess.h"
#include "features/quest/GuideScriptInterface.h"
#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaState.h"
#include "script/ScriptMgr.h"

void WireGuideScript() {
  ScriptInterface::GuideScriptInterface::fnSetTipItemProgress = [](int32_t idx, int32_t reqnum) {
    UIBattleAutoProcess::SetTipItemProgress(idx, reqnum);
  };
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) {
    ScriptInterface::UINPCDialogInterface::Describe();
    ls->PublishClass(lua::ClassInfoOf<UINPCDialog>());
    ls->PublishClass(lua::ClassInfoOf<ScriptInterface::UINPCDialogInterface>());
  }
}
