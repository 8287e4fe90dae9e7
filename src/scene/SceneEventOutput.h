#pragma once
// Receiver of the scene-event rows that fire; the base ignores them. Scene kinds derive from
// it to spawn, open sections or end the level. Main thread only.
#include "Cfg/SceneEvent.pb.h"

class SceneEventOutput {
 public:
  virtual ~SceneEventOutput() = default;
  virtual void SceneEventOut(const Config::SceneEvent::Item& /*evout*/) {}
};
