#include "battle/BattleLuaBinding.h"

#include "actor/ActorLuaBinding.h"
#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "battle/BattleFunctionOpenMgr.h"
#include "battle/SceneObj.h"
#include "battle/ShootLuaBinding.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptMgr.h"

void BattleLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  ActorLuaBinding::DescribeClasses();  // the characters the lookups hand out
  lua::Class<Battle>("Battle")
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
      .Method("GetAllPlayers", &Battle::GetAllPlayers)
      .Method("GetAllNPCs", &Battle::GetAllNPCs)
      .Method("GetAllEnemys", &Battle::GetAllEnemys)
      .Method("GetAllAllys", &Battle::GetAllAllys)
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
  using V = engine::Vector3;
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
  lua::Class<Battle_PVESecretRoom>("Battle_PVESecretRoom")
      .Base<Battle_PVE>()
      .Static("GetCur", [] { return Battle_PVESecretRoom::Cur(); })
      .Static("GetCounterTypeOfScene", [] { return Battle_PVESecretRoom::GetCounterTypeOfScene(); })
      .Static("PlayerAddSecretRoomBuff", [](int32_t id) { Battle_PVESecretRoom::PlayerAddSecretRoomBuff(id); })
      .Static("SaveUstateId", [](int32_t idx, int32_t us) { Battle_PVESecretRoom::SaveUstateId(idx, us); })
      .Static("GetSecretRoomUstateInfo", [](int32_t id) { return Battle_PVESecretRoom::GetSecretRoomUstateInfo(id); });
  // Scripts may pass any number: the manager answers false outside its table.
  lua::Class<BattleFunctionOpenMgr>("BattleFunctionOpenMgr").Static("IsFunctionOpen", [](int32_t type) {
    return BattleFunctionOpenMgr::Instance().IsFunctionOpen(type);
  });
}

void BattleLuaBinding::Publish() {
  DescribeClasses();
  lua::LuaState* ls = ScriptMgr::Instance().env();
  if (!ls) return;
  ls->PublishClass(lua::ClassInfoOf<Battle>());
  ls->PublishClass(lua::ClassInfoOf<Battle_PVE>());
  ls->PublishClass(lua::ClassInfoOf<Battle_PVESecretRoom>());
  ls->PublishClass(lua::ClassInfoOf<BattleFunctionOpenMgr>());
}
