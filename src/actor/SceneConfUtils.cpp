/*
 * Answers questions about scenes from the configuration tables and the main role's counters:
 * tickets left, cooldown, cost, recommended combat, locks, and which scenes award an item. Ticket
 * and cooldown queries go from scene index to scene row to the attributes of its cate, whose flags
 * choose between a counter shared by the cate and one for the single scene. A missing scene row
 * gives 0, null, false, an empty list or a default status instead of an error. Nothing here
 * changes a counter or a table.
 */
#include "actor/SceneConfUtils.h"

#include <algorithm>
#include <cmath>

#include "actor/tables/CombatConfMgr.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/PlayerManager.h"
#include "actor/RoleMath.h"
#include "core/GameTime.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "item/ItemGroupConfMgr.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneNpcConf.h"

namespace {
// Null without a player manager or before it has a main role; callers must test it.
const MainRole* Me() {
  const PlayerManager* pm = PlayerManager::Cur();
  return pm ? pm->m_MainRole : nullptr;
}
// A row of this group counts as the scene's last NPC whatever its type.
constexpr int32_t kBossGroup = 99;
// A counter key from a table's number; one far off finds nothing instead of overflowing.
int32_t Key(int32_t base, int32_t n) { return GameUtils::AddClamped(base, n); }
}  // namespace

// The value for the role's VIP level wins over the general one. Since -1 stands for no VIP value,
// a table entry of -1 also falls through to the general value.
int32_t SceneConfUtils::_ConfNum(int32_t t, int32_t d) {
  const MainRole* me = Me();
  const CounterConf& cc = CounterConf::Instance();
  const int32_t v = me ? cc.GetVipConfValue(t, me->mRoleInfo.vip(), -1) : -1;
  return v == -1 ? cc.GetCounterValue(t, d) : v;
}

// Tries the key of the cate first, then the base key shared by all cates. For cate 10 it reads
// base + 10, and base itself only when that gives -1.
int32_t SceneConfUtils::_CateConfNum(int32_t base, int32_t cate) {
  const int32_t v = _ConfNum(Key(base, cate), -1);
  return v == -1 ? _ConfNum(base, 0) : v;
}

int32_t SceneConfUtils::_CounterNum(int32_t t) {
  const MainRole* me = Me();
  return me ? me->GetCounterNum(t, 0) : 0;
}

// The Me() test matters: without it _ConfNum would still answer from the general table when there
// is no main role.
int32_t SceneConfUtils::GetSceneTypeTicketFreeTimes(int32_t ssid) { return Me() ? _CateConfNum(COUNTER_LEVEL_TIMES, ssid) : 0; }

int32_t SceneConfUtils::GetSceneTypeTicketBuyAddTimes(int32_t nSceneSubType) {
  return Me() ? _CateConfNum(CONST_LEVEL_TIMES_RESET, nSceneSubType) : 0;
}

int32_t SceneConfUtils::GetSceneCurPassTimes(int32_t nSceneIdx) {
  const auto* s = SceneConfMgr::Instance().GetSceneConf(nSceneIdx);
  const auto* a = s ? SceneConfMgr::Instance().GetSceneAttr(s->cate()) : nullptr;
  if (!a) return 0;
  // With ticket_cate set, all scenes of the cate draw on one counter; otherwise each scene index
  // has its own.
  return _CounterNum(a->ticket_cate() ? Key(COUNTER_LEVEL_TIMES, s->cate()) : Key(COUNTER_LEVEL_TIMES_BEGIN, nSceneIdx));
}

int32_t SceneConfUtils::GetSceneCurBuyTimes(int32_t nSceneIdx) {
  const auto* s = SceneConfMgr::Instance().GetSceneConf(nSceneIdx);
  const auto* a = s ? SceneConfMgr::Instance().GetSceneAttr(s->cate()) : nullptr;
  if (!a) return 0;
  // Follows the same ticket_cate choice as the pass count, so passes and purchases are counted
  // over the same scope.
  return _CounterNum(a->ticket_cate() ? Key(COUNTER_LEVEL_RESET, s->cate()) : Key(COUNTER_LEVEL_BUY_BEGIN, nSceneIdx));
}

