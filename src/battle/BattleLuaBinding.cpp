/*
 * Describes the fight, its modes and its helper managers to Lua and puts the classes that scripts
 * use by name into the script environment. Publish is the entry: it calls DescribeClasses, whose
 * body runs once, and then hands the class infos to the current Lua state. The helpers at the top
 * convert between the two sides, turning script tables into messages or scene NPC rows and status
 * structs into tables. Scripts hold characters as PlayerMain, so calls that need the owning Player
 * go through OwnerOf and do nothing when there is none. Battle is described in two steps, first
 * the members for script goals and then, in DescribeFightMembers, the rest.
 */
#include "battle/BattleLuaBinding.h"

#include <optional>
#include <string>

#include "BattleSync/PlayerAttr.pb.h"
#include "BattleSync/SpawnNPC.pb.h"
#include "BattleSync/SpawnNPCP.pb.h"
#include "BattleSync/SpawnSceneObj.pb.h"
#include "BattleSync/Ustate.pb.h"
#include "actor/ActorLuaBinding.h"
#include "actor/npc/NPCSpawner.h"
#include "actor/Player.h"
#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "battle/BattleFunctionOpenMgr.h"
#include "battle/BattleSyncMgr.h"
#include "battle/Battle_Duel.h"
#include "battle/Battle_PVE.h"
#include "battle/FrameSync.h"
#include "battle/CrusadeMgr.h"
#include "battle/AbyssMgr.h"
#include "battle/BattleSyncRecv.h"
#include "battle/ForceField.h"
#include "battle/SceneObj.h"
#include "battle/ShootLuaBinding.h"
#include "battle/ShootMgr.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleEffect.h"
#include "combat/HitLuaBinding.h"
#include "combat/ai/AILuaBinding.h"
#include "core/LogMgr.h"
#include "fx/HitEffectMgr.h"
#include "mode/ModeLuaBinding.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaClass.h"
#include "scene/SceneNpcConf.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"
#include "battle/ScriptPlayerList.h"

namespace {

// The battle's characters as the list object Lua filters.
lua::LuaValue ListForLua(const std::vector<PlayerMain*>& players) {
  // Each call makes a new list object and passes it on as a shared pointer, so it does not depend
  // on the caller's vector variable staying in scope as an object of its own.
  return lua::LuaValue::Object(std::make_shared<ScriptInterface::PlayerList>(players));
}

// A host's announcement handed in by a script as a table of the event's fields; a table that
// does not fit the event is logged and dropped.
template <class M>
void RecvFromLua(Battle& b, const lua::LuaTable& t, void (Battle::*recv)(const M&), const char* member) {
  // The message starts out with its defaults. An invalid table skips the conversion but not the
  // handler, which then runs with that default message; a ProtoLuaError is what drops the event.
  M msg;
  try {
    if (t.IsValid()) ProtoLua::FromLua(t, msg);
  } catch (const ProtoLuaError& e) {
    // The member name serves the log alone: for RecvUstate the line starts with
    // "Battle.RecvUstate: " and ends with the converter's own text. It has to be kept in step by
    // hand with the member pointer passed beside it.
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, std::string("Battle.") + member + ": " + e.what());
    return;
  }
  (b.*recv)(msg);
}

// Null goes in and null comes out, so a caller's single test covers both a nil character from the
// script and a character without an owner.
Player* OwnerOf(PlayerMain* pl) { return pl ? pl->mOwner : nullptr; }

// Copies the status field by field into a new table, so a script that assigns to a field changes
// its own table and not the struct passed in.
lua::LuaValue CrusadeStatusToLua(const CrusadeMgr::CrusadeStatus& st) {
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  // Without a table to fill, the script gets an empty value instead of a half-built status.
  if (!t.IsValid()) return {};
  lua::LuaTable scenes = ScriptMgr::Instance().ScriptNewTable();
  // Lua sequences start at 1, so the C++ index is shifted: arSceneIdx[0] lands at key 1, and three
  // entries give keys 1, 2 and 3.
  for (size_t i = 0; i < st.arSceneIdx.size(); ++i) scenes.Set(int64_t(i + 1), lua::LuaValue(st.arSceneIdx[i]));
  t.Set("arSceneIdx", lua::LuaValue(scenes));
  t.Set("nPassedLevelCount", lua::LuaValue(st.nPassedLevelCount));
  t.Set("nResetUsed", lua::LuaValue(st.nResetUsed));
  t.Set("nResetTotal", lua::LuaValue(st.nResetTotal));
  t.Set("nCurHP", lua::LuaValue(st.nCurHP));
  // The key is set just when there is an award. Scripts have to expect nil here, while the number
  // fields above are set each time.
  if (st.mMailAward) t.Set("mMailAward", ProtoLua::ToLua(*st.mMailAward));
  return lua::LuaValue(t);
}

