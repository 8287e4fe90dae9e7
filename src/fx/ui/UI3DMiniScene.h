#pragma once
// The root of a small 3D scene shown behind a form, with its own camera; mini-scene templates
// carry it (or a subclass) on their root.
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class UI3DMiniScene : public engine::Component {
 public:
  engine::Handle<engine::Camera> mCam;
  static void RegisterFields(engine::ComponentTypeBuilder<UI3DMiniScene>& b) { b.Field("mCam", &UI3DMiniScene::mCam); }
};
