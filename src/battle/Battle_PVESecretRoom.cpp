/*
 * Sets the main role's HP and buffs as it enters a secret room, and stores the buff picked for a
 * room. The scene row's sn selects one of three HP counters, and that counter also serves as the
 * group key when deciding which stored picks apply. Picks live in TowerMgr's mapUstateIds, keyed
 * by scene idx: SaveUstateId writes them and OnPlayerComplete reads them back after a refresh.
 */
#include "battle/Battle_PVESecretRoom.h"

#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/TowerMgr.h"
#include "combat/UstateConfig.h"
#include "combat/UstateMgr.h"
#include "scene/SceneConfMgr.h"
#include "script/MainRoleScriptInterface.h"

namespace {
// The HP counter of a room's group of three.
int32_t CounterOfSn(int32_t sn) {
  if (sn >= 1 && sn <= 3) return 11001;
  if (sn >= 4 && sn <= 6) return 11002;
  if (sn >= 7 && sn <= 9) return 11003;
  return 0;
}
}  // namespace

Battle_PVESecretRoom* Battle_PVESecretRoom::Cur() { return dynamic_cast<Battle_PVESecretRoom*>(GameMode::Cur()); }

int32_t Battle_PVESecretRoom::GetCounterTypeOfScene() {
  GameMode* m = GameMode::Cur();
  return GetCounterTypeBySceneConf(m ? m->SceneConf() : nullptr);
}

int32_t Battle_PVESecretRoom::GetCounterTypeBySceneConf(const Config::SceneBase::Item* sceneConf) {
  return sceneConf ? CounterOfSn(sceneConf->sn()) : 0;
}

void Battle_PVESecretRoom::OnPlayerComplete(Player* player) {
  Battle_PVE::OnPlayerComplete(player);
  MainRole* me = PlayerManager::CurMainRole();
  const Config::SceneBase::Item* row = SceneConf();
  // The scene category is checked as well as the class, and other characters completed in the room
  // are left as the base set them up.
  if (!player || !me || !row || row->cate() != SCENE_PVE_SECRET_ROOM || player->i64ID() != me->i64ID()) return;
  // The base leaves the same case to a second completion once the scene is built; HP and buffs
  // wait for that one too.
  if (!mGameScene || !mGameScene->buildComplete) return;
  PlayerMain* comp = player->PlayerComponent();
  if (!comp || !comp->mPlayerAttr) return;
  const int32_t counter = GetCounterTypeOfScene();
  int32_t hp = me->GetCounterNum(counter, 0);
  // A counter of 0 means no HP was recorded for this group, so the role starts full.
  if (hp == 0) hp = static_cast<int32_t>(comp->mPlayerAttr->GetMaxHp());
  comp->mPlayerAttr->SetHP(static_cast<float>(hp));
  // The picks the server holds in the counters, until the room forms refresh them on show.
  TowerMgr::Instance().RefreshSecertRoomUstate();
  std::map<int32_t, int32_t>& buffs = TowerMgr::Instance().mapUstateIds;
  if (buffs.empty()) return;
  // Below the floor limit the stored picks are erased, not just passed over.
  if (TowerMgr::Instance().GetTowerStatus().nCurLevelNum < MIN_BUFF_FLOOR) {
    buffs.clear();
    return;
  }
  for (const auto& [idx, us] : buffs)
    if (GetCounterTypeBySceneConf(SceneConfMgr::Instance().GetSceneConf(idx)) == counter) PlayerAddSecretRoomBuff(us);
}

void Battle_PVESecretRoom::PlayerAddSecretRoomBuff(int32_t id) {
  Battle* b = Battle::Cur();
  PlayerMain* me = b ? b->GetSelfPlayer() : nullptr;
  if (me && me->mUstateMgr) me->mUstateMgr->AddUstate(id, 99999, 1, 1, nullptr);
}

// Replaces the HP with the given value and takes level and the other attributes from the role
// info. A role without attributes is left unchanged.
void Battle_PVESecretRoom::SetAttr(Player* player, int32_t hp) {
  if (!player || !player->mRoleInfo.has_attr()) return;
  PlayerMain* comp = player->PlayerComponent();
  if (!comp || !comp->mPlayerAttr) return;
  const Def::RoleAttr& a = player->mRoleInfo.attr();
  comp->mPlayerAttr->OverrideBattleAttr(player->mRoleInfo.lvl(), hp, a.atk(), a.def(), a.crir(), a.criv(), a.des());
}

void Battle_PVESecretRoom::SaveUstateId(int32_t idx, int32_t ustateId) {
  // Overwrites an earlier pick for the same scene. This happens even if the scene has no row, in
  // which case no event is sent.
  TowerMgr::Instance().mapUstateIds[idx] = ustateId;
  if (const Config::SceneBase::Item* row = SceneConfMgr::Instance().GetSceneConf(idx))
    ScriptInterface::MainRoleScriptInterface::SendEvent2(EVENT_SECRET_ROOM_STATE,
                                                         COUNTER_SECRET_ROOM_STATE_BEGIN + row->sn(), ustateId);
}

std::string Battle_PVESecretRoom::GetSecretRoomUstateInfo(int32_t id) {
  const UstateConfigPtr conf = UstateConfigMgr::Instance().Find(id);
  // An unknown id gives an empty text.
  return conf ? conf->DisplayConf.sText : std::string();
}