// Named integer fields as a table.
lua::LuaValue FieldsToLua(std::initializer_list<std::pair<const char*, int32_t>> fields) {
  // Shared by the abyss queries. Values are int32_t, so a caller turns a flag into 1 or 0 before
  // it passes it in.
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  if (!t.IsValid()) return {};
  for (const auto& [name, v] : fields) t.Set(name, lua::LuaValue(v));
  return lua::LuaValue(t);
}

// A scene NPC row from a script: its serial in the fight's scene, or the row as a table.
std::optional<Config::SceneNPC::Item> RowOf(Battle& b, const lua::LuaValue& v) {
  // A number is taken as a serial within the scene of this battle, so the same number can mean
  // another row in another scene. The row found is copied into the result, and a spawn then works
  // on its own copy and not on the configuration.
  if (v.IsNumber()) {
    const Config::SceneNPC::Item* row = SceneNpcConf::Instance().GetNPC(b.SceneIdx(), static_cast<int32_t>(v.ToInt64()));
    if (row) return *row;
    return std::nullopt;
  }
  // A value that is neither a number nor a table ends here with no row. The spawn methods turn
  // that into a null character or 0.
  lua::LuaTable t = v.ToTable();
  if (!t.IsValid()) return std::nullopt;
  Config::SceneNPC::Item row;
  // A row given as a table is not looked up in the scene's configuration, so a script can describe
  // an NPC that the scene does not list.
  ProtoLua::FromLua(t, row);
  return row;
}

// Describes the objects that a script reaches from a battle, such as its sync, statistics, spawner
// and UI. DescribeClasses calls this before it describes Battle, whose read-only properties hand
// these objects out.
void DescribeFightParts() {
  // The lockstep clock is read only: its frames follow the battle server.
  lua::Class<FrameSync>("FrameSync")
      .Method("GameMaxSyncFrame", [](FrameSync& f) { return f.GameMaxSyncFrame(); })
      .ReadOnly("nServerFrame", [](FrameSync& f) { return f.nServerFrame; })
      .ReadOnly("nGameStartServerFrame", [](FrameSync& f) { return f.nGameStartServerFrame; })
      .ReadOnly("nClientSyncFrame", [](FrameSync& f) { return f.nClientSyncFrame; })
      .ReadOnly("nClientLogicFrame", [](FrameSync& f) { return f.nClientLogicFrame; });
  // The methods are bound straight to the C++ members, so a changed signature there changes what
  // scripts must pass. Scripts get this object from mUIBattle or Battle.UI, and reach the effect
  // layer through mUIBattleEff, which reads the handle anew each time.
  lua::Class<UIBattle>("UIBattle")
      .Base<engine::Component>()
      .Method("OnMainRoleCreated", &UIBattle::OnMainRoleCreated)
      .Method("OnBattleStartOK", &UIBattle::OnBattleStartOK)
      .Method("ShowBattleDialog", &UIBattle::ShowBattleDialog)
      .Method("ShowDisconnect", &UIBattle::ShowDisconnect)
      .Method("InvokeUIRelive", &UIBattle::InvokeUIRelive)
      .Method("RefreshGoal", &UIBattle::RefreshGoal)
      .Method("GetComboCount", &UIBattle::GetComboCount)
      // the goal panel and the announcements
      .Method("SetHideGoal", &UIBattle::SetHideGoal)
      .Method("ShowGoalMoving", &UIBattle::ShowGoalMoving)
      .Method("HideGoalMoving", &UIBattle::HideGoalMoving)
      .Method("ShowBossWarning", &UIBattle::ShowBossWarning)
      .Method("ShowWarning", &UIBattle::ShowWarning)
      .Method("ShowWave", &UIBattle::ShowWave)
      .Method("ShowFinalWave", &UIBattle::ShowFinalWave)
      .Method("ShowTimeCountdown", &UIBattle::ShowTimeCountdown)
      .Method("ShowAbyssTitle", &UIBattle::ShowAbyssTitle)
      .ReadOnly("mUIBattleEff", [](UIBattle& u) { return u.mUIBattleEff.Get(); });
  lua::Class<UIBattleEffect>("UIBattleEffect")
      .Base<engine::Component>()
      .Method("InvokeBattleContinue", &UIBattleEffect::InvokeBattleContinue)
      .Method("ShowTowerLevel", &UIBattleEffect::ShowTowerLevel)
      .Method("ShowCountdown", &UIBattleEffect::ShowCountdown);
  // Both counters are bound as properties and not as read-only values, so a script can set them as
  // well as read them.
  lua::Class<BattleStatistic>("BattleStatistic")
      .Property("m_nSelfTeamKillCount", &BattleStatistic::m_nSelfTeamKillCount)
      .Property("m_nMaxCombo", &BattleStatistic::m_nMaxCombo)
      .Method("Clear", &BattleStatistic::Clear);
  // Scripts can ask about the sync state here but are given no call that changes it.
  lua::Class<BattleSyncMgr>("BattleSyncMgr")
      .Method("IsSyncActive", &BattleSyncMgr::IsSyncActive)
      .Method("IsSyncPassive", &BattleSyncMgr::IsSyncPassive)
      .Method("IsInUse", &BattleSyncMgr::IsInUse);
  // Release is the one member described here. Announcements from a host come in through the Recv
  // methods of Battle instead.
  lua::Class<BattleSyncRecv>("BattleSyncRecv").Method("Release", &BattleSyncRecv::Release);
  lua::Class<HitEffectMgr>("HitEffectMgr").Method("Update", &HitEffectMgr::Update);
  // The count is taken from the list at the moment of reading, so it can differ from one read to
  // the next as fields come and go.
  lua::Class<ForceFieldMgr>("ForceFieldMgr")
      .Method("OnUpdate", &ForceFieldMgr::OnUpdate)
      .ReadOnly("nFieldCount", [](ForceFieldMgr& m) { return static_cast<int>(m.lstFF.size()); });
  // Scripts get the spawner through Battle's property of the same name, which passes on the raw
  // pointer and is null while the battle has no spawner.
  lua::Class<NPCSpawner>("NPCSpawner")
      .Method("GetPlayerCount", [](NPCSpawner& s) { return s.GetPlayerCount(); })
      .Method("GetActivePlayerCount", [](NPCSpawner& s) { return s.GetActivePlayerCount(); })
      .Method("GetAliveNPCCountInGroup", &NPCSpawner::GetAliveNPCCountInGroup);
  using EC = Battle::EventAndConditionEx;
  // Battle hands out the address of its own member for this type, so a script that sets a field
  // here changes the counters of the running fight directly. The dot is simply part of the
  // registered name.
  lua::Class<EC>("Battle.EventAndConditionEx")
      .Property("bIsCountingDownAndKill", &EC::bIsCountingDownAndKill)
      .Property("fCountDownDuration", &EC::fCountDownDuration)
      .Property("fCountDownStartTime", &EC::fCountDownStartTime)
      .Property("nCountKillNum", &EC::nCountKillNum)
      .Property("nCountDownKillFinishEvent", &EC::nCountDownKillFinishEvent)
      .Property("nCountDownKillFailEvent", &EC::nCountDownKillFailEvent)
      .Property("bIsCountingKillGroup", &EC::bIsCountingKillGroup)
      .Property("nCountKillGroupNum", &EC::nCountKillGroupNum)
      .Property("nCountKillGroupFinishEvent", &EC::nCountKillGroupFinishEvent)
      .Property("sEndnDesc", &EC::sEndnDesc);
}

