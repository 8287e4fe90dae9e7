/*
 * Walks the configuration of a scene's NPCs and of the main role, and writes the resource names
 * and numbers it meets into lists owned by the caller. _PreloadForScene makes the full walk:
 * skills and NPC act groups lead to acts, acts lead to effects, sounds and projectiles, and
 * HandelShootPreload follows a projectile through its states. HandelGameScenePreloadByIdx makes a
 * lighter one that lists only models and animation numbers. The steps fetch the lists anew through
 * Lists(), so fnPreloadLists has to hand out the same lists during one load for the names to
 * gather in one place.
 */
#include "battle/BattleScenePreload.h"

#include <algorithm>

#include "actor/npc/NPCRoleConf.h"
#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "battle/BattleScene.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/skill/PlayerSkillList.h"
#include "battle/ShootConf.h"
#include "combat/PlayerHitProMgr.h"
#include "combat/UstateConfig.h"
#include "core/FormatError.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/PlayerHitAudioConfMgr.h"
#include "data/ConfigMgr.h"
#include "data/EffectResourceMgr.h"
#include "scene/SceneNpcConf.h"
#include "script/ScriptMgr.h"

namespace {

// Searches the whole target list, so a value already put there by another role or act is not added
// again. A null list is skipped.
template <class T>
void AddOnce(std::vector<T>* lst, const T& v) {
  if (lst && std::find(lst->begin(), lst->end(), v) == lst->end()) lst->push_back(v);
}

// Copies src as it is, without looking for values the target already holds; callers that want no
// repeats within src remove them first.
template <class T>
void Append(std::vector<T>* lst, const std::vector<T>& src) {
  if (lst) lst->insert(lst->end(), src.begin(), src.end());
}

// While fnPreloadLists is unassigned this returns null lists and an empty AddDialog, so the walk
// still runs and its results are dropped.
BattleScenePreload::PreloadLists Lists() {
  return BattleScenePreload::fnPreloadLists ? BattleScenePreload::fnPreloadLists() : BattleScenePreload::PreloadLists{};
}

// The model as a decimal integer; none for any other text.
std::optional<int32_t> ModelNumber(const std::string& model) {
  int32_t m = 0;
  // The digit test comes first so that signs, spaces and mixed names are turned away whatever the
  // parser accepts: "2031" gives 2031, "-5" and "a12" give none.
  if (model.empty() || !std::all_of(model.begin(), model.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  if (!GameUtils::TryParseInt(model, m)) return std::nullopt;
  return m;
}

// bScreenEffects is true for the main role's skills and false for NPC acts, so an NPC's screen
// effects stay unlisted. A shoot id without a configuration is passed over.
void AddActParts(const PlayerActConf& act, bool bScreenEffects) {
  const auto l = Lists();
  for (const PlayerActEffectConf& e : act.m_arEffectConf) AddOnce(l.lstEffect, e.sEffectPrefab);
  for (const PlayerActAudio& a : act.m_arAudio) AddOnce(l.lstAudio, "Audio/" + a.conf.sFile);
  for (const PlayerActShootConf& s : act.m_arShootConf)
    if (auto conf = ShootConfMgr::Instance().GetPro(s.nShootID)) BattleScenePreload::HandelShootPreload(*conf);
  if (bScreenEffects)
    for (const PlayerActScreenEffectConf& e : act.m_arScreenEffectConf) AddOnce(l.lstEffect, e.sEffectPrefab);
}

// Preloads an act group by its number; a malformed document costs only that group.
void PreloadActGroup(int32_t actid) {
  try {
    // Only a FormatError is caught here; any other exception leaves the preload.
    PlayerActConfMgr::Instance().PreloadActConf(std::to_string(actid), false);
  } catch (const FormatError& e) {
    LogMgr::LogException(e);
  }
}

// "NPC/" + model into the NPC model list, and the model's animation group when numeric.
bool AddNPCModel(const BattleScenePreload::NPCRow& row, bool bAnmCurve) {
  // The name is checked before it becomes part of a resource path. A refused model lists neither
  // its path nor its animation group.
  if (!NPCRoleConf::IsSafeModelName(row.model())) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "NPC model name refused: " + row.model());
    return false;
  }
  const auto l = Lists();
  AddOnce(l.lstNPCRole, "NPC/" + row.model());
  if (auto m = ModelNumber(row.model())) {
    // The group number is the model number without its last digit, so models 2031 and 2034 both
    // give 203. Repeats are not filtered here.
    if (l.lstNPCAnm) l.lstNPCAnm->push_back(*m / 10);
    if (bAnmCurve && l.lstAnmCurve) l.lstAnmCurve->push_back(*m / 10);
  }
  return true;
}

// The guild dungeon's counter of a scene NPC: the script's first result, 0 with fewer than two.
int32_t GuildDungeonCounter(int32_t serial) {
  ScriptMgr& sm = ScriptMgr::Instance();
  // Without a script environment, or when the call fails, the counter is 0, which
  // HandelGameScenePreloadByIdx treats like any other low value and lists the NPC.
  if (!sm.env()) return 0;
  lua::LuaValues ret;
  if (!sm.ScriptStaticCall("GuildDungeonCounter.GetByNpc", {lua::LuaValue(serial)}, ret) || ret.size() < 2) return 0;
  return ret[0].IsNumber() ? int32_t(ret[0].ToInt64()) : 0;
}

}  // namespace

