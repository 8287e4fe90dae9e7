#pragma once
// The one brain registry: brain name to factory, filled at first use. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "combat/ai/PlayerAIBrain.h"

class PlayerAIBrainManager {
 public:
  static PlayerAIBrainManager& GetInstance();

  // A new brain of the name; else of the empty name's factory; else none.
  std::unique_ptr<PlayerAIBrain> CreatePlayerAI(const std::string& sName);
  // A name already registered keeps its factory.
  void RegisterFactory(const std::string& sName, std::unique_ptr<PlayerAIBrainFactoryBase> fac);

  std::map<std::string, std::unique_ptr<PlayerAIBrainFactoryBase>> mAIBrains;

 private:
  PlayerAIBrainManager();
};
