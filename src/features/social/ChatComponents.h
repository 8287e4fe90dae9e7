#pragma once
// Registers the component types of the chat form, the small chat and the bug report form.
#include "platform/engine/ComponentRegistry.h"

void RegisterChatComponents(engine::ComponentRegistry& reg);
