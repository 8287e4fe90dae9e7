/*
 * Binds a brain to its character; the queue comes through mAI, which must be set first.
 */
#include "combat/ai/PlayerAIBrain.h"

#include "actor/PlayerMain.h"
#include "combat/ai/AIActionQueue.h"
#include "combat/ai/PlayerAI.h"

void PlayerAIBrain::Start(PlayerMain* pl, std::shared_ptr<AIParam> aip) {
  mPlayer = pl;
  mParam = std::move(aip);
  mActionQueue = pl && pl->mAI ? pl->mAI->m_ActionQueue.get() : nullptr;
}
