/*
 * Changes state in a fixed order: range check, the character's pre-change hook, the new fields,
 * then the change notice. Without a character both hooks are skipped.
 */
#include "actor/PlayerStateMgr.h"

#include "actor/PlayerMain.h"
#include "platform/engine/GameObject.h"

PlayerStateMgr::PlayerStateMgr(PlayerMain* player) : m_Player(player) {
  if (player && player->gameObject()) m_CharCtrl = player->gameObject()->GetComponent<engine::CharacterController>();
}

bool PlayerStateMgr::_SetState(int state, int param) {
  if (state <= ePlayerState::none || state >= ePlayerState::state_max) return false;
  int newState = state, newParam = param;
  // When the hook returns true, its state and act replace the requested ones.
  if (m_Player && m_Player->OnPlayerStatePreChange(state, param, newState, newParam)) {
    state = newState;
    param = newParam;
  }
  const int oldState = curState, oldParam = m_curStateParam;
  curState = state;
  // Start(11) arrives with act 110, so the clip name becomes "110".
  m_curStateParam = param;
  // Without act data the clip is named after the act.
  sCurAnmName = std::to_string(param);
  fCurAnmFrame = 0;
  // Told last, so the handler already reads the new state here.
  if (m_Player) m_Player->OnPlayerStateChange(oldState, oldParam, state, param);
  return true;
}

void PlayerStateMgr::SetFaceDir(int face) {
  if (face == eFaceDir) return;
  eFaceDir = face;
  if (m_Player) m_Player->OnFaceChange(face);
}
