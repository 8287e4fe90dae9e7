/*
 * Feeds the shared slope calculator once the scene's ground object wakes.
 */
#include "scene/Ground.h"

#include "platform/engine/Transform.h"
#include "scene/GroundSlopeCalc.h"

void Ground::Awake() {
  engine::Transform* tr = transform();
  GroundSlopeCalc::Instance().Init(tr->TransformPoint({0, 0, -5}), tr->TransformPoint({0, 0, 5}));
}