int32_t SceneConfUtils::GetSceneCurBuyCost(int32_t nSceneIdx, int32_t nBuyCount) {
  const auto* s = SceneConfMgr::Instance().GetSceneConf(nSceneIdx);
  if (!s) return 0;
  // The price is looked up by cate and by the number of purchases already made, even where
  // purchases are counted per scene.
  const auto* inc = CounterConf::Instance().GetCounterIncConf(Key(CONST_LEVEL_COST_RESET, s->cate()), nBuyCount);
  return inc ? inc->cost_num() : 0;
}

int32_t SceneConfUtils::GetTicketRemain(int32_t nSceneIdx) {
  const auto* s = SceneConfMgr::Instance().GetSceneConf(nSceneIdx);
  if (!s || !Me()) return 0;
  const int32_t passes = GetSceneCurPassTimes(nSceneIdx);
  const int32_t allowed =
      GetSceneCurBuyTimes(nSceneIdx) != 0 ? GetSceneTypeTicketBuyAddTimes(s->cate()) : GetSceneTypeTicketFreeTimes(s->cate());
  return GameUtils::AddClamped(allowed, -int64_t{passes});
}

SceneConfUtils::SceneTicketStatus SceneConfUtils::GetSceneTicketStatus(int32_t nSceneIdx) {
  SceneTicketStatus st;
  const auto* s = SceneConfMgr::Instance().GetSceneConf(nSceneIdx);
  if (!s || !SceneConfMgr::Instance().GetSceneAttr(s->cate()) || !Me()) return st;
  st.nMaxBuy = _CateConfNum(COUNTER_LEVEL_RESET, s->cate());
  st.nCurBuy = GetSceneCurBuyTimes(nSceneIdx);
  // Needs nCurBuy from the line above, as the price depends on it.
  st.nCurBuyCost = GetSceneCurBuyCost(nSceneIdx, st.nCurBuy);
  st.nBuyAddTicket = GetSceneTypeTicketBuyAddTimes(s->cate());
  st.nMaxFreeTicket = GetSceneTypeTicketFreeTimes(s->cate());
  st.nRemainTicket = std::max(GetTicketRemain(nSceneIdx), 0);
  st.nCDTime = GetCDTime(nSceneIdx);
  return st;
}

// Works without a scene, so it reads the cate counters whatever ticket_cate says. The remainder
// follows the same rule as GetTicketRemain, raised to at least 0.
SceneConfUtils::SceneTicketStatus SceneConfUtils::GetSceneTicketStatusByCate(int32_t nSceneCate) {
  SceneTicketStatus st;
  const auto* a = SceneConfMgr::Instance().GetSceneAttr(nSceneCate);
  const MainRole* me = Me();
  if (!a || !me) return st;
  st.nMaxBuy = _CateConfNum(COUNTER_LEVEL_RESET, nSceneCate);
  st.nCurBuy = _CounterNum(Key(COUNTER_LEVEL_RESET, nSceneCate));
  const auto* inc = CounterConf::Instance().GetCounterIncConf(Key(CONST_LEVEL_COST_RESET, nSceneCate), st.nCurBuy);
  st.nCurBuyCost = inc ? inc->cost_num() : 0;
  st.nBuyAddTicket = GetSceneTypeTicketBuyAddTimes(nSceneCate);
  st.nMaxFreeTicket = GetSceneTypeTicketFreeTimes(nSceneCate);
  const int32_t passes = _CounterNum(Key(COUNTER_LEVEL_TIMES, nSceneCate));
  st.nRemainTicket = std::max(GameUtils::AddClamped(st.nCurBuy != 0 ? st.nBuyAddTicket : st.nMaxFreeTicket, -int64_t{passes}), 0);
  // Without a cooldown counter nCDTime keeps its default.
  if (const Def::Counter* cd = me->GetCounter(Key(COUNTER_LEVEL_COOLDOWN, nSceneCate)))
    st.nCDTime = _CDLeft(cd->stamp(), a->cd_time());
  return st;
}

// Stamp 1000 with cooldown 60 leaves 30 at time 1030 and -40 at time 1100, so zero or less means
// the cooldown is over. The sum is taken in 64 bits because stamp plus cooldown may pass the int32
// range.
int32_t SceneConfUtils::_CDLeft(int32_t stamp, int32_t cd) {
  return GameUtils::ClampToInt32(int64_t{stamp} + cd - GameTime::CurServerTime());
}

