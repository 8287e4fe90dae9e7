#pragma once
// Starts card atlas fights: remembers the atlas of the last request and, when its current
// stage is a known scene and an atlas ticket is left, asks the server for the challenge.
// Process-wide, main thread only.
#include <cstdint>

#include "core/Singleton.h"

class DungeonMgr : public Singleton<DungeonMgr> {
 public:
  static constexpr int32_t EVENT_ATLAS_CHALLENGE = 204005;
  static constexpr int32_t SCENE_PVE_ATLAS = 16;

  int32_t CurAtlasIdx() const { return nAtlasIdx; }

  void AskToFight(int32_t atlasIdx);
  void AskToFightAgain();
  // The atlas's stage (role counter 10011000 + atlas) has a scene row.
  bool _CheckAtalsIdxValid() const;
  void _Fight();

  static void DescribeClass();

 private:
  int32_t nAtlasIdx = 0;
};
