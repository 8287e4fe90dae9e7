#pragma once
// The HUD view of the player-against-player and timed fights (dragon, duel, guild war, escort
// robbery): the battle HUD with the remaining-time clock, the rival's HP panel, the 3-second
// count-down that starts timed fights, the knock-out effect, the duel start effect, and the
// gold and war points gained for the result forms. Main thread only.
#include <cstdint>

#include "actor/MainRoleNotifier.h"
#include "battle/UIBattle.h"
#include "item/Item.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/Object.h"
#include "ui/FormKit.h"

class UIBattleDuelEffect;
namespace widgets {
class Label;
}

class UIBattlePVP : public UIBattle, public ItemOPNotifier::Listener, public MainRoleNotifier::Listener {
 public:
  static constexpr float kDuelTotalTime = 60;
  static constexpr float kDragonTotalTime = 120;

  static UIBattlePVP* Load(engine::Transform* parent);

  // Shows the rival in its HP panel (mUIRivalHP) and keeps it as the rival.
  void SetRivalHP(PlayerMain* pl);
  // The count-down of nSec seconds before a timed fight; the battle starts when it is over.
  void ShowDragonEffect(int nSec);
  // After 0.2 s the knock-out effect, on the view's screen-effect spawner.
  static constexpr const char* kKillEffect = "Prefab/Effect/Ui/UI_KO";
  void ShowKillEffect();
  // The duel's start effect, when its synchronised start arrives.
  void ShowDuelStartEffect();
  void OnStartEffectEnd();
  // The script-driven battle panel (mLuaUIBattle).
  void HideLuaUIBattle();
  void OnMainRoleCreated() override;
  // The win form is up: a start effect still playing and the sync wait go.
  void OnBattleWinShow(UIBattleWin* ui) override;
  // The clock's text for `left` seconds: "mm:ss", never below 00:00.
  static std::string ClockText(float left);

  void OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) override;
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattlePVP>& b);

  engine::Handle<UISelfPlayerHP> mUIRivalHP;
  engine::Handle<widgets::Label> txtCountDown;
  engine::Handle<UIBattleDuelEffect> mStartEff;
  ItemPtr GoldItem;
  int32_t Addpoint = 0;
  bool bCountDownEnable = false;
  float fTimeToWait = 0;
  float fInterval = 0;
  // The rival shown, and whether the script panel is shown.
  engine::Handle<PlayerMain> mRival;
  bool bLuaUIBattleShown = true;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void _BattleUpdate(float dt) override;
  void _HideUIOnBattleEnd() override;

 private:
  void _ShowRemainingTime();
  // The pre-start count's number, on the announcements' count-down.
  void _ShowStartCount(int nSec);
  engine::Routine crShowKillEffect();
  FormKit::ShownSubscriptions mWhileEnabled;
};
