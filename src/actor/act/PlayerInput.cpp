/*
 * Gathers a move direction and key states from outside writers, frame sync, or the joystick, axes
 * and buttons, for reading through mfDirX, mfDirZ and AttackKeyDown. In a normal step the helper
 * runs first and writes the outer direction, which is then copied to the one that is read, so a
 * walk takes effect in the same step. While the fight holds its logic, the local input is cleared
 * before the helper runs, and only a helper that allows it may act.
 */
#include "actor/act/PlayerInput.h"

#include <cmath>

#include "actor/PlayerBody.h"
#include "core/Joystick5.h"
#include "core/SceneInput.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

int PlayerInputKeyCount() {
  engine::Engine* eng = engine::Engine::Current();
  const int layout = eng ? eng->prefs().GetInt("BattleBtnModel", 1) : 1;
  return layout == 1 ? 9 : 15;
}

// ---- PlayerInput ----------------------------------------------------------------

PlayerInput::PlayerInput(PlayerBody* owner) : mOwner(owner) {}

// Defined here because PlayerInputHelper is only forward-declared where PlayerInput is defined,
// and deleting it needs the full type. Unlike RemoveHelper, this does not call OnRemove.
PlayerInput::~PlayerInput() = default;

void PlayerInput::RunHelper(bool bHoldLogic) {
  if (mHelper && (!bHoldLogic || mHelper->bUpdateInHoldLogic)) mHelper->DoUpdate();
}

void PlayerInput::DoUpdate() {
  RunHelper(false);
  mfDirX = mfDirXOuter;
  mfDirZ = mfDirZOuter;
}

bool PlayerInput::AttackKeyDown(int /*nAttackKey*/) { return false; }

// The outer pair is cleared too; otherwise the next DoUpdate would copy the old direction back.
void PlayerInput::ClearOnce() { mfDirX = mfDirZ = mfDirXOuter = mfDirZOuter = 0; }

void PlayerInput::RemoveHelper() {
  if (!mHelper) return;
  mHelper->OnRemove();
  mHelper.reset();
}

// ---- PlayerInput_FrameSync ------------------------------------------------------

PlayerInput_FrameSync::PlayerInput_FrameSync(PlayerBody* owner)
    : PlayerInput(owner), m_arAttackSync(static_cast<size_t>(PlayerInputKeyCount()), false) {}

bool PlayerInput_FrameSync::AttackKeyDown(int nAttackKey) {
  if (nAttackKey < 0 || nAttackKey >= static_cast<int>(m_arAttackSync.size())) return false;
  return m_arAttackSync[static_cast<size_t>(nAttackKey)];
}

// For example x = -128 gives -0.5, and attack bits 5 put keys 0 and 2 down. The test i < 32 keeps
// the shift within the width of the 32-bit value.
void PlayerInput_FrameSync::SetFromSync(int x, int z, uint32_t attackBits) {
  mfDirX = static_cast<float>(x) / 256.0f;
  mfDirZ = static_cast<float>(z) / 256.0f;
  for (size_t i = 0; i < m_arAttackSync.size(); ++i) m_arAttackSync[i] = i < 32 && ((attackBits >> i) & 1u) != 0;
}

// ---- PlayerInput_Self -----------------------------------------------------------

PlayerInput_Self::PlayerInput_Self(PlayerBody* owner)
    : PlayerInput(owner),
      m_arAttackKB(static_cast<size_t>(PlayerInputKeyCount()), 0),
      m_arAttack(static_cast<size_t>(PlayerInputKeyCount()), 0) {}

void PlayerInput_Self::DoUpdate() {
  if (!mOwner || !mOwner->FightHoldsLogic()) {
    RunHelper(false);
    _DoDirInput();
    return;
  }
  // Clearing has to come before the helper, since a walking helper writes its direction straight
  // into the fields cleared here.
  ClearOnce();
  // The arrays keep the length they were made with; the layout preference may have changed since.
  std::fill(m_arAttackKB.begin(), m_arAttackKB.end(), 0);
  std::fill(m_arAttack.begin(), m_arAttack.end(), 0);
  RunHelper(true);
}

