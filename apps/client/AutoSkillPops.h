#pragma once
// The unattended run's skill upgrade step: once the shop's purchases, the chain save and the
// strengthening are done in the town, it opens the skill form, and there the upgrade panel for
// the first skill that can level up (else the first held), as the detail's upgrade button does;
// presses its one-level upgrade (Msg.OperItems.Req 400001), which the form answers by
// refreshing the panel; then presses the form's preview and waits until the preview has closed
// itself (the caster stands again and no projectile is left) and released its mini battle.
// Each request and answer is logged; an answer or a preview that never ends is given up after
// its limit. Kept across scene loads; main thread only.
#include <memory>

#include "AutoRoad.h"
#include "actor/skill/PlayerSkillNotifier.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class SkillItem;
class UISkill;
class UISkillUpgradeOP;

class AutoSkillPops : public engine::Component, public RoadTurn, public PlayerSkillNotifier::Listener {
 public:
  static constexpr float kPreviewSeconds = 15.0f;

  void OnSkillAdd(const std::shared_ptr<SkillItem>&) override {}
  void OnSkillUpdate(const std::shared_ptr<SkillItem>& skold, const std::shared_ptr<SkillItem>& sk) override;
  bool IsDone() const { return mStage == Stage::done; }

 protected:
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  enum class Stage { wait, upgrade, opening, upgrading, preview, previewing, done };
  void _Upgrade();
  void _ClosePanel();
  void _CloseForm();
  void _Preview();

  Stage mStage = Stage::wait;
  float mTime = 0;
  int64_t nSkillId = 0;
  int32_t nSkillIdx = 0;
  engine::Handle<UISkill> mForm;
  engine::Handle<UISkillUpgradeOP> mPanel;
};
