/*
 * Moves the object onto the ground slope once per LateUpdate, starting from its current position.
 */
#include "actor/attachments/PlayerShadow.h"

#include "platform/engine/Transform.h"
#include "scene/GroundSlopeCalc.h"

void PlayerShadow::LateUpdate() { transform()->SetPosition(GroundSlopeCalc::Instance().SnapToSlop(transform()->position())); }
