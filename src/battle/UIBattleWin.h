#pragma once
// The two bases of the forms a fight ends with, each a component on a result template's root:
// UIBattleWin for every win-side form (it keeps the result and the gained items, leaves the
// battle for the town, and answers its item cells' click and press), UIBattleResultFail for
// every defeat form (the role's defeat picture, three suggestions of what to strengthen from
// the "BattleResultFail" table, leaving for the town). The HUD loads one of them at the end
// of a fight and calls ShowResult; the form then runs by itself, its buttons and its
// template's animation sending the operations below by name. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "Msg/PassLevel.pb.h"
#include "battle/BattleResultFailConf.h"
#include "item/ItemContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIWidgetRepositioner.h"

#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"

class UIEffectObjSpawn;
class UIItemButton;
class UIBattleResultRewardItem;

// Shows the spawner's object and plays its effect from the start; nothing for none.
void UIBattleResultPlay(UIEffectObjSpawn* eff);
// Destroys the spawner's effect and hides its object; nothing for none.
void UIBattleResultClear(UIEffectObjSpawn* eff);

class UIBattleWin : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Button> btnBack;
  engine::Handle<UIList> uilstAwardItem;
  engine::Handle<UIGrid> grAwardItem;
  engine::Handle<widgets::ScrollView> uiscrAwardItem;
  Msg::PassLevel::Res mBattleRes;
  ItemContainer cnItemGain;

  // Stores the result and the gains; called again for each later result while shown.
  virtual void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains);
  // The wait overlay, then back to the town (a ruling duel to the secondary lobby).
  virtual void OnBattleExit();
  // The HUD's item view of the cell's item, and the small tip while the cell is pressed.
  static constexpr int32_t kViewItemType = 5;
  void InvokeViewItem(UIItemButton* cell);
  void InvokePressItem(UIItemButton* cell, bool bPressed);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleWin>& b) { AddFields(b); }
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("btnBack", &T::btnBack)
        .Field("uilstAwardItem", &T::uilstAwardItem)
        .Field("grAwardItem", &T::grAwardItem)
        .Field("uiscrAwardItem", &T::uiscrAwardItem);
  }

 protected:
  // Runs once before the form's first frame.
  virtual void _OnStart() {}
  void Start() override { _OnStart(); }
};

class UIBattleResultFail : public engine::Component, public widgets::MessageReceiver {
 public:
  // The town feature an advice entry's function id opens; empty for an id outside the list.
  static std::string FeatureOfFunction(int32_t fun);
  // Fills a three-entry advice list with the row for the main role's level into row; each
  // shown entry is handed to setOwner. Left as it is without a list, a grid or a row.
  static void FillAdvice(UIList* list, UIGrid* grid, BattleResultNode& row,
                         const std::function<void(UIBattleResultRewardItem&)>& setOwner);

  engine::Handle<widgets::Button> btnBack;
  engine::Handle<widgets::Sprite> picRole;
  engine::Handle<widgets::Label> txtTip;
  engine::Handle<UIList> uilstRoles;
  engine::Handle<UIGrid> grRoles;
  BattleResultNode BattleRe;
  Msg::PassLevel::Res mBattleRes;

  // Stores the result and fills the advice list for the main role's level.
  virtual void ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains);
  void OnBattleExit();
  void OnCrusadeExit();
  void OnExitToStrength();
  // The form's animation ended: the tip and the leave button show.
  void OnAnmDone();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleResultFail>& b) { AddFields(b); }
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("btnBack", &T::btnBack)
        .Field("picRole", &T::picRole)
        .Field("txtTip", &T::txtTip)
        .Field("uilstRoles", &T::uilstRoles)
        .Field("grRoles", &T::grRoles);
  }

 protected:
  virtual void _OnStart();
  void Start() override { _OnStart(); }
};
