#pragma once
// Plays a control sound on the toolkit's sound source (Toolkit::PlayControlSound) when its
// object is clicked, pressed or released. Namespace `widgets`; template type
// "widgets.PlaySound" with "clip" (a resource path, loaded through the engine's resources
// when first needed), "volume", "pitch", "trigger". Nothing plays without a clip or while
// the component is disabled.
#include <memory>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/widgets/Message.h"

namespace widgets {

enum class SoundTrigger { OnClick = 0, OnPress = 1, OnRelease = 2 };

class PlaySound : public engine::Component, public MessageReceiver {
 public:
  std::shared_ptr<engine::AudioClip> clip() const;
  void SetClip(std::shared_ptr<engine::AudioClip> c);
  float volume() const { return mVolume; }
  void SetVolume(float v) { mVolume = v; }
  float pitch() const { return mPitch; }
  void SetPitch(float p) { mPitch = p; }
  SoundTrigger trigger() const { return static_cast<SoundTrigger>(mTrigger); }
  void SetTrigger(SoundTrigger t) { mTrigger = static_cast<int>(t); }
  void Play();

  bool ReceiveMessage(std::string_view name, const MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<PlaySound>& b) {
    b.Field("clip", &PlaySound::mClipPath)
        .Field("volume", &PlaySound::mVolume)
        .Field("pitch", &PlaySound::mPitch)
        .Field("trigger", &PlaySound::mTrigger);
  }

 private:
  mutable std::shared_ptr<engine::AudioClip> mClip;
  std::string mClipPath;
  mutable bool mLooked = false;
  float mVolume = 1;
  float mPitch = 1;
  int mTrigger = static_cast<int>(SoundTrigger::OnClick);
};

}  // namespace widgets
