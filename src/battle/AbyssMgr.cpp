/*
 * Turns the scene tables into abyss groups and gathers status snapshots from the main role's
 * counters, the bag and the counter tables. The groups change only when Build runs, while each
 * status query reads its sources afresh and returns a struct by value. Without a main role a query
 * returns the struct's defaults.
 */
#include "battle/AbyssMgr.h"

#include <algorithm>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "data/CounterConf.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "scene/SceneConfMgr.h"

void AbyssMgr::Build() {
  // Starting empty lets Build run again without doubling groups, but pointers into the old list no
  // longer hold.
  lstAbyss.clear();
  const SceneConfMgr& sc = SceneConfMgr::Instance();
  if (sc.mSceneChpt)
    for (const auto& row : sc.mSceneChpt->item()) {
      if (row.type() != CHAPTER_TYPE_ABYSS) continue;
      auto g = std::find_if(lstAbyss.begin(), lstAbyss.end(), [&](const AbyssGroup& x) { return x.nSerial == row.serial(); });
      // Groups keep the order in which their serials first appear. insert returns the new
      // element's position, so g is valid even if the vector reallocated.
      if (g == lstAbyss.end()) g = lstAbyss.insert(lstAbyss.end(), AbyssGroup{row.serial(), {}, std::nullopt});
      g->lstChap.push_back(row);
    }
  std::vector<const Config::SceneBase::Item*> caves = sc.GetSceneConfByCate(SCENE_PVE_SECRETCAVE);
  // Order decides the winner below, where a later cave overwrites an earlier one: with idx 3 and 7
  // on the same serial, 7 stays.
  std::stable_sort(caves.begin(), caves.end(), [](auto* a, auto* b) { return a->idx() < b->idx(); });
  for (const auto* cave : caves)
    for (auto& g : lstAbyss)
      if (g.nSerial == cave->sn()) g.mSecretCave = *cave;
}

AbyssMgr::AbyssStatus AbyssMgr::GetAbyssStatus() const {
  AbyssStatus st;
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return st;
  const CounterConf& cc = CounterConf::Instance();
  if (const ItemPackage* bag = ItemPackage::Cur()) st.nTicketCount = bag->GetItemNum(ABYSS_TICKET);
  st.nBuyMaxCount = cc.GetVipConfValue(COUNTER_TIMES_BUY_HELL, me->mRoleInfo.vip(), 0);
  st.nBuyCount = me->GetCounterNum(COUNTER_TIMES_BUY_HELL, 0);
  // The row is picked by the purchases already made; without one, cost and added tickets stay 0.
  if (const auto* inc = cc.GetCounterIncConf(COUNTER_TIMES_BUY_HELL, st.nBuyCount)) {
    st.nBuyCost = inc->cost_num();
    st.nBuyAddTicket = inc->evt_arg_b();
  }
  if (const auto row = ItemProMgr::Instance().Find(ABYSS_TICKET)) st.nMaxTicket = row->max_recover();
  return st;
}

AbyssMgr::SecretCaveStatus AbyssMgr::GetSecretCaveStatus() const {
  SecretCaveStatus st;
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return st;
  const CounterConf& cc = CounterConf::Instance();
  st.nMaxTicket = cc.GetVipConfValue(COUNTER_SECRET_CAVE, me->mRoleInfo.vip(), 0);
  st.bActivated = st.nMaxTicket > 0;
  st.nOpenVIP = cc.GetLimitVIP(COUNTER_SECRET_CAVE);
  st.nCurCount = me->GetCounterNum(COUNTER_SECRET_CAVE, 0);
  // Clamped because the count used can exceed the VIP's allowance: 3 allowed and 5 used gives 0,
  // not -2.
  st.nRemainTicket = std::max(0, st.nMaxTicket - st.nCurCount);
  if (const auto* inc = cc.GetCounterIncConf(COUNTER_SECRET_CAVE, st.nCurCount)) {
    st.nCostIdx = inc->cost_idx();
    st.nCostNum = inc->cost_num();
  }
  return st;
}

AbyssMgr::AbyssBoxStatus AbyssMgr::GetBoxStatus() const {
  AbyssBoxStatus st;
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return st;
  const CounterConf& cc = CounterConf::Instance();
  st.nCurBox = me->GetCounterNum(COUNTER_ABYSS_BOX_CUR, 1);
  st.nLastTime = me->GetCounterNum(COUNTER_ABYSS_BOX_STAMP, 0);
  st.nMinPerYB = cc.GetCounterValue(CONST_ABYSS_PER_STUFF, 1);
  st.nMaxMtrl = me->GetCounterConfNumWVIP(CONST_STUFF_MAX, 0);
  st.nFastOpenMaxIndex = me->GetCounterConfNumWVIP(CONST_ABYSS_BOX, 0);
  const int32_t maxVip = ClientSettings::MaxVIP();
  // Finds the lowest VIP level, maxVip included, whose value reaches the current box. With values
  // 0, 0, 2, 4 from VIP 0 and box 3, the result is VIP 3; if none reaches it, the field stays -1.
  for (int32_t v = 0; v <= maxVip; ++v) {
    const int32_t n = cc.GetVipConfValue(CONST_ABYSS_BOX, v, -1);
    // -1 is the fallback passed above and marks a level without a value.
    if (n != -1 && n >= st.nCurBox) {
      st.nNeedVIPForCurIndex = v;
      break;
    }
  }
  return st;
}
