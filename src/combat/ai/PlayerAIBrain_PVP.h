#pragma once
// The brain of computer-played opponents. For now it keeps the base behaviour: it queues
// nothing and ignores state calls. Main thread only.
#include "combat/ai/PlayerAIBrain.h"

class PlayerAIBrain_PVP : public PlayerAIBrain {};
