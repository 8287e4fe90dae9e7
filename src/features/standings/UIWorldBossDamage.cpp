/*
 * Shows the world-boss damage ranks during the fight and closes the fight when the event's time
 * runs out. Enabling starts two independent flows: a one-second poll that draws fresh ranks or
 * requests new ones, and a count-down whose end calls OnCountDownZero. Answers arrive through
 * OnRankUpdate, and both drawing paths meet in ShowRank, which takes its records from RowsOf and
 * fills the rows. The _Ended flag lets the fight be closed once per panel object and is not reset
 * by a later enable.
 */
#include "features/standings/UIWorldBossDamage.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/Battle_WorldBoss.h"
#include "battle/UIBattle.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/ServerVariableMgr.h"
#include "features/quest/WorldBossMgr.h"
#include "item/ItemContainer.h"

namespace {
const engine::Color kWorldBossOwnColour{114 / 255.0f, 160 / 255.0f, 222 / 255.0f, 1};
const engine::Color kWorldBossOtherColour{215 / 255.0f, 235 / 255.0f, 247 / 255.0f, 1};
// Zero means no role exists; callers check for it so that a record with rid 0 does not pass as the
// own one.
int64_t WorldBossMyId() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->i64ID() : 0;
}
}  // namespace

// ---- one row ----

void UIWorldBossDamageInfo::RegisterFields(engine::ComponentTypeBuilder<UIWorldBossDamageInfo>& b) {
  b.Field("txtName", &UIWorldBossDamageInfo::txtName)
      .Field("txtDamage", &UIWorldBossDamageInfo::txtDamage)
      .Field("picDamage", &UIWorldBossDamageInfo::picDamage);
}

float UIWorldBossDamageInfo::Fill(int32_t val, float top) {
  // Equality comes first, so 0 of 0 is a full bar; the next test keeps a top of 0 out of the
  // division. A value of 30 with a top of 120 gives 0.25.
  if (static_cast<float>(val) == top) return 1;
  if (!(top > 0)) return 0;
  return std::clamp(static_cast<float>(val) / top, 0.0f, 1.0f);
}

void UIWorldBossDamageInfo::ShowInfo(const Def::Rank* rk, int index, float fDamage) {
  if (!rk) return;
  const int64_t myId = WorldBossMyId();
  const bool own = myId != 0 && rk->rid() == myId;
  const engine::Color c = own ? kWorldBossOwnColour : kWorldBossOtherColour;
  if (widgets::Label* n = txtName.Get()) {
    n->SetColor(c);
    // The own row prints the place stored in its record because it may stand below the ten: as the
    // eleventh row with cur_rank 15 it reads 15, not 11. Other rows print their position on
    // screen.
    n->SetText(TextFormat::Format("{0}.{1}：", own ? rk->cur_rank() : index, rk->role().name()));
  }
  if (widgets::Label* d = txtDamage.Get()) {
    d->SetColor(c);
    d->SetText(std::to_string(rk->cur_val()));
  }
  if (widgets::Sprite* bar = picDamage.Get()) {
    bar->SetSpriteName(own ? "Ui/tiao5" : "Ui/tiao4");
    bar->SetFillAmount(Fill(rk->cur_val(), fDamage));
  }
}

// ---- the panel ----

void UIWorldBossDamage::RegisterFields(engine::ComponentTypeBuilder<UIWorldBossDamage>& b) {
  b.Field("uilstPlayers", &UIWorldBossDamage::uilstPlayers)
      .Field("grPlayers", &UIWorldBossDamage::grPlayers)
      .Field("antPanel", &UIWorldBossDamage::antPanel)
      .Field("endTime", &UIWorldBossDamage::endTime)
      .Field("cd", &UIWorldBossDamage::cd)
      .Field("BtnIcon", &UIWorldBossDamage::BtnIcon);
}

// Joins the rank list before looking at the event's time, so ranks are shown even when no
// count-down starts.
void UIWorldBossDamage::OnEnable() {
  _Instance = this;
  if (mWhileEnabled.Empty()) mWhileEnabled.JoinInstance<RankListMgr>(this);
  if (widgets::Sprite* icon = BtnIcon.Get()) icon->SetSpriteName("Battle/Close");
  const Def::Variable* var = ServerVariableMgr::Instance().GetByIndex(VARIABLE_WORLD_BOSS_ENDTIME);
  // A missing variable becomes -1 and so takes the same "not running" path as an end time of 0.
  const int32_t end = var ? var->val_i() : -1;
  const int32_t left = GameTime::GetSecondLeftFromNowToEnd(end);
  // Without an end time the event is not running: a count-down from it would start below
  // zero and never end the fight.
  if (end <= 0 || left == 0) {
    if (widgets::Label* t = endTime.Get()) t->SetText("(未开启)");
    LogMgr::Log(LogMgr::LOG_UI, "hud: world boss " + std::string(var ? "not running" : "without an end time"));
    return;
  }
  // The count-down stops two seconds short of the event's end: 60 seconds left count from 58,
  // while 1 or 2 seconds left end the fight at once.
  const int32_t count = left - 2;
  if (count <= 0) {
    // The event's time has already run out.
    OnCountDownZero(cd.Get());
    return;
  }
  if (UICountDown* c = cd.Get()) {
    // The callback holds a handle and looks the panel up when it fires, so a count-down that
    // outlives the panel does nothing.
    engine::Handle<UIWorldBossDamage> self(this);
    c->cbTimeZero = [self](UICountDown* z) {
      if (UIWorldBossDamage* p = self.Get()) p->OnCountDownZero(z);
    };
    c->SetCountDownSecond(count);
  }
}

void UIWorldBossDamage::OnDisable() { mWhileEnabled.LeaveAll(); }

