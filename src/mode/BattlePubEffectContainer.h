#pragma once
// Owner of the one-shot public effects spawned into a scene (scene-object sparks, death
// bursts, script effects): an effect whose own timer has deactivated it is destroyed at the
// next DoUpdate; ForceClear destroys them all. Sits on the scene object "PubEff", which a
// mode finds or creates (FindOrCreate). Stepped by its mode, not by the engine; main thread.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class BattlePubEffectContainer : public engine::Component {
 public:
  static constexpr const char* kObjectName = "PubEff";

  BattlePubEffectContainer() { SetEngineStepped(false); }

  // The container on "PubEff", that object and the component made when missing.
  static BattlePubEffectContainer* FindOrCreate();

  void RefPubEffect(engine::GameObject* go);
  void DoUpdate(float fTime);
  void ForceClear();

  std::vector<engine::Handle<engine::GameObject>> lstEffects;
  std::vector<engine::Handle<engine::GameObject>> lstEffDestroy;
};
