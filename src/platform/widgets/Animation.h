#pragma once
// A state-only legacy animation: named clips that it plays and rewinds without drawing; it
// remembers the playing clip, whether the clip was rewound before its last play, and counts
// plays and rewinds. A clip it does not have is neither played nor rewound. Namespace
// `widgets`; template type "widgets.Animation" with "clips" (names). Main thread.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace widgets {

class Animation : public engine::Component {
 public:
  std::vector<std::string> clips;

  bool HasClip(std::string_view name) const;
  // Starts the clip from where it stands; false without such a clip.
  bool Play(std::string_view name);
  // Puts the clip back to its start.
  void Rewind(std::string_view name);
  const std::string& playingClip() const { return mPlaying; }
  bool isPlaying() const { return !mPlaying.empty(); }
  // Whether the playing clip was rewound right before it was played.
  bool playedFromStart() const { return mFromStart; }
  int playCount() const { return mPlays; }
  int rewindCount() const { return mRewinds; }

  static void RegisterFields(engine::ComponentTypeBuilder<Animation>& b) { b.Field("clips", &Animation::clips); }

 private:
  std::string mPlaying;
  std::string mRewound;  // the clip that stands at its start
  bool mFromStart = false;
  int mPlays = 0;
  int mRewinds = 0;
};

}  // namespace widgets
