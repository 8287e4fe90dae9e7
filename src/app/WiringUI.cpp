// The hooks of the forms and the developer operations (ui).
#include "app/Wiring.h"

#include "actor/act/PlayerActConfMgr.h"
#include "battle/Battle.h"
#include "battle/Battle_Duel.h"
#include "battle/ShootConf.h"
#include "combat/PlayerHitProMgr.h"
#include "combat/ai/AIParamMgr.h"
#include "core/LogMgr.h"
#include "mode/GameMode.h"
#include "ui/GlobalOP.h"
#include "ui/UICountDown.h"
#include "ui/UIGameStatus.h"
#include "ui/UILuaBinding.h"

// The fight's clock for count-downs, the status line's mode text and the developer reloads of the act, projectile, hit and AI
// tables; Lua's view of the forms.
void WireUI() {
  // A count-down on the fight's clock stands still while the current fight's time does.
  UICountDownEx::battleTimeScale = []() -> std::function<float()> {
    if (!Battle::Cur()) return {};
    return [] {
      const Battle* b = Battle::Cur();
      return b ? b->GetBattleTimeScale() : 1.0f;
    };
  };
  UIGameStatus::fnDebugOut = []() -> std::string {
    GameMode* mode = GameMode::Cur();
    // The duel shows its link's counters and latency instead of its name.
    if (auto* duel = dynamic_cast<Battle_Duel*>(mode))
      if (std::string t = duel->SyncText(); !t.empty()) return t;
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
