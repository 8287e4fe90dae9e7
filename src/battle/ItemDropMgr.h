#pragma once
// The drops of one PVE fight, for show only (the role's items come from the server's result):
// the scene change's drop lists become a plan of which scene NPC drops which item and how
// many, spent as those NPCs die, and the boss's drops, spent once per Init. Random draws use
// the engine's global generator, not the fight's table. Owned by its fight; main thread only.
// Init finds the scene's drop root and the drop templates; the spawned drops and flying
// pickups are stepped by DoUpdate and destroyed as they end. The spread items (drop_a) go to
// the scene's spawn rows whose NPC role row exists.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Def/ItemGroup.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class Template;
}
class ItemDropObj;
class ItemDropRoot;
class PickFlyObj;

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

  // At the fight's scene completion: the boss may drop again; finds the scene object
  // "ItemDropRoot" and loads the drop templates.
  void Init();
  // Builds the plan from the reply's lists; the previous plan is dropped.
  void SetItemDropSrc(const Msg::ChangeScene::Res& change_scene);
  // The planned entries of the dead NPC's scene serial, spawned at its be-hit point and
  // facing and removed from the plan; an NPC sharing the serial later drops nothing. Without a
  // current fight nothing drops and the plan is kept.
  void ProcDropOnNPCKill(int32_t nNPCSerial, const engine::Vector3& vBeHitPos, int32_t face);
  // The boss's drops at its be-hit point, at most once per Init; none without the boss.
  void DoBossItemDrops(bool bBossActive, const engine::Vector3& vBeHitPos, int32_t face);
  // The started drop object of the item under the drop root; none without a root, an item
  // row, a template or the drop component (numerical items and chests of rank 6 up show none).
  ItemDropObj* SpawnItem(int32_t itemidx, int32_t num, const engine::Vector3& vpos, int32_t face);
  // A flying pickup: sType "gold", or "ustate" with the effect name sRes (a name that is no
  // safe relative path of letters, digits and "_-./" gives none). The caller sets its follow target and end parameters.
  PickFlyObj* SpawnPickFly(const engine::Vector3& vpos, const std::string& sType, const std::string& sRes);
  // Steps drops then pickups; at most one ended drop and one ended pickup leave per call.
  void DoUpdate(float time);
  void ForcePickAll();
  // Destroys every drop object; flying pickups stay.
  void ForceDestroyAll();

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

  ItemDropObj* _SpawnGold(const engine::Vector3& vpos);
  ItemDropObj* _SpawnBox(int32_t rank, const engine::Vector3& vpos);
  ItemDropObj* _SpawnWeapon(int32_t cls, const engine::Vector3& vpos);

  // Handles: a scene unload may destroy drops behind the manager's back.
  std::vector<engine::Handle<ItemDropObj>> lstDrops;
  std::vector<engine::Handle<PickFlyObj>> lstFlys;
  engine::Handle<ItemDropRoot> mDropRoot;
  std::shared_ptr<engine::Template> goPrefabItem1, goPrefabItem2, goPrefabItem3;
  std::shared_ptr<engine::Template> goPrefabGold;
  std::shared_ptr<engine::Template> goPrefabGoldFly;
  std::shared_ptr<engine::Template> goPrefabWpn101, goPrefabWpn102, goPrefabWpn103, goPrefabWpn104;
  std::vector<ItemDropByNPC> lstItemDropNPCSpecific;
  std::optional<Def::ItemGroup> mBossDrops;
  bool bBossDropAlready = false;
};
