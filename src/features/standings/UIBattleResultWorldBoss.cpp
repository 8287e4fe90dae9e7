/*
 * Works out and shows the player's world boss place, damage and rewards, and adds to the rewards
 * when the reward mail arrives. ShowResult starts from the battle's gains, adds gold and a second
 * reward item, and then fills in the top three and the last blow. The form listens to the mail
 * manager while it is enabled; OnMailAdd and OnMailUpdate share one path that counts each mail id
 * once. Both the result and the mail path change cnItemGain and then call _ShowGains, which
 * redraws the list from the whole container.
 */
#include "features/standings/UIBattleResultWorldBoss.h"

#include <algorithm>
#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/Battle_WorldBoss.h"
#include "battle/UIBattleResultGains.h"
#include "core/LogMgr.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "data/ServerVariableMgr.h"
#include "features/quest/RankListMgr.h"
#include "features/quest/RankRewConfMgr.h"
#include "features/quest/WorldBossMgr.h"
#include "item/Item.h"
#include "ui/FormKit.h"

namespace {
// A counter constant's value; none when the row is missing.
const Config::CounterBase::Item* WorldBossConst(int32_t idx) { return CounterConf::Instance().GetCounterConf(idx); }
// A missing row reads as 0, which adds nothing to a sum; RankGold must therefore test its divisors
// before using them.
int64_t WorldBossConstVal(int32_t idx) {
  const auto* row = WorldBossConst(idx);
  return row ? row->val() : 0;
}
// Item counts are 32-bit while the sums are 64-bit. Clamping turns 3000000000 into 2147483647,
// where a plain cast would give a negative count.
int32_t WorldBossClampCount(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
}  // namespace

void UIBattleResultWorldBoss::RegisterFields(engine::ComponentTypeBuilder<UIBattleResultWorldBoss>& b) {
  AddFields(b);
  b.Field("txtRank", &UIBattleResultWorldBoss::txtRank)
      .Field("txtDamage", &UIBattleResultWorldBoss::txtDamage)
      .Field("GoRank1", &UIBattleResultWorldBoss::GoRank1)
      .Field("GoRank2", &UIBattleResultWorldBoss::GoRank2)
      .Field("GoRank3", &UIBattleResultWorldBoss::GoRank3)
      .Field("GoLastBlood", &UIBattleResultWorldBoss::GoLastBlood)
      .Field("txtDam1", &UIBattleResultWorldBoss::txtDam1)
      .Field("txtDam2", &UIBattleResultWorldBoss::txtDam2)
      .Field("txtDam3", &UIBattleResultWorldBoss::txtDam3)
      .Field("txtName1", &UIBattleResultWorldBoss::txtName1)
      .Field("txtName2", &UIBattleResultWorldBoss::txtName2)
      .Field("txtName3", &UIBattleResultWorldBoss::txtName3)
      .Field("txtNameLB", &UIBattleResultWorldBoss::txtNameLB);
}

void UIBattleResultWorldBoss::OnEnable() {
  _instance = this;
  // Joins only when no subscription is held, so enabling twice in a row does not make the form
  // hear each mail twice.
  if (mWhileEnabled.Empty()) mWhileEnabled.Join(&MailManager::Cur, this);
}

void UIBattleResultWorldBoss::OnDisable() {
  _instance = nullptr;
  mWhileEnabled.LeaveAll();
}

void UIBattleResultWorldBoss::_OnStart() {
  FormKit::Show(btnBack, false);
  UIBattleResultVictorySounds();
  StartCoroutine(_crShowBack());
}

engine::Routine UIBattleResultWorldBoss::_crShowBack() {
  co_await engine::WaitForSeconds(3.0f);
  FormKit::Show(btnBack, true);
}

// The remainder drops the digits above the n-th and the division drops those below it. For 1234567
// and n 6: 1234567 % 1000000 = 234567, times 10 is 2345670, divided by 1000000 gives 2. A number
// with fewer than n digits gives 0.
int64_t UIBattleResultWorldBoss::FindNum(int64_t num, int n) {
  int64_t p = 1;
  for (int i = 0; i < n && i < 18; ++i) p *= 10;
  return (num % p) * 10 / p;
}

int64_t UIBattleResultWorldBoss::RankGold(int32_t place, int64_t damage, int64_t rankVal) {
  const RankRewConfMgr::Row row = RankRewConfMgr::Instance().GetRankRew(WorldBossMgr::RANK_DAM_BOSS, place);
  int64_t gold = row ? row->num_a() : 0;
  gold += WorldBossConstVal(CONST_WORLD_BOSS_REWARD_BASE);
  // Each entry pairs a digit position with the constant that divides its bonus and with the
  // digit's place value.
  const struct {
    int n;
    int32_t constant;
    int64_t mult;
  } digits[] = {{6, CONST_WORLD_BOSS_REWARD_ARG_A, 100000}, {7, CONST_WORLD_BOSS_REWARD_ARG_B, 1000000},
                {8, CONST_WORLD_BOSS_REWARD_ARG_C, 10000000}};
  for (const auto& d : digits) {
    // The digit of damage decides whether a bonus is added, and the digit of rankVal at the same
    // position decides its size. If both are 12345678 and the constant for position 6 is 100, the
    // digit 3 adds 3 * 100000 / 100 = 3000 gold. A constant of 0 or a missing one adds nothing.
    if (FindNum(damage, d.n) == 0) continue;
    const int64_t div = WorldBossConstVal(d.constant);
    if (div != 0) gold += FindNum(rankVal, d.n) * d.mult / div;
  }
  return gold;
}

void UIBattleResultWorldBoss::_ShowGains() {
  UIBattleResultFillGains(*this, cnItemGain, uilstAwardItem.Get(), grAwardItem.Get(), true);
}

void UIBattleResultWorldBoss::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  mBattleRes = res;
  // Assigning the gains afresh drops what an earlier call appended, so showing the result again
  // does not add the rewards twice.
  cnItemGain = gains;
  if (!Battle::Cur()) return;
  const std::optional<Def::Rank> mine = WorldBossMgr::getMyRank();
  const bool haveList = uilstAwardItem.Get() && grAwardItem.Get();
  // An unranked player gets text 195 as the place, a damage of "0" and a gold entry of zero. The
  // method then returns, so the top three and the last blow are not filled in.
  if (!mine) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "UIWorldBossDamage.myrank is null");
    if (txtRank.Get()) txtRank->SetText(GameLang::GetText(195));
    if (txtDamage.Get()) txtDamage->SetText("0");
    if (haveList) {
      cnItemGain.lstItem.push_back(Item::CreateTempItem(ITEM_GOLD, 0));
      _ShowGains();
    }
    return;
  }
  const MainRole* me = PlayerManager::CurMainRole();
  Battle_WorldBoss* wb = Battle_WorldBoss::Cur();
  // The player's own counter comes first, with the ranked value in its place when there is no main
  // role. If that yields 0, the damage the fight itself counted is used.
  int64_t damage = me ? me->GetCounterNum(COUNTER_WORLD_BOSS_DAM, mine->cur_val()) : mine->cur_val();
  if (damage == 0 && wb) damage = wb->myDam;
  if (txtRank.Get()) txtRank->SetText(std::to_string(mine->cur_rank()));
  // Places up to 3 show the value from the ranking, later places the damage found above. The gold
  // below is worked out from both, whichever is shown.
  if (txtDamage.Get()) txtDamage->SetText(std::to_string(mine->cur_rank() <= 3 ? int64_t(mine->cur_val()) : damage));

  const RankRewConfMgr::Row row = RankRewConfMgr::Instance().GetRankRew(WorldBossMgr::RANK_DAM_BOSS, mine->cur_rank());
  int64_t countB = row ? row->num_b() : 0;
  // The constant count is added only when both rows exist. A table count of 5 and a constant of 2
  // give 7 items; without the item's own row nothing is appended further down, whatever the count.
  if (WorldBossConst(CONST_WORLD_BOSS_REWARD_B) && WorldBossConst(CONST_WORLD_BOSS_REWARD_NUM_B))
    countB += WorldBossConstVal(CONST_WORLD_BOSS_REWARD_NUM_B);
  int64_t gold = RankGold(mine->cur_rank(), damage, mine->cur_val());
  if (!haveList) return;
  // The reward mail's gold is what was granted.
  if (wb && wb->_mailGold != 0) gold = wb->_mailGold;
  // The last-blow award comes after the mail's gold has replaced the computed sum, or it would be
  // overwritten. Mail gold of 50000 and an award of 10000 give 60000. The player is recognised by
  // name, and an empty name matches nobody.
  const Def::Variable* last = ServerVariableMgr::Instance().GetByIndex(VARIABLE_WORLD_BOSS_LAST_ATTACK);
  if (last && !last->name().empty() && me && last->name() == me->mRoleInfo.name())
    gold += WorldBossConstVal(CONST_WORLD_BOSS_LAST_ATK_AWARD);
  cnItemGain.AppendItem(Item::CreateTempItem(ITEM_GOLD, WorldBossClampCount(gold)), false);
  if (WorldBossConst(CONST_WORLD_BOSS_REWARD_B))
    cnItemGain.AppendItem(Item::CreateTempItem(WorldBossClampCount(WorldBossConstVal(CONST_WORLD_BOSS_REWARD_B)),
                                               WorldBossClampCount(countB)),
                          false);
  _ShowGains();
  LogMgr::Log(LogMgr::LOG_UI, "hud: world boss place " + std::to_string(mine->cur_rank()) + ", damage " +
                                  (txtDamage.Get() ? txtDamage->text() : std::to_string(damage)) + ", gold " +
                                  std::to_string(cnItemGain.GetItemNum(ITEM_GOLD)));

  const engine::Handle<engine::GameObject> gos[3] = {GoRank1, GoRank2, GoRank3};
  const engine::Handle<widgets::Label> dams[3] = {txtDam1, txtDam2, txtDam3};
  const engine::Handle<widgets::Label> names[3] = {txtName1, txtName2, txtName3};
  if (RankListMgr::RankListPtr top = RankListMgr::Instance().GetRankListByType(WorldBossMgr::RANK_TOP_DAM_BOSS))
    for (size_t i = 0; i < 3 && i < top->lstRank.size(); ++i) {
      const Def::Rank& r = top->lstRank[i];
      FormKit::Show(gos[i].Get(), true);
      if (widgets::Label* l = dams[i].Get()) l->SetText(std::to_string(r.cur_val()));
      if (widgets::Label* l = names[i].Get()) l->SetText(r.role().name());
    }
  const bool lastBlow = last && !last->name().empty();
  FormKit::Show(GoLastBlood, lastBlow);
  if (lastBlow && txtNameLB.Get()) txtNameLB->SetText(last->name());
}

