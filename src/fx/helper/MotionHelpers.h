#pragma once
// Template components that keep an object in place: LoopPosition wraps its height into the
// band between two lines by whole band heights; CShadowBind follows its bind's x and z at
// its own height; AnimatorAssign gives its object's animator the controller at sPath once
// and removes itself. Main thread only.
#include <string>

#include "platform/engine/ComponentRegistry.h"

class LoopPosition : public engine::Component {
 public:
  engine::Handle<engine::GameObject> trTopLine, trDownLine;
  float fOffset = 0, fTopLimit = 0, fDownLimit = 0;
  static void RegisterFields(engine::ComponentTypeBuilder<LoopPosition>& b) {
    b.Field("trTopLine", &LoopPosition::trTopLine).Field("trDownLine", &LoopPosition::trDownLine);
  }

 protected:
  void Start() override;
  void Update() override;
};

class CShadowBind : public engine::Component {
 public:
  engine::Handle<engine::GameObject> mBind;
  static void RegisterFields(engine::ComponentTypeBuilder<CShadowBind>& b) { b.Field("mBind", &CShadowBind::mBind); }

 protected:
  void Update() override;
};

class AnimatorAssign : public engine::Component {
 public:
  std::string sPath;
  static void RegisterFields(engine::ComponentTypeBuilder<AnimatorAssign>& b) { b.Field("sPath", &AnimatorAssign::sPath); }

 protected:
  void Awake() override;
};
