/*
 * Drives playback as a countdown followed by a clock. Play without a finished Prepare just records
 * the wish, and Update carries it out when the countdown ends. Stop drops the prepared state too,
 * so the next Play has to wait again.
 */
#include "platform/engine/Video.h"

#include "platform/engine/Engine.h"

namespace engine {

void VideoPlayer::Start() {
  if (playOnAwake) Play();
}

void VideoPlayer::Prepare() {
  if (mPrepared || mPrepareLeft >= 0) return;
  mPrepareLeft = clip ? kPrepareFrames : -1;  // nothing to prepare without a clip
}

void VideoPlayer::Play() {
  if (!clip) return;
  if (!mPrepared) {
    Prepare();
    mPlayWhenPrepared = true;
    return;
  }
  mPlaying = true;
  StartAudio();
}

void VideoPlayer::Stop() {
  mPlaying = false;
  mPlayWhenPrepared = false;
  mPrepared = false;
  mPrepareLeft = -1;
  mTime = 0;
  if (AudioSource* a = mAudio.Get(); a && mTrack0) a->Stop();
}

void VideoPlayer::EnableAudioTrack(int track, bool enabled) {
  if (track == 0) mTrack0 = enabled;
}

void VideoPlayer::SetTargetAudioSource(int track, AudioSource* src) {
  if (track == 0) mAudio = src;
}

void VideoPlayer::StartAudio() {
  if (audioOutputMode != VideoAudioOutputMode::AudioSource || !mTrack0) return;
  if (AudioSource* a = mAudio.Get(); a && !a->isPlaying()) a->Play();
}

void VideoPlayer::Update() {
  // With kPrepareFrames at 2, the second Update after Prepare reaches 0 and starts playback; mTime
  // first advances on the Update after that.
  if (mPrepareLeft > 0 && --mPrepareLeft == 0) {
    mPrepareLeft = -1;
    mPrepared = true;
    if (mPlayWhenPrepared) {
      mPlayWhenPrepared = false;
      Play();
    }
    return;
  }
  if (!mPlaying || !clip) return;
  mTime += engine().time().unscaledDeltaTime;
  if (renderMode == VideoRenderMode::RenderTexture && targetTexture) ++mFramesDrawn;
  if (mTime < clip->length) return;
  if (isLooping && clip->length > 0) {
    // One long frame can pass several ends: length 1 with mTime 2.5 leaves 0.5 and adds 2 loops.
    while (mTime >= clip->length) {
      mTime -= clip->length;
      ++mLoops;
    }
  } else {
    mTime = 0;
    mPlaying = false;
  }
}

}  // namespace engine
