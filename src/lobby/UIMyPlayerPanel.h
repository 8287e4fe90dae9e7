#pragma once
// The hub's own-role panel. Stand-in until the hub panels land. Template type of its name;
// owned by its object; main thread.
#include "platform/engine/Component.h"

class UIMyPlayerPanel : public engine::Component {};
