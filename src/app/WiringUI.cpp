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
#include "lobby/Lobby.h"
#include "lobby/TransportLobby.h"
#include "lobby/UILobby.h"
#include "lobby/UITransportLobby.h"
#include "lobby/UIViceLobby.h"
#include "lobby/ViceLobby.h"
#include "battle/UIBattle.h"
#include "login/UILogin.h"
#include "ui/UICountDown.h"
#include "ui/UIDisconnectTip.h"
#include "ui/UIGameStatus.h"
#include "ui/UILuaBinding.h"

// The fight's clock for count-downs, the status line's mode text and the developer reloads of the act, projectile, hit and AI
// tables; Lua's view of the forms.
void WireUI() {
  // The tip opens over the town's hub when there is one, else over the fight's view, else over
  // the login view: whichever view is newest does not decide.
  UIDisconnectTip::fnModalAnchor = []() -> engine::Transform* {
    UIView* view = nullptr;
    if (UILobby* hub = Lobby::UI()) view = hub;
    else if (UIViceLobby* vice = ViceLobby::UI()) view = vice;
    else if (UITransportLobby* escort = TransportLobby::UI()) view = escort;
    else if (Battle* b = Battle::Cur()) view = b->mUIBattle.Get();
    if (!view) view = UILogin::Cur();
    return view ? view->trAnchorFormModal : nullptr;
  };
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
