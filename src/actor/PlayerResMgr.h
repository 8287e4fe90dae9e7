#pragma once
// Character resources, carried by the persistent object "PlayerResMgr".
#include "platform/engine/Component.h"

class PlayerResMgr : public engine::Component {
 public:
  // Once: creates "PlayerResMgr", kept across scene loads, with this component.
  static void Init();
};
