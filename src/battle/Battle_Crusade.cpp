/*
 * Carries the main role's HP through a run of PVE levels by way of a user counter. The HP is
 * loaded when the main role's character completes, raised by recovery events during the fight, and
 * written back after a result that keeps it. Enemy NPCs are levelled as they complete, from a
 * script that is given the role's level and the number of levels passed.
 */
#include "battle/Battle_Crusade.h"

#include <cmath>

#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/CrusadeMgr.h"
#include "core/LogMgr.h"
#include "platform/engine/Math.h"
#include "script/MainRoleScriptInterface.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

namespace {
// Results that store nothing: none, lost, timed out, left for another scene.
bool CrusadeResultKeepsHP(int32_t status) { return !(status == 0 || status == 12 || status == 13 || status == 15); }
}  // namespace

Battle_Crusade::Battle_Crusade(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply)
    : Battle_PVE(row, reply) {}

Battle_Crusade* Battle_Crusade::Cur() { return dynamic_cast<Battle_Crusade*>(GameMode::Cur()); }

void Battle_Crusade::Release() { Battle_PVE::Release(); }

void Battle_Crusade::OnPlayerComplete(Player* player) {
  Battle_PVE::OnPlayerComplete(player);
  // While the scene is still building, a completed character gets the base handling and nothing
  // more, so neither HP nor level is set in that call.
  if (!player || !mGameScene || !mGameScene->buildComplete) return;
  MainRole* me = PlayerManager::CurMainRole();
  if (player == me) {
    PlayerMain* comp = player->PlayerComponent();
    if (!comp || !comp->mPlayerAttr) return;
    const CrusadeMgr::CrusadeStatus st = CrusadeMgr::Instance().GetStatus();
    LogMgr::Log(LogMgr::LOG_BATTLE, "Battle_Crusade " + st.ToString());
    // A run not started yet has no HP record: it begins at full HP, not dead.
    if (!me->GetCounter(CrusadeMgr::COUNTER_USER_CRUSADE_HP)) comp->mPlayerAttr->SetHPToMax();
    else comp->mPlayerAttr->SetHP(static_cast<float>(st.nCurHP));
    return;
  }
  auto* npc = dynamic_cast<NPC*>(player);
  if (!npc || npc->nTeam != 2) return;
  const int32_t lvl = me ? me->mRoleInfo.lvl() : 0;
  // These values stay in force when the script call fails or its answer is refused: the NPC then
  // fights at the main role's level with a reference of 2.
  float level = static_cast<float>(lvl), ref = 2.0f;
  lua::LuaValues ret;
  // An empty row stands in when the scene has none, so the script still gets its four arguments.
  const Config::SceneBase::Item none;
  const Config::SceneBase::Item* row = SceneConf();
  const lua::LuaValues args = {lua::LuaValue(lvl), ProtoLua::ToLua(npc->mNpcRoleConf), ProtoLua::ToLua(row ? *row : none),
                               lua::LuaValue(CrusadeMgr::Instance().GetStatus().nPassedLevelCount)};
  if (ScriptMgr::Instance().ScriptStaticCall("CrusadeUtils.LvlCalc", args, ret) && ret.size() >= 2) {
    const float l = static_cast<float>(ret[0].ToNumber()), r = static_cast<float>(ret[1].ToNumber());
    // An answer that is no level, or a reference that is no finite number, counts as none.
    if (NPC::IsLevel(l) && std::isfinite(r)) {
      level = l;
      ref = r;
    } else {
      LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "CrusadeUtils.LvlCalc gave no level or a non-finite reference");
    }
  }
  npc->ResetLevelAndAttrRef(level, ref);
}

void Battle_Crusade::OnBattleResult(const Msg::PassLevel::Res& res, const ItemContainer& lstPassGain) {
  Battle_PVE::OnBattleResult(res, lstPassGain);
  if (!CrusadeResultKeepsHP(res.status())) return;
  PlayerMain* comp = PlayerManager::CurMainRoleComponent();
  if (!comp || !comp->mPlayerAttr) return;
  ScriptInterface::MainRoleScriptInterface::SendCounterAndUpdate(
      CrusadeMgr::COUNTER_USER_CRUSADE_HP, engine::Mathf::RoundToInt(comp->mPlayerAttr->GetHP()));
}

void Battle_Crusade::OnEventUpdate(const Def::Event& evt) {
  if (evt.event() != CrusadeMgr::EVENT_HP_RECOVER) return;
  PlayerMain* comp = PlayerManager::CurMainRoleComponent();
  if (!comp || !comp->mPlayerAttr || !comp->mPlayerAttr->BattleAttr()) return;
  // A recovery never wounds: a negative share from the server is dropped.
  if (evt.arg_a() <= 0) return;
  // The event's share counts in ten-thousandths of the maximum HP: 2500 with a maximum of 8000
  // heals 2000. The product is taken in double, where two large integers cannot overflow.
  comp->mPlayerAttr->ChangeHPBy(static_cast<float>(double(comp->mPlayerAttr->BattleAttr()->hpmax) * evt.arg_a() * 0.0001));
}
