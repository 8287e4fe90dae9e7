#pragma once
// A timed spawner of sub-objects: each time it is enabled it clears what it spawned and,
// after EmitDelay, spawns EmitCount objects spread evenly over EmitDuration (at most one a
// frame), each a random pick of goPrefab (effect resource names) placed at random within the
// box EmitSize and turned at random up to RotMax per axis, as its children. Disabling it
// destroys them. Main thread only.
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"

class EfPrefabEmit : public engine::Component {
 public:
  std::vector<std::string> goPrefab;
  int EmitCount = 2;
  float EmitDuration = 1;
  float EmitDelay = 0;
  engine::Vector3 EmitSize;
  float RotMaxX = 0, RotMaxY = 0, RotMaxZ = 0;

  float fSecPerEmit = 0;
  float fEllapsSinceLastEmit = 0;
  int curCount = 0;
  std::vector<engine::Handle<engine::GameObject>> lstEmit;

  static void RegisterFields(engine::ComponentTypeBuilder<EfPrefabEmit>& b);

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  void ClearEmitted();
  void Emit();
};
