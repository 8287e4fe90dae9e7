#pragma once
// A particle system inside an effect instance that a local batch draws: when made it finds
// its batch by name and moves its object to the layer "Hide", and every frame it hands the
// batch its particles. Without a system or a batch it stays unbatched. Main thread only.
#include <string>

#include "fx/batch/BatchPS.h"

class EfBatchLocalSubPS : public engine::Component {
 public:
  std::string sBatchName;
  engine::Handle<BatchPS_Local> mParent;
  engine::Handle<engine::ParticleSystem> mPS;

  static void RegisterFields(engine::ComponentTypeBuilder<EfBatchLocalSubPS>& b) {
    b.Field("sBatchName", &EfBatchLocalSubPS::sBatchName);
  }

 protected:
  void Awake() override;
  void Update() override;
};
