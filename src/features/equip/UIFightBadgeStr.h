#pragma once
// The fight badge form: the worn badge (field 37), the strengthen material held, the badge's
// two first attributes, its experience towards the next level and that level's cost; one
// strengthen request per press, redrawn from the equipment update the answer brings. The
// badge is the worn record (replaced on each update); widgets are held by handle. Main thread.
#include <cstdint>
#include <memory>
#include <string_view>

#include "Cfg/ItemUpgrade.pb.h"
#include "item/EquipItem.h"
#include "item/EquipmentList.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ProgressBar.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"

class UIFightBadgeStr : public UIForm, public EquipmentList::Listener, public widgets::MessageReceiver {
 public:
  static constexpr int32_t kBadgeField = 37;
  static constexpr int32_t MTRL_IDX = 202006;
  static constexpr int32_t kEventItemUpgrade = 200201;

  engine::Handle<UIItemButton> btnItem, btnMtrlCur, btnCostMtrl;
  engine::Handle<widgets::Label> txtAttr, txtAttr2, txtProgStrExp;
  engine::Handle<widgets::ProgressBar> progStrExp;
  engine::Handle<engine::GameObject> plRulesDesc;
  engine::Handle<widgets::Button> btnStrEx;
  ItemPtr mItem;

  void ShowItem();
  void OnClose();
  void OnBtnUpgrade();
  void OnShowRules();
  void OnCloseRules();
  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIFightBadgeStr>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  // The badge's strengthen step at its level; none at the last level or without a badge.
  const Config::ItemUpgrade::Item* _LevelStep() const;
  void _ShowMaterial();
  void _ShowAttributes();
  void _ShowButton();
  FormKit::ShownSubscriptions mShown;
};
