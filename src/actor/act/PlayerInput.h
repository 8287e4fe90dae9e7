#pragma once
// A character's input: the move direction its state machine reads in this logic step and
// the attack keys that are down. The plain input copies the direction set from outside
// (AI, sync, a helper); NPC, frame-sync and the local player's own input are its
// variants. An optional helper may drive the direction (walk to a point).
// Owned by the character component, whose body view it is given; main thread only.
#include <cstdint>
#include <memory>
#include <vector>

class PlayerBody;
class PlayerInputHelper;

class PlayerInput {
 public:
  explicit PlayerInput(PlayerBody* owner);
  virtual ~PlayerInput();

  virtual void DoUpdate();
  virtual bool AttackKeyDown(int nAttackKey);
  // All four directions 0.
  void ClearOnce();
  // Tells the helper OnRemove, then drops it.
  void RemoveHelper();

  float mfDirX = 0, mfDirZ = 0;
  float mfDirXOuter = 0, mfDirZOuter = 0;
  PlayerBody* mOwner;
  std::unique_ptr<PlayerInputHelper> mHelper;

 protected:
  void RunHelper(bool bHoldLogic);
};

class PlayerInput_NPC : public PlayerInput {
 public:
  using PlayerInput::PlayerInput;
};

// Written directly by frame sync; its own update does nothing.
class PlayerInput_FrameSync : public PlayerInput {
 public:
  explicit PlayerInput_FrameSync(PlayerBody* owner);
  void DoUpdate() override {}
  bool AttackKeyDown(int nAttackKey) override;
  // Direction = fixed-point (x, z) / 256; key i = bit i of the attack bits.
  void SetFromSync(int x, int z, uint32_t attackBits);
  std::vector<bool> m_arAttackSync;
};

// The local player's input: the scene joystick and the keyboard axes give the direction
// unless one was set from outside; the battle form's buttons give the attack keys. While
// the fight holds its logic everything reads as released. The key arrays are sized by the
// button layout preference when the input is made and keep that size.
class PlayerInput_Self : public PlayerInput {
 public:
  explicit PlayerInput_Self(PlayerBody* owner);

  void DoUpdate() override;
  bool AttackKeyDown(int nAttackKey) override;
  // A battle-form button went down or up; false when refused.
  bool TriggerAttackFromUI(int nAttackKey, bool bDown);

  std::vector<int> m_arAttackKB;
  std::vector<int> m_arAttack;
  bool m_bEnableManualInput = true;

 private:
  void _DoDirInput();
};

class PlayerInputHelper {
 public:
  explicit PlayerInputHelper(PlayerInput* owner);
  virtual ~PlayerInputHelper() = default;
  virtual void DoUpdate() {}
  virtual void OnRemove() {}

  bool bUpdateInHoldLogic = false;
  bool bActive = true;
  PlayerInput* mOwner;
  PlayerBody* mPlayer;
};

// Walks its character to a point, then stops.
class PlayerInputHelper_Move : public PlayerInputHelper {
 public:
  explicit PlayerInputHelper_Move(PlayerInput* owner);
  // Replaces the input's helper by an active walking helper to (destx, destz).
  static PlayerInputHelper_Move* BeginHelpMove(PlayerInput* inp, float destx, float destz);
  void StartMove(float x, float z);
  void DoUpdate() override;
  void OnRemove() override;

  float fDestX = 0, fDestZ = 0;
};

// Key-array length by the button layout preference: 9 for layout 1 (the default), else 15.
int PlayerInputKeyCount();
