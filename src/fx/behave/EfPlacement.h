#pragma once
// Placement components of effect parts, applied after each frame's updates (EfStayOnGround
// during it): EfBind follows a bind point and turns by its mode, EfLook looks at a target,
// EfLockRotation holds a rotation taken from the main camera (or none), EfStayOnGround keeps
// the part on the scene's ground. A missing target or camera leaves the part as it is,
// except where a mode says otherwise. Main thread only.
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"

class EfBind : public engine::Component {
 public:
  enum class eBindMode { lock_rotate = 0, billboard = 1, y_axis_cam = 2, look_yup = 3, none = 4 };
  engine::Handle<engine::GameObject> trBindPos;
  engine::Handle<engine::GameObject> trLook;
  int eMode = static_cast<int>(eBindMode::y_axis_cam);
  engine::Handle<engine::Camera> mCachedCam;

  void Apply();
  static void RegisterFields(engine::ComponentTypeBuilder<EfBind>& b) {
    b.Field("trBindPos", &EfBind::trBindPos).Field("trLook", &EfBind::trLook).Field("eMode", &EfBind::eMode);
  }

 protected:
  void LateUpdate() override { Apply(); }

 private:
  engine::Camera* Cam();
  bool mCamLooked = false;
};

class EfLook : public engine::Component {
 public:
  engine::Handle<engine::GameObject> trLook;
  static void RegisterFields(engine::ComponentTypeBuilder<EfLook>& b) { b.Field("trLook", &EfLook::trLook); }

 protected:
  void LateUpdate() override;
};

class EfLockRotation : public engine::Component {
 public:
  enum class eLockType { eMainCam = 0, eMainCamXZ = 1, eZ = 2 };
  bool bKeepLock = false;
  int eType = 0;  // eLockType

  // Applies the lock now.
  void ForceLock();
  static void RegisterFields(engine::ComponentTypeBuilder<EfLockRotation>& b) {
    b.Field("bKeepLock", &EfLockRotation::bKeepLock).Field("eType", &EfLockRotation::eType);
  }

 protected:
  void OnEnable() override { ForceLock(); }
  void LateUpdate() override {
    if (bKeepLock) ForceLock();
  }
};

class EfStayOnGround : public engine::Component {
 protected:
  void Update() override;
};