// The fight's own members beyond the script goals: its slots, sync entry points, spawns,
// effects, forced hits and parts.
void DescribeFightMembers() {
  using V = engine::Vector3;
  using B = Battle;
  using L = lua::LuaValue;
  // Uses the same type and name as the description in DescribeClasses, which sets the GameMode
  // base and the goal members, and adds further members to it. A new member belongs in one of the
  // two places, not in both.
  lua::Class<Battle>("Battle")
      // The mode's scene is built once, when the client makes the mode.
      .Method("ConstructScene",
              [](B&) { LogMgr::LogError(LogMgr::LOG_FUNCTION, "Battle.ConstructScene: the scene is built with the mode"); })
      .Method("OnSceneComplete", [](B& b) { b.OnSceneComplete(); })
      .Method("Release", [](B& b) { b.Release(); })
      .Method("OnPlayerComplete", [](B& b, PlayerMain* pl) {
        // The battle's callback takes the owning Player, while the script passes a PlayerMain.
        // With nil or an ownerless character the call is ignored without a log line; the dead and
        // wake notices below work the same way.
        if (Player* p = OwnerOf(pl)) b.OnPlayerComplete(p);
      })
      .Method("OnUpdate", [](B& b) { b.OnUpdate(); })
      .Method("OnLateUpdate", [](B& b) { b.OnLateUpdate(); })
      .Method("OnBattleResult",
              [](B& b, lua::LuaTable res) {
                // Without a table the battle still gets its result, as a message with default
                // values. The item container handed over is empty, so items do not reach the
                // battle by this path.
                Msg::PassLevel::Res msg;
                if (res.IsValid()) ProtoLua::FromLua(res, msg);
                b.OnBattleResult(msg, ItemContainer());
              })
      .Method("PostProcPlayerDead", [](B& b, PlayerMain* pl) {
        if (Player* p = OwnerOf(pl)) b.PostProcPlayerDead(p);
      })
      .Method("NotifyPlayerDeadOver", [](B& b, PlayerMain* pl) {
        if (Player* p = OwnerOf(pl)) b.NotifyPlayerDeadOver(p);
      })
      .Method("NotifyPlayerWake", [](B& b, PlayerMain* pl, bool bStart) {
        if (Player* p = OwnerOf(pl)) b.NotifyPlayerWake(p, bStart);
      })
      // The free distance comes back as a second result.
      .Method("CheckCollideWithPlayer",
              [](B& b, PlayerMain* pl, float halfWidth, float margin, float delta) {
                // The distance starts at 0 and goes back even without a hit or a character, so a
                // script can unpack two results in each case: a nil character gives false and 0.
                float dist = 0;
                const bool hit = pl && b.CheckCollideWithPlayer(pl, halfWidth, margin, delta, dist);
                return lua::LuaValues{L(hit), L(static_cast<double>(dist))};
              })
      .Method("OnDisconnect", [](B& b) { b.OnDisconnect(); })
      .Method("OnReconnectSucc", [](B& b) { b.OnReconnectSucc(); })
      .Method("DrawGizmos", [](B& b) { b.DrawGizmos(); })
      .Method("GetSceneObjBySerial", &B::GetSceneObjBySerial)
      .Method("GetSceneObjWithTag", [](B& b, std::string tag) { return b.GetSceneObjWithTag(tag); })
      .Method("GetSceneObjListWithTag", [](B& b, std::string tag) { return b.GetSceneObjListWithTag(tag); })
      .Method("SpawnPubEffect", [](B& b, std::string res, V pos) { return b.SpawnPubEffect(res, pos); })
      .Method("SpawnPubEffect_Sync", [](B& b, std::string res, V pos) { return b.SpawnPubEffect_Sync(res, pos); })
      .Method("SpawnNPCAndSend",
              [](B& b, L row) -> PlayerMain* {
                // RowOf takes either form, so a script may pass a serial of this scene or a whole
                // row as a table.
                auto r = RowOf(b, row);
                // A row that cannot be found yields a null character, so the script has to test
                // the result before it uses it.
                return r ? b.SpawnNPCAndSend(*r) : nullptr;
              })
      .Method("SpawnNPCPAndSend",
              [](B& b, L row) -> PlayerMain* {
                auto r = RowOf(b, row);
                return r ? b.SpawnNPCPAndSend(*r) : nullptr;
              })
      .Method("SpawnAndSendSync",
              [](B& b, L row) {
                auto r = RowOf(b, row);
                // This variant answers with a number, and 0 stands for a row that was not found.
                return r ? b.SpawnAndSendSync(*r) : 0;
              })
      .Method("SpawnSceneObjAndSend",
              [](B& b, L row) {
                auto r = RowOf(b, row);
                // The condition covers both tests: without a row, or while the spawn hook is not
                // set, nothing is called and the answer is 0.
                return r && Battle::fnSpawnSceneObj ? Battle::fnSpawnSceneObj(&b, *r) : 0;
              })
      .Method("RecvSpawnNPC", [](B& b, lua::LuaTable t) { RecvFromLua(b, t, &B::RecvSpawnNPC, "RecvSpawnNPC"); })
      .Method("RecvUstate", [](B& b, lua::LuaTable t) { RecvFromLua(b, t, &B::RecvUstate, "RecvUstate"); })
      .Method("RecvSyncAttr", [](B& b, lua::LuaTable t) { RecvFromLua(b, t, &B::RecvSyncAttr, "RecvSyncAttr"); })
      .Method("RecvSpawnSO", [](B& b, lua::LuaTable t) { RecvFromLua(b, t, &B::RecvSpawnSO, "RecvSpawnSO"); })
      .Method("RecvSpawnNPCP", [](B& b, lua::LuaTable t) { RecvFromLua(b, t, &B::RecvSpawnNPCP, "RecvSpawnNPCP"); })
      .Method("OnCutSceneBuilding", [](B& b) { b.OnCutSceneBuilding(); })
      .Method("CreateShoot", &B::CreateShoot)
      .Method("CreateHiddenNPC_Imp", &B::CreateHiddenNPC_Imp)
      .Method("EmitAurora",
              [](B& b, PlayerMain* caster, int32_t kind, int32_t ustate, float dur, float str, float radius) {
                // The kind is the number of an UstateAuroraTarget value and is cast as it stands,
                // so the script has to pass one that the enum knows.
                if (Player* p = OwnerOf(caster))
                  b.EmitAurora(p, static_cast<Battle::UstateAuroraTarget>(kind), ustate, dur, str, radius);
              })
      .Method("OnRecvBattleSyncStart", [](B& b) { b.OnRecvBattleSyncStart(); })
      .Method("NegativeTeam", [](B&, int32_t team) { return Battle::NegativeTeam(team); })
      .Method("PlayerForceBehit",
              [](B& b, PlayerMain* target, int32_t hitPro, SkillItem* sk, PlayerMain* att, lua::LuaValues scale) {
                // The trailing values make the scale optional. A fifth argument of 0.5 gives 0.5,
                // while a missing or non-numeric one gives 1; further arguments are ignored.
                const float f = scale.empty() || !scale[0].IsNumber() ? 1.0f : static_cast<float>(scale[0].ToNumber());
                // The target is required. The skill item and the attacker are passed on as they
                // come, so either can be null.
                if (target) b.PlayerForceBehit(target, hitPro, sk, att, f);
              })
      .Method("PlayerForceBehit_Sync",
              [](B& b, PlayerMain* target, int32_t hitPro, SkillItem* sk, PlayerMain* att) -> L {
                if (!target) return {};
                std::optional<PlayerHitResult> r = b.PlayerForceBehit_Sync(target, hitPro, sk, att);
                // The result is copied into an object with shared ownership, because r ends with
                // this call while the script may keep what it got. Without a target or a result
                // the script receives an empty value.
                return r ? L::Object(std::make_shared<PlayerHitResult>(*r)) : L();
              })
      .ReadOnly("mUIBattle", [](B& b) { return b.mUIBattle.Get(); })
      .ReadOnly("mSync", [](B& b) { return b.mSync.get(); })
      .ReadOnly("mSyncRecv", [](B& b) { return b.mSyncRecv.get(); })
      // Only the lockstep fight has a frame clock.
      .ReadOnly("mFrameSync", [](B& b) -> FrameSync* {
        // The cast gives null for a battle of another mode, and a duel whose clock is not set
        // reads as null too, so scripts have to test the value before asking for frames.
        auto* d = dynamic_cast<Battle_Duel*>(&b);
        return d ? d->mFrameSync.get() : nullptr;
      })
      .ReadOnly("mShootMgr", [](B& b) { return ShootMgr::Obtain(&b); })
      .ReadOnly("mForceFieldMgr", [](B& b) { return ForceFieldMgr::Obtain(&b); })
      .ReadOnly("mHitEffMgr", [](B& b) { return b.mHitEffMgr.get(); })
      .ReadOnly("mLuaClass", [](B& b) {
        // The mode may have no script table; the script then sees an empty value and not a table
        // without fields.
        const lua::LuaTable* t = b.mLuaClass();
        return t ? L(*t) : L();
      })
      .ReadOnly("RankListMgr", [](B&) { return BattleLuaBinding::fnRankListMgr ? BattleLuaBinding::fnRankListMgr() : L(); })
      .ReadOnly("NPCSpawner", [](B& b) { return b.mNPCSpawner.get(); })
      .ReadOnly("mStatistics", [](B& b) { return b.mStatistics.get(); })
      .ReadOnly("mEventAndContidion", [](B& b) { return &b.mEventAndContidion; })
      .ReadOnly("mScrObj", [](B& b) { return b.mScrObj.get(); })
      .ReadOnly("lstHiddenNPC",
                [](B& b) {
                  // Builds a new list on each read and skips empty entries and characters without
                  // a PlayerMain. It can be shorter than lstHiddenNPC, so a position in it is no
                  // index into the C++ list, and changing it does not change the battle.
                  std::vector<PlayerMain*> out;
                  for (const auto& p : b.lstHiddenNPC)
                    if (PlayerMain* pm = p ? p->PlayerComponent() : nullptr) out.push_back(pm);
                  return out;
                })
      .Static("Cur", [] { return Battle::Cur(); })
      .Static("UI", [] { return Battle::UI(); })
      .StaticProperty("bAlwayseShowBattledialog", &Battle::bAlwayseShowBattledialog);
}

}  // namespace

