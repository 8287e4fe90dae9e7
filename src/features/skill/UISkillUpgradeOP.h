#pragma once
// The skill form's upgrade panel: shows one owned skill with its damage now and at the next
// level and the cost of a level, and raises it by one level (gold checked) or by up to five
// (the cost item and the level cap checked). At the highest level it asks once and closes.
// The answer comes back as an updated skill that the skill form forwards (OnSkChanged). Keeps
// the skill it shows, nothing else. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>

#include "fx/ui/UIEffectObjSpawn.h"
#include "item/UIItemButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIMessageBox.h"

class SkillItem;

class UISkillUpgradeOP : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t EVENT_ABILITY_UPGRADE = 400001;

  std::shared_ptr<SkillItem> mSkillItem;
  engine::Handle<engine::GameObject> btnSkill;  // the skill button's object
  engine::Handle<widgets::Label> txtDam;
  engine::Handle<widgets::Label> txtAddDam;
  engine::Handle<UIEffectObjSpawn> effUpg;
  engine::Handle<UIItemButton> btnCost;
  engine::Handle<widgets::Label> txtReqRoleLvl;

  void ShowFresh(const std::shared_ptr<SkillItem>& skit);
  void OnSkChanged(const std::shared_ptr<SkillItem>& pskold, const std::shared_ptr<SkillItem>& skit);
  void OnBtnUpgrade();
  void OnBtnUpgrade5();
  void OnClose();
  void OnConfirm(UIMessageBox::Message& msg);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillUpgradeOP>& b) {
    b.Field("btnSkill", &UISkillUpgradeOP::btnSkill)
        .Field("txtDam", &UISkillUpgradeOP::txtDam)
        .Field("txtAddDam", &UISkillUpgradeOP::txtAddDam)
        .Field("effUpg", &UISkillUpgradeOP::effUpg)
        .Field("btnCost", &UISkillUpgradeOP::btnCost)
        .Field("txtReqRoleLvl", &UISkillUpgradeOP::txtReqRoleLvl);
  }

 private:
  void _ShowUpgrade();
  // Closes the panel and opens the hub's gold purchase.
  void _ToGoldPurchase();
};
