// The hooks of the forms and the developer operations (ui).
#include "app/Wiring.h"

#include "actor/PlayerActConfMgr.h"
#include "battle/ShootConf.h"
#include "combat/PlayerHitProMgr.h"
#include "combat/ai/AIParamMgr.h"
#include "core/LogMgr.h"
#include "mode/GameMode.h"
#include "ui/GlobalOP.h"
#include "ui/UIGameStatus.h"
#include "ui/UILuaBinding.h"

// The status line's mode text and the developer reloads of the act, projectile, hit and AI
// tables; Lua's view of the forms.
void WireUI() {
  UIGameStatus::fnDebugOut = []() -> std::string {
    GameMode* mode = GameMode::Cur();
    return mode ? mode->DebugOut() : std::string();
  };
  GlobalOP::fnReloadAct = [] { PlayerActConfMgr::Instance().Reload(); };
  GlobalOP::fnReloadShoot = [] { ShootConfMgr::Instance().Reload(); };
  GlobalOP::fnReloadHitPro = [] {
    try {
      PlayerHitProMgr::Instance().Reload();
    } catch (const std::exception& e) {
      LogMgr::LogException(e);
    }
  };
  GlobalOP::fnReloadAI = [] { AIParamMgr::Instance().ForceReload(); };
  UILuaBinding::Publish();
}
