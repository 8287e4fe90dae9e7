#pragma once
// The public audio player on the persistent object "PubAudioPlayer"; Cur() is the live one.
// Stand-in until audio lands: it only keeps its object across scene loads.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class PubAudioPlayer : public engine::Component {
 public:
  static PubAudioPlayer* Cur() { return sCur.Get(); }

 protected:
  void Awake() override;

 private:
  static inline engine::Handle<PubAudioPlayer> sCur;
};