// A linear search through the role table. The returned pointer refers to a row inside that table,
// so it must not be kept beyond the table's life.
const BattleScenePreload::NPCRow* BattleScenePreload::_FindNPCRow(int32_t idx) {
  const auto& types = NPCRoleConf::Instance().mNPCTypes;
  if (!types) return nullptr;
  for (const NPCRow& r : types->item())
    if (r.idx() == idx) return &r;
  return nullptr;
}

// Without a player manager the main role is null, and the scene's NPCs and hit resources are still
// listed.
void BattleScenePreload::HandelBattleScenePreload(BattleScene* scene) {
  if (!scene) return;
  PlayerManager* pm = PlayerManager::Cur();
  _PreloadForScene(scene->mSceneConf.idx(), pm ? pm->m_MainRole : nullptr);
}

void BattleScenePreload::_PreloadForScene(int32_t sceneIdx, Player* mainRole) {
  // The holders load on first access.
  UstateConfigMgr::Instance();
  if (fnTouchEffectConfs) fnTouchEffectConfs();
  const auto l = Lists();
  if (mainRole) {
    std::string sGroup, sFile;
    bool bIsNPC = false;
    mainRole->GetRoleModelFileName(sGroup, sFile, bIsNPC);
    HandelMainRolePreload(mainRole, sFile);
  }
  if (const auto* pub = EffectResourceMgr::Instance().GetPubEffByNPCIdx(0)) Append(l.lstEffect, pub->lstPubEff);
  if (const auto* inScene = SceneNpcConf::Instance().GetSceneNPCConf(sceneIdx)) {
    std::vector<int32_t> roles;
    // Collects each role index once, in order of first appearance, so a role placed six times in
    // the scene is walked once.
    for (const auto* row : inScene->npcs)
      if (std::find(roles.begin(), roles.end(), row->npcidx()) == roles.end()) roles.push_back(row->npcidx());
    for (int32_t id : roles) {
      if (const NPCRow* row = _FindNPCRow(id)) HandelNPCPreload(*row);
      if (fnNPCBattleDialogs && l.AddDialog)
        for (int32_t dlg : fnNPCBattleDialogs(id)) l.AddDialog(dlg);
    }
  }
  // Gathers the hit effects without repeats before appending, because many hit properties can name
  // the same file and Append does not filter.
  std::vector<std::string> eff;
  for (const auto& [id, hp] : PlayerHitProMgr::Instance().m_mapHitPro)
    for (const auto& obj : hp->m_Effect.arEffObj)
      if (std::find(eff.begin(), eff.end(), obj.file) == eff.end()) eff.push_back(obj.file);
  Append(l.lstEffect, eff);
  std::vector<std::string> audio;
  // hs has to stay a named variable: the string_view handed to the constructor points into its
  // text and would dangle if the optional were a temporary. A missing "HitSound" entry is passed
  // on as nullopt.
  const std::optional<std::string> hs = ConfigMgr::Instance().GetConfigString("HitSound");
  const PlayerHitAudioConfMgr hitAudio(hs ? std::optional<std::string_view>(*hs) : std::nullopt, std::nullopt);
  for (const auto& [id, conf] : hitAudio.mapConf)
    if (std::find(audio.begin(), audio.end(), conf.AudioConf.sFile) == audio.end()) audio.push_back(conf.AudioConf.sFile);
  Append(l.lstAudio, audio);
}

