/*
 * Draws the ruling battle's standings from lists that RankListMgr and EventMgr hold, and asks the
 * server for newer ones. The panel polls once a second and also redraws when either manager
 * reports an update, while the tip asks once at enabling and draws only on updates. Both pass a
 * list through TopTen, which copies the leading records and works out the role's own place, and
 * then through RulingFillRows, which sizes the widget list and hands each record to its row.
 * Listening lasts from OnEnable to OnDisable, and the held lists stay unmodified because places
 * are written on copies.
 */
#include "features/standings/UIRulingBattleRank.h"

#include <algorithm>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "Def/Common.pb.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "data/EventLogMgr.h"
#include "lobby/Lobby.h"
#include "lobby/ViceLobby.h"
#include "ui/FormKit.h"

namespace {
// Takes channels of 0 to 255 and gives an opaque colour; a channel of 114 becomes about 0.447.
constexpr engine::Color RulingRgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }
const engine::Color kRulingTabOn = RulingRgb(5, 42, 91), kRulingTabOff = RulingRgb(114, 143, 184);
constexpr engine::Color kRulingOwn = UIRulingBattleRankInfo::kOwnColor;
constexpr engine::Color kRulingOtherName = UIRulingBattleRankInfo::kOtherNameColor;
const engine::Color kRulingOtherValue = RulingRgb(199, 216, 236);

// Zero stands for "no role yet". Callers test for it before comparing ids, so a record whose rid
// is 0 is not taken for the own one.
int64_t RulingMyId() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->i64ID() : 0;
}
void RulingSetColour(const engine::Handle<widgets::Label>& l, engine::Color c) {
  if (widgets::Label* w = l.Get()) w->SetColor(c);
}
// The bar's fill: val of top, full when equal, within [0, 1].
float RulingFill(int32_t val, float top) {
  // Tested before the division, so a list whose first value is 0 draws its zero rows with full
  // bars.
  if (static_cast<float>(val) == top) return 1;
  // Keeps a zero or negative top out of the division. With a top of 200, a value of 50 fills 0.25,
  // and a value of 300 is clamped to 1.
  if (!(top > 0)) return 0;
  return std::clamp(static_cast<float>(val) / top, 0.0f, 1.0f);
}
// The own place label's text when the top list does not hold the role.
std::string RulingOwnPlaceText() {
  std::optional<Def::Rank> own = RankListMgr::Instance().GetMyRank(UIRulingBattleRank::RANK_DOMINATION_POINT);
  // A record with value 0 counts as unranked and gets the same fixed text as no record.
  if (own && own->cur_val() != 0) return std::to_string(own->cur_rank());
  return GameLang::GetText(178);
}
// Shared by the panel and the tip. Rows are created before the grid lays them out and before they
// are filled. The first record's value is the full bar for the whole list, so the records must
// come highest first: values 400 and 100 give fills of 1 and 0.25.
void RulingFillRows(UIList* list, UIGrid* grid, const std::vector<Def::Rank>& rows) {
  if (!list) return;
  list->Duplicate(int(rows.size()));
  if (grid) grid->Reposition();
  const float top = rows.empty() ? 0 : static_cast<float>(rows[0].cur_val());
  // Bounded by both counts, since the widget list may hold fewer active rows than were asked for.
  for (int k = 0; k < list->ActiveCount() && k < int(rows.size()); ++k)
    if (auto* row = dynamic_cast<UIRulingBattleRankInfo*>(list->At(k))) row->ShowInfo(&rows[size_t(k)], k + 1, top);
}
}  // namespace

// ---- a rank row ----

void UIRulingBattleRankInfo::RegisterFields(engine::ComponentTypeBuilder<UIRulingBattleRankInfo>& b) {
  b.Field("picRank3", &UIRulingBattleRankInfo::picRank3)
      .Field("txtRank", &UIRulingBattleRankInfo::txtRank)
      .Field("txtName", &UIRulingBattleRankInfo::txtName)
      .Field("txtPoint", &UIRulingBattleRankInfo::txtPoint)
      .Field("txtDamage", &UIRulingBattleRankInfo::txtDamage)
      .Field("picDamage", &UIRulingBattleRankInfo::picDamage);
}

