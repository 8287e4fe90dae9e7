#pragma once
// The HUD's attack and skill buttons: each drives one skill chain of the main role, shows its
// icon and cool-down and reports whether its key is held (a tap holds it for the client's keep
// time); the attack button also holds while the finger stays on it and watches for taps that
// always land on the same point. Template types "BattleUISkillBtn" and its subclasses; main
// thread only.
#include <deque>
#include <memory>

#include "fx/ui/UIEffectObjSpawn.h"
#include "item/SkillItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"

class PlayerMain;
class PlayerSkillChain;
class PlayerInput_Self;
namespace engine {
class ParticleSystem;
}
namespace widgets {
class Animator;
class Label;
class ProgressBar;
class Sprite;
}  // namespace widgets

class BattleUISkillBtn : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Sprite> fsCD, picBtn, picIconBlueRound;
  // Effects played when a cool-down ends and when the chain moves on.
  engine::Handle<UIEffectObjSpawn> efCDOK, efChangeShort;
  engine::Handle<widgets::Label> txtCD;
  engine::Handle<widgets::Sprite> picLocked;
  engine::Handle<widgets::Label> txtLockLvl;
  int nSkillIndex = 0;
  float fPressEllaps = 99;
  // The bound chain, looked up again through its character each time (chains are rebuilt with
  // their character); none when unbound or gone.
  PlayerSkillChain* mSkillChain() const;
  bool bCanPress = true;
  engine::Color clSkillBGGray{1, 1, 1, 1};
  bool bIsCDForLastSkillInChain = false;
  int skillSmallIdx = 0;

  virtual void Init(PlayerSkillChain* skc);
  virtual void DoUpdate();
  virtual void _UpdateCtrls();
  virtual void OnSkillStarted();
  virtual void OnSkillForceEnd(const std::shared_ptr<SkillItem>& psk);
  virtual bool IsPressing() const;
  virtual void OnPress(bool bDown);

  // The chain's input code (its index plus 1), or -1 without a chain.
  int InputCode() const;
  // The cool-down text: whole seconds rounded up from 1.1 s, "1" below that, else one decimal.
  static std::string CDText(float fRemain);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<BattleUISkillBtn>& b);

 protected:
  template <class T>
  static void Fields(engine::ComponentTypeBuilder<T>& b);
  // The main role's input when it is the local player's, else none.
  static PlayerInput_Self* SelfInput();
  void _Bind(PlayerSkillChain* skc);
  void _SetIcon(const std::shared_ptr<SkillItem>& sk, widgets::Sprite* pic) const;
  static void _Replay(UIEffectObjSpawn* ef);

 private:
  engine::Handle<PlayerMain> mChainOwner;
  int nChainIdx = -1;
};

// One recorded attack-button touch, in the UI's world space.
struct ClickAttackOb {
  engine::Vector3 vet3;
};

class BattleUIAttackBtn : public BattleUISkillBtn {
 public:
  static constexpr size_t kFixPointTaps = 20;
  engine::Handle<engine::ParticleSystem> psPress;
  bool bIsPress = false;
  // Shared by every attack button of the process; never cleared.
  static inline std::deque<ClickAttackOb> _OnClickAttackList;

  void Init(PlayerSkillChain* skc) override;
  bool IsPressing() const override;
  void OnPress(bool bDown) override;

  static void RegisterFields(engine::ComponentTypeBuilder<BattleUIAttackBtn>& b);

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void _CheckFixPoint();
};

class BattleUIBurstBtn : public BattleUISkillBtn {
 public:
  engine::Handle<widgets::ProgressBar> progMP;
  void _UpdateCtrls() override;
  static void RegisterFields(engine::ComponentTypeBuilder<BattleUIBurstBtn>& b);
};

class BattleUIUltraSkillBtn : public BattleUISkillBtn {
 public:
  // Shown while the ultra skill is ready; its spawner plays when shown.
  engine::Handle<UIEffectObjSpawn> effReady;
  float fOriCDFill = 0;
  void Init(PlayerSkillChain* skc) override;
  void _UpdateCtrls() override;
  static void RegisterFields(engine::ComponentTypeBuilder<BattleUIUltraSkillBtn>& b);
};

class BattleUISkillChainBtn : public BattleUISkillBtn {
 public:
  engine::Handle<widgets::Animator> antIconRoll;
  engine::Handle<widgets::Sprite> picIconPrev, picIconNext, picIconNN, picCurrentRim;
  int nDepthCurSkill = 0, nDepthMinus1 = 0, nDepthMinus2 = 0;

  void Init(PlayerSkillChain* skc) override;
  void OnSkillStarted() override;
  void OnSkillForceEnd(const std::shared_ptr<SkillItem>& psk) override;
  // Animation events of the icon roll.
  void OnAnmTurningPoint();
  void OnAnmOver();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<BattleUISkillChainBtn>& b);

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  void _RefreshIcons();
  void _Play(const char* state);
};
