#pragma once
// Video state of the engine layer, headless: a clip is a name and a length; a player
// prepares for a few frames, then plays by unscaled frame time, wraps when looping (else
// stops at the end), counts the frames it would have drawn into its render texture and
// starts the audio source of an enabled track with itself. Nothing is decoded or shown.
#include <memory>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/RenderTexture.h"

namespace engine {

struct VideoClip {
  std::string name;     // file name without folder and extension
  float length = 1.0f;  // seconds
  float frameRate = 30.0f;
};

enum class VideoSource { VideoClip = 0, Url = 1 };
enum class VideoAudioOutputMode { None = 0, AudioSource = 1, Direct = 2 };
enum class VideoRenderMode { CameraFarPlane = 0, CameraNearPlane = 1, RenderTexture = 2, MaterialOverride = 3 };

class VideoPlayer : public Component {
 public:
  // Frames a Prepare takes before isPrepared reads true.
  static constexpr int kPrepareFrames = 2;

  bool playOnAwake = true;
  VideoSource source = VideoSource::VideoClip;
  std::shared_ptr<VideoClip> clip;
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
  VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
  std::shared_ptr<RenderTexture> targetTexture;
  bool isLooping = false;

  void Prepare();
  void Play();  // prepares first when needed
  void Stop();
  void Pause() { mPlaying = false; }
  void EnableAudioTrack(int track, bool enabled);
  void SetTargetAudioSource(int track, AudioSource* src);

  bool isPrepared() const { return mPrepared; }
  bool isPlaying() const { return mPlaying; }
  float time() const { return mTime; }
  // Observation for tests and tools.
  int framesDrawn() const { return mFramesDrawn; }
  int loopsDone() const { return mLoops; }
  bool audioTrackEnabled() const { return mTrack0; }
  AudioSource* targetAudioSource() const { return mAudio.Get(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override { mPlaying = false; }

 private:
  void StartAudio();

  int mPrepareLeft = -1;  // frames until prepared; -1 while no Prepare runs
  bool mPrepared = false;
  bool mPlayWhenPrepared = false;
  bool mPlaying = false;
  float mTime = 0;
  int mFramesDrawn = 0;
  int mLoops = 0;
  bool mTrack0 = false;
  Handle<AudioSource> mAudio;
};

}  // namespace engine
