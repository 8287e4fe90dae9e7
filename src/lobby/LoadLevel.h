#pragma once
// The loading-screen component; Cur() is it while it exists. Stand-in until level loading
// lands: it loads the target that the scene object handed over (nLevelIdx, sLevelName,
// sLevelModelName) once it starts, without preloading anything.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

class LoadLevel : public engine::Component {
 public:
  static LoadLevel* Cur() { return sCur.Get(); }

  static inline int32_t nLevelIdx = 0;
  static inline std::string sLevelName;
  static inline std::string sLevelModelName;

 protected:
  void Awake() override { sCur = this; }
  void Start() override {
    if (!sLevelName.empty()) engine().scenes().LoadScene(sLevelName);
  }

 private:
  static inline engine::Handle<LoadLevel> sCur;
};
