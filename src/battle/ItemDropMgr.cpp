/*
 * Plans which enemy drops what when a scene loads, then spawns and steps the drops during the
 * fight. SetItemDropSrc fills one list from the fixed drops and from a random share-out over the
 * scene's NPCs, and keeps the boss drops apart. A kill takes its entries out of that list and
 * passes them to SpawnItem, which needs the root and templates that Init looked up. Spawned
 * objects are held in handles, and DoUpdate steps them and removes them after they report their
 * end.
 */
#include "battle/ItemDropMgr.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "actor/npc/NPCRoleConf.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "battle/Battle.h"
#include "battle/ItemDropObj.h"
#include "data/EffectResourceMgr.h"
#include "item/ItemProMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "scene/SceneNpcConf.h"

namespace {
// Gold on the ground: no chest, a flying pickup on touch.
constexpr int32_t kGoldItemIdx = 501001;

// A script's effect name: a safe relative path of letters, digits and "_-./" only.
bool IsResourceName(const std::string& s) {
  if (!engine::IsSafeRelativePath(s)) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/';
  });
}

// Null without an engine; the callers then fall back to fixed values instead of a draw.
engine::Random* GlobalRandom() {
  engine::Engine* eng = engine::Engine::Current();
  return eng ? &eng->random() : nullptr;
}
}  // namespace

void ItemDropMgr::SetItemDropSrc(const Msg::ChangeScene::Res& change_scene) {
  // Cleared once, before both fillers, because the fixed and the randomized drops are appended to
  // the same list.
  lstItemDropNPCSpecific.clear();
  _SetNPCSpecDrops(change_scene.drop());
  _RandomizeDrops(_SceneCandidates(change_scene.scene_id()), change_scene.has_drop_a() ? &change_scene.drop_a() : nullptr,
                  lstItemDropNPCSpecific);
  // An answer without boss drops erases those of the previous scene. The flag that they were
  // already dropped is not touched here; Init resets it.
  _SetBossDrops(change_scene.has_drop_b() ? &change_scene.drop_b() : nullptr);
}

// The group's idx is used as the NPC serial that ProcDropOnNPCKill later compares with.
void ItemDropMgr::_SetNPCSpecDrops(const google::protobuf::RepeatedPtrField<Def::ItemGroup>& drops) {
  for (const Def::ItemGroup& g : drops)
    for (const auto& e : g.item()) lstItemDropNPCSpecific.push_back({g.idx(), e.idx(), e.num()});
}

// An unknown scene gives no candidates, and a row whose role is not in the table is left out, so
// each candidate has a type and a weight.
std::vector<ItemDropMgr::NPCBrief> ItemDropMgr::_SceneCandidates(int32_t scene_id) {
  std::vector<NPCBrief> out;
  const SceneNpcConf::SceneNpcConfInScene* rows = SceneNpcConf::Instance().GetSceneNPCConf(scene_id);
  if (!rows) return out;
  for (const Config::SceneNPC::Item* row : rows->npcs) {
    const Config::RoleNPC::Item* role = row ? NPCRoleConf::Instance().Find(row->npcidx()) : nullptr;
    if (role) out.push_back({row->serial(), role->type(), WeightOf(role->type())});
  }
  return out;
}

void ItemDropMgr::_RandomizeDrops(const std::vector<NPCBrief>& lstNPC, const Def::ItemGroup* itgr,
                                  std::vector<ItemDropByNPC>& lstOut) {
  if (!itgr) return;
  std::vector<int32_t> pieces;
  for (const auto& e : itgr->item()) {
    pieces.clear();
    // Each item is cut into pieces first and each piece then draws its own NPC, so one stack can
    // be spread over several enemies, or land on the same one more than once.
    _SplitInt(e.num(), ClientSettings::nItemDropSplit, pieces);
    for (int32_t piece : pieces) {
      const NPCBrief* npc = _RandomizeNPC(lstNPC);
      // Null means there are no candidates at all, so the remaining items could not be placed
      // either.
      if (!npc) return;
      lstOut.push_back({npc->sn, e.idx(), piece});
    }
  }
}

