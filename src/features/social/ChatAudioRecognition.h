#pragma once
// The speech recognition's place on the chat form: one instance at a time (a second one
// destroys its own object), recognising nothing yet. Main thread.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

class ChatAudioRecognition : public engine::Component {
 public:
  static ChatAudioRecognition* Cur() { return sCur.Get(); }
  void Init() {}
  void StartRecognition() {}
  void OnRecvResult(const std::string&) {}
  static void RegisterFields(engine::ComponentTypeBuilder<ChatAudioRecognition>&) {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<ChatAudioRecognition> sCur;
};
