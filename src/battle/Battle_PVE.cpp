#include "battle/Battle_PVE.h"

Battle_PVE::Battle_PVE(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) : Battle(row, reply) {}
Battle_PVE::~Battle_PVE() = default;
Battle_PVE* Battle_PVE::Cur() { return dynamic_cast<Battle_PVE*>(GameMode::Cur()); }
void Battle_PVE::OnSceneComplete() {
  Battle::OnSceneComplete();
  if (bAutoStartBattle) BattleStart();
}
void Battle_PVE::OnPlayerComplete(Player* player) { Battle::OnPlayerComplete(player); }
void Battle_PVE::OnRecvSyncRoles(const Msg::SyncRoles::Res&) {}
void Battle_PVE::Release() { Battle::Release(); }
void Battle_PVE::OnLateUpdate() { Battle::OnLateUpdate(); }
void Battle_PVE::OnReconnectSucc() {}
void Battle_PVE::PostProcPlayerDead(Player* deadpl) { Battle::PostProcPlayerDead(deadpl); }
void Battle_PVE::_OnNPCGroupCleared(int32_t nGroup, Player* deadnpc) { Battle::_OnNPCGroupCleared(nGroup, deadnpc); }
void Battle_PVE::CutScene(int32_t a, const std::string& b, const std::string& c, int32_t d) { Battle::CutScene(a, b, c, d); }
void Battle_PVE::OnCutSceneBuilding() { Battle::OnCutSceneBuilding(); }
void Battle_PVE::OnEventUpdate(const Def::Event&) {}
void Battle_PVE::TriggerLevelPass(Player*) {}
void Battle_PVE::TriggerLevelFail(Player*) {}
void Battle_PVE::_OnMainRoleDie() {}
void Battle_PVE::SetLevelFail() {}
void Battle_PVE::AddReliveUstate(int32_t) {}
void Battle_PVE::ApplyReliveUstate() {}
int32_t Battle_PVE::_CalcBattleRemark() { return 0; }
bool Battle_PVE::CheckStarAdd(int32_t, int32_t) { return false; }
void Battle_PVE::MoveToNextSection() {}
void Battle_PVE::TeleportSection(int32_t) {}
void Battle_PVE::OnSectionMoveDone() {}
void Battle_PVE::SendGuildDungeonEvent() {}
void Battle_PVE::PlayerSpawnUstateFly(PlayerMain*, PlayerMain*, int32_t, float, float, int32_t, const std::string&) {}
void Battle_PVE::SceneObjSpawnUstateFly(SceneObj*, PlayerMain*, int32_t, float, float, int32_t, const std::string&) {}
void Battle_PVE::SpawnDropGold(int32_t, engine::Vector3) {}
