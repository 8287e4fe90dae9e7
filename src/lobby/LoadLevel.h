#pragma once
// The loading-screen component; Cur() is it while it exists. Stand-in until level loading
// lands: it only marks its own existence.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class LoadLevel : public engine::Component {
 public:
  static LoadLevel* Cur() { return sCur.Get(); }

 protected:
  void Awake() override { sCur = this; }

 private:
  static inline engine::Handle<LoadLevel> sCur;
};
