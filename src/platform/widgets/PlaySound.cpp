#include "platform/widgets/PlaySound.h"

#include "platform/widgets/Toolkit.h"

namespace widgets {

void PlaySound::Play() {
  if (enabled() && !mClip.empty()) Toolkit::PlayControlSound(mClip, mVolume, mPitch);
}

bool PlaySound::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  if (name == kOnClick) {
    if (trigger() == SoundTrigger::OnClick) Play();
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
