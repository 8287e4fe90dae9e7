#pragma once
// The costume form: the class's costumes in a VIP tab and a special tab, a turnable preview of
// the role wearing the chosen costume with its shown wing and weapon, the detail panel, and the
// wear / get button (wear an owned costume, open the VIP charge, pay for the costume's charge
// package) and the premium-currency purchase. Its cells and the small wing preview component
// live here too. Widgets are held by handle. Main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "actor/MainRoleNotifier.h"
#include "actor/Player.h"
#include "features/equip/UIDressDetail.h"
#include "fx/ui/UI3DMiniScene.h"
#include "fx/ui/UIPlayer3D.h"
#include "item/EquipmentList.h"
#include "item/ItemPackage.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIMessageBox.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWidgetRepositioner.h"

// One costume cell: icon, name, the status mark and the not-owned background.
class UIEquipDressBtn : public UIListItem {
 public:
  engine::Handle<widgets::Sprite> picIcon, picHave, picBgNoHave;
  engine::Handle<widgets::Label> txtName;
  ItemBaseRow mConf, Confhhh;
  int32_t subcls = 4101;

  void ShowDress(const ItemBaseRow& conf, const ItemPtr& itdr, int32_t subcls);
  void updateDressData(const ItemBaseRow& conf) { mConf = Confhhh = conf; }
  void ShowNoDress();
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipDressBtn>& b);
};

// Shows a display role wearing one wing in its own mini scene.
class UIRoleDressed : public engine::Component {
 public:
  std::unique_ptr<Player> mPlayer;
  engine::Handle<UIPlayer3D> mP3d;
  engine::Handle<UI3DMiniScene> mMiniScene;
  engine::Handle<engine::GameObject> trPlayerModel;

  void ShowDressedRole(int32_t dressId, int32_t roleSubCls);
  static void RegisterFields(engine::ComponentTypeBuilder<UIRoleDressed>& b);
};

class UIEquipDress : public UIForm,
                     public EquipmentList::Listener,
                     public MainRoleNotifier::Listener,
                     public ItemPackage::Listener,
                     public widgets::MessageReceiver {
 public:
  enum eGetDressMethod : int { NONE = 0, FIRST_CHARGE = 1, BUY = 2, IMMEDIATE = 3 };
  static constexpr int32_t kSubVip = 4101, kSubSpecial = 4102;
  static constexpr int32_t kEventItemSetDress = 200311, kEventMallBuy = 103102, kMall = 111;
  static constexpr const char* vipTag = "vipTag";
  static constexpr const char* sepeicTag = "sepeicTag";
  static constexpr const char* kMiniScene = "UIMiniSceneEquipDecorate";

  engine::Handle<UIList> uilstEquipList;
  engine::Handle<UIGrid> grEquipList;
  engine::Handle<UIToggleGroup> cgEquipList, buttonGroup;
  engine::Handle<widgets::Toggle> vipToggle;
  engine::Handle<widgets::Label> txtName, buttonStateText, speChargeTxt;
  engine::Handle<widgets::Button> btnActivate;
  engine::Handle<engine::GameObject> hasWearLabel, dressTotalValuePanel, goRoleDrag;
  engine::Handle<UIPlayer3D> mP3d;

  std::unique_ptr<Player> mPlayer;
  engine::Handle<UI3DMiniScene> mMiniScene;
  engine::Handle<engine::GameObject> trPlayerModel;
  std::vector<ItemBaseRow> vipEquip, sepcEquip;
  int32_t subcls = kSubVip;
  int curVipDressIndex = 0, curSpecDressIndex = 0;
  engine::Handle<UIEquipDressBtn> getItem;
  float fLastRoleRotate = 90;

  void OnToggleSelect(widgets::Toggle* tg);
  void OnSelectDress(widgets::Toggle* tg);
  void onWearOrGetHandler();
  // Asks whether to buy the chosen costume for premium currency; the answer goes to
  // OnConfirmExitBattle.
  void OnBuyDress();
  void OnConfirmExitBattle(UIMessageBox::Message& msg);
  void OnBuyYB();
  void OnRoleDrag(engine::Vector2 offset);
  void OnClose();
  void OnBack() { OnClose(); }
  void showDressTotalValue();
  void hideDressTotalValue();

  void _CreatePlayer();
  void _ShowDressList();
  void initFirstItem(const ItemBaseRow& row, int32_t subcls);
  void _ShowModel(const ItemPtr& itdr, int32_t idx);
  void _ShowWingModel(const ItemPtr& itdr);
  int32_t CalDressBattle(const Item* it) const;

  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipDress>& b);

 protected:
  void _OnAwake() override;
  engine::Routine crHide() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  engine::Routine crShow();
  UIEquipDressBtn* _Cell(int i) const;
  // Fills the cells with a tab's rows and returns the worn costume's position, or `keep`.
  int _FillCells(const std::vector<ItemBaseRow>& rows, int32_t scl, int keep);
  void _SelectCell(int i);
  void _ShowStatusButtons();
  void _Rerun(bool totals);

  FormKit::ShownSubscriptions mShown;
};
