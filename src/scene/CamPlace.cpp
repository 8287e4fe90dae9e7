/*
 * Ties each marker's registration to its enabled state; bRegister is read on enabling only, and
 * disabling unregisters either way.
 */
#include "scene/CamPlace.h"

#include "scene/CamPlaceMgr.h"

void CamPlace::OnEnable() {
  if (bRegister) CamPlaceMgr::Instance().RegPlace(this);
}

void CamPlace::OnDisable() { CamPlaceMgr::Instance().UnRegPlace(this); }

void CamTarget::OnEnable() { CamPlaceMgr::Instance().RegTarget(this); }

void CamTarget::OnDisable() { CamPlaceMgr::Instance().UnRegTarget(this); }