// Weights are summed wide: a hostile table must not wrap the total.
const ItemDropMgr::NPCBrief* ItemDropMgr::_RandomizeNPC(const std::vector<NPCBrief>& lstNPC) {
  if (lstNPC.empty()) return nullptr;
  int64_t total = 0;
  // A negative weight counts as 0 here and in the loop below; both sums must treat it alike or the
  // draw would miss its range.
  for (const NPCBrief& n : lstNPC) total += std::max(0, n.weight);
  engine::Random* rnd = GlobalRandom();
  const int64_t a = rnd && total > 0 ? rnd->Range(0, int(std::min<int64_t>(total, INT32_MAX))) : 0;
  int64_t run = 0;
  // Walks the running sum until it passes the draw. Weights 1, 0, 3 give sums 1, 1, 4: a draw of 0
  // picks the first, 1 to 3 the third, and the zero weight is not picked.
  for (const NPCBrief& n : lstNPC) {
    run += std::max(0, n.weight);
    if (run > a) return &n;
  }
  // Reached when all weights are 0: the sum never rises above the draw of 0, and the last
  // candidate is taken.
  return &lstNPC.back();
}

void ItemDropMgr::_SplitInt(int32_t nNum, int32_t nMaxSplit, std::vector<int32_t>& lstOut) {
  // Too few to fill the split: 3 with a split of 4 becomes three single pieces, and 0 or less
  // becomes none.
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
  // Sets slightly shortened cut points and stores the gaps between them. For 100 in 4 with draws
  // 0.8, 0.9 and 0.95 the cuts are 20, 45 and 71, so the pieces are 20, 25, 26 and the rest, 29.
  for (int32_t i = 1; i < nMaxSplit; ++i) {
    const double r = rnd ? rnd->Range(0.8f, 1.0f) : 1.0;
    // Halves go to the even neighbour under the default rounding mode.
    const int64_t boundary = int64_t(std::nearbyint(r * nNum / nMaxSplit * i));
    // Two cuts can round to the same number when nNum is small; an empty piece is not stored.
    if (boundary - prev != 0) lstOut.push_back(int32_t(boundary - prev));
    prev = boundary;
  }
  // The last piece is whatever remains after the final cut, which makes the pieces add up to nNum
  // whatever was drawn.
  if (nNum - prev != 0) lstOut.push_back(int32_t(nNum - prev));
}

void ItemDropMgr::_SetBossDrops(const Def::ItemGroup* drops) {
  if (drops) mBossDrops = *drops;
  else mBossDrops.reset();
}

void ItemDropMgr::ProcDropOnNPCKill(int32_t nNPCSerial, const engine::Vector3& vBeHitPos, int32_t face) {
  // Drops show only in a fight; without one the plan stays as it is.
  if (!Battle::Cur()) return;
  std::vector<ItemDropByNPC> mine;
  // The entries leave the plan before anything is spawned, so a second report of the same kill
  // drops nothing. They are gone even if SpawnItem then makes no object.
  std::erase_if(lstItemDropNPCSpecific, [&](const ItemDropByNPC& d) {
    if (d.nNPCSerial != nNPCSerial) return false;
    mine.push_back(d);
    return true;
  });
  for (const ItemDropByNPC& d : mine) SpawnItem(d.nItemIdx, d.nItemNum, vBeHitPos, face);
}

void ItemDropMgr::DoBossItemDrops(bool bBossActive, const engine::Vector3& vBeHitPos, int32_t face) {
  // The flag limits the boss drops to one time between two calls of Init.
  if (!bBossActive || !mBossDrops || bBossDropAlready) return;
  for (const auto& e : mBossDrops->item()) SpawnItem(e.idx(), e.num(), vBeHitPos, face);
  bBossDropAlready = true;
}

void ItemDropMgr::Init() {
  bBossDropAlready = false;
  engine::Engine* eng = engine::Engine::Current();
  engine::GameObject* go = eng ? eng->Find("ItemDropRoot") : nullptr;
  // Without this root in the scene SpawnItem makes nothing, although the drop plan is still used
  // up by kills.
  mDropRoot = go ? go->GetComponent<ItemDropRoot>() : nullptr;
  EffectResourceMgr& fx = EffectResourceMgr::Instance();
  goPrefabItem1 = fx.GetEffectPrefab("Prefab/Effect/itemdrop/Drop1");
  goPrefabItem2 = fx.GetEffectPrefab("Prefab/Effect/itemdrop/Drop2");
  goPrefabItem3 = fx.GetEffectPrefab("Prefab/Effect/itemdrop/Drop3");
  goPrefabGold = fx.GetEffectPrefab("Prefab/Effect/itemdrop/DropGold");
  goPrefabGoldFly = fx.GetEffectPrefab("Prefab/Effect/itemdrop/GoldFly");
  goPrefabWpn101 = fx.GetEffectPrefab("Prefab/Effect/itemdrop/DropWeapon101");
  goPrefabWpn102 = fx.GetEffectPrefab("Prefab/Effect/itemdrop/DropWeapon102");
  goPrefabWpn103 = fx.GetEffectPrefab("Prefab/Effect/itemdrop/DropWeapon103");
  goPrefabWpn104 = fx.GetEffectPrefab("Prefab/Effect/itemdrop/DropWeapon104");
}

