#pragma once
// The star-up result form: the skill before and after its star rise, with the damage
// multiplier of both stars, the damage gained and the star texts. Loaded once by the hub from
// "UISkillUpStar" of the bundle "UISkill" and shown modal for each rise. Main thread only.
#include <memory>
#include <string_view>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

class SkillItem;

class UISkillUpStarTip : public UIForm, public widgets::MessageReceiver {
 public:
  std::shared_ptr<SkillItem> mSkillItem;
  engine::Handle<engine::GameObject> btnItemOld, btnItemNew;
  engine::Handle<widgets::Label> txtDamOld, txtDamNew, txtDamNewDelta;
  engine::Handle<engine::GameObject> plAttr2;
  engine::Handle<widgets::Label> txtSpecOld, txtSpecNew;

  void ShowSkill(const std::shared_ptr<SkillItem>& skit);
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillUpStarTip>& b) {
    b.Field("btnItemOld", &UISkillUpStarTip::btnItemOld)
        .Field("btnItemNew", &UISkillUpStarTip::btnItemNew)
        .Field("txtDamOld", &UISkillUpStarTip::txtDamOld)
        .Field("txtDamNew", &UISkillUpStarTip::txtDamNew)
        .Field("txtDamNewDelta", &UISkillUpStarTip::txtDamNewDelta)
        .Field("plAttr2", &UISkillUpStarTip::plAttr2)
        .Field("txtSpecOld", &UISkillUpStarTip::txtSpecOld)
        .Field("txtSpecNew", &UISkillUpStarTip::txtSpecNew);
  }
};
