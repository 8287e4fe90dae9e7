#pragma once
// The shared batch objects by batch name: local particle batches, world particle batches and
// sprite batches. Each is made on first request from the effect template
// "Prefab/Effect/batch/<name>" at the scene root and kept until the next scene load begins,
// when all are forgotten (world and sprite batches destroy their objects). A missing template
// or one without the asked component gives none, silently. Process-wide; main thread only.
#include <map>
#include <string>
#include <string_view>

#include "core/Singleton.h"
#include "platform/engine/Object.h"

class BatchPS_Local;
class BatchPS_World;
class BatchedSprite;

class BatchPSMgr : public Singleton<BatchPSMgr> {
 public:
  BatchPS_Local* GetPS_Local(std::string_view name);
  BatchPS_World* GetPS_World(std::string_view name);
  BatchedSprite* GetBatchedSprite(std::string_view name);

  // Run before every scene load.
  void ResetOnPreSceneBuild() { ClearAll(); }
  // Run after every scene load; the batches are made again on demand.
  void ResetOnSceneBuild() {}
  void ClearAll();

  std::map<std::string, engine::Handle<BatchPS_Local>, std::less<>> mapPSLocal;
  std::map<std::string, engine::Handle<BatchPS_World>, std::less<>> mapPSWorld;
  std::map<std::string, engine::Handle<BatchedSprite>, std::less<>> mapSpriteBatch;
};
