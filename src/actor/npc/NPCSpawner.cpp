/*
 * Turns scene NPC rows into live characters and keeps them in mSpawneActors. A spawn looks up the
 * config rows, fills a Def::Role with level, attributes and a grounded position, constructs the
 * character, appends it to the list and then calls Build on it. SpawnByCmd goes through Spawn,
 * which hands back an NPC already known under the id, while SpawnNPCP replaces such an NPC with a
 * new fighter. Characters taken out move to mRemoved, so raw pointers to them stay valid until the
 * roster is destroyed.
 */
#include "actor/npc/NPCSpawner.h"

#include <cmath>

#include "actor/npc/NPC.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/PlayerMain.h"
#include "actor/SceneConfUtils.h"
#include "core/LogMgr.h"
#include "scene/GroundSlopeCalc.h"

namespace {

// Takes only x and z from pos; its y is ignored and replaced by the ground height at that point.
void SetGroundedPos(Def::Role& role, const engine::Vector3& pos) {
  auto* p = role.mutable_pos();
  p->set_x(pos.x);
  p->set_y(GroundSlopeCalc::Instance().CalcGroundHeight(pos.x, pos.z));
  p->set_z(pos.z);
}

// Touching mutable_attr() makes the attr submessage present even before a value is written to it.
Def::Role EmptyRole() {
  Def::Role role;
  role.mutable_attr();
  return role;
}

}  // namespace

NPCSpawner::NPCSpawner(int32_t nSpawnerID, GameMode* mode) : mSpawnerID(nSpawnerID), mParent(mode) {
  // A later spawner of the same mode takes over the entry, so OfMode answers with the newest one.
  if (mode) sByMode[mode] = this;
}

NPCSpawner::~NPCSpawner() {
  // The entry goes only if it still points here; otherwise destroying an older spawner would
  // unregister its successor.
  if (auto it = sByMode.find(mParent); it != sByMode.end() && it->second == this) sByMode.erase(it);
}

NPCSpawner* NPCSpawner::OfMode(const GameMode* mode) {
  auto it = sByMode.find(mode);
  return it != sByMode.end() ? it->second : nullptr;
}

NPC* NPCSpawner::Spawn(const Def::Role& role, const Config::RoleNPC::Item& npcConf,
                       const Config::SceneNPC::Item* sceneConf) {
  // For a known id the passed role and rows are ignored. The cast gives null when the id belongs
  // to a character that is no NPC.
  if (Player* known = GetPlayer(role.id())) return dynamic_cast<NPC*>(known);
  auto npc = std::make_unique<NPC>(role, npcConf, mParent);
  if (sceneConf) npc->mSceneNPCConf = *sceneConf;
  if (npcConf.type() == "5") npc->SetPlayerTeam(1);
  // Taken before the move below, which leaves npc empty.
  NPC* out = npc.get();
  mSpawneActors.push_back(std::move(npc));
  ++nSpawned;
  return out;
}

NPC* NPCSpawner::SpawnByCmd(const engine::Vector3& pos, const Config::SceneNPC::Item& row) {
  NPCRoleConf& conf = NPCRoleConf::Instance();
  const Config::RoleNPC::Item* npcRow = conf.Find(row.npcidx());
  if (!npcRow) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "npc_conf not found:" + std::to_string(row.npcidx()));
    return nullptr;
  }
  Def::Role role = EmptyRole();
  const int32_t type = NPCRoleConf::GetAttrIdx(row, *npcRow);
  const float ref = row.attrref() == 0 ? 1.0f : row.attrref();
  const float lvl = SceneConfUtils::NPCLevelFromSceneNPCLevel(row.level());
  NPCRoleConf::StPtr attr = conf.GetAttr(type, ref, lvl);
  if (!attr) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Attr not found:" + std::to_string(npcRow->idx()));
    return nullptr;
  }
  role.set_id(row.serial());
  // The record holds whole levels, but the attributes were looked up with the unrounded one: a
  // level of 12.7 is stored as 12.
  role.set_lvl(static_cast<int32_t>(std::floor(lvl)));
  // damaddr and damresist stay 0 until the NPC's level reset.
  NPCRoleConf::CopyRoleAttr(*role.mutable_attr(), *attr, false);
  SetGroundedPos(role, pos);
  NPC* npc = Spawn(role, *npcRow, &row);
  // Spawn fails only when the serial already belongs to a character that is no NPC.
  if (!npc) {
    LogMgr::LogWarning(LogMgr::LOG_DEBUG, "npcspw generating failed.");
    return nullptr;
  }
  npc->Build();
  return npc;
}