int32_t SceneConfUtils::GetSceneCDMaxBySubType(int32_t nSceneSubType) {
  const auto* a = SceneConfMgr::Instance().GetSceneAttr(nSceneSubType);
  return a ? a->cd_time() : 0;
}

int32_t SceneConfUtils::GetPassStamp(int32_t nSceneIdx) {
  const auto* s = SceneConfMgr::Instance().GetSceneConf(nSceneIdx);
  const auto* a = s ? SceneConfMgr::Instance().GetSceneAttr(s->cate()) : nullptr;
  const MainRole* me = Me();
  if (!a || !me) return 0;
  const Def::Counter* c =
      me->GetCounter(a->cd_cate() ? Key(COUNTER_LEVEL_COOLDOWN, s->cate()) : Key(COUNTER_LEVEL_CD_BEGIN, nSceneIdx));
  // A counter whose number is 0 counts as no pass, even if it carries a stamp.
  return c && c->num() != 0 ? c->stamp() : 0;
}

int32_t SceneConfUtils::GetCDTime(int32_t nSceneIdx) {
  const auto* s = SceneConfMgr::Instance().GetSceneConf(nSceneIdx);
  const auto* a = s ? SceneConfMgr::Instance().GetSceneAttr(s->cate()) : nullptr;
  if (!a) return 0;
  // Without a pass the stamp is 0, which leaves the cooldown minus the server time: negative once
  // that time is larger than the cooldown.
  return _CDLeft(GetPassStamp(nSceneIdx), a->cd_time());
}

// Either of the two costs may be strength and they add up: 6 and 4 give 10. Costs in other items
// are ignored.
int32_t SceneConfUtils::GetSceneCostEnergy(const Config::SceneBase::Item& scconf) {
  int32_t e = 0;
  if (scconf.cost_a() == ITEM_STRENGTH) e = GameUtils::AddClamped(e, scconf.num_a());
  if (scconf.cost_b1() == ITEM_STRENGTH) e = GameUtils::AddClamped(e, scconf.num_b1());
  return e;
}

std::vector<std::pair<int32_t, int32_t>> SceneConfUtils::GetSceneCost(int32_t idx) {
  std::vector<std::pair<int32_t, int32_t>> out;
  const auto* s = SceneConfMgr::Instance().GetSceneConf(idx);
  if (!s) return out;
  // The same item in cost_a and cost_b1 becomes one pair: item 5 times 10 and item 5 times 2 give
  // (5, 12). The test for 0 keeps two unused costs from making a pair. cost_b2 always gets its own
  // pair.
  if (s->cost_a() != 0 && s->cost_a() == s->cost_b1()) {
    out.emplace_back(s->cost_a(), GameUtils::AddClamped(s->num_a(), s->num_b1()));
  } else {
    if (s->cost_a() != 0) out.emplace_back(s->cost_a(), s->num_a());
    if (s->cost_b1() != 0) out.emplace_back(s->cost_b1(), s->num_b1());
  }
  if (s->cost_b2() != 0) out.emplace_back(s->cost_b2(), s->num_b2());
  return out;
}

const Config::SceneNPC::Item* SceneConfUtils::GetLastNpcOfScene(const Config::SceneBase::Item& sconf) {
  const auto* g = SceneNpcConf::Instance().GetSceneNPCConf(sconf.idx());
  if (!g) return nullptr;
  // Walks from the end, so the first match is the last in the table's order. The group test comes
  // first and needs no NPC row; outside that group, a row whose NPC is unknown is passed over.
  for (auto it = g->npcs.rbegin(); it != g->npcs.rend(); ++it) {
    const Config::SceneNPC::Item* r = *it;
    if (r->group_id() == kBossGroup) return r;
    const auto* npc = NPCRoleConf::Instance().Find(r->npcidx());
    if (npc && npc->type() != "obj" && npc->type() != "5") return r;
  }
  return nullptr;
}

// A level is either a plain number or relative to the main role: at role level 20, "pl+3" gives
// 23, "pl-3" gives 17 and "15" gives 15. A relative level without a main role gives 1.
float SceneConfUtils::NPCLevelFromSceneNPCLevel(std::string_view s) {
  const bool plus = s.starts_with("pl+"), minus = s.starts_with("pl-");
  if (!plus && !minus) return GameUtils::String2Float(s);
  const MainRole* me = Me();
  if (!me) return 1.0f;
  const float n = GameUtils::String2Float(s.substr(3));
  return float(me->mRoleInfo.lvl()) + (plus ? n : -n);
}

