#pragma once
// An AI without brain or parameters: its queue runs whatever is pushed from outside and it
// never asks for Idle. Same contract as PlayerAI.
#include "combat/ai/PlayerAI.h"

class PlayerAI_Extern : public PlayerAI {
 public:
  using PlayerAI::PlayerAI;
  void StartAI() override { m_bAIInitOK = true; }
};
