#pragma once
// A character's ground shadow.
// Stand-in until character visuals land.
#include "platform/engine/Component.h"

class PlayerMain;

// Sits on the character template's child "shadow".
class PlayerShadow : public engine::Component {};
