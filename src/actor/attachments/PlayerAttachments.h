#pragma once
// What hangs on a character: its shadow, weapon, wing, pet and mount.
#include "actor/PlayerMaterialControl.h"
#include "actor/attachments/PlayerGhostMgr.h"
#include "actor/attachments/pet/PetMain.h"
#include "actor/attachments/PlayerShadow.h"
#include "actor/attachments/PlayerWeapon.h"
#include "actor/attachments/PlayerWing.h"
#include "actor/attachments/RideMain.h"
