#pragma once
// A scene node that loads its effect from the effect bundles when enabled: the effect named
// sEffectPath becomes its child goEff at its own place, not saved with the scene; Clear
// destroys it. The battle's performance panel switches these nodes' objects. Main thread only.
#include <string>

#include "platform/engine/ComponentRegistry.h"

class EfSceneNode : public engine::Component {
 public:
  std::string sEffectPath;

  engine::GameObject* goEff() const { return mGoEff.Get(); }
  void RebuildEff();
  void Clear();

  static void RegisterFields(engine::ComponentTypeBuilder<EfSceneNode>& b) {
    b.Field("sEffectPath", &EfSceneNode::sEffectPath);
  }

 protected:
  void OnEnable() override { RebuildEff(); }

 private:
  engine::Handle<engine::GameObject> mGoEff;
};

// Power saving: with the sub-node switch on, an object whose template marks it as optional
// switches itself off when enabled.
class EfShowConfig : public engine::Component {
 public:
  bool m_CanOptimizeSceneEffect = false;
  static void RegisterFields(engine::ComponentTypeBuilder<EfShowConfig>& b) {
    b.Field("m_CanOptimizeSceneEffect", &EfShowConfig::m_CanOptimizeSceneEffect);
  }

 protected:
  void OnEnable() override;
};
