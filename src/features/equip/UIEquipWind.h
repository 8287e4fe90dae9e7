/*
 * Declares the wing list entry and the form that owns the selection state shared by its handlers.
 * A position in itemList names both a catalogue row and a list cell; selecting a cell moves its
 * row to configItem and its toggle to curToggle. Notifications carry their own data, but the form
 * uses them only as a signal to replay curToggle. The preview works on a separate Player owned by
 * the form.
 */
#pragma once
// The wing form: every wing of the catalogue as a list entry with its ownership marks, a
// turnable preview of the role wearing the chosen wing, its detail panel, the wear / take-off /
// gacha button, the strengthen panel and the spare-copies panel. It follows the bag, the
// equipment and the role's counters while shown. Widgets are held by handle. Main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "actor/MainRoleNotifier.h"
#include "actor/Player.h"
#include "features/equip/UIEquipWingStr.h"
#include "features/equip/UIWingDetail.h"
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
#include "ui/UIWidgetRepositioner.h"
#include "ui/UIToggleGroup.h"

// One entry of the wing list: icon, name, level and the have / not-have marks.
class UIEquipWingBtn : public UIListItem {
 public:
  engine::Handle<widgets::Sprite> picIcon, picHave, picNoHave;
  engine::Handle<widgets::Label> txtName, lv;
  // Both hold the row last passed to ShowDress; OnToggleSelect reads mConf to learn which wing an
  // entry stands for.
  ItemBaseRow mConf, Confhhh;
  // Equipment field in which ShowDress looks for the worn wing; each call overwrites it.
  int32_t subcls = 81;

  void ShowDress(const ItemBaseRow& row, const ItemPtr& itdr, int32_t subcls);
  // ShowDress may be called with the entry's own mConf, so row can refer to the member assigned
  // here. That works because Confhhh is written first and mConf then gets the same value back.
  void updateDressData(const ItemBaseRow& row) { mConf = Confhhh = row; }
  void ShowNoDress();
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWingBtn>& b);
};

// The listener bases receive calls only between _OnShow and _OnHide, while mShown holds the
// subscriptions.
class UIEquipWind : public UIForm,
                    public EquipmentList::Listener,
                    public MainRoleNotifier::Listener,
                    public ItemPackage::Listener,
                    public widgets::MessageReceiver {
 public:
  // Operation code put into Msg.OperItems.Req, together with the item's id, to wear an owned wing.
  static constexpr int32_t kEventItemSetWing = 200313;
  static constexpr const char* kMiniScene = "UIMiniSceneEquipDecorate";

  // Owned here, while the 3D view gets only a raw pointer. Call ReleasePlayer on the view before
  // replacing it, as createModel does.
  std::unique_ptr<Player> mPlayer;
  engine::Handle<UIPlayer3D> mP3d;
  // This handle and trPlayerModel aren't registered as fields; createModel fills them each time
  // the form is shown.
  engine::Handle<UI3DMiniScene> mMiniScene;
  engine::Handle<engine::GameObject> trPlayerModel;
  engine::Handle<UIGrid> grEquipList;
  engine::Handle<UIList> uilstEquipList;
  engine::Handle<UIToggleGroup> cgEquipList;
  // Last selected toggle, replayed by the change listeners. Being a handle, it yields null once
  // the toggle is gone, and the replay then does nothing.
  engine::Handle<widgets::Toggle> curToggle;
  engine::Handle<UIEquipWingBtn> getItem;
  // Loaded again at each showing; its order must match the list cells.
  std::vector<ItemBaseRow> itemList;
  // Row of the selected wing, used to find the owned copy for the strengthen panel. Empty until a
  // row has been selected.
  ItemBaseRow configItem;
  // Start selection for _ShowDressList, which moves it to the displayed wing. Clicking another
  // entry doesn't change it.
  int curWingIndex = 0;
  engine::Handle<UIWingDetail> wingDetail;
  engine::Handle<widgets::Label> wearLabel, titleEquipName;
  engine::Handle<widgets::Button> equipButton;
  engine::Handle<engine::GameObject> allBattlePower;
  engine::Handle<UIEquipWingStr> mEquipWingStr;
  engine::Handle<UIUnUseWings> plResolve;
  engine::Handle<engine::GameObject> goRoleDrag;
  // Preview angle in degrees. It outlives hiding the form, so the role is seen at the same angle
  // on the next showing.
  float fLastRoleRotate = 90;

  void OnToggleSelect(widgets::Toggle* tgcur);
  void onWearOrGetHandler();
  void OnStrong();
  void OnClose();
  void OnBack() { OnClose(); }
  void OnRoleDrag(engine::Vector2 voffset);
  void OnBuyYB();
  void OnShowAllBattlePower();
  void OnHideAllBattlePower();

  void createModel();
  void _ShowDressList();
  void ShowUnnecessary();
  void initFirstItem(const ItemBaseRow& row, int32_t subcls);
  void _ShowModel(const ItemPtr& itdr, int32_t idx);
  int32_t CalDressBattle(const Item* it) const;

  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void OnCounterUpdate(const Def::Counter* oldCnt, const Def::Counter& cnt) override;
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr& itold, const ItemPtr& it, int32_t oper) override;
  void OnItemDel(const ItemPtr& it, int32_t oper) override;
  // Required by the listener interface; numeric changes affect nothing on this form.
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipWind>& b);

 protected:
  void _OnAwake() override;
  engine::Routine crHide() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  engine::Routine crShow();
  UIEquipWingBtn* _Entry(int i) const;
  void _RefreshDetail(const ItemBaseRow& row);
  void _FollowStrengthen();

  // Groups the subscriptions made in _OnShow so that _OnHide can end them in one call.
  FormKit::ShownSubscriptions mShown;
};
