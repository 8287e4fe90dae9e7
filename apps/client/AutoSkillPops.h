#pragma once
// The unattended run's skill upgrade step: in its turn on the road, it opens the skill form,
// and there the upgrade panel for the first skill that can level up (else the first held), as
// the detail's upgrade button does; presses its one-level upgrade (Msg.OperItems.Req 400001),
// which the form answers by refreshing the panel; then presses the form's preview and waits
// until the preview has closed itself (the caster stands again and no projectile is left) and
// released its mini battle. Each request and answer is logged; a form that does not show gives
// the step up, an answer that does not come within kRoadAnswerSeconds is logged and the step
// goes on, and a preview that does not end within kPreviewSeconds is closed. Kept across scene
// loads; main thread only.
#include <cstdint>
#include <memory>

#include "AutoRoad.h"
#include "actor/skill/PlayerSkillNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class SkillItem;
class UISkill;
class UISkillUpgradeOP;

class AutoSkillPops : public engine::Component, public PlayerSkillNotifier::Listener {
 public:
  // A preview plays its skill through, which may take longer than an answer.
  static constexpr float kPreviewSeconds = 15.0f;

  void OnSkillAdd(const std::shared_ptr<SkillItem>&) override {}
  void OnSkillUpdate(const std::shared_ptr<SkillItem>& skold, const std::shared_ptr<SkillItem>& sk) override;
  bool Ready() const { return RoadInTown(); }
  engine::Routine Play(std::shared_ptr<RoadRun> run);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Presses the upgrade panel's one-level upgrade; whether a request went out.
  bool _Upgrade(RoadRun& run);
  engine::Routine _Preview();
  void _ClosePanel();
  void _CloseForm();

  // The listener tells the upgrade's answer only while it is awaited.
  bool bAwaiting = false, bAnswered = false;
  int64_t nSkillId = 0;
  int32_t nSkillIdx = 0;
  engine::Handle<UISkill> mForm;
  engine::Handle<UISkillUpgradeOP> mPanel;
};