// Collects the descriptions in a fixed order: characters, mode, hits and skills first, then the
// fight's parts, then Battle and the modes that derive from it. A new class belongs after those it
// names as its base.
void BattleLuaBinding::DescribeClasses() {
  // Publish calls this each time, so the flag keeps the descriptions from being entered twice. It
  // is set before the work starts, which also stops a nested call from repeating it.
  static bool done = false;
  if (done) return;
  done = true;
  ActorLuaBinding::DescribeClasses();  // the characters the lookups hand out
  ModeLuaBinding::DescribeClasses();
  HitLuaBinding::DescribeClasses();
  AILuaBinding::DescribeClasses();  // skills and the script object
  // This is the type ListForLua returns, so it stands behind GetAllPlayers, GetAllNPCs,
  // GetAllEnemys and GetAllAllys.
  ScriptInterface::PlayerList::Describe();
  DescribeFightParts();
  // The state and the multiplayer mode are enums in C++ and are cast to int32_t, so scripts
  // compare them with plain numbers. Those numbers follow the order of the enums: inserting a
  // value in the middle would shift what scripts see. NegativeTeam is a static here and a method
  // in DescribeFightMembers, where the battle argument is ignored.
  lua::Class<Battle>("Battle")
      .Base<GameMode>()
      .Static("GetCur", [] { return Battle::Cur(); })
      .Static("NegativeTeam", [](int32_t team) { return Battle::NegativeTeam(team); })
      .Static("GetAlwayseShowBattledialog", [] { return Battle::bAlwayseShowBattledialog; })
      .Static("SetAlwayseShowBattledialog", [](bool b) { Battle::bAlwayseShowBattledialog = b; })
      .Property("mBattleTimeEllaps", &Battle::mBattleTimeEllaps)
      .Property("mHoldBattleLogic", &Battle::mHoldBattleLogic)
      .Property("bStopBattleTime", &Battle::bStopBattleTime)
      .Property("bPauseEverything", &Battle::bPauseEverything)
      .Property("bAutoStartBattle", &Battle::bAutoStartBattle)
      .Property("bAllowPause", &Battle::bAllowPause)
      .Property("bNoSlowMotionAtResult", &Battle::bNoSlowMotionAtResult)
      .Property("nShootIDGen", &Battle::nShootIDGen)
      .ReadOnly("mState", [](Battle& b) { return static_cast<int32_t>(b.mState); })
      .ReadOnly("MultiplayerMode", [](Battle& b) { return static_cast<int32_t>(b.MultiplayerMode()); })
      .Method("BattleStart", [](Battle& b) { b.BattleStart(); })
      .Method("SetHoldLogicForPlayers", &Battle::SetHoldLogicForPlayers)
      .Method("SetPauseAll", &Battle::SetPauseAll)
      .Method("GetBattleTimeScale", &Battle::GetBattleTimeScale)
      .Method("SetCountDownKillEvent", &Battle::SetCountDownKillEvent)
      .Method("SetKillGroupCountEvent", &Battle::SetKillGroupCountEvent)
      .Method("ShowDialog", &Battle::ShowDialog)
      .Method("InvokeSceneEvent", &Battle::InvokeSceneEvent)
      .Method("InvokeSceneEventForce", &Battle::InvokeSceneEventForce)
      .Method("GetSelfPlayer", &Battle::GetSelfPlayer)
      .Method("GetAllPlayers", [](Battle& b) { return ListForLua(b.GetAllPlayers()); })
      .Method("GetAllNPCs", [](Battle& b) { return ListForLua(b.GetAllNPCs()); })
      .Method("GetAllEnemys", [](Battle& b) { return ListForLua(b.GetAllEnemys()); })
      .Method("GetAllAllys", [](Battle& b) { return ListForLua(b.GetAllAllys()); })
      .Method("GetBoss", &Battle::GetBoss)
      .Method("GetPlayerByID", &Battle::GetPlayerByID)
      .Method("GetNPCBySerial", &Battle::GetNPCBySerial)
      .Method("GetNPCListByGroup", &Battle::GetNPCListByGroup)
      .Method("GetNPCGroupRemain", &Battle::GetNPCGroupRemain)
      .Method("GetPlayerListBySummoner", &Battle::GetPlayerListBySummoner)
      .Method("GetPlayerCountBySummoner", &Battle::GetPlayerCountBySummoner)
      .Method("GetLastDeadNPC", &Battle::GetLastDeadNPC)
      .Method("GetTotalSectionCount", &Battle::GetTotalSectionCount)
      .Method("ScanOneTarget", &Battle::ScanOneTarget)
      .Method("SpawnNPC", &Battle::SpawnNPC)
      .Method("SpawnNPCSummon", &Battle::SpawnNPCSummon)
      .Method("SpawnNPCInSceneNPC", &Battle::SpawnNPCInSceneNPC)
      .Method("CreateHiddenNPC", &Battle::CreateHiddenNPC)
      .Method("SetBlockerZone", &Battle::SetBlockerZone)
      .Method("RepositionCameraRef", &Battle::RepositionCameraRef)
      .Method("CutScene", [](Battle& b, int32_t idx, std::string model, std::string cut, int32_t section) {
        // Both names arrive as strings owned by this call, so they last until CutScene returns.
        b.CutScene(idx, model, cut, section);
      })
      .Method("InstantKill", &Battle::InstantKill)
      .Method("InstantKillQuiet", &Battle::InstantKillQuiet)
      .Method("InstantKillAEnemy", &Battle::InstantKillAEnemy)
      .Method("DestroyAllEnemyQuiet", &Battle::DestroyAllEnemyQuiet)
      .Method("CanMoveDistance", &Battle::CanMoveDistance)
      .Method("RemoveASceneObj", &Battle::RemoveASceneObj)
      .Method("ReturnToLobby", [](Battle& b, int32_t t) { b.ReturnToLobby(t); })
      .Method("ReturnToViceLobby", [](Battle& b) { b.ReturnToViceLobby(); })
      .Method("DirectGoToNextBattle", &Battle::DirectGoToNextBattle);
  ShootLuaBinding::DescribeClasses();  // the scene objects the ustate orbs start from
  // Runs after the description above, which names the base class, and before the derived modes
  // below.
  DescribeFightMembers();
  using V = engine::Vector3;
  // With Battle as its base, a PVE fight adds its own members to those of Battle. GetCur is
  // described again for each mode so that it returns that mode's type. The two level triggers take
  // no argument from the script; the lambdas pass nullptr in its place.
  lua::Class<Battle_PVE>("Battle_PVE")
      .Base<Battle>()
      .Static("GetCur", [] { return Battle_PVE::Cur(); })
      .Property("bWaitMoveForward", &Battle_PVE::bWaitMoveForward)
      .Property("bFirstTimeForCurPVE", &Battle_PVE::bFirstTimeForCurPVE)
      .Property("nClearedGroupCount", &Battle_PVE::nClearedGroupCount)
      .Property("bTriggerLevelPassOK", &Battle_PVE::bTriggerLevelPassOK)
      .Property("RushChalleageScore", &Battle_PVE::RushChalleageScore)
      .ReadOnly("bLastSpawnerExist", [](Battle_PVE& b) { return b.bLastSpawnerExist; })
      .Method("TriggerLevelPass", [](Battle_PVE& b) { b.TriggerLevelPass(nullptr); })
      .Method("TriggerLevelFail", [](Battle_PVE& b) { b.TriggerLevelFail(nullptr); })
      .Method("SetLevelFail", &Battle_PVE::SetLevelFail)
      .Method("AddReliveUstate", &Battle_PVE::AddReliveUstate)
      .Method("ApplyReliveUstate", &Battle_PVE::ApplyReliveUstate)
      .Method("_CalcBattleRemark", &Battle_PVE::_CalcBattleRemark)
      .Method("CheckStarAdd", &Battle_PVE::CheckStarAdd)
      .Method("MoveToNextSection", &Battle_PVE::MoveToNextSection)
      .Method("TeleportSection", &Battle_PVE::TeleportSection)
      .Method("OnSectionMoveDone", &Battle_PVE::OnSectionMoveDone)
      .Method("SendGuildDungeonEvent", &Battle_PVE::SendGuildDungeonEvent)
      .Method("PlayerSpawnUstateFly",
              [](Battle_PVE& b, PlayerMain* from, PlayerMain* to, int32_t us, float dur, float str, int32_t stack,
                 std::string res) { b.PlayerSpawnUstateFly(from, to, us, dur, str, stack, res); })
      .Method("SceneObjSpawnUstateFly",
              [](Battle_PVE& b, SceneObj* so, PlayerMain* to, int32_t us, float dur, float str, int32_t stack,
                 std::string res) { b.SceneObjSpawnUstateFly(so, to, us, dur, str, stack, res); })
      .Method("SpawnDropGold", [](Battle_PVE& b, int32_t num, const V& pos) { b.SpawnDropGold(num, pos); });
  // What this mode adds is static, so scripts call it on the class and need no fight object; the
  // instance members come from Battle_PVE.
  lua::Class<Battle_PVESecretRoom>("Battle_PVESecretRoom")
      .Base<Battle_PVE>()
      .Static("GetCur", [] { return Battle_PVESecretRoom::Cur(); })
      .Static("GetCounterTypeOfScene", [] { return Battle_PVESecretRoom::GetCounterTypeOfScene(); })
      .Static("PlayerAddSecretRoomBuff", [](int32_t id) { Battle_PVESecretRoom::PlayerAddSecretRoomBuff(id); })
      .Static("SaveUstateId", [](int32_t idx, int32_t us) { Battle_PVESecretRoom::SaveUstateId(idx, us); })
      .Static("GetSecretRoomUstateInfo", [](int32_t id) { return Battle_PVESecretRoom::GetSecretRoomUstateInfo(id); });
  // Adds nothing but its own GetCur; everything else comes through Battle_PVE.
  lua::Class<Battle_Crusade>("Battle_Crusade").Base<Battle_PVE>().Static("GetCur", [] { return Battle_Crusade::Cur(); });
  // The boss queries are statics, while fBossHp belongs to one fight and can be written by a
  // script.
  lua::Class<Battle_Guild>("Battle_Guild")
      .Base<Battle_PVE>()
      .Static("GetCur", [] { return Battle_Guild::Cur(); })
      .Static("GetCounterBySceneIdx", [] { return Battle_Guild::GetCounterBySceneIdx(); })
      .Static("GetBossHpMax", [] { return Battle_Guild::GetBossHpMax(); })
      .Static("GetGuildPVEBossDamage", [] { return Battle_Guild::GetGuildPVEBossDamage(); })
      .Static("GetGuildPVEBossHp", [](float hp) { return Battle_Guild::GetGuildPVEBossHp(hp); })
      .Property("fBossHp", &Battle_Guild::fBossHp);
  // The crusade forms read the run's status as a table of its fields.
  lua::Class<CrusadeMgr>("CrusadeMgr")
      .Static("GetNPCLevel", [] { return CrusadeMgr::Instance().GetNPCLevel(); })
      .Static("GetStatus", [] { return CrusadeStatusToLua(CrusadeMgr::Instance().GetStatus()); });
  // The abyss form's and notices' status queries, each a table of its fields.
  lua::Class<Battle_Abyss>("Battle_Abyss").Base<Battle_PVE>().Static("GetCur", [] { return Battle_Abyss::Cur(); });
  // Each query takes the status afresh and returns a new table, so a script that keeps one sees
  // old numbers until it asks again.
  lua::Class<AbyssMgr>("AbyssMgr")
      .Static("GetAbyssStatus", [] {
        const AbyssMgr::AbyssStatus st = AbyssMgr::Instance().GetAbyssStatus();
        // The strings are the keys that scripts read. Lua gives nil for an unknown key without an
        // error, so a renamed key would go unnoticed here and show up in the script.
        return FieldsToLua({{"nBuyCount", st.nBuyCount}, {"nBuyMaxCount", st.nBuyMaxCount}, {"nBuyCost", st.nBuyCost},
                            {"nTicketIdx", st.nTicketIdx}, {"nTicketCount", st.nTicketCount}, {"nMaxTicket", st.nMaxTicket},
                            {"nBuyAddTicket", st.nBuyAddTicket}});
      })
      .Static("GetSecretCaveStatus", [] {
        const AbyssMgr::SecretCaveStatus st = AbyssMgr::Instance().GetSecretCaveStatus();
        // The flag travels as 1 or 0. Lua counts 0 as true, so a script has to compare it with a
        // number instead of testing it directly.
        return FieldsToLua({{"bActivated", st.bActivated ? 1 : 0}, {"nOpenVIP", st.nOpenVIP}, {"nCurCount", st.nCurCount},
                            {"nRemainTicket", st.nRemainTicket}, {"nMaxTicket", st.nMaxTicket}, {"nCostIdx", st.nCostIdx},
                            {"nCostNum", st.nCostNum}});
      })
      .Static("GetBoxStatus", [] {
        const AbyssMgr::AbyssBoxStatus st = AbyssMgr::Instance().GetBoxStatus();
        // Here too the whole table is filled from the one copy st, so its fields belong to the
        // same moment.
        return FieldsToLua({{"nCurBox", st.nCurBox}, {"nLastTime", st.nLastTime}, {"nMinPerYB", st.nMinPerYB},
                            {"nMaxMtrl", st.nMaxMtrl}, {"nFastOpenMaxIndex", st.nFastOpenMaxIndex},
                            {"nNeedVIPForCurIndex", st.nNeedVIPForCurIndex}});
      });
  // Scripts may pass any number: the manager answers false outside its table.
  lua::Class<BattleFunctionOpenMgr>("BattleFunctionOpenMgr").Static("IsFunctionOpen", [](int32_t type) {
    // The first question creates the manager, which reads its configuration text at that point.
    // The answer is also false as long as there is no main role, so a script should not store an
    // early answer for later.
    return BattleFunctionOpenMgr::Instance().IsFunctionOpen(type);
  });
}

