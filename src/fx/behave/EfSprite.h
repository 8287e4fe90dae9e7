#pragma once
// A flat sprite of an effect drawn by a sprite batch instead of its own renderer: its first
// enable destroys its renderer, each frame it looks its batch up by name until found, and
// after the frame's updates it pushes itself into the batch. Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/ComponentRegistry.h"

class BatchedSprite;

class EfSprite : public engine::Component {
 public:
  std::string sBatchName;
  engine::Color cl;
  bool bAlreadyRemovedRenderer = false;
  engine::Handle<BatchedSprite> mBatch;
  uint64_t nPushedGen = 0;  // the batch's list this sprite is in

  static void RegisterFields(engine::ComponentTypeBuilder<EfSprite>& b) {
    b.Field("sBatchName", &EfSprite::sBatchName).Field("cl", &EfSprite::cl);
  }

 protected:
  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;
};