void UIBattleResultWorldBoss::OnMailAdd(const Def::Mail& newMail) {
  // The type is tested before the id is stored, so the set holds only ids of the two reward mail
  // types.
  if (newMail.type() != MAIL_WORLD_BOSS_AWARD && newMail.type() != MAIL_WORLD_BOSS_AWARD_OLD) return;
  // insert reports whether the id was new. The set is not cleared on disable, so a mail counted
  // once stays counted when the form is enabled again.
  if (!_setMailIds.insert(newMail.id()).second) return;
  // The sum is formed in 64 bits and then clamped, so several mails cannot overflow the total. It
  // is updated even when the list is missing.
  _mailGold = WorldBossClampCount(int64_t{_mailGold} + newMail.item_stack_a());
  if (!uilstAwardItem.Get() || !grAwardItem.Get()) return;
  // In the fight the mail's gold is already the shown gold: the fight counts it and shows the
  // result again before this form hears the mail.
  if (!Battle_WorldBoss::Cur()) cnItemGain.AppendItem(Item::CreateTempItem(ITEM_GOLD, newMail.item_stack_a()), false);
  cnItemGain.AppendItem(Item::CreateTempItem(newMail.item_idx_b(), newMail.item_stack_b()), false);
  _ShowGains();
}

// A reward mail first heard of through an update is still listed, and one already added is stopped
// by its id.
void UIBattleResultWorldBoss::OnMailUpdate(const Def::Mail& mail, int32_t /*nOldStatus*/) { OnMailAdd(mail); }
