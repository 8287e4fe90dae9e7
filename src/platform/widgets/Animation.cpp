/*
 * Checks the clip name before changing anything, so an unknown name leaves marks and counts
 * untouched.
 */
#include "platform/widgets/Animation.h"

#include <algorithm>

namespace widgets {

bool Animation::HasClip(std::string_view name) const { return std::find(clips.begin(), clips.end(), name) != clips.end(); }

bool Animation::Play(std::string_view name) {
  if (!HasClip(name)) return false;
  // Compared before the mark is cleared: one rewind serves only the next play, whichever clip that
  // is.
  mFromStart = mRewound == name;
  mPlaying = name;
  mRewound.clear();
  ++mPlays;
  return true;
}

void Animation::Rewind(std::string_view name) {
  if (!HasClip(name)) return;
  mRewound = name;
  ++mRewinds;
}

}  // namespace widgets