// Places up to 3 show a medal sprite named after the number, and later places show the number as
// text. Both widgets are written on each call, so a row that goes from place 3 to 4 loses its
// medal and one going back loses its number.
void UIRulingBattleRankInfo::_ShowRankNum(int rank) {
  if (widgets::Sprite* medal = picRank3.Get()) medal->SetSpriteName(rank <= 3 ? std::to_string(rank) : "");
  FormKit::SetText(txtRank, rank > 3 ? std::to_string(rank) : "");
}

// The place shown is the caller's index and not the record's cur_rank; fDamage is the value that
// fills the bar. A null record leaves the row as it was.
void UIRulingBattleRankInfo::ShowInfo(const Def::Rank* rk, int index, float fDamage) {
  if (!rk) return;
  const int64_t myId = RulingMyId();
  const bool own = myId != 0 && rk->rid() == myId;
  RulingSetColour(txtName, own ? kRulingOwn : kRulingOtherName);
  RulingSetColour(txtDamage, own ? kRulingOwn : kRulingOtherValue);
  FormKit::SetText(txtName, rk->role().name());
  _ShowRankNum(index);
  FormKit::SetText(txtDamage, std::to_string(rk->cur_val()));
  if (widgets::Sprite* bar = picDamage.Get()) {
    bar->SetSpriteName(own ? "Ui/xiaBG" : "Ui/zs_huibaidi");
    bar->SetFillAmount(RulingFill(rk->cur_val(), fDamage));
  }
}

// The caller passes a name without an id, so the own row is found by comparing names: with the
// role's for type 1, with the current guild's for type 0. The type also picks the caption in
// txtDamage, while the value goes to txtPoint. The bar changes its sprite here but not its fill.
void UIRulingBattleRankInfo::ShowGuildDungeonInfo(int index, const std::string& name, int value, int type) {
  std::string ownName;
  if (type == 1) {
    if (const MainRole* me = PlayerManager::CurMainRole()) ownName = me->mRoleInfo.name();
    FormKit::SetText(txtDamage, GameLang::GetText(1138));
  } else if (type == 0) {
    if (const EventLogMgr::GuildView* g = EventLogMgr::Instance().pGuild)
      if (const Def::Guild* guild = g->CurGuild()) ownName = guild->name();
    FormKit::SetText(txtDamage, GameLang::GetText(1140));
  }
  const bool own = name == ownName;
  for (const auto* l : {&txtName, &txtPoint, &txtDamage}) RulingSetColour(*l, own ? kRulingOwn : kRulingOtherName);
  if (widgets::Sprite* bar = picDamage.Get()) bar->SetSpriteName(own ? "Ui/xiaBG" : "Ui/zs_huibaidi");
  _ShowRankNum(index);
  FormKit::SetText(txtName, name);
  FormKit::SetText(txtPoint, std::to_string(value));
}

// ---- an announcement line ----

void UIRulingBattleAnnounceInfo::RegisterFields(engine::ComponentTypeBuilder<UIRulingBattleAnnounceInfo>& b) {
  b.Field("txtContent", &UIRulingBattleAnnounceInfo::txtContent);
}

// Turns a streak event into its line, with arg_a as the streak length. Streaks below 3 give an
// empty text for all three event kinds, as does any other event.
std::string UIRulingBattleAnnounceInfo::TextOf(const Def::Event& ev) {
  const std::string& a = ev.role_tip_a().name();
  const int32_t n = ev.arg_a();
  switch (ev.event()) {
    case Def::EVENT_DOMINATION_WIN:
      if (n < 3) return "";
      // Streaks of 3 to 6 have a text each, ids 170 to 173 (167 + 3 = 170), and 7 or more share id
      // 174. New texts must keep the ids consecutive.
      return TextFormat::FormatData(GameLang::GetText(n > 6 ? 174 : 167 + n), a);
    case Def::EVENT_DOMINATION_WIN_TERM:
      return n >= 3 ? TextFormat::FormatData(GameLang::GetText(175), a, ev.role_tip_b().name(), n) : "";
    case Def::EVENT_DOMINATION_LOSE_TERM:
      return n >= 3 ? TextFormat::FormatData(GameLang::GetText(176), a) : "";
    default:
      return "";
  }
}

void UIRulingBattleAnnounceInfo::ShowInfo(const Def::Event& rk, int /*index*/) {
  const std::string text = TextOf(rk);
  if (!text.empty()) FormKit::SetText(txtContent, text);
}

// ---- the panel ----

