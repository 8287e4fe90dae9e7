#pragma once
// The crusade form: the run's chain of up to ten stages (scenes from role counters) fought in
// order with one hit-point pool, a treasure box per passed stage paid out by mail, the run's
// reset, and the sweep up to the best run whose results come as a mail the sweep report
// shows. Stages start through the stage detail panel. Template "UICrusade", opened by the
// hub. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Mail.pb.h"
#include "actor/MainRoleNotifier.h"
#include "battle/CrusadeMgr.h"
#include "features/social/MailManager.h"
#include "features/stages/UISelectBattlePage.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/ItemContainer.h"
#include "item/ItemPackage.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UILayoutWidgets.h"
#include "ui/UIList.h"
#include "ui/UIMessageBox.h"

class UICrusade;
class UISelectBattleDetail;

// A stage of the run: its icon, and the effect while it is the next one.
class UICrusadePVEBtn : public UISelectBattleBtn {
 public:
  engine::Handle<UICrusade> mParent;
  engine::Handle<UIEffectObjSpawn> effCur;
  std::string sType, sEffPrefix;

  void ShowPveContent(const Config::SceneBase::Item* stage) override;
  void SetStatus(bool next, bool passed);
  static void RegisterFields(engine::ComponentTypeBuilder<UICrusadePVEBtn>& b);
};

// A treasure box of the run: claimable, opened or not yet earned.
class UICrusadeAwardBtn : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> goActive, goAlreadyGot, goEvent;
  engine::Handle<widgets::Button> btn;
  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<UIEffectObjSpawn> effCur;
  std::string sEvent;
  int32_t nIndex = 0;
  bool bCanGet = false, bAlreadyGot = false;

  void SetStatus(int32_t index, bool canGet, bool alreadyGot, const std::string& suffix);
  void OnClick();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UICrusadeAwardBtn>& b);
};

class UICrusade : public UIForm,
                  public ItemPackage::Listener,
                  public MainRoleNotifier::Listener,
                  public MailManager::Listener,
                  public widgets::MessageReceiver {
 public:
  static constexpr int32_t REW_ITEMGROUP_START = 1700012, REW_ITEMGROUP_STEP = 10, MIN_VIP_RESET_TIMES = 10;
  static constexpr int32_t MAX_STAGES = 10;
  static constexpr int32_t COUNTER_CRUSADE_MAX = 9960, CONST_CRUSADE_SWEEP_HP_RECOVER = 520004,
                           CONST_CRUSADE_SWEEP_VIP_LIMIT = 520018, CONST_CRUSADE_SWEEP_RESET_TIMES = 520019;
  static constexpr int32_t MAIL_CRUSADE_SWEEP_AWARD = 9004, MAIL_STATUS_READ = 1, MAIL_STATUS_EXTRACTED = 2;

  engine::Handle<widgets::Panel> plPageDrag;
  engine::Handle<UIList> uilstBtns;
  engine::Handle<engine::GameObject> trPosParent, trPathParent, playDesc;
  engine::Handle<UIList> uilstAwards;
  engine::Handle<UISetChildListPosition> posAwards;
  engine::Handle<widgets::Label> txtResetTip;
  engine::Handle<widgets::Button> btnReset;
  engine::Handle<widgets::Sprite> picReset;
  engine::Handle<engine::GameObject> goSelfSt;
  engine::Handle<widgets::Label> txtMyName;
  engine::Handle<widgets::Sprite> picMyFace, picMyHP;
  engine::Handle<widgets::Label> txtMyHP;
  engine::Handle<engine::GameObject> goArrow;
  engine::Handle<UISelectBattleDetail> mDetail;
  std::vector<Config::SceneBase::Item> lstPVE;
  engine::Handle<widgets::Label> txtBoxRewGold;
  engine::Handle<widgets::Widget> picBoxRewBG;
  std::vector<std::string> arIcons, arBoxs;
  engine::Handle<widgets::ScrollView> svPage;
  engine::Handle<widgets::Label> txtResetBtn;
  CrusadeMgr::CrusadeStatus mCStatus;
  int32_t nHPOriWidth = 0;
  std::string sReset, sSweep, sResetTip, sSweepTip;

  void OnClickBtnPve(UISelectBattleBtn* button);
  void OnBtnAward(UICrusadeAwardBtn* box);
  void OnBtnHideRewTip();
  void OnBtnReset();
  void OnConfirmReset(UIMessageBox::Message& m);
  void OnConfirmGetReward();
  void _ConfirmSweep();
  bool _CanSweep() const;
  void _AutoReset();
  void _CrusadeSweep(const Def::Mail& mail);
  // The mail's item entries cut into runs of one event each.
  static std::vector<std::shared_ptr<ItemContainer>> SweepRuns(const Def::Mail& mail);
  std::string _GetBoxIconSurfix(int32_t n) const;
  std::vector<UICrusadePVEBtn*> StageButtons() const;
  std::vector<UICrusadeAwardBtn*> Boxes() const;

  void _RegetStatus();
  void _RefreshMyFace();
  void _RegetPVEList();
  void _CreatePVEBtns();
  void _RefreshUIStatus();

  void OnItemAdd(const ItemPtr&, int32_t) override {}
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override {}
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  void OnMailAdd(const Def::Mail& mail) override;
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UICrusade>& b);

 protected:
  void _OnAwake() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  engine::Routine crHide() override;

 private:
  void _ClaimAwardMail(int32_t waitText);
  engine::Routine crRebuild();

  FormKit::ShownSubscriptions mShown;
};
