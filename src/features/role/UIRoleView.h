#pragma once
// The role view form: a role's name, level and experience, its model, worn equipment and
// attribute panel, and for the main role the bag, the entries to its neighbouring forms, the
// rename button and the fight badge's arming or purchase. Another role is shown read-only
// from its record. The role shown is held by id (the main role) or owned (another role's
// display character). Opened by the hub from the bundle "UIRoleView"; main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "Def/Role.pb.h"
#include "actor/MainRoleNotifier.h"
#include "data/SetEventNotifier.h"
#include "fx/ui/UIPlayer3D.h"
#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "item/UIItemButton.h"
#include "item/UIPackage.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"

class Player;
class UIRoleEquipPl;
class UIRoleViewAttr;

enum class eRoleViewType : int { None = 0, Package = 1, PersonalAttr = 2 };

class UIRoleView : public UIForm,
                   public ItemPackage::Listener,
                   public MainRoleNotifier::Listener,
                   public SetEventNotifier::Listener,
                   public EquipmentList::Listener,
                   public widgets::MessageReceiver {
 public:
  static constexpr int32_t kFieldFightBadge = 37;
  static constexpr int32_t kFuncArena = 5, kFuncWeapon = 21;
  static constexpr int32_t kCounterRename = 15101, kConstMaxRoleLevel = 501503, kItemExp = 502000;
  static constexpr int32_t kEventRename = 100020, kEventItemArm = 200301, kEventMallBuy = 103102;
  static constexpr int32_t kMallFixInvisible = 111, kItemFightBadge = 137001;

  UIRoleView();
  ~UIRoleView() override;  // where the other role's character is complete

  eRoleViewType eViewType = eRoleViewType::Package;
  float fLastRoleRotate = 90;
  bool switchFlag = true;
  engine::Handle<UIRoleViewAttr> mUIRoleAttr;
  engine::Handle<engine::GameObject> UIRoleViewPanel;
  engine::Handle<UIRoleEquipPl> mUIRoleEquip;
  engine::Handle<UIPackage> uiPackage;
  engine::Handle<UIPlayer3D> uiPlayer3D;
  engine::Handle<widgets::Sprite> picTitleAttr, picTitlePackage, picFightBadgeNotif;
  engine::Handle<widgets::Label> txtName, txtExp, txtFightBadgeOpen, txtFightBadgeLvl, txtWeaponLock;
  engine::Handle<widgets::ProgressBar> progExp;
  engine::Handle<engine::GameObject> plChangenane;
  engine::Handle<widgets::Button> btnChangeName, btnFightBadge, btnWeaponLock, dressButton, wingButtton,
      packageButtton, btnClose;

  // The role shown: the main role, or the display character of another role's record.
  Player* mTargetPlayer() const;
  void SetTargetPlayer(Player* pl);
  void ShowOtherPlayer(const Def::Role& role);
  void SwitchToAttrPl();
  void SwitchToPackagePl();
  void SwitchByViewType();
  void OnBtnSwitchPl();
  void OnFlipDone(const std::string& param);
  void OnRoleDrag(engine::Vector2 voffset);
  void InvokeViewItem(UIItemButton* btn);
  void InvokeViewPetItem(UIItemButton* btn);
  void OnClose();
  void OnBack();
  void OnBtnViewEquip();
  void OnBuyYB();
  void OnDecorate();
  void OnShowWind();
  void OnFlowerJournal();
  void OnTitleView();
  void OnPet();
  void OnBtnFightBadge();
  void OnBtnChangeName();
  void OnBtnWeaponLock();

  // The experience shown and its span: for the main role the held experience items, for
  // another role its record's own experience, each over the level's thresholds.
  static std::pair<int32_t, int32_t> ExpOf(const Def::Role& rec, bool isMe);

  void OnItemAdd(const ItemPtr&, int32_t) override { _BagChanged(); }
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override { _BagChanged(); }
  void OnItemDel(const ItemPtr&, int32_t) override { _BagChanged(); }
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnLevelChange(int32_t, int32_t) override;
  void OnAttrChanged(const Def::RoleAttr&, const Def::RoleAttr&, int32_t, int32_t) override;
  void OnSetEvent(const Msg::SetEvent::Res& result) override;
  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIRoleView>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  engine::Routine crHide() override;

 private:
  engine::Routine crShow();
  bool _IsMain() const;
  void _BagChanged();
  void _RefreshBaseUI(Player* target);
  void _RefreshFightBadge();
  void _RefreshOtherEquipBtns();
  void _ShowModel();
  void _ReleaseModel();
  void _JoinMainRole(bool join);

  // Another role's display character; none while the main role is shown.
  std::unique_ptr<Player> mOther;
  int64_t nMainId = 0;
  // The bag and events, joined on show; the main role's notices and worn list (with the slot
  // panel), joined while the main role is shown.
  FormKit::ShownSubscriptions mShown;
  FormKit::ShownSubscriptions mMainRoleLists;
};