void UIWorldBossDamage::Update() {
  fLastUpdateEllaps += engine().time().deltaTime;
  if (fLastUpdateEllaps < 1.0f) return;
  fLastUpdateEllaps = 0;
  _Refresh();
}

// Draws only when the list is at most a second old and the own record has both a value and a
// place. Otherwise it requests both lists and leaves the drawing to OnRankUpdate, so a role
// without damage causes a request on every pass.
void UIWorldBossDamage::_Refresh() {
  if (Battle_WorldBoss* wb = Battle_WorldBoss::Cur())
    if (const MainRole* me = PlayerManager::CurMainRole()) {
      const int32_t dam = me->GetCounterNum(Battle_WorldBoss::COUNTER_WORLD_BOSS_DAM, 0);
      // The battle's own figure is only ever raised here; a counter that lags behind it does not
      // pull it down.
      if (dam >= wb->myDam) wb->myDam = dam;
    }
  if (!Battle::Cur()) return;
  RankListMgr& ranks = RankListMgr::Instance();
  RankListMgr::RankListPtr rl = ranks.GetRankListByType(WorldBossMgr::RANK_TOP_DAM_BOSS);
  const std::optional<Def::Rank> mine = ranks.GetMyRank(WorldBossMgr::RANK_DAM_BOSS);
  if (rl && !rl->lstRank.empty() && mine && mine->cur_val() != 0 && mine->cur_rank() != 0 &&
      rl->EllapsSinceUpdate() <= 1.0f) {
    ShowRank(*rl);
    return;
  }
  RankListMgr::SendGetRanks(WorldBossMgr::RANK_TOP_DAM_BOSS);
  RankListMgr::SendGetRanks(RankListMgr::RANK_SELF);
}

// Does not check the list's age or the own record, so an answer is drawn even while the role has
// no damage.
void UIWorldBossDamage::OnRankUpdate(int32_t /*type*/) {
  if (!Battle::Cur()) return;
  if (RankListMgr::RankListPtr rl = RankListMgr::Instance().GetRankListByType(WorldBossMgr::RANK_TOP_DAM_BOSS))
    ShowRank(*rl);
}

// Gives up to eleven rows in battle and up to ten outside it. A role at index 3 is marked in its
// row with place 4; at index 14 its record is appended with place 15.
std::vector<Def::Rank> UIWorldBossDamage::RowsOf(const RankListMgr::RankList& rl, bool bInBattle) {
  std::vector<Def::Rank> rows(rl.lstRank.begin(), rl.lstRank.begin() + std::min<size_t>(rl.lstRank.size(), kShownRanks));
  if (!bInBattle) return rows;
  const int64_t myId = WorldBossMyId();
  for (size_t i = 0; myId != 0 && i < rl.lstRank.size(); ++i) {
    if (rl.lstRank[i].rid() != myId) continue;
    // The held list is shared with its other readers: the place goes on the shown copy.
    if (i < rows.size()) rows[i].set_cur_rank(int32_t(i + 1));
    else {
      rows.push_back(rl.lstRank[i]);
      rows.back().set_cur_rank(int32_t(i + 1));
    }
    return rows;
  }
  std::optional<Def::Rank> own = RankListMgr::Instance().GetMyRank(WorldBossMgr::RANK_DAM_BOSS);
  // For a role absent from the list, the own record is added with the place it already carries,
  // unless its value is 0.
  if (own && own->cur_val() != 0) rows.push_back(*own);
  return rows;
}

void UIWorldBossDamage::ShowRank(const RankListMgr::RankList& rl) {
  const std::vector<Def::Rank> rows = RowsOf(rl, Battle::Cur() != nullptr);
  UIList* list = uilstPlayers.Get();
  if (!list) return;
  list->Duplicate(int(rows.size()));
  if (UIGrid* g = grPlayers.Get()) g->Reposition();
  // The first row sets the full bar. An appended own row does not change the scale unless the list
  // was empty, when it is itself the first and draws full.
  const float top = rows.empty() ? 0 : static_cast<float>(rows[0].cur_val());
  for (int k = 0; k < list->ActiveCount() && k < int(rows.size()); ++k)
    if (auto* row = dynamic_cast<UIWorldBossDamageInfo*>(list->At(k))) row->ShowInfo(&rows[size_t(k)], k + 1, top);
}

// The panel starts open, so the first press folds it. The icon shows what the next press will do,
// which is why "Battle/Open" goes with the "Close" animation.
void UIWorldBossDamage::OnBtnOpen() {
  const bool wasOpen = bOpen;
  bOpen = !bOpen;
  widgets::Animator* anim = antPanel.Get();
  widgets::Sprite* icon = BtnIcon.Get();
  if (!anim || !icon) return;
  icon->SetSpriteName(wasOpen ? "Battle/Open" : "Battle/Close");
  anim->Play(wasOpen ? "Close" : "Open");
}

// Reached from the count-down or straight from OnEnable when too little time is left. The flag is
// set only after the battle's UI is found, so a call that comes too early does not use up the
// single ending.
void UIWorldBossDamage::OnCountDownZero(UICountDown* /*c*/) {
  if (_Ended) return;
  Battle* b = Battle::Cur();
  UIBattle* ui = b ? b->mUIBattle.Get() : nullptr;
  if (!ui) return;
  _Ended = true;
  LogMgr::Log(LogMgr::LOG_UI, "hud: world boss event over");
  // Players are put on hold before the result screen opens, which gets an empty result and no
  // items.
  b->SetHoldLogicForPlayers(true);
  ui->DisplayWin(Msg::PassLevel::Res(), ItemContainer());
}

bool UIWorldBossDamage::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnBtnOpen") {
    OnBtnOpen();
    return true;
  }
  return false;
}