void UIRulingBattleRank::RegisterFields(engine::ComponentTypeBuilder<UIRulingBattleRank>& b) {
  b.Field("uilstPlayers", &UIRulingBattleRank::uilstPlayers)
      .Field("grPlayers", &UIRulingBattleRank::grPlayers)
      .Field("uilstMes", &UIRulingBattleRank::uilstMes)
      .Field("grMes", &UIRulingBattleRank::grMes)
      .Field("antPanel", &UIRulingBattleRank::antPanel)
      .Field("endTime", &UIRulingBattleRank::endTime)
      .Field("cd", &UIRulingBattleRank::cd)
      .Field("tggTabs", &UIRulingBattleRank::tggTabs)
      .Field("tgZb", &UIRulingBattleRank::tgZb)
      .Field("plBg", &UIRulingBattleRank::plBg)
      .Field("PlZB", &UIRulingBattleRank::PlZB)
      .Field("PlPM", &UIRulingBattleRank::PlPM)
      .Field("PlCF", &UIRulingBattleRank::PlCF)
      .Field("PlZBLabel", &UIRulingBattleRank::PlZBLabel)
      .Field("PlPMLabel", &UIRulingBattleRank::PlPMLabel)
      .Field("plMaxCombat", &UIRulingBattleRank::plMaxCombat)
      .Field("txtMaxCombat", &UIRulingBattleRank::txtMaxCombat)
      .Field("txtMaxCombatName", &UIRulingBattleRank::txtMaxCombatName)
      .Field("txtCombat", &UIRulingBattleRank::txtCombat)
      .Field("txtPoint", &UIRulingBattleRank::txtPoint)
      .Field("txtMyRank", &UIRulingBattleRank::txtMyRank)
      .Field("BtnIcon", &UIRulingBattleRank::BtnIcon);
}

// Brings the panel to its folded state with the first tab chosen. The text set on txtMyRank stays
// until ShowRank runs in the vice lobby, the one mode that replaces it.
void UIRulingBattleRank::OnEnable() {
  bOpen = false;
  FormKit::SetText(txtMyRank, GameLang::GetText(177));
  if (engine::GameObject* go = plMaxCombat.Get()) go->SetActive(false);
  _Instance = this;
  // Joining only when nothing is joined keeps a repeated enable from registering this listener
  // twice.
  if (mWhileEnabled.Empty()) {
    mWhileEnabled.JoinInstance<RankListMgr>(this);
    mWhileEnabled.JoinInstance<EventMgr>(this);
  }
  if (UIToggleGroup* tabs = tggTabs.Get(); tabs && tgZb.Get()) tabs->SetSelection(tgZb.Get(), false);
  // Called directly so that pages and label colours are set even without a tab group. With no tgZb
  // it receives null, which hides both pages.
  OnSelTab(tgZb.Get());
}

void UIRulingBattleRank::OnDisable() { mWhileEnabled.LeaveAll(); }

// Pages are chosen by the toggle's object name, so renaming "tgZB" or "tgPM" in the template
// breaks the switch. A null or differently named toggle hides both pages and gives both labels the
// off colour.
void UIRulingBattleRank::OnSelTab(widgets::Toggle* tgcur) {
  const std::string name = tgcur ? tgcur->gameObject()->name() : "";
  if (engine::GameObject* go = PlZB.Get()) go->SetActive(name == "tgZB");
  if (engine::GameObject* go = PlPM.Get()) go->SetActive(name == "tgPM");
  RulingSetColour(PlZBLabel, name == "tgZB" ? kRulingTabOn : kRulingTabOff);
  RulingSetColour(PlPMLabel, name == "tgPM" ? kRulingTabOn : kRulingTabOff);
}

// The timer restarts from 0 and drops the excess, so passes are at least a second apart: with
// frames of 0.4 seconds one runs every 1.2 seconds.
void UIRulingBattleRank::Update() {
  fLastUpdateEllaps += engine().time().deltaTime;
  if (fLastUpdateEllaps < 1.0f) return;
  fLastUpdateEllaps = 0;
  _Refresh();
  ShowMe();
  ShowAnnounce(EventMgr::Instance().GetRulingBattleEvents());
}

