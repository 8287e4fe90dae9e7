/*
 * Maps brain names to factories in a single instance whose constructor registers the melee and PVP
 * brains; StartAI asks it for a new brain per AI.
 */
#include "combat/ai/PlayerAIBrainManager.h"

#include "combat/ai/PlayerAIBrain_DefaultMelee.h"
#include "combat/ai/PlayerAIBrain_PVP.h"

PlayerAIBrainManager& PlayerAIBrainManager::GetInstance() {
  static PlayerAIBrainManager _instance;
  return _instance;
}

PlayerAIBrainManager::PlayerAIBrainManager() {
  RegisterFactory("melee", std::make_unique<PlayerAIBrainFactory<PlayerAIBrain_DefaultMelee>>());
  RegisterFactory("melee2", std::make_unique<PlayerAIBrainFactory<PlayerAIBrain_DefaultMelee2>>());
  RegisterFactory("PVP", std::make_unique<PlayerAIBrainFactory<PlayerAIBrain_PVP>>());
}

std::unique_ptr<PlayerAIBrain> PlayerAIBrainManager::CreatePlayerAI(const std::string& sName) {
  auto it = mAIBrains.find(sName);
  // The constructor registers no empty name, so unless one is added an unknown name yields null
  // and StartAI leaves the AI unstarted.
  if (it == mAIBrains.end()) it = mAIBrains.find(std::string());
  return it != mAIBrains.end() && it->second ? it->second->Create() : nullptr;
}

void PlayerAIBrainManager::RegisterFactory(const std::string& sName, std::unique_ptr<PlayerAIBrainFactoryBase> fac) {
  mAIBrains.emplace(sName, std::move(fac));
}
