#pragma once
// Template components acting on game time: AutoDel destroys its object once its delay has
// run out; AutoOpen switches its target off at start and on again after fDelay; ResRef only
// keeps references to what it lists. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"

class AutoDel : public engine::Component {
 public:
  float m_fDelDelay = 1;
  static void RegisterFields(engine::ComponentTypeBuilder<AutoDel>& b) { b.Field("m_fDelDelay", &AutoDel::m_fDelDelay); }

 protected:
  void Update() override;
};

class AutoOpen : public engine::Component {
 public:
  float fDelay = 1;
  engine::Handle<engine::GameObject> goTarget;
  static void RegisterFields(engine::ComponentTypeBuilder<AutoOpen>& b) {
    b.Field("fDelay", &AutoOpen::fDelay).Field("goTarget", &AutoOpen::goTarget);
  }

 protected:
  void Start() override;
};

// Holds references to objects, shaders and textures (by name) so that they stay loaded with it.
class ResRef : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> arGo;
  std::vector<std::string> arShader;
  std::vector<std::string> arTexture;
  static void RegisterFields(engine::ComponentTypeBuilder<ResRef>& b) {
    b.Field("arGo", &ResRef::arGo).Field("arShader", &ResRef::arShader).Field("arTexture", &ResRef::arTexture);
  }
};
