/*
 * Destroys the component alone, so the object it marks stays.
 */
#include "ui/UIFontAutoAssign.h"

#include "platform/engine/Engine.h"

void UIFontAutoAssign::OnEnable() { engine().Destroy(this); }