// May be called again, for instance after the Lua environment was replaced: the descriptions are
// kept, and the publishing below is done for the state that is current then.
void BattleLuaBinding::Publish() {
  DescribeClasses();
  lua::LuaState* ls = ScriptMgr::Instance().env();
  // Without a Lua state nothing is published, but the descriptions are already in place, so a
  // later call can still finish the job.
  if (!ls) return;
  // Gives scripts the class by name, which they need for statics such as Battle.GetCur. FrameSync,
  // UIBattle and the other types from DescribeFightParts get no entry here; scripts meet them as
  // values read from other objects.
  ls->PublishClass(lua::ClassInfoOf<Battle>());
  ls->PublishClass(lua::ClassInfoOf<Battle_PVE>());
  ls->PublishClass(lua::ClassInfoOf<Battle_PVESecretRoom>());
  ls->PublishClass(lua::ClassInfoOf<Battle_Crusade>());
  ls->PublishClass(lua::ClassInfoOf<Battle_Guild>());
  ls->PublishClass(lua::ClassInfoOf<CrusadeMgr>());
  ls->PublishClass(lua::ClassInfoOf<Battle_Abyss>());
  ls->PublishClass(lua::ClassInfoOf<AbyssMgr>());
  ls->PublishClass(lua::ClassInfoOf<BattleFunctionOpenMgr>());
  ls->PublishClass(lua::ClassInfoOf<ShootMgr>());
  // The mode and hit bindings publish their own classes. They come after the check of the Lua
  // state, and their descriptions were already made by DescribeClasses above.
  ModeLuaBinding::Publish();
  HitLuaBinding::Publish();
}