// Steps from the standard attributes on; eff 0 leaves the combat value unscaled.
int32_t SceneConfUtils::_CombatFrom(float attrref, float lvl, int32_t eff) {
  // Each lookup rounds the level its own way: at 20.6 the attributes take 20.6, the combat value
  // takes 21 and the calc row 20.
  const auto attr = NPCRoleConf::Instance().GetAttrRefOnly(float(int32_t(attrref)), lvl);
  if (!attr) return 0;
  int32_t a = CombatConfMgr::Instance().GetCombatForRoleAttr(attr.get(), RoundHalfEvenToInt(lvl));
  // eff is a percentage: 2000 at 150 becomes 3000. The product is formed in 64 bits before it is
  // clamped.
  if (eff >= 1) a = GameUtils::ClampToInt32(int64_t{a} * eff / 100);
  const auto* calc = NPCRoleConf::Instance().GetRoleAttrCalc(RoundHalfEvenToInt(attrref), int32_t(std::floor(lvl)));
  if (!calc) return 0;
  const int32_t k = CounterConf::Instance().GetCounterValue(CONST_ABILITY_COMBAT_COEF, 0);
  // 64 bits: the lowest combat over a coefficient of -1 has no 32-bit quotient.
  const int64_t share = k == 0 ? 0 : int64_t{a} / k;
  // With combat 1000, coefficient 3 and skdam 2, the share is 333 after integer division, 2 * 333
  // / 6 adds 111 and the result is 1111.
  return GameUtils::AddClamped(a, RoundHalfEvenToInt(double(calc->skdam()) * double(share) / 6.0));
}

// The scene's last NPC stands for the whole scene: its reference and level set the figure, scaled
// by the scene's recomm_eff.
int32_t SceneConfUtils::GetRecommendCombat(const Config::SceneBase::Item& sconf) {
  const auto* npc = GetLastNpcOfScene(sconf);
  if (!npc) return 0;
  // A row without a reference fights at reference 1 (as the spawner reads it), so it recommends at 1.
  const float ref = npc->attrref() == 0 ? 1.0f : npc->attrref();
  return _CombatFrom(ref, NPCLevelFromSceneNPCLevel(npc->level()), sconf.recomm_eff());
}

int32_t SceneConfUtils::GetRecommandCombatByRoleLevel(int32_t attrref, int32_t lvl) {
  return _CombatFrom(float(attrref), float(lvl), 0);
}

namespace {

// Values of cate that the two award lists at the end select by.
constexpr int32_t SCENE_PVE_NORMAL = 10, SCENE_PVE_ELITE = 11, SCENE_PVE_ATLAS = 16;

// No value, when the hook is unset or has no record, differs from a record of 0 stars; the callers
// rely on that.
std::optional<int32_t> PassedStars(int32_t scene) {
  return SceneConfUtils::fnPassedStars ? SceneConfUtils::fnPassedStars(scene) : std::nullopt;
}

// Leaves out spec_idx, which the callers test separately.
bool NamesInFixedOrRandom(const Config::ItemGroup::Item& r, int32_t i) {
  return r.fix_a() == i || r.fix_b() == i || r.fix_c() == i || r.rand_a() == i || r.rand_b() == i || r.rand_c() == i;
}

}  // namespace

// A scene with a record of its own is never held back, even at 0 stars, while the scene before it
// must have a star count other than 0. No row or no predecessor means no limit.
bool SceneConfUtils::CheckPVELimitedByPrev(const Config::SceneBase::Item* pveconf) {
  if (!pveconf || pveconf->pre() == 0) return false;
  if (PassedStars(pveconf->idx())) return false;
  const std::optional<int32_t> pre = PassedStars(pveconf->pre());
  return !(pre && *pre != 0);
}

bool SceneConfUtils::CheckPVELimitedByRoleLvl(const Config::SceneBase::Item* pveconf) {
  if (!pveconf) return false;
  const MainRole* me = Me();
  // Without a main role the level counts as 0, so any positive limit applies.
  return (me ? me->mRoleInfo.lvl() : 0) < pveconf->rolelv_limit();
}