namespace {
// An instance of the template at vpos with identity rotation, or none; an instance without
// the component T is destroyed.
template <class T>
T* InstanceWith(const std::shared_ptr<engine::Template>& t, const engine::Vector3& vpos) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng || !t) return nullptr;
  engine::GameObject* go = eng->Instantiate(t);
  if (!go) return nullptr;
  T* c = go->GetComponent<T>();
  // The caller could neither step nor track an instance without the component, so it is not left
  // in the scene.
  if (!c) {
    eng->Destroy(go);
    return nullptr;
  }
  go->transform()->SetPosition(vpos);
  go->transform()->SetRotation(engine::Quaternion::Identity());
  return c;
}
}  // namespace

ItemDropObj* ItemDropMgr::_SpawnGold(const engine::Vector3& vpos) { return InstanceWith<ItemDropObj>(goPrefabGold, vpos); }

ItemDropObj* ItemDropMgr::_SpawnBox(int32_t rank, const engine::Vector3& vpos) {
  // Ranks up to 1 use the first box, 2 and 3 the second, 4 and 5 the third, and higher ranks have
  // none. The nullptr branch makes the expression a temporary copy, which the const reference
  // keeps alive.
  const auto& t = rank < 2 ? goPrefabItem1 : rank < 4 ? goPrefabItem2 : rank < 6 ? goPrefabItem3 : nullptr;
  return t ? InstanceWith<ItemDropObj>(t, vpos) : nullptr;
}

ItemDropObj* ItemDropMgr::_SpawnWeapon(int32_t cls, const engine::Vector3& vpos) {
  const std::shared_ptr<engine::Template>* t = cls == 101   ? &goPrefabWpn101
                                               : cls == 102 ? &goPrefabWpn102
                                               : cls == 103 ? &goPrefabWpn103
                                               : cls == 104 ? &goPrefabWpn104
                                                            : nullptr;
  // Asks for WeaponDropObj, not its base, so a weapon template that lacks it yields no drop.
  return t ? InstanceWith<WeaponDropObj>(*t, vpos) : nullptr;
}

ItemDropObj* ItemDropMgr::SpawnItem(int32_t itemidx, int32_t num, const engine::Vector3& vpos, int32_t face) {
  LogMgr::Log(LogMgr::LOG_BATTLE, "ItemDropMgr.SpawnItem " + std::to_string(itemidx) + "x" + std::to_string(num) +
                                      " face=" + std::to_string(face));
  if (!mDropRoot) return nullptr;
  const ItemProMgr::Row row = ItemProMgr::Instance().Find(itemidx);
  if (!row) return nullptr;
  ItemDropObj* obj = nullptr;
  const ItemDropRoot::SpawnParam* param = nullptr;
  // Tested before type and subclass, so gold takes this path whatever its table row says; it still
  // needs a row to get here.
  if (itemidx == kGoldItemIdx) {
    obj = _SpawnGold(vpos);
    param = &mDropRoot->mGoldSpawn;
  } else if (row->type() == 5) {
    return nullptr;
  } else if (row->subclass() == 1) {
    obj = _SpawnWeapon(row->cls(), vpos);
    param = &mDropRoot->mWpnSpawn;
  } else {
    obj = _SpawnBox(row->rank(), vpos);
    param = &mDropRoot->mBox1Spawn;
  }
  // Past this point param is set too, since each branch that makes an object also chooses its
  // spawn values.
  if (!obj) return nullptr;
  engine::GameObject* go = obj->gameObject();
  go->SetActive(true);
  go->transform()->SetParent(mDropRoot.Get()->transform());
  // Placed again after the change of parent, so the drop sits at vpos whatever the parenting did
  // to its transform.
  go->transform()->SetPosition(vpos);
  go->transform()->SetLocalRotation(engine::Quaternion::Identity());
  // The item data and the root are filled in before DoStart, so the object already has them when
  // it begins to move.
  obj->nItemIdx = itemidx;
  obj->nItemNum = num;
  obj->mRoot = mDropRoot.Get();
  lstDrops.push_back(obj);
  engine::Random* rnd = GlobalRandom();
  auto spread = [&](float s) { return rnd ? rnd->Range(-s, s) : 0.0f; };
  engine::Vector3 speed = param->vSpawnSpeed;
  speed.x += spread(param->vSpawnSpeedRand.x);
  speed.y += spread(param->vSpawnSpeedRand.y);
  speed.z += spread(param->vSpawnSpeedRand.z);
  // Mirrored after the spread was added, so the random part turns with the throw: 3 plus a spread
  // of 0.2 becomes -3.2.
  if (face == 1) speed.x = -speed.x;
  obj->DoStart(speed);
  return obj;
}