NPC* NPCSpawner::SpawnNPCP(const Config::SceneNPC::Item& row, const engine::Vector3& pos) {
  NPCRoleConf& conf = NPCRoleConf::Instance();
  const Config::RoleNPCP::Item* npcpRow = conf.FindNPCP(row.npcidx());
  const Config::RoleNPC::Item* npcRow = conf.Find(row.npcidx());
  // A fighter row without its NPC row has no class, name or reference to read.
  if (!npcpRow || !npcRow) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "npc_conf not found:" + std::to_string(row.npcidx()));
    return nullptr;
  }
  Def::Role role = EmptyRole();
  const float lvl = SceneConfUtils::NPCLevelFromSceneNPCLevel(row.level());
  // Here the NPC row's attr() serves as the attribute reference, not as the attribute type it is
  // in SpawnByCmd.
  NPCRoleConf::StPtr attr = conf.GetAttrRefOnly(float(npcRow->attr()), lvl);
  if (!attr) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Attr not found:" + std::to_string(npcpRow->idx()));
    return nullptr;
  }
  // Refused before anything is changed, so the replacement further down can only meet an NPC.
  if (Player* known = GetPlayer(row.serial()); known && !dynamic_cast<NPC*>(known)) {
    LogMgr::LogWarning(LogMgr::LOG_DEBUG, "npcspw generating failed.");
    return nullptr;
  }
  role.set_cls(npcRow->actid());
  role.set_name(npcRow->name());
  role.set_id(row.serial());
  role.set_lvl(static_cast<int32_t>(std::floor(lvl)));
  NPCRoleConf::CopyRoleAttr(*role.mutable_attr(), *attr, true);
  SetGroundedPos(role, pos);
  // Ids count up over the items really added; an empty slot uses none. With a weapon, sk01 and
  // sk03 set, the ids are 1, 2, 3 in fields 1, 6301 and 6303.
  int64_t nextId = 1;
  if (npcpRow->weapon() != 0) {
    Def::Item* w = role.add_item();
    w->set_id(nextId++);
    w->set_field(1);
    w->set_stack(1);
    w->set_idx(npcpRow->weapon());
  }
  const std::pair<int32_t, int32_t> skills[] = {
      {npcpRow->sk01(), 6301}, {npcpRow->sk02(), 6302}, {npcpRow->sk03(), 6303},
      {npcpRow->sk11(), 6311}, {npcpRow->sk12(), 6312}, {npcpRow->sk13(), 6313},
      {npcpRow->sk21(), 6321}, {npcpRow->sk22(), 6322}, {npcpRow->sk23(), 6323}};
  for (const auto& [skill, field] : skills) {
    if (skill == 0) continue;
    Def::Item* it = role.add_item();
    it->set_id(nextId++);
    it->set_field(field);
    it->set_idx(skill);
    it->set_stack(1);
    it->set_lvl(1);
  }
  auto npcp = std::make_unique<NPCP>(role, *npcRow, *npcpRow, mParent);
  npcp->mSceneNPCConf = row;
  NPCP* out = npcp.get();
  if (Player* known = GetPlayer(row.serial())) {
    // The same serial again: the old one leaves for the new fighter.
    known->Release(false);
    mRemoved.push_back(_Detach(row.serial()));
  }
  // Added only after the old holder of the serial has been detached, so the list does not hold
  // both under one id.
  mSpawneActors.push_back(std::move(npcp));
  ++nSpawned;
  out->Build();
  return out;
}

// Alive means not yet flagged bRemoveFromMainLogic; HP is not looked at. NPCs spawned without a
// scene row belong to no group and are not counted.
int32_t NPCSpawner::GetAliveNPCCountInGroup(int32_t group) const {
  int32_t n = 0;
  for (const auto& p : mSpawneActors) {
    const auto* npc = dynamic_cast<const NPC*>(p.get());
    if (npc && !npc->bRemoveFromMainLogic && npc->mSceneNPCConf && npc->mSceneNPCConf->group_id() == group) ++n;
  }
  return n;
}

std::vector<Player*> NPCSpawner::GetAllNPCs() const {
  std::vector<Player*> out;
  for (const auto& p : mSpawneActors)
    if (dynamic_cast<const NPC*>(p.get())) out.push_back(p.get());
  return out;
}

// An unknown id changes nothing. Unlike the replacement in SpawnNPCP, this does not call Release.
void NPCSpawner::RemovePlayer(int64_t id) {
  if (std::unique_ptr<Player> p = _Detach(id)) mRemoved.push_back(std::move(p));
}
