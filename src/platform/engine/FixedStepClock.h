#pragma once
// Turns variable frame times into whole fixed steps: time is accumulated and every full step
// is handed out, the remainder carried to the next frame. A frame never yields more than the
// step cap (the excess is dropped, so a long stall does not snowball); negative or non-finite
// frame times count as zero. Not thread-safe; one clock per stepped system.
#include <cstdint>

namespace engine {

class FixedStepClock {
 public:
  explicit FixedStepClock(float fStep, int32_t nMaxStepsPerFrame = 8);

  // Adds the frame time; gives the number of fixed steps due now.
  int32_t Advance(float dt);
  void Reset() { mAccum = 0; }

  float Step() const { return static_cast<float>(mStep); }
  // Time carried towards the next step, in seconds, and as a fraction of a step.
  float Accumulated() const { return static_cast<float>(mAccum); }
  float Alpha() const { return static_cast<float>(mAccum / mStep); }

 private:
  double mStep;
  int32_t mMaxSteps;
  double mAccum = 0;
};

}  // namespace engine