// Draws what is held first and then asks for newer data, so the rows stay visible while a request
// is under way. A missing or empty points list is asked for on every pass, whatever its age. The
// best-wins list is requested only once the points list has records.
void UIRulingBattleRank::_Refresh() {
  RankListMgr& ranks = RankListMgr::Instance();
  RankListMgr::RankListPtr rl = ranks.GetRankListByType(RANK_TOP_POINT);
  RankListMgr::RankListPtr rl2 = ranks.GetRankListByType(RANK_TOP_WIN);
  if (rl && !rl->lstRank.empty()) {
    ShowRank(*rl);
    ShowMaxCombat(rl2.get());
    if (rl->EllapsSinceUpdate() > 1.0f) {
      RankListMgr::SendGetRanks(RANK_TOP_POINT);
      RankListMgr::SendGetRanks(RankListMgr::RANK_SELF);
      RankListMgr::SendGetRanks(RANK_TOP_WIN);
    }
    return;
  }
  RankListMgr::SendGetRanks(RANK_TOP_POINT);
  RankListMgr::SendGetRanks(RankListMgr::RANK_SELF);
}

// Searches the whole list for the role, not just the ten copied records. A role at index 14 gives
// the text "15" and changes no row; at index 3 it gives "4" and the copied row is marked too.
// Without bOwnPlace, myRank is left untouched, so the caller must not show it.
std::vector<Def::Rank> UIRulingBattleRank::TopTen(const RankListMgr::RankList& rl, bool bOwnPlace, std::string* myRank) {
  std::vector<Def::Rank> rows(rl.lstRank.begin(), rl.lstRank.begin() + std::min<size_t>(rl.lstRank.size(), 10));
  if (!bOwnPlace) return rows;
  const int64_t myId = RulingMyId();
  for (size_t i = 0; myId != 0 && i < rl.lstRank.size(); ++i) {
    if (rl.lstRank[i].rid() != myId) continue;
    // The held list is shared: the place goes on the shown copy.
    if (i < rows.size()) rows[i].set_cur_rank(int32_t(i + 1));
    if (myRank) *myRank = std::to_string(i + 1);
    return rows;
  }
  // Reached when the list lacks the role or no role exists; the own rank record then decides the
  // text.
  if (myRank) *myRank = RulingOwnPlaceText();
  return rows;
}

// The own place is worked out and shown only in the vice lobby; in other modes the label keeps its
// text and only the rows change.
void UIRulingBattleRank::ShowRank(const RankListMgr::RankList& rl) {
  const bool inViceLobby = dynamic_cast<ViceLobby*>(GameMode::Cur()) != nullptr;
  std::string myRank;
  const std::vector<Def::Rank> rows = TopTen(rl, inViceLobby, &myRank);
  if (inViceLobby) FormKit::SetText(txtMyRank, myRank);
  RulingFillRows(uilstPlayers.Get(), grPlayers.Get(), rows);
}

void UIRulingBattleRank::ShowMe() {
  const MainRole* me = PlayerManager::CurMainRole();
  std::optional<Def::Rank> own = RankListMgr::Instance().GetMyRank(RANK_DOMINATION_POINT);
  // The own rank record wins, even with a value of 0; the role's counter serves until such a
  // record is there, and 0 is shown without a role.
  const int32_t points = own ? own->cur_val() : (me ? me->GetCounterNum(9980, 0) : 0);
  FormKit::SetText(txtCombat, TextFormat::Format("战斗力{0}", me ? me->GetCounterNum(COUNTER_DOMINATION_TOP_WIN, 0) : 0));
  FormKit::SetText(txtPoint, std::to_string(points));
}

// Accepts null for a list not yet received and hides the block then, as for an empty list. Only
// the first record is used.
void UIRulingBattleRank::ShowMaxCombat(const RankListMgr::RankList* rl2) {
  FormKit::SetText(txtMaxCombat, "");
  const bool any = rl2 && !rl2->lstRank.empty();
  if (engine::GameObject* go = plMaxCombat.Get()) go->SetActive(any);
  if (!any) return;
  const Def::Rank& first = rl2->lstRank.front();
  FormKit::SetText(txtMaxCombatName, TextFormat::Format("[00FF60]{0}[-]", first.role().name()));
  FormKit::SetText(txtMaxCombat, TextFormat::FormatData(GameLang::GetText(179), first.cur_val()));
}

// The order of steps matters. Short streaks go first so that they use up none of the five places,
// and the cut comes before the reversal because it keeps the front, where the newest are. From e1
// (newest) to e7 with e2 a streak of 2, the cut leaves e1, e3, e4, e5, e6, shown as e6, e5, e4,
// e3, e1.
std::vector<Def::Event> UIRulingBattleRank::AnnouncesOf(const std::vector<Def::Event>& events) {
  std::vector<Def::Event> kept;
  for (const Def::Event& e : events)
    if (e.event() != Def::EVENT_DOMINATION_WIN || e.arg_a() > 2) kept.push_back(e);
  if (kept.size() > kShownAnnounces) kept.resize(kShownAnnounces);
  std::reverse(kept.begin(), kept.end());
  return kept;
}

