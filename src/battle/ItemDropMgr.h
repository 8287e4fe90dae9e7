#pragma once
// The drops of one PVE fight, for show only (the role's items come from the server's result):
// the scene change's drop lists become a plan of which scene NPC drops which item and how
// many, spent as those NPCs die, and the boss's drops, spent once per Init. Random draws use
// the engine's global generator, not the fight's table. Owned by its fight; main thread only.
// The drop objects themselves and their pickups land with the battle's pickups: until then
// SpawnItem shows nothing, as in a scene without a drop root, while the plan's bookkeeping
// runs in full. The scene's spawn rows are not held yet either, so no candidate NPC takes the
// spread items (drop_a), as in a scene without NPCs.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Def/ItemGroup.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "platform/engine/Math.h"

class ItemDropMgr {
 public:
  struct ItemDropByNPC {
    int32_t nNPCSerial = 0;
    int32_t nItemIdx = 0;
    int32_t nItemNum = 0;
  };
  struct NPCBrief {
    int32_t sn = 0;
    std::string npc_type;
    int32_t weight = 0;
  };
  static constexpr int32_t ELITE_NPC_WEIGHT = 3;

  // At the fight's scene completion: the boss may drop again.
  void Init() { bBossDropAlready = false; }
  // Builds the plan from the reply's lists; the previous plan is dropped.
  void SetItemDropSrc(const Msg::ChangeScene::Res& change_scene);
  // The planned entries of the dead NPC's scene serial, spawned at its be-hit point and
  // facing and removed from the plan; an NPC sharing the serial later drops nothing.
  void ProcDropOnNPCKill(int32_t nNPCSerial, const engine::Vector3& vBeHitPos, int32_t face);
  // The boss's drops at its be-hit point, at most once per Init; none without the boss.
  void DoBossItemDrops(bool bBossActive, const engine::Vector3& vBeHitPos, int32_t face);
  // The drop object of the item, logged on the battle channel; none (see above).
  bool SpawnItem(int32_t itemidx, int32_t num, const engine::Vector3& vpos, int32_t face);

  // The plan's steps.
  void _SetNPCSpecDrops(const google::protobuf::RepeatedPtrField<Def::ItemGroup>& drops);
  // Spreads each element's count in pieces over weighted candidates; stops at once without one.
  static void _RandomizeDrops(const std::vector<NPCBrief>& lstNPC, const Def::ItemGroup* itgr,
                              std::vector<ItemDropByNPC>& lstOut);
  // A candidate by weight; none for an empty list.
  static const NPCBrief* _RandomizeNPC(const std::vector<NPCBrief>& lstNPC);
  // nNum in at most nMaxSplit pieces above 0 that add up to nNum; none for nNum <= 0.
  static void _SplitInt(int32_t nNum, int32_t nMaxSplit, std::vector<int32_t>& lstOut);
  void _SetBossDrops(const Def::ItemGroup* drops);
  // The scene NPCs that may take spread items; 1 for type "2", else ELITE_NPC_WEIGHT.
  static std::vector<NPCBrief> _SceneCandidates(int32_t scene_id);
  static int32_t WeightOf(const std::string& npc_type) { return npc_type == "2" ? 1 : ELITE_NPC_WEIGHT; }

  std::vector<ItemDropByNPC> lstItemDropNPCSpecific;
  std::optional<Def::ItemGroup> mBossDrops;
  bool bBossDropAlready = false;
};
