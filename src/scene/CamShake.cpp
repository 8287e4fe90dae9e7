/*
 * Forwards one request, which CamShakeMgr drops unless it beats the remainder.
 */
#include "scene/CamShake.h"

#include "platform/engine/Transform.h"
#include "scene/CamShakeMgr.h"

void CamShake::Start() { CamShakeMgr::Instance().AddCamShake(m_vMagnitude, m_fDurationSec, transform()->position()); }