void UIRulingBattleRank::ShowAnnounce(const std::vector<Def::Event>& eventlist) {
  const std::vector<Def::Event> lines = AnnouncesOf(eventlist);
  UIList* list = uilstMes.Get();
  if (!list) return;
  list->Duplicate(int(lines.size()));
  if (UIGrid* g = grMes.Get()) g->Reposition();
  for (int k = 0; k < list->ActiveCount() && k < int(lines.size()); ++k)
    if (auto* line = dynamic_cast<UIRulingBattleAnnounceInfo*>(list->At(k))) line->ShowInfo(lines[size_t(k)], k);
}

// Redraws from the manager's whole list instead of adding the one event, so filter and order stay
// those of the timed pass.
void UIRulingBattleRank::OnEventUpdate(const Def::Event& chat) {
  LogMgr::Log(LogMgr::LOG_SYSTEM, "-----Def.Event++" + std::to_string(chat.arg_a()));
  ShowAnnounce(EventMgr::Instance().GetRulingBattleEvents());
}

// Any list's update triggers a redraw of the points list, as the type is ignored. Outside a battle
// the timed pass does the drawing.
void UIRulingBattleRank::OnRankUpdate(int32_t /*type*/) {
  if (!Battle::Cur()) return;
  if (RankListMgr::RankListPtr rl = RankListMgr::Instance().GetRankListByType(RANK_TOP_POINT)) ShowRank(*rl);
}

// The state flips before the widget checks, so it changes even when nothing can be animated.
void UIRulingBattleRank::OnBtnOpen() {
  const bool wasOpen = bOpen;
  bOpen = !bOpen;
  if (!antPanel.Get()) return;
  auto* anim = gameObject()->GetComponent<widgets::Animator>();
  if (wasOpen) {
    if (anim) anim->Play("ViceLobbyHide");
    return;
  }
  if (widgets::Sprite* icon = BtnIcon.Get()) {
    engine::Transform* t = icon->transform();
    engine::Vector3 e = t->localEulerAngles();
    e.z += 180;
    t->SetLocalEulerAngles(e);
  }
  if (anim) anim->Play("ViceLobbyShow");
}

bool UIRulingBattleRank::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnBtnOpen") OnBtnOpen();
  else if (name == "OnToggleSelect") OnToggleSelect();
  else if (name == "OnSelTab") OnSelTab(dynamic_cast<widgets::Toggle*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else return false;
  return true;
}

// ---- the tip ----

void UIRulingBattleRankTip::RegisterFields(engine::ComponentTypeBuilder<UIRulingBattleRankTip>& b) {
  b.Field("Ulist", &UIRulingBattleRankTip::Ulist).Field("Gr", &UIRulingBattleRankTip::Gr).Field("txtMyRank", &UIRulingBattleRankTip::txtMyRank);
}

void UIRulingBattleRankTip::OnEnable() {
  // Joined before the request goes out, so that the listener is in place when the answer comes.
  if (mWhileEnabled.Empty()) mWhileEnabled.JoinInstance<RankListMgr>(this);
  RankListMgr::SendGetRanks(UIRulingBattleRank::RANK_TOP_POINT);
}

void UIRulingBattleRankTip::OnDisable() { mWhileEnabled.LeaveAll(); }

// Draws in any game mode, without the panel's test for a running battle.
void UIRulingBattleRankTip::OnRankUpdate(int32_t /*type*/) {
  if (RankListMgr::RankListPtr rl = RankListMgr::Instance().GetRankListByType(UIRulingBattleRank::RANK_TOP_POINT))
    ShowRank(*rl);
}

// Asks for the own place unconditionally, so myRank is filled on every path through TopTen.
void UIRulingBattleRankTip::ShowRank(const RankListMgr::RankList& rl) {
  std::string myRank;
  const std::vector<Def::Rank> rows = UIRulingBattleRank::TopTen(rl, true, &myRank);
  FormKit::SetText(txtMyRank, myRank);
  RulingFillRows(Ulist.Get(), Gr.Get(), rows);
}