// The model is listed even for a player without a skill list; only the skill part ends early.
void BattleScenePreload::HandelMainRolePreload(Player* pl, const std::string& sModelName) {
  if (!pl) return;
  AddOnce(Lists().lstHeroRole, sModelName);
  if (!pl->mSkills) return;
  const PlayerSkillList& sk = *pl->mSkills;
  for (const auto& group : {sk.GetAttackSkills(true), sk.GetCombinable1Skills(true), sk.GetCombinable2Skills(true),
                            sk.GetUltraSkills(true)})
    for (const auto& s : group) HandelSkillPreload(pl, s.get());
  HandelSkillPreload(pl, sk.GetBurstSkill().get());
  // The cast gives null when there is no ride item or it is not a SkillItem, and
  // HandelSkillPreload ignores null. The burst and help skills rely on the same check.
  HandelSkillPreload(pl, dynamic_cast<const SkillItem*>(pl->GetRideItem().get()));
  HandelSkillPreload(pl, sk.GetHelpSkill().get());
}

// A skill leads to its resources through its act: the player's act type and the act_id of the
// skill's detail row pick the act configuration. A missing link ends the walk for that skill
// alone.
void BattleScenePreload::HandelSkillPreload(Player* pl, const SkillItem* skit) {
  if (!pl || !skit || !skit->skdetail) return;
  PlayerActConfPtr act = PlayerActConfMgr::Instance().GetActConf(pl->GetActType(), skit->skdetail->act_id());
  if (!act) return;
  AddActParts(*act, true);
}

// The act group is loaded first because GetActGroup is read right after it. A row without a group
// ends here, before its model, public effects and death effects are listed.
void BattleScenePreload::HandelNPCPreload(const NPCRow& row) {
  PreloadActGroup(row.actid());
  auto group = PlayerActConfMgr::Instance().GetActGroup(row.actid());
  if (!group) return;
  for (const auto& [id, act] : group->m_mapActConf)
    if (act) AddActParts(*act, false);
  AddNPCModel(row, true);
  const auto l = Lists();
  if (const auto* pub = EffectResourceMgr::Instance().GetPubEffByNPCIdx(row.idx())) Append(l.lstEffect, pub->lstPubEff);
  if (fnDieEffectFiles) Append(l.lstEffect, fnDieEffectFiles(row.idx()));
}

// Collects the effect of each projectile state and those of its hit-ground, hit-wall, motion-fail,
// time-end and timed actions. Empty names are left out and repeats within this projectile are
// dropped, but a name shared with another projectile can be appended again.
void BattleScenePreload::HandelShootPreload(const ShootConf& conf) {
  std::vector<std::string> names;
  auto add = [&](const std::string& s) {
    if (!s.empty() && std::find(names.begin(), names.end(), s) == names.end()) names.push_back(s);
  };
  auto addClust = [&](const ShootActionClust* c) {
    if (c)
      for (const ShootEffConf& e : c->arEffConf) add(e.sFile);
  };
  for (const ShootStateConf& st : conf.arShootState) {
    add(st.sEff);
    addClust(st.Action_HitGround.get());
    addClust(st.Action_HitWall.get());
    addClust(st.Action_MotionFail.get());
    addClust(st.Action_TimeEnd.get());
    for (const auto& tt : st.arTimeTrigger) addClust(&tt.ActionClust);
  }
  Append(Lists().lstEffect, names);
}

void BattleScenePreload::HandelGameScenePreloadByIdx(int32_t sceneIdx) {
  const auto* inScene = SceneNpcConf::Instance().GetSceneNPCConf(sceneIdx);
  if (!inScene) return;
  std::vector<int32_t> roles;
  for (const auto* row : inScene->npcs) {
    // The counter is asked per placed NPC by serial, not per role, so a role is listed as soon as
    // one of its placements has a counter of at most 12710.
    const int32_t v = GuildDungeonCounter(row->serial());
    if (v <= 12710 && std::find(roles.begin(), roles.end(), row->npcidx()) == roles.end()) roles.push_back(row->npcidx());
  }
  for (int32_t id : roles)
    if (const NPCRow* row = _FindNPCRow(id)) HandleNPCModelPreload(*row);
}

// Unlike HandelNPCPreload this does not walk the acts and passes false for the curve list, so only
// the model and its animation group are listed.
void BattleScenePreload::HandleNPCModelPreload(const NPCRow& row) {
  PreloadActGroup(row.actid());
  AddNPCModel(row, false);
}
