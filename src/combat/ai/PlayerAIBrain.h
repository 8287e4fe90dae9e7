#pragma once
// Base of the brains that decide which actions an AI queues, and the factories that make
// them by name. A brain belongs to one AI component (never shared); it keeps the
// component's queue without owning it. Main thread only.
#include <memory>

#include <string>

#include "actor/PlayerHitResult.h"

class PlayerMain;
class AIParam;
class AIActionQueue;

class PlayerAIBrain {
 public:
  virtual ~PlayerAIBrain() = default;
  // Keeps the character, the parameters and the character's AI queue.
  virtual void Start(PlayerMain* pl, std::shared_ptr<AIParam> aip);
  virtual void CallAIState(const std::string& /*sInput*/) {}
  virtual void Idle() {}
  virtual void OnBeHit(PlayerMain* /*pl*/, const PlayerHitResult& /*hit_result*/) {}
  // The base step marks the brain, so that its AI does not call a step that does nothing
  // every frame.
  virtual void UpdatePerFrame() { mNoFrameStep = true; }

  PlayerMain* mPlayer = nullptr;
  AIActionQueue* mActionQueue = nullptr;
  std::shared_ptr<AIParam> mParam;
  bool mNoFrameStep = false;
};

class PlayerAIBrainFactoryBase {
 public:
  virtual ~PlayerAIBrainFactoryBase() = default;
  virtual std::unique_ptr<PlayerAIBrain> Create() { return nullptr; }
};

template <class T>
class PlayerAIBrainFactory : public PlayerAIBrainFactoryBase {
 public:
  std::unique_ptr<PlayerAIBrain> Create() override { return std::make_unique<T>(); }
};
