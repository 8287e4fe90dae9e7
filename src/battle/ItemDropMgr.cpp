#include "battle/ItemDropMgr.h"

#include <algorithm>
#include <cmath>

#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "platform/engine/Engine.h"

namespace {
engine::Random* GlobalRandom() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? &eng->random() : nullptr;
}
}  // namespace

void ItemDropMgr::SetItemDropSrc(const Msg::ChangeScene::Res& change_scene) {
  lstItemDropNPCSpecific.clear();
  _SetNPCSpecDrops(change_scene.drop());
  _RandomizeDrops(_SceneCandidates(change_scene.scene_id()), change_scene.has_drop_a() ? &change_scene.drop_a() : nullptr,
                  lstItemDropNPCSpecific);
  _SetBossDrops(change_scene.has_drop_b() ? &change_scene.drop_b() : nullptr);
}

void ItemDropMgr::_SetNPCSpecDrops(const google::protobuf::RepeatedPtrField<Def::ItemGroup>& drops) {
  for (const Def::ItemGroup& g : drops)
    for (const auto& e : g.item()) lstItemDropNPCSpecific.push_back({g.idx(), e.idx(), e.num()});
}

std::vector<ItemDropMgr::NPCBrief> ItemDropMgr::_SceneCandidates(int32_t /*scene_id*/) { return {}; }

void ItemDropMgr::_RandomizeDrops(const std::vector<NPCBrief>& lstNPC, const Def::ItemGroup* itgr,
                                  std::vector<ItemDropByNPC>& lstOut) {
  if (!itgr) return;
  std::vector<int32_t> pieces;
  for (const auto& e : itgr->item()) {
    pieces.clear();
    _SplitInt(e.num(), ClientSettings::nItemDropSplit, pieces);
    for (int32_t piece : pieces) {
      const NPCBrief* npc = _RandomizeNPC(lstNPC);
      if (!npc) return;
      lstOut.push_back({npc->sn, e.idx(), piece});
    }
  }
}

// Weights are summed wide: a hostile table must not wrap the total.
const ItemDropMgr::NPCBrief* ItemDropMgr::_RandomizeNPC(const std::vector<NPCBrief>& lstNPC) {
  if (lstNPC.empty()) return nullptr;
  int64_t total = 0;
  for (const NPCBrief& n : lstNPC) total += std::max(0, n.weight);
  engine::Random* rnd = GlobalRandom();
  const int64_t a = rnd && total > 0 ? rnd->Range(0, int(std::min<int64_t>(total, INT32_MAX))) : 0;
  int64_t run = 0;
  for (const NPCBrief& n : lstNPC) {
    run += std::max(0, n.weight);
    if (run > a) return &n;
  }
  return &lstNPC.back();
}

void ItemDropMgr::_SplitInt(int32_t nNum, int32_t nMaxSplit, std::vector<int32_t>& lstOut) {
  if (nNum <= nMaxSplit) {
    for (int32_t i = 0; i < nNum; ++i) lstOut.push_back(1);
    return;
  }
  // A split count below 1 from the settings would divide by zero: one piece.
  if (nMaxSplit < 1) {
    lstOut.push_back(nNum);
    return;
  }
  engine::Random* rnd = GlobalRandom();
  int64_t prev = 0;
  for (int32_t i = 1; i < nMaxSplit; ++i) {
    const double r = rnd ? rnd->Range(0.8f, 1.0f) : 1.0;
    // Halves go to the even neighbour under the default rounding mode.
    const int64_t boundary = int64_t(std::nearbyint(r * nNum / nMaxSplit * i));
    if (boundary - prev != 0) lstOut.push_back(int32_t(boundary - prev));
    prev = boundary;
  }
  if (nNum - prev != 0) lstOut.push_back(int32_t(nNum - prev));
}

void ItemDropMgr::_SetBossDrops(const Def::ItemGroup* drops) {
  if (drops) mBossDrops = *drops;
  else mBossDrops.reset();
}

void ItemDropMgr::ProcDropOnNPCKill(int32_t nNPCSerial, const engine::Vector3& vBeHitPos, int32_t face) {
  std::vector<ItemDropByNPC> mine;
  std::erase_if(lstItemDropNPCSpecific, [&](const ItemDropByNPC& d) {
    if (d.nNPCSerial != nNPCSerial) return false;
    mine.push_back(d);
    return true;
  });
  for (const ItemDropByNPC& d : mine) SpawnItem(d.nItemIdx, d.nItemNum, vBeHitPos, face);
}

void ItemDropMgr::DoBossItemDrops(bool bBossActive, const engine::Vector3& vBeHitPos, int32_t face) {
  if (!bBossActive || !mBossDrops || bBossDropAlready) return;
  for (const auto& e : mBossDrops->item()) SpawnItem(e.idx(), e.num(), vBeHitPos, face);
  bBossDropAlready = true;
}

bool ItemDropMgr::SpawnItem(int32_t itemidx, int32_t num, const engine::Vector3& /*vpos*/, int32_t face) {
  LogMgr::Log(LogMgr::LOG_BATTLE, "ItemDropMgr.SpawnItem " + std::to_string(itemidx) + "x" + std::to_string(num) +
                                      " face=" + std::to_string(face));
  return false;
}
