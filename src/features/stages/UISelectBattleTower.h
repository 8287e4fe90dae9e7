#pragma once
// The tower form: the column of tower floors (scene category 13) with the next floor's detail,
// the start of a floor, the server-run timed sweep with its speed-up and end check, the climb's
// reset, the sweep reward mail, the friends on each floor, the Lua rank and rules panels and
// the jump to the secret rooms. Template "UITower", opened by the hub. The lord tower form
// derives from it. Main thread only.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "actor/MainRoleNotifier.h"
#include "battle/TowerMgr.h"
#include "features/quest/RankListMgr.h"
#include "features/social/MailManager.h"
#include "features/stages/UIPveNPCAndRewards.h"
#include "features/stages/UISelectBattleTowerParts.h"
#include "item/ItemPackage.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "ui/FormKit.h"
#include "ui/UICountDown.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UILuaNode.h"
#include "ui/UIMessageBox.h"
#include "ui/UIWidgetRepositioner.h"

class UISelectBattleTower : public UIForm,
                            public ItemPackage::Listener,
                            public MainRoleNotifier::Listener,
                            public MailManager::Listener,
                            public RankListMgr::Listener,
                            public widgets::MessageReceiver {
 public:
  using TowerStatus = TowerMgr::TowerStatus;
  static constexpr int32_t MAIL_BABEL_SWEEP_AWARD = 9001;
  static constexpr int32_t COUNTER_BABEL_SWEEP = 9001, COUNTER_BABEL_RESET = 17200;
  static constexpr int32_t EVENT_BABEL_SWEEP_SPEEDUP = 204000, EVENT_BABEL_SWEEP_OVER = 204001;
  static constexpr int32_t RANK_TOWER_BUDDIES = 3, RANK_TOP_ARENA = 16385;
  static constexpr int32_t kSecretRoomFloor = 30;
  static constexpr float kRankOutX = 534, kRankInX = -277.0601f, kRankY = -61, kRankSeconds = 0.4f;

  engine::Handle<UISelectBattleTowerLevelDetail> mBattleDetail;
  engine::Handle<widgets::Button> btnReward;
  engine::Handle<widgets::Label> txtResetRemain;
  engine::Handle<widgets::Button> btnReset;
  engine::Handle<widgets::Label> txtMaxArchievedLevel;
  engine::Handle<widgets::Button> btnStartBattle;
  engine::Handle<UIGrid> grLevels;
  engine::Handle<UIList> uilstLevels;
  engine::Handle<widgets::ScrollView> svLevels;
  engine::Transform* trPlbtnLevel00 = nullptr;  // a template part, lives with the form
  engine::Handle<engine::GameObject> goRules;
  engine::Handle<UISelectBattleTowerRewards> mplRewards;
  engine::Handle<UIPveNPCAndRewards> mplTempNPCRewards;
  engine::Transform* trTempNPCRewardsContent = nullptr;
  engine::Handle<widgets::Label> txtTempLevelTitle;
  engine::Color clTowerTextPassed;
  engine::Color clTowerTextCur;
  engine::Handle<engine::GameObject> goSweepingSt;
  engine::Handle<UICountDown> cdSweepingSt;
  engine::Handle<UILuaNode> nodeRank;
  engine::Handle<engine::GameObject> goSecretRoom;
  TowerStatus mTowerStatus;
  // Entry k is the button of floor index k.
  std::vector<engine::Handle<UISelectBattleTowerBtn>> lstBtnCached;
  bool flagRank = false;
  engine::Handle<widgets::Button> btnRight;
  engine::Handle<engine::GameObject> RankOb;
  engine::Handle<UILuaNode> nodeRule;
  engine::Handle<engine::GameObject> ruleObj;

  UISelectBattleTower();

  // The controls.
  virtual void OnStartBattle();
  virtual void OnSweepBattle();
  void OnSweepBattleFast();
  void OnBtnReset();
  void OnConfirmReset(UIMessageBox::Message& m);
  void OnShowRewards();
  void OnShowRules();
  void OnHideRules();
  void ShowRank();
  void HideRank();
  void ShowRule();
  void OnSecretRoom();
  void OnOpenCharge();
  void OnClose();
  void OnBack();
  void OnClickBtnPve(engine::Component* sbb);
  void OnPressPveBtn(UISelectBattleTowerBtn* btn, bool pressed);

  virtual void RefreshTowerStatus();
  virtual void _RefreshStatus();
  void RecheckCDOK();
  void _RefreshPveList();
  virtual void _RefreshDetail();
  void _RefreshSweepAward();
  virtual void _IsShowSecretRoom();
  MailPtr GetRewardMail() const;
  void reqRankBuddy();

  // The list items the column rows take for focus floor F over N floors (R + 1).
  static int32_t ColumnItems(int32_t focus, int32_t floors);
  // The floors of this form's tower.
  virtual const std::vector<Config::SceneBase::Item>& Floors() const { return TowerMgr::Instance().lstPVE; }
  // True while the sweep-end check routine is running.
  bool IsCheckingSweep() const { return mCheckRoutine.IsRunning(); }

  void OnItemAdd(const ItemPtr&, int32_t) override {}
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override {}
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnLevelChange(int32_t, int32_t) override {}
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  void OnAttrChanged(const Def::RoleAttr&, const Def::RoleAttr&, int32_t, int32_t) override {}
  void OnPlayerVipInfoChange() override {}
  void OnMailAdd(const Def::Mail& newMail) override;
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override;
  void OnSelfRankUpdate() override {}
  void OnRankUpdate(int32_t) override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleTower>& b) { AddFields(b); }
  // The fields of this class, for the class and those derived from it.
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("lstTag", &UIForm::lstTag)
        .Field("mBattleDetail", &T::mBattleDetail)
        .Field("btnReward", &T::btnReward)
        .Field("txtResetRemain", &T::txtResetRemain)
        .Field("btnReset", &T::btnReset)
        .Field("txtMaxArchievedLevel", &T::txtMaxArchievedLevel)
        .Field("btnStartBattle", &T::btnStartBattle)
        .Field("grLevels", &T::grLevels)
        .Field("uilstLevels", &T::uilstLevels)
        .Field("svLevels", &T::svLevels)
        .Field("trPlbtnLevel00", &T::trPlbtnLevel00)
        .Field("goRules", &T::goRules)
        .Field("mplRewards", &T::mplRewards)
        .Field("mplTempNPCRewards", &T::mplTempNPCRewards)
        .Field("trTempNPCRewardsContent", &T::trTempNPCRewardsContent)
        .Field("txtTempLevelTitle", &T::txtTempLevelTitle)
        .Field("goSweepingSt", &T::goSweepingSt)
        .Field("cdSweepingSt", &T::cdSweepingSt)
        .Field("nodeRank", &T::nodeRank)
        .Field("goSecretRoom", &T::goSecretRoom)
        .Field("btnRight", &T::btnRight)
        .Field("RankOb", &T::RankOb)
        .Field("nodeRule", &T::nodeRule)
        .Field("ruleObj", &T::ruleObj);
  }

 protected:
  engine::Routine crHide() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  // The steps of showing that both towers share, up to the reward button.
  void _ShowCommon();
  void _FocusFloor(int32_t v);
  void _PlayAnimation();
  engine::Routine _crRecheckCDOK();
  // The button components of one block of four ("btn1".."btn4" under tr).
  virtual UISelectBattleTowerBtn* _BtnIn(engine::Transform* tr, int32_t j) const;

  engine::RoutineHandle mCheckRoutine;
  // The tower opens a waiting reward by itself; the lord tower only shows its button.
  bool bOpenRewardsOnShow = true;

 private:
  FormKit::ShownSubscriptions mShown;
};
