#pragma once
// The tower form's parts: a floor button (name, climbing look, the heads of the friends who
// stand on its floor), the detail panel of the next floor (start, sweep, the running sweep's
// wait panel and speed-up cost) and the sweep reward panel over the reward mail. The lord tower
// derives its button and detail panel from these. Rows are kept as copies; main thread only.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "battle/TowerMgr.h"
#include "features/quest/RankListMgr.h"
#include "features/social/MailList.h"
#include "features/stages/UIPveNPCAndRewards.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UICountDown.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UISelectBattleTower;

class UISelectBattleTowerBtn : public engine::Component, public RankListMgr::Listener, public widgets::MessageReceiver {
 public:
  using TowerStatus = TowerMgr::TowerStatus;

  engine::Handle<UISelectBattleTower> mForm;
  std::optional<Config::SceneBase::Item> mPveConf;  // none for a slot above the top floor
  engine::Handle<widgets::Label> txtName;
  engine::Handle<engine::GameObject> goOpened;
  engine::Handle<widgets::Sprite> picLock;
  int32_t level = 0;
  std::vector<engine::Handle<widgets::Sprite>> back;
  std::vector<engine::Handle<widgets::Sprite>> head;
  engine::Handle<widgets::Label> nametxt;
  engine::Handle<widgets::Label> leveltxt;

  virtual void ShowPve(const Config::SceneBase::Item* row, int32_t index, const TowerStatus& status);
  void showBuddy(int32_t lvl);
  void OnPress(bool pressed);
  void OnClickBuddy();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleTowerBtn>& b) { AddFields(b); }
  // The fields of this class, for the class and those derived from it.
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("txtName", &T::txtName)
        .Field("goOpened", &T::goOpened)
        .Field("picLock", &T::picLock)
        .Field("back", &T::back)
        .Field("head", &T::head)
        .Field("nametxt", &T::nametxt)
        .Field("leveltxt", &T::leveltxt);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // The look of a floor with a row; the lord tower's buttons show a label instead.
  virtual void _ShowLook(int32_t index, const TowerStatus& status);
  void _HideFriends();

 private:
  FormKit::ShownSubscriptions mWhileEnabled;
};

class UISelectBattleTowerLevelDetail : public engine::Component, public widgets::MessageReceiver {
 public:
  using TowerStatus = TowerMgr::TowerStatus;

  engine::Handle<UISelectBattleTower> mParent;
  std::optional<Config::SceneBase::Item> mPveConf;
  engine::Handle<widgets::Label> txtPveName, txtPveDesc;
  engine::Handle<engine::GameObject> plOP;
  engine::Handle<widgets::Button> btnSweep;
  engine::Handle<widgets::Label> txtBtnSweep;
  engine::Handle<widgets::Button> btnStartLevel;
  engine::Handle<engine::GameObject> plSweepWait;
  engine::Handle<widgets::Label> txtSweepFastCost;
  engine::Handle<UICountDown> cdSweepWait;
  engine::Handle<UIPveNPCAndRewards> mplNPCRewards;
  float fLastUpdateEllaps = 0;

  void ShowPve(const Config::SceneBase::Item* row);
  virtual void RefreshStatus(const TowerStatus& status);
  void _UpdateCost(const TowerStatus& status);
  void OnSweepCDZero(UICountDown* cd);
  void OnCounterUpdate() {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleTowerLevelDetail>& b) { AddFields(b); }
  // The fields of this class, for the class and those derived from it.
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("mParent", &T::mParent)
        .Field("txtPveName", &T::txtPveName)
        .Field("txtPveDesc", &T::txtPveDesc)
        .Field("plOP", &T::plOP)
        .Field("btnSweep", &T::btnSweep)
        .Field("txtBtnSweep", &T::txtBtnSweep)
        .Field("btnStartLevel", &T::btnStartLevel)
        .Field("plSweepWait", &T::plSweepWait)
        .Field("txtSweepFastCost", &T::txtSweepFastCost)
        .Field("cdSweepWait", &T::cdSweepWait)
        .Field("mplNPCRewards", &T::mplNPCRewards);
  }

 protected:
  void Update() override;
  // A fresh status of the panel's tower, for the cost refresh.
  virtual TowerStatus _FreshStatus() const { return TowerMgr::Instance().GetTowerStatus(); }
};

class UISelectBattleTowerRewards : public engine::Component, public widgets::MessageReceiver {
 public:
  MailPtr mMail;
  engine::Handle<UIGrid> grItems;
  engine::Handle<UIList> uilstItems;

  void ShowRewards(const MailPtr& mail);
  void OnBtnGetRew();
  void OnClose();
  void OnPressItem(engine::Component* btn, bool pressed);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISelectBattleTowerRewards>& b);
};