PickFlyObj* ItemDropMgr::SpawnPickFly(const engine::Vector3& vpos, const std::string& sType, const std::string& sRes) {
  // Stays empty for a type other than the two below, and InstanceWith then returns null.
  std::shared_ptr<engine::Template> t;
  if (sType == "gold") {
    t = goPrefabGoldFly;
  } else if (sType == "ustate") {
    // The name comes from a script: it must stay under the drop effects.
    if (!IsResourceName(sRes)) {
      LogMgr::LogError(LogMgr::LOG_BATTLE, "ItemDropMgr.SpawnPickFly: unsafe effect name dropped");
      return nullptr;
    }
    t = EffectResourceMgr::Instance().GetEffectPrefab("Prefab/Effect/itemdrop/" + sRes);
  }
  PickFlyObj* fly = InstanceWith<PickFlyObj>(t, vpos);
  // Listed so that DoUpdate steps it; unlike a drop it is not put under the drop root.
  if (fly) lstFlys.push_back(fly);
  return fly;
}

void ItemDropMgr::DoUpdate(float time) {
  engine::Engine* eng = engine::Engine::Current();
  // A drop destroyed from outside (scene unload) leaves the lists without being stepped.
  std::erase_if(lstDrops, [](const engine::Handle<ItemDropObj>& d) { return !d; });
  std::erase_if(lstFlys, [](const engine::Handle<PickFlyObj>& f) { return !f; });
  // Walked by index with the size read each time, and each handle is tested again, because a step
  // may destroy or add drops.
  for (size_t i = 0; i < lstDrops.size(); ++i)
    if (lstDrops[i]) lstDrops[i]->DoUpdate(time);
  // At most one ended drop is removed per call. Further ended ones stay listed and are stepped
  // again until their turn comes.
  auto d = std::find_if(lstDrops.begin(), lstDrops.end(), [](const engine::Handle<ItemDropObj>& o) { return o && o->bIsEnded; });
  if (d != lstDrops.end()) {
    // Destroyed before the erase, which would otherwise take away the handle that leads to the
    // object.
    if (eng) eng->Destroy((*d)->gameObject());
    lstDrops.erase(d);
  }
  for (size_t i = 0; i < lstFlys.size(); ++i)
    if (lstFlys[i]) lstFlys[i]->DoUpdate(time);
  auto f = std::find_if(lstFlys.begin(), lstFlys.end(), [](const engine::Handle<PickFlyObj>& o) { return o && o->bIsEnded; });
  if (f != lstFlys.end()) {
    if (eng) eng->Destroy((*f)->gameObject());
    lstFlys.erase(f);
  }
}

// Leaves the list as it is: a collected drop goes out through DoUpdate once it reports its end, so
// updates must go on after this call.
void ItemDropMgr::ForcePickAll() {
  for (size_t i = 0; i < lstDrops.size(); ++i)
    if (lstDrops[i]) lstDrops[i]->ForceCollect();
}

// Removes the drops on the ground at once, without collecting them. Flying pickups, the drop plan
// and the boss drops are not touched.
void ItemDropMgr::ForceDestroyAll() {
  engine::Engine* eng = engine::Engine::Current();
  for (const auto& d : lstDrops)
    if (eng && d) eng->Destroy(d->gameObject());
  lstDrops.clear();
}
