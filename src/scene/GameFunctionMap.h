#pragma once
// The registry of game functions that action machines call. Stand-in until the machines land.
#include "core/Singleton.h"

namespace ActionNode {
class GameFunctionMap : public Singleton<GameFunctionMap> {};
}  // namespace ActionNode