// An outer direction wins outright. Otherwise the keyboard overrides the joystick axis by axis: a
// stick at (0.5, -0.25) gives (0.5, 0.25), and a Horizontal axis of -0.3 then turns x into -1 and
// leaves z at 0.25.
void PlayerInput_Self::_DoDirInput() {
  mfDirX = mfDirXOuter;
  mfDirZ = mfDirZOuter;
  if (!m_bEnableManualInput || mfDirXOuter != 0 || mfDirZOuter != 0) return;
  if (Joystick5* js = SceneInput::Instance().mCurJoystick; js && js->bJoystickEnable) {
    const engine::Vector2 d = js->vCurPos;
    mfDirX = d.x;
    mfDirZ = -d.y;
  }
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  const float h = eng->input().GetAxis("Horizontal");
  const float v = eng->input().GetAxis("Vertical");
  if (h != 0) mfDirX = h > 0 ? 1.0f : -1.0f;
  if (v != 0) mfDirZ = v > 0 ? 1.0f : -1.0f;
}

bool PlayerInput_Self::AttackKeyDown(int nAttackKey) {
  if (nAttackKey < 0) return false;
  const auto k = static_cast<size_t>(nAttackKey);
  if (k >= m_arAttack.size() || k >= m_arAttackKB.size()) return false;
  return m_arAttack[k] >= 1 || m_arAttackKB[k] > 0;
}

bool PlayerInput_Self::TriggerAttackFromUI(int nAttackKey, bool bDown) {
  if (nAttackKey < 0 || !m_bEnableManualInput) return false;
  const auto k = static_cast<size_t>(nAttackKey);
  if (k >= m_arAttack.size()) return false;
  // Kept as a level, not a one-step press: normal updates leave it alone, while a step in which
  // the fight holds its logic zeroes it.
  m_arAttack[k] = bDown ? 1 : 0;
  return true;
}

// ---- helpers --------------------------------------------------------------------

PlayerInputHelper::PlayerInputHelper(PlayerInput* owner) : mOwner(owner), mPlayer(owner ? owner->mOwner : nullptr) {}

PlayerInputHelper_Move::PlayerInputHelper_Move(PlayerInput* owner) : PlayerInputHelper(owner) {
  bUpdateInHoldLogic = true;
}

// The old helper gets OnRemove before the new one is installed, so its leftover direction is
// cleared. The returned pointer is owned by the input and dangles once the helper is replaced or
// removed.
PlayerInputHelper_Move* PlayerInputHelper_Move::BeginHelpMove(PlayerInput* inp, float destx, float destz) {
  if (!inp) return nullptr;
  if (inp->mHelper) inp->mHelper->OnRemove();
  auto h = std::make_unique<PlayerInputHelper_Move>(inp);
  h->bActive = true;
  h->fDestX = destx;
  h->fDestZ = destz;
  PlayerInputHelper_Move* raw = h.get();
  inp->mHelper = std::move(h);
  return raw;
}

void PlayerInputHelper_Move::StartMove(float x, float z) {
  bActive = true;
  fDestX = x;
  fDestZ = z;
}

void PlayerInputHelper_Move::DoUpdate() {
  if (!bActive || !mOwner || !mPlayer || mPlayer->BodyComponent().IsDestroyed() || mPlayer->IsHPZero()) return;
  const engine::Vector3 pos = mPlayer->GetPos();
  const float dx = fDestX - pos.x, dz = fDestZ - pos.z;
  const float len = std::sqrt(dx * dx + dz * dz);
  const float speed = mPlayer->MoveSpeed();
  const float frame = mPlayer->BodyComponent().engine().time().deltaTime;
  // Arrival is within four frames of travel, so the walk does not overshoot and turn back: speed 5
  // at 0.02 s per frame stops inside 0.4. The helper stays installed but inactive until StartMove.
  if (len < speed * frame * 4) {
    bActive = false;
    mOwner->ClearOnce();
    return;
  }
  // Both pairs are written: a held step does not copy the outer one, and in a normal step a
  // nonzero outer direction keeps the joystick and keys from taking over.
  mOwner->mfDirXOuter = mOwner->mfDirX = dx / len;
  mOwner->mfDirZOuter = mOwner->mfDirZ = dz / len;
}

void PlayerInputHelper_Move::OnRemove() {
  if (mOwner) mOwner->ClearOnce();
}
