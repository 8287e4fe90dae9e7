/*
 * Answers click and press messages and plays the clip when the message matches the trigger.
 */
#include "platform/widgets/PlaySound.h"

#include "platform/engine/Engine.h"
#include "platform/widgets/Toolkit.h"

namespace widgets {

std::shared_ptr<engine::AudioClip> PlaySound::clip() const {
  // The path is tried once; mLooked keeps a failed load from being repeated.
  if (!mClip && !mLooked && !mClipPath.empty()) {
    mLooked = true;
    mClip = engine().resources().LoadAudioClip(mClipPath);
  }
  return mClip;
}

void PlaySound::SetClip(std::shared_ptr<engine::AudioClip> c) {
  mClip = std::move(c);
  // Also stops a null clip set here from being replaced by the path's clip.
  mLooked = true;
}

void PlaySound::Play() {
  if (enabled()) Toolkit::PlayControlSound(clip(), mVolume, mPitch);
}

bool PlaySound::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  if (name == kOnClick) {
    if (trigger() == SoundTrigger::OnClick) Play();
    // Handled even when the trigger differs.
    return true;
  }
  if (name == kOnPress) {
    bool down = ArgOr(arg, false);
    if ((down && trigger() == SoundTrigger::OnPress) || (!down && trigger() == SoundTrigger::OnRelease)) Play();
    return true;
  }
  return false;
}

}  // namespace widgets
