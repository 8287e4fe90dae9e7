#pragma once
// The template components of the friends form, the gift form and the gift journals.
#include "platform/engine/ComponentRegistry.h"

void RegisterFriendComponents(engine::ComponentRegistry& reg);
