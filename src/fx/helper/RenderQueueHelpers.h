#pragma once
// Template components that re-sort what their objects draw, each time the object is enabled
// (and at start): ChildrenRenderQueueAssign gives every renderer on the active objects below
// it one queue, absolute or relative to a reference renderer; RenderQueueSetting gives its own
// renderer 2000 + nDelta (opaque) or 3000 + nDelta (transparent). Nothing happens without a
// renderer. Main thread only.
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Renderer.h"

class ChildrenRenderQueueAssign : public engine::Component {
 public:
  enum class eType { abs = 0, relative = 1 };
  int mType = 0;  // eType
  engine::Handle<engine::Renderer> mRelativeRef;
  int nValue = 0;
  bool bSetRQForSharedMaterial = false;

  void Assign();
  static void RegisterFields(engine::ComponentTypeBuilder<ChildrenRenderQueueAssign>& b) {
    b.Field("mType", &ChildrenRenderQueueAssign::mType)
        .Field("mRelativeRef", &ChildrenRenderQueueAssign::mRelativeRef)
        .Field("nValue", &ChildrenRenderQueueAssign::nValue)
        .Field("bSetRQForSharedMaterial", &ChildrenRenderQueueAssign::bSetRQForSharedMaterial);
  }

 protected:
  void Start() override { Assign(); }
  void OnEnable() override { Assign(); }
};

class RenderQueueSetting : public engine::Component {
 public:
  enum class eBase { opage = 0, transparent = 1 };
  int mBase = static_cast<int>(eBase::transparent);
  int nDelta = 0;

  void Assign();
  static void RegisterFields(engine::ComponentTypeBuilder<RenderQueueSetting>& b) {
    b.Field("mBase", &RenderQueueSetting::mBase).Field("nDelta", &RenderQueueSetting::nDelta);
  }

 protected:
  void Start() override { Assign(); }
  void OnEnable() override { Assign(); }
};
