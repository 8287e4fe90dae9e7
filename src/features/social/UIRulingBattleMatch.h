#pragma once
// The waiting form of the two solo matches: it joins the queue when shown (the multiplayer
// queue at once, the ruling queue after a random 0-15 s), counts the seconds waited, and
// leaves the queue when closed, a join still pending included. Its template is
// "UIRulingBattleMatch"; owned by its object, held by the hub that loaded it; main thread.
#include <cstdint>

#include "features/social/RulingBattleMatchMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "ui/FormKit.h"
#include "ui/UICountDown.h"
#include "ui/UIForm.h"

class UIRulingBattleMatch : public UIForm, public RulingBattleMatchMgr::Listener {
 public:
  static constexpr int32_t kMultiplayer = 2;
  static constexpr float kMaxJoinDelay = 15;

  // Close button.
  void OnClose();
  void ShowDescPanel();
  void HideDescPanel();
  // The queue's start in each kind (run by the show step).
  void OnStartBattle();
  void OnStartMultiplayerBattle();
  void OnMatchUpdate() override {}
  void OnRoleDataOK() override {}

  static void RegisterFields(engine::ComponentTypeBuilder<UIRulingBattleMatch>& b) {
    b.Field("lstTag", &UIForm::lstTag)
        .Field("TxtCurTime", &UIRulingBattleMatch::TxtCurTime)
        .Field("cdChat", &UIRulingBattleMatch::cdChat)
        .Field("playDescPanel", &UIRulingBattleMatch::playDescPanel);
  }

  int32_t _type = 0;
  float fSec = 0;
  // The delay the last ruling start waits, in seconds.
  float fJoinDelay = 0;
  engine::Handle<widgets::Label> TxtCurTime;
  engine::Handle<UICountDown> cdChat;
  engine::Handle<engine::GameObject> playDescPanel;

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void Update() override;
  // Waits the hub's fade before the form goes.
  engine::Routine crHide() override;

 private:
  engine::Routine crDelayedStart(float fDelay);

  FormKit::ShownSubscriptions mShown;
};
