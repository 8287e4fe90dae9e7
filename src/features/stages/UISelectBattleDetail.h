#pragma once
// The stage detail panel inside the stage and crusade forms: the stage's name, rewards, own
// and recommended combat power, stars and entries left, its enemy and reward panel and, for a
// three-star stage, the sweep panel. Its start control is the road into a stage: the
// combat-power warning, the energy check, the elite friend step, the free-entry check with
// the offer to buy entries, and the scene change request. Owned by its object; main thread.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "features/social/UIFriendInvite.h"
#include "features/stages/UIBattleAutoPl.h"
#include "features/stages/UIPveNPCAndRewards.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIMessageBox.h"

class Player;

class UISelectBattleDetail : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t SCENE_PVE_NORMAL = 10, SCENE_PVE_ELITE = 11, SCENE_PVE_CRUSADE = 17,
                           SCENE_PVE_ANCIENT = 19;
  static constexpr int32_t EVENT_SCENE_RESET = 301000;

  // The most recently created panel.
  static UISelectBattleDetail* Instance() { return sInstance.Get(); }

  engine::Handle<engine::GameObject> goParent;
  engine::Handle<UIBattleAutoPl> uiBattleAuto;
  engine::Handle<UIPveNPCAndRewards> mplNpcRewards;
  // A copy: the row outlives a redelivery of the scene table.
  std::optional<Config::SceneBase::Item> mPveConf;
  engine::Handle<widgets::Button> btnStart;
  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<widgets::Label> txtPveName, txtPveDesc, txtPveBE, txtPveGold, txtPveExp, txtPveGlory;
  engine::Handle<widgets::Label> txtCombat, txtRecomCombat;
  std::vector<engine::Handle<widgets::Sprite>> arStars;
  engine::Handle<widgets::Sprite> picAlreadyPerfect;
  engine::Handle<widgets::Label> txtCostEnergy;
  engine::Handle<engine::GameObject> goRemainTimes;
  engine::Handle<widgets::Button> btnRemainTimesBuy;
  engine::Handle<widgets::Label> txtRemainTimes;
  bool isOpenBattleFail = false;
  int64_t i64SelFriend = 0;
  bool isHidePve = false;
  engine::Handle<UIFriendInvite> friendGO;
  // Own and recommended combat power of the stage shown.
  int32_t nCombat = 0, nRecommend = 0;

  void ShowPve(const Config::SceneBase::Item* stage);
  void ShowHidePve(const Config::SceneBase::Item* stage);
  void OnInviteFriend();
  void EnterBattleScene();
  void OnEnterBattle();
  void OnBtnResetTimes();
  void OnConfirmResetTimes(UIMessageBox::Message& m);
  void OnConfirmCharge(UIMessageBox::Message& m);
  void OnBtnSelFriend();
  void cbSelFriend(const Player* player);
  void OnCounterUpdate();
  void OnClose();
  void OnBtnBG();

  // Whether the energy held pays the stage; opens the energy purchase form when it does not.
  bool _EnergyEnough();
  void _ShowRemainTimes();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleDetail>& b) {
    b.Field("goParent", &UISelectBattleDetail::goParent)
        .Field("uiBattleAuto", &UISelectBattleDetail::uiBattleAuto)
        .Field("mplNpcRewards", &UISelectBattleDetail::mplNpcRewards)
        .Field("btnStart", &UISelectBattleDetail::btnStart)
        .Field("picIcon", &UISelectBattleDetail::picIcon)
        .Field("txtPveName", &UISelectBattleDetail::txtPveName)
        .Field("txtPveDesc", &UISelectBattleDetail::txtPveDesc)
        .Field("txtPveBE", &UISelectBattleDetail::txtPveBE)
        .Field("txtPveGold", &UISelectBattleDetail::txtPveGold)
        .Field("txtPveExp", &UISelectBattleDetail::txtPveExp)
        .Field("txtPveGlory", &UISelectBattleDetail::txtPveGlory)
        .Field("txtCombat", &UISelectBattleDetail::txtCombat)
        .Field("txtRecomCombat", &UISelectBattleDetail::txtRecomCombat)
        .Field("arStars", &UISelectBattleDetail::arStars)
        .Field("picAlreadyPerfect", &UISelectBattleDetail::picAlreadyPerfect)
        .Field("txtCostEnergy", &UISelectBattleDetail::txtCostEnergy)
        .Field("goRemainTimes", &UISelectBattleDetail::goRemainTimes)
        .Field("btnRemainTimesBuy", &UISelectBattleDetail::btnRemainTimesBuy)
        .Field("txtRemainTimes", &UISelectBattleDetail::txtRemainTimes)
        .Field("friendGO", &UISelectBattleDetail::friendGO);
  }

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<UISelectBattleDetail> sInstance;
};
