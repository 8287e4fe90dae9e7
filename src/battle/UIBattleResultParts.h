#pragma once
// Pieces of the result forms: one star of a star row (UIBattleResultStar), and one entry of
// the defeat advice list (UIBattleResultRewardItem), whose click names the town feature to
// open on arrival and leaves the battle through the form that filled it. The entry shows its
// suggestion in its own icon and name (the skill-list cell it sits beside lands with the
// skill forms). Main thread only.
#include <cstdint>

#include "fx/ui/UIEffectObjSpawn.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "ui/UIList.h"

class UIBattleResultFail;
class UIBattleResultWarnTip;
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

class UIBattleResultStar : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Sprite> picStar;
  engine::Handle<UIEffectObjSpawn> effStar;

  // The first effect spawner on the star or below it, and the star sound.
  void PlayEff();
  // The star's own animation, when it has one; its event "PlayEff" plays the effect.
  void PlayAnim();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleResultStar>& b) {
    b.Field("picStar", &UIBattleResultStar::picStar).Field("effStar", &UIBattleResultStar::effStar);
  }
};

class UIBattleResultRewardItem : public UIListItem, public widgets::MessageReceiver {
 public:
  int32_t taskId = 0;
  engine::Handle<widgets::Sprite> recommd;
  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<UIBattleResultFail> owner;
  engine::Handle<UIBattleResultWarnTip> owner1;

  int GetID() override { return taskId; }
  void SetId(int32_t id) { taskId = id; }
  // In a fight: the feature to open in town, then leave through the owner.
  void OnClickHandler();
  // In town: the feature, then the town's entry step at once.
  void OnClickDirectToHandler();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBattleResultRewardItem>& b) {
    b.Field("recommd", &UIBattleResultRewardItem::recommd)
        .Field("picIcon", &UIBattleResultRewardItem::picIcon)
        .Field("txtName", &UIBattleResultRewardItem::txtName);
  }
};