bool SceneConfUtils::CheckPVELimitedByProg(const Config::SceneBase::Item* pveconf) {
  // The progress counter must reach the scene's sn: at 4, sn 4 is open and sn 5 is limited.
  return pveconf && _CounterNum(COUNTER_USER_PVEOPEN) < pveconf->sn();
}

// Runs all three checks without stopping at the first hit, so the caller can show each reason. A
// null row sets all three to false.
void SceneConfUtils::CheckPVELimited(const Config::SceneBase::Item* pveconf, bool& bLimitByPrev, bool& bLimitByLvl,
                                     bool& bLimitByProg) {
  bLimitByPrev = CheckPVELimitedByPrev(pveconf);
  bLimitByLvl = CheckPVELimitedByRoleLvl(pveconf);
  bLimitByProg = CheckPVELimitedByProg(pveconf);
}

bool SceneConfUtils::IsChapterOpened(int32_t chpt_idx) {
  const auto* chpt = SceneConfMgr::Instance().GetChapter(chpt_idx);
  const auto* start = chpt ? SceneConfMgr::Instance().GetSceneConf(chpt->startscene()) : nullptr;
  // Must come before the checks: they report no limit for a null row, and an unknown chapter would
  // then appear open.
  if (!start) return false;
  bool prev = false, lvl = false, prog = false;
  CheckPVELimited(start, prev, lvl, prog);
  return !prev && !lvl && !prog;
}

bool SceneConfUtils::IsElitePVEOpened() {
  const auto* chpt = SceneConfMgr::Instance().GetChapter(kFirstEliteChapter);
  if (!chpt) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(934));
    return false;
  }
  const auto* start = SceneConfMgr::Instance().GetSceneConf(chpt->startscene());
  if (!start) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(935));
    return false;
  }
  // Only the stars of the scene before the first elite scene count here; role level and progress
  // are not asked.
  const std::optional<int32_t> pre = PassedStars(start->pre());
  return pre && *pre > 0;
}

int32_t SceneConfUtils::GetPveLimitLevel(int32_t nPveID) {
  const auto* s = SceneConfMgr::Instance().GetSceneConf(nPveID);
  return s ? s->rolelv_limit() : 0;
}

// Gives the first matching scene in table order, of any cate, and looks only at group_a. The
// pointer leads into the table held by mSceneBaseConf, so it must not outlive that table.
const Config::SceneBase::Item* SceneConfUtils::GetPveByAwardItem(int32_t idx) {
  const auto& base = SceneConfMgr::Instance().mSceneBaseConf;
  if (!base) return nullptr;
  const ItemGroupConfMgr& groups = ItemGroupConfMgr::Instance();
  for (const auto& s : base->item())
    for (const auto* r : groups.GetGroupConfList(s.group_a()))
      if (NamesInFixedOrRandom(*r, idx) || r->spec_idx() == idx) return &s;
  return nullptr;
}

std::vector<const Config::SceneBase::Item*> SceneConfUtils::_PveListByAwardItem(int32_t idx,
                                                                               std::initializer_list<int32_t> cates) {
  std::vector<const Config::SceneBase::Item*> out;
  const auto& base = SceneConfMgr::Instance().mSceneBaseConf;
  if (!base) return out;
  const ItemGroupConfMgr& groups = ItemGroupConfMgr::Instance();
  for (const auto& s : base->item()) {
    if (std::find(cates.begin(), cates.end(), s.cate()) == cates.end()) continue;
    // group_b is searched before group_a and each on its own, so a scene whose two groups both
    // name the item is listed twice. Group 0 stands for none.
    for (int32_t g : {s.group_b(), s.group_a()}) {
      if (g == 0) continue;
      for (const auto* r : groups.GetGroupConfList(g)) {
        if (NamesInFixedOrRandom(*r, idx)) {
          out.push_back(&s);
          // Ends the walk over this group's rows only; the scene's other group is still searched.
          break;
        }
        if (r->spec_idx() == idx) out.push_back(&s);
      }
    }
  }
  return out;
}

std::vector<const Config::SceneBase::Item*> SceneConfUtils::GetPveListByAwardItem(int32_t idx) {
  return _PveListByAwardItem(idx, {SCENE_PVE_NORMAL, SCENE_PVE_ELITE});
}

std::vector<const Config::SceneBase::Item*> SceneConfUtils::GetAtlasPveListByAwardItem(int32_t idx) {
  return _PveListByAwardItem(idx, {SCENE_PVE_ATLAS});
}
