/*
 * Copies the act names out of a configuration; a null one leaves the list empty.
 */
#include "actor/PlayerRootMotionCalc.h"

PlayerRootMotionCurveMapForAct::PlayerRootMotionCurveMapForAct(const PlayerRootMotionConf* conf) {
  if (conf) arAct = conf->arAct;
}
