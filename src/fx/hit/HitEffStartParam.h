#pragma once
// The start parameters of one hit effect, built by HitEffectMgr for the length of one spawn:
// the points are read during the call and kept by the effect only as handles.
#include <string>

#include "core/ValueRange.h"
#include "platform/engine/Math.h"

namespace engine {
class Transform;
}

// One effect entry of a hit's configuration, as the hit resolution hands it over.
struct HitEffObjConf {
  std::string file;  // template name
  ValueRange angle;  // degrees
  bool bind = false;  // keep following
  std::string sAttBindPt;
  std::string sTargBindPt;
};

struct HitEffStartParam {
  engine::Transform* trAtt = nullptr;   // the attacker's point, or none
  engine::Transform* trTarg = nullptr;  // the target's point
  HitEffObjConf conf;
  engine::Vector3 vDir;                 // the way the effect faces
};
