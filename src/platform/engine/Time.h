#pragma once
// Frame time of the engine. Tests step a virtual clock with fixed frame times; the client
// executable feeds measured real frame times.
namespace engine {

struct Time {
  float deltaTime = 0;          // scaled time of the current frame
  float unscaledDeltaTime = 0;  // real (or virtual) time of the current frame
  float timeScale = 1;
  double time = 0;              // scaled time since start-up, at the current frame
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  // How far realtimeSinceStartup moved since the previous frame: the frame's unscaled time
  // on the virtual clock, the wall clock's step otherwise (also in unpaced runs, whose
  // frames claim more time than passes). What waits on the network counts this.
  float realtimeDeltaTime = 0;
  int frameCount = 0;
  int targetFrameRate = -1;     // -1: as fast as the platform allows
  float maximumDeltaTime = 1.0f / 3.0f;  // frame time is capped so a stall does not jump
  // The fixed-step clock: fixedTime is the time of the latest whole fixed step reached by
  // the scaled time, a multiple of fixedDeltaTime.
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;
};

}  // namespace engine
