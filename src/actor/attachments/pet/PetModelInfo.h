#pragma once
// Marks a pet model's root in its template; it carries nothing.
#include "platform/engine/Component.h"

class PetModelInfo : public engine::Component {};
