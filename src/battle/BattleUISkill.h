#pragma once
// The HUD's bottom-right button panel: binds its buttons to the main role's skill chains,
// collects each button's held state into the input buffer (indexed by input code) and hands
// the whole buffer to the local player's input every frame; fades to half while the main role
// stands behind it. Template type "BattleUISkill" on the "UIBattleSkillBtns" (9 keys) and
// "UIBattleSkillBtnsTest" (15 keys) panels; main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "actor/skill/PlayerBattleSkillNotifier.h"
#include "core/SmoothValue.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "ui/FormKit.h"

class BattleUISkillBtn;
class Player;
namespace widgets {
class Panel;
}

class BattleUISkill : public engine::Component, public PlayerBattleSkillNotifier::Listener {
 public:
  engine::Handle<widgets::Panel> plSk;
  std::vector<engine::Handle<BattleUISkillBtn>> arSkillBtns;
  engine::Handle<BattleUISkillBtn> btnPetSkill, btnBurstSkill, btnBurstRideSkill;
  std::vector<bool> arBufInput = std::vector<bool>(9, false);
  SmoothValueFloat svCurAlpha;
  float fLastCheckEllaps = 0;

  void Init(Player* pl);
  BattleUISkillBtn* GetSkillBtnByIndex(int nIdx) const;
  void OnSkillStart(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& psk) override;
  void OnSkillForceEnd(PlayerSkillChain* sch, const std::shared_ptr<SkillItem>& psk) override;
  // The buffer as bits: bit k is entry k (what a lockstep input carries).
  uint32_t AttackBits() const;
  // Every button the panel has (listed, pet, burst, ride), present or not.
  std::vector<BattleUISkillBtn*> AllButtons() const;

  static void RegisterFields(engine::ComponentTypeBuilder<BattleUISkill>& b);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void _CheckCover();
  FormKit::ShownSubscriptions mLifelong;
};
