#pragma once
// The HUD of the one-rival fights (dragon, guild war, escort robbery): the battle HUD with the
// rival's HP panel, the knock-out effect and the start count-down whose end starts the
// current battle. Stand-in beside the battle HUD: its panels record what they are told
// ("UIBattle.<notice>"). Lives on the "UIBattlePVP" UI object under the GUI camera.
#include "battle/UIBattle.h"
#include "platform/engine/Object.h"

class UIBattlePVP : public UIBattle {
 public:
  static UIBattlePVP* Load(engine::Transform* parent);

  // Shows the rival in its HP panel (mUIRivalHP).
  void SetRivalHP(PlayerMain* pl);
  // A count-down of nSec seconds, shown as "countdown:"; at zero it starts Battle::Cur.
  void ShowDragonEffect(int nSec);
  void ShowKillEffect();
  // The script-driven battle panel (mLuaUIBattle).
  void HideLuaUIBattle();

  engine::Handle<PlayerMain> mUIRivalHP;
  engine::Handle<UICountDown> mStartCountDown;
  bool bLuaUIBattleShown = true;
};
