#pragma once
// The chat form's voice recorder: records up to 10 s from the default microphone into a clip,
// counts the seconds recorded once per frame, and on its end encodes the clip into the last
// AudioData (the packed samples the chat model sends). Disabling it stops a running
// recording. Owned by the form's object; main thread.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/AudioSamples.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

class ChatAudioRecord : public engine::Component {
 public:
  static constexpr int kRecordSeconds = 10;

  struct AudioData {
    float len = 0;   // seconds of encoded audio
    std::string ms;  // the LZF-compressed samples
  };

  std::shared_ptr<engine::SampleClip> mAudioClip;
  float mCurAudioLen = 0;
  std::optional<AudioData> mAudioData;

  // Text 337 when the device has no microphone.
  void BeginRecord();
  // Stops the microphone and encodes; a silent clip gives no AudioData (text 338).
  void EndRecord();
  // Stops the microphone and drops what it recorded.
  void CancelRecord();
  bool IsRecording() const;

  static void RegisterFields(engine::ComponentTypeBuilder<ChatAudioRecord>&) {}

 protected:
  void Update() override;
  void OnDisable() override;
};
