#include "combat/ai/PlayerStateRange.h"

#include <algorithm>
#include <cmath>

#include "actor/act/PlayerActConfMgr.h"

PlayerStateRange::PlayerStateRange(int act, int state) : nAct(act), nState(state) {
  conf = PlayerActConfMgr::Instance().GetActConf(act, state);
  if (!conf) return;

  // Act boxes are in the act's own frame with z forward: z is the horizontal reach of the
  // fight, x the depth. The margin on the forward reach covers the step into the swing.
  fInnerX = fRx = fRz = 0;
  for (const PlayerActAttackBoxConf& ab : conf->m_arAttackBox) {
    fInnerX = std::min(fInnerX, ab.m_Box.m_v3Inf.z);
    fRz = std::max(fRz, ab.m_Box.m_v3Sup.x);
    fRx = std::max(fRx, 1.25f * ab.m_Box.m_v3Sup.z);
  }
  fInnerX = std::fabs(fInnerX);
  fWeight = conf->m_arAttackBox.empty() ? 1.0f : std::sqrt(static_cast<float>(conf->m_arAttackBox.size()));

  if ((fRx <= 0 || fRz <= 0) && !conf->m_arShootConf.empty()) {
    bShoot = true;
    fRx = fRz = 0;
    for (const PlayerActShootConf& sc : conf->m_arShootConf) {
      const engine::Vector2 r = fnGetShootRange ? fnGetShootRange(sc.nShootID) : engine::Vector2{};
      fRx = std::max(fRx, r.x);
      fRz = std::max(fRz, r.y);
    }
    fWeight = 1;
    fInnerX = 0;
  }

  bBati = !conf->m_arBati.empty();
  for (const PlayerStateSwitchConf& sw : conf->m_arPlayerStateSwitch)
    if (sw.eMoveInput != ePlayerStateSwitchMoveKeyType::none) fSwitchMoveFrame = sw.fStartFrame;
}
