/*
 * Reads the player's role counters into a crusade status, works out the level of the next enemies,
 * and writes the HP record back when a recovery event arrives. OnEventUpdate sends the same
 * counter that GetStatus later reads as the current HP. Each query starts from the current main
 * role and copes with there being none.
 */
#include "battle/CrusadeMgr.h"

#include <algorithm>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "data/CounterConf.h"
#include "platform/engine/Math.h"
#include "script/MainRoleScriptInterface.h"

std::string CrusadeMgr::CrusadeStatus::ToString() const {
  return "SceneN=" + std::to_string(arSceneIdx.size()) + ",Pass=" + std::to_string(nPassedLevelCount) +
         ",ResetU=" + std::to_string(nResetUsed) + ",ResetT=" + std::to_string(nResetTotal) +
         ",CHP=" + std::to_string(nCurHP);
}

CrusadeMgr::CrusadeStatus CrusadeMgr::GetStatus() const {
  CrusadeStatus st;
  const MainRole* me = PlayerManager::CurMainRole();
  // The level counters end below the passed-level counter; a setting outside that range is
  // a broken file, not a longer run.
  const int32_t count = std::clamp(ClientSettings::Instance().nCrusadeCount, 0, MAX_CRUSADE_LEVELS);
  // Sized before the role check, so a caller without a role still gets one zero per level.
  st.arSceneIdx.assign(static_cast<size_t>(count), 0);
  if (!me) return st;
  // Level i sits at 9901 + i; with the limit of 49 levels the last one read is 9949, just below
  // the passed-level counter.
  for (int32_t i = 0; i < count; ++i) st.arSceneIdx[i] = me->GetCounterNum(COUNTER_CRUSADE_LEVEL + 1 + i, 0);
  st.nPassedLevelCount = me->GetCounterNum(COUNTER_CRUSADE_CURRENT, 0);
  st.nResetUsed = me->GetCounterNum(COUNTER_CRUSADE_RESET, 0);
  st.nResetTotal = me->GetCounterConfNumWVIP(CONST_CRUSADE_RESET_TIMES, 0);
  st.nCurHP = me->GetCounterNum(COUNTER_USER_CRUSADE_HP, 0);
  if (fnFindTakeableSpecialMail) st.mMailAward = fnFindTakeableSpecialMail(MAIL_CRUSADE_AWARD);
  return st;
}

int32_t CrusadeMgr::GetNPCLevel() const {
  const MainRole* me = PlayerManager::CurMainRole();
  const CounterConf& conf = CounterConf::Instance();
  const int64_t start = conf.GetCounterValue(CONST_CRUSADE_NPC_LEVEL_START, -3);
  const int64_t add = conf.GetCounterValue(CONST_CRUSADE_NPC_LEVEL_ADD, 1);
  // Without a role both terms are 0. Example: start -3, role level 60, add 1 and 4 levels passed
  // give 61.
  const int64_t lvl = me ? me->mRoleInfo.lvl() : 0;
  const int64_t passed = me ? me->GetCounterNum(COUNTER_CRUSADE_CURRENT, 0) : 0;
  // Computed wide and clamped: configured values are outside input.
  return static_cast<int32_t>(std::clamp<int64_t>(start + lvl + add * passed, INT32_MIN, INT32_MAX));
}

void CrusadeMgr::OnEventUpdate(const Def::Event& evt) {
  if (evt.event() != EVENT_HP_RECOVER || evt.arg_b() != HP_RECOVER_CRUSADE) return;
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  const double max = me->mRoleInfo.attr().hp();
  const double cur = me->GetCounterNum(COUNTER_USER_CRUSADE_HP, me->mRoleInfo.lvl());
  // arg_a counts ten-thousandths of the full HP: 2500 of 20000 HP heals 5000.
  const double heal = max * double(evt.arg_a()) * 0.0001;
  // A sweep sets the record to this amount alone; another recovery adds it and stops at the full
  // HP, so 18000 + 5000 becomes 20000.
  const double healed = engine::Mathf::Round(heal);
  // A negative share from the server never leaves a record below 0.
  const double rec = std::max(evt.type() == EVENT_CRUSADE_SWEEP ? healed : std::min(cur + healed, max), 0.0);
  ScriptInterface::MainRoleScriptInterface::SendCounterAndUpdate(COUNTER_USER_CRUSADE_HP, engine::Mathf::RoundToInt(rec));
}
