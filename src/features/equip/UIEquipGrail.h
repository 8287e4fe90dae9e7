#pragma once
// The grail form: the worn grail in an item cell, one row per random attribute with its value
// and, while orange pieces are chosen, the range the chosen pieces would add; the bag's orange
// (rank 5) wearable pieces to choose; the feed request with every chosen piece, and the flight
// of the fed pieces to the grail widget on success. One feed is in flight at a time. Cells and
// widgets are held by handle. Main thread.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "features/equip/UIGrail.h"
#include "features/equip/UIJewelryItemButton.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/Item.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIWidgetRepositioner.h"
#include "ui/UIList.h"

class UIEquipGrail : public UIForm, public ItemOPNotifier::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kEventGrailUpgrade = 200240;
  static constexpr int32_t kTextNoGrail = 586, kTextNothingChosen = 587;
  static constexpr int kFastSelect = 15;
  // A feed whose answer never comes frees the feed button after this long.
  static constexpr float kFeedWaitSeconds = 5.0f;

  engine::Handle<engine::GameObject> plViewRules;
  engine::Handle<widgets::Button> btnGrail;
  engine::Handle<widgets::Label> txtGrailtip;
  engine::Handle<UIGrail> uiGrail;
  engine::Handle<UIList> uilstJew;
  engine::Handle<UIGrid> grJew;
  engine::Handle<widgets::ScrollView> svJew;
  engine::Handle<UIList> uilstAttrsNow;
  engine::Handle<UIGrid> grAttrsNow;
  engine::Handle<widgets::ScrollView> svAttrsNow;
  engine::Handle<widgets::Label> txtNotHaveOrange;
  engine::Handle<UIItemButton> mGrailNow;
  engine::Handle<UIEffectObjSpawn> effUpdated;
  engine::Handle<UIList> uilstEffFly;

  ItemPtr mGrailItem;
  std::vector<engine::Handle<UIJewelryItemButton>> mLstChoseItem;
  std::string sGrailError, sStrengthenError;
  int32_t nHundred = 100;
  std::string sAttrAdd = "[2ae037](+{0}%-{1}%)[-]";
  std::string sAttrWhite = "[7b9edf]{0}[-][e2f2fe]+{1}%{2}[-] ";
  std::string sAttrAddGreen = "[7b9edf]{0}[-][2ae037]+{1}%{2}[-] ";
  std::string sAttrAddBlue = "[7b9edf]{0}[-][006ee9]+{1}%{2}[-] ";
  std::string sAttrAddPurple = "[7b9edf]{0}[-][ff00ff]+{1}%{2}[-] ";
  std::string sAttrAddOrange = "[7b9edf]{0}[-][ffb904]+{1}%{2}[-] ";
  std::string sHpIcon = "RoleView/HpIocn", sAttackIcon = "RoleView/AtkIcon", sDefenseIcon = "RoleView/DefIcon";

  // A feed was sent and its answer has not come.
  bool IsFeeding() const { return bFeeding; }

  void OnClose();
  void OnBtnViewRules();
  void OnBtnFastSelect();
  void OnBtnStrengthen();
  void OnChooseItem(UIJewelryItemButton* jewBtn);
  void InvokeItemView(UIItemButton* btn);
  void ShowGridContent();
  void ShowOrangeJewelry();
  void _RefreshGrail();
  void _ShowGrailAttrs();
  std::map<int32_t, int32_t> _AddDetailAttr() const;
  int32_t _GetAttrByAttrType(int32_t type, int32_t lvl) const;
  const std::string& _ValueToColor(int32_t value) const;
  const std::string& _GetSpriteName(int32_t type) const;
  engine::Routine crPlayGrailEffet();
  static void _PlayEffect(UIEffectObjSpawn* obj);

  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipGrail>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  engine::Routine crFeedWait(int32_t nFeed);
  FormKit::ShownSubscriptions mShown;
  bool bFeeding = false;
  int32_t nFeedSeq = 0;
};
