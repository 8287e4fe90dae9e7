#pragma once
// Plays a control sound through the toolkit's sound source (Toolkit::PlayControlSound) when its
// object is clicked, pressed or released. Namespace `widgets`; template type
// "widgets.PlaySound" with "clip", "volume", "pitch", "trigger". Nothing plays without a
// clip or while the component is disabled.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Message.h"

namespace widgets {

enum class SoundTrigger { OnClick = 0, OnPress = 1, OnRelease = 2 };

class PlaySound : public engine::Component, public MessageReceiver {
 public:
  const std::string& clip() const { return mClip; }
  void SetClip(std::string c) { mClip = std::move(c); }
  float volume() const { return mVolume; }
  void SetVolume(float v) { mVolume = v; }
  float pitch() const { return mPitch; }
  SoundTrigger trigger() const { return static_cast<SoundTrigger>(mTrigger); }
  void SetTrigger(SoundTrigger t) { mTrigger = static_cast<int>(t); }
  void Play();

  bool ReceiveMessage(std::string_view name, const MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<PlaySound>& b) {
    b.Field("clip", &PlaySound::mClip)
        .Field("volume", &PlaySound::mVolume)
        .Field("pitch", &PlaySound::mPitch)
        .Field("trigger", &PlaySound::mTrigger);
  }

 private:
  std::string mClip;
  float mVolume = 1;
  float mPitch = 1;
  int mTrigger = static_cast<int>(SoundTrigger::OnClick);
};

}  // namespace widgets
