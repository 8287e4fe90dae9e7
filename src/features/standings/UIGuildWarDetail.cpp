/*
 * Runs the panel around one fort row, mSceneBase, which ShowDetailFort sets and OnDisable drops.
 * While a row is set, Update keeps asking for that fort's guild list; the reply arrives through
 * OnRankUpdate and is drawn only on the all-guilds tab. Guild changes redraw the member tab in the
 * same way through OnGuildUpdate. Both rankings share the same rows, headings and own-place
 * labels, so each drawing replaces the other's. The attack button takes its target from the same
 * row.
 */
#include "features/standings/UIGuildWarDetail.h"

#include <algorithm>
#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/quest/SysTimerConf.h"
#include "features/standings/UIRulingBattleRank.h"
#include "item/Item.h"
#include "item/ItemGroupConfMgr.h"
#include "item/UIItemButton.h"
#include "lobby/Lobby.h"
#include "lobby/GuildLobby.h"
#include "mode/GameMode.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaState.h"
#include "scene/SceneConfMgr.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"

namespace {
constexpr int32_t kTextOwnPlace = 195, kTextGuildPlace = 1314, kTextGuildPoints = 1315, kTextMemberPlace = 1316,
                  kTextClosed = 1317, kTextMemberPoints = 1318;

// Limits the guild ranking and the redraws on guild changes to these two scenes; without a game
// mode the answer is no.
bool FortRankScene() {
  const GameMode* mode = GameMode::Cur();
  if (!mode) return false;
  const int32_t idx = mode->SceneIdx();
  return idx == UIGuildWarDetail::kGuildWarScene || idx == UIGuildWarDetail::kGuildScene;
}

// The list must not be null. Callers check the three list widgets before they call _Rows, so its
// result can be passed on directly.
UIRulingBattleRankInfo* DetailRow(UIList* list, int i) {
  UIListItem* entry = list->At(i);
  return entry ? entry->gameObject()->GetComponent<UIRulingBattleRankInfo>() : nullptr;
}

// The first counter of the type counts and later ones are ignored. The 0 for a missing counter
// makes ShowGuildMemberRank leave the member out.
int32_t MemberPoints(const Def::Member& m, int32_t type) {
  for (const Def::Counter& c : m.counter())
    if (c.type() == type) return c.num();
  return 0;
}
}  // namespace

void UIGuildWarDetail::RegisterFields(engine::ComponentTypeBuilder<UIGuildWarDetail>& b) {
  b.Field("txtTownName", &UIGuildWarDetail::txtTownName)
      .Field("tggAll", &UIGuildWarDetail::tggAll)
      .Field("tgSelfGuild", &UIGuildWarDetail::tgSelfGuild)
      .Field("tgAllGuild", &UIGuildWarDetail::tgAllGuild)
      .Field("svRewards", &UIGuildWarDetail::svRewards)
      .Field("uilstRewards", &UIGuildWarDetail::uilstRewards)
      .Field("grRewards", &UIGuildWarDetail::grRewards)
      .Field("svPlayers", &UIGuildWarDetail::svPlayers)
      .Field("uilstPlayers", &UIGuildWarDetail::uilstPlayers)
      .Field("grPlayers", &UIGuildWarDetail::grPlayers)
      .Field("txtRank", &UIGuildWarDetail::txtRank)
      .Field("txtPoint", &UIGuildWarDetail::txtPoint)
      .Field("txtSelfRank", &UIGuildWarDetail::txtSelfRank)
      .Field("txtSelfPoint", &UIGuildWarDetail::txtSelfPoint)
      .Field("txtName", &UIGuildWarDetail::txtName)
      .Field("txtDesc", &UIGuildWarDetail::txtDesc)
      .Field("antPanel", &UIGuildWarDetail::antPanel);
}

// Finds the row by address, not by sn. The returned pointer aims at the row but owns the whole
// table, which therefore lives as long as someone holds the row. The row passed in must still be
// alive, because it may have to be copied.
UIGuildWarDetail::SceneRowPtr UIGuildWarDetail::KeepRow(const Config::SceneBase::Item* sb) {
  if (!sb) return nullptr;
  const auto& table = SceneConfMgr::Instance().mSceneBaseConf;
  // A row of the current table shares its ownership; any other is copied.
  if (table)
    for (const auto& r : table->item())
      if (&r == sb) return SceneRowPtr(table, &r);
  return std::make_shared<const Config::SceneBase::Item>(*sb);
}

void UIGuildWarDetail::OnEnable() {
  bOpen = false;
  fInterval = 0;
  mWhileEnabled.JoinInstance<RankListMgr>(this);
  mWhileEnabled.Join(&GuildManager::Cur, this);
  if (UIToggleGroup* group = tggAll.Get()) {
    group->RecreateCheckList();
    // Selected at each enable, so a tab chosen earlier does not carry over.
    group->SetSelection(tgAllGuild.Get(), true);
  }
}

// Without a row the periodic request and the member ranking do nothing until ShowDetailFort is
// called again.
void UIGuildWarDetail::OnDisable() {
  mSceneBase.reset();
  mWhileEnabled.LeaveAll();
}

// The first request goes out half a second after enabling. Neither the selected tab nor bOpen is
// consulted, so requests go on while the panel is slid shut.
void UIGuildWarDetail::Update() {
  fInterval += engine().time().deltaTime;
  if (fInterval < fTime) return;
  fInterval = 0;
  _SendMsgReq();
}

void UIGuildWarDetail::_SendMsgReq() {
  if (mSceneBase) RankListMgr::SendGetRanks(kFortRankBase + mSceneBase->sn());
}

// The row has to be stored before the drawing calls, since they read mSceneBase and sb is empty
// after the move. A null row leaves the panel as it was.
void UIGuildWarDetail::ShowDetailFort(SceneRowPtr sb) {
  if (!sb) return;
  mSceneBase = std::move(sb);
  _ShowRank();
  _ShowRewards();
  FormKit::SetText(txtName, mSceneBase->name());
  FormKit::SetText(txtTownName, mSceneBase->name());
  FormKit::SetText(txtDesc, mSceneBase->brief());
  LogMgr::Log(LogMgr::LOG_UI, "guild war: the detail of fort " + std::to_string(mSceneBase->sn()) + " " + mSceneBase->name());
}

// Draws the list the manager holds right now; a newer one is drawn when OnRankUpdate reports it.
void UIGuildWarDetail::_ShowRank() {
  if (!mSceneBase || !FortRankScene()) return;
  ShowAllGuildRank(RankListMgr::Instance().GetRankListByType(kFortRankBase + mSceneBase->sn()));
}

void UIGuildWarDetail::_ShowRewards() {
  UIList* list = uilstRewards.Get();
  UIGrid* grid = grRewards.Get();
  if (!list || !grid || !mSceneBase) return;
  // Two lookups lead to the rewards: fort 3 reads constant 520273, whose value names an item
  // group, and each row of that group becomes one button. The fallback group is 0.
  const int32_t group = CounterConf::Instance().GetCounterValue(CONST_PVP_GUILD_AWARD_B + mSceneBase->sn(), 0);
  const auto rows = ItemGroupConfMgr::Instance().GetGroupConfList(group);
  list->Duplicate(int(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    UIListItem* entry = list->At(int(i));
    UIItemButton* btn = entry ? entry->gameObject()->GetComponent<UIItemButton>() : nullptr;
    if (btn) btn->ShowItemContent(Item::CreateTempItem(rows[i]->fix_a(), rows[i]->num_max_a()));
  }
  grid->Reposition();
  if (widgets::ScrollView* sv = svRewards.Get()) sv->ResetPosition();
}

// The order matters: the rows must exist before the grid can place them, and be placed before the
// scroll view goes back to its start.
UIList* UIGuildWarDetail::_Rows(int n) {
  UIList* list = uilstPlayers.Get();
  UIGrid* grid = grPlayers.Get();
  widgets::ScrollView* sv = svPlayers.Get();
  if (!list || !grid || !sv) return nullptr;
  list->Duplicate(n);
  grid->Reposition();
  sv->ResetPosition();
  return list;
}

// Places follow the order of the list, so index 4 is shown as 5. A null list counts as empty and
// clears the rows.
void UIGuildWarDetail::ShowAllGuildRank(const RankListMgr::RankListPtr& rankList) {
  if (!uilstPlayers.Get() || !grPlayers.Get() || !svPlayers.Get()) return;
  FormKit::SetText(txtRank, GameLang::GetText(kTextGuildPlace));
  FormKit::SetText(txtPoint, GameLang::GetText(kTextGuildPoints));
  // Set to the default text first, so that an earlier place does not linger when the own guild is
  // not in this list; the loop overwrites it on a match.
  FormKit::SetText(txtSelfRank, GameLang::GetText(kTextOwnPlace));
  const GuildManager* g = GuildManager::Cur();
  const int32_t sn = mSceneBase ? mSceneBase->sn() : 0;
  // The own points come from the guild's counter, 11000302 for fort 2, not from the list, so they
  // show even for a guild that is not ranked.
  FormKit::SetText(txtSelfPoint, std::to_string(g ? g->GetCounterNum(COUNTER_GUILD_PVP_POINT + sn, 0) : 0));
  const int n = rankList ? int(rankList->lstRank.size()) : 0;
  UIList* list = _Rows(n);
  const Def::Guild* own = g ? g->CurGuild() : nullptr;
  for (int k = 0; k < n; ++k) {
    const Def::Rank& e = rankList->lstRank[size_t(k)];
    if (own && e.role().name() == own->name()) FormKit::SetText(txtSelfRank, std::to_string(k + 1));
    // The last argument is 0 for guild rows and 1 for the rows of ShowGuildMemberRank.
    if (UIRulingBattleRankInfo* row = DetailRow(list, k)) row->ShowGuildDungeonInfo(k + 1, e.role().name(), e.cur_val(), 0);
  }
}

// Ranks the own guild's members by their points for this fort and leaves out those with none.
// Without a fort row or a guild it returns before touching anything, so the previous rows stay.
void UIGuildWarDetail::ShowGuildMemberRank() {
  const GuildManager* g = GuildManager::Cur();
  const Def::Guild* guild = g ? g->CurGuild() : nullptr;
  if (!uilstPlayers.Get() || !grPlayers.Get() || !svPlayers.Get() || !mSceneBase || !guild) return;
  const int32_t type = COUNTER_GUILD_PVP_POINT + mSceneBase->sn();
  FormKit::SetText(txtRank, GameLang::GetText(kTextMemberPlace));
  FormKit::SetText(txtPoint, GameLang::GetText(kTextMemberPoints));
  FormKit::SetText(txtSelfRank, GameLang::GetText(kTextOwnPlace));
  const MainRole* me = PlayerManager::CurMainRole();
  FormKit::SetText(txtSelfPoint, std::to_string(me ? me->GetCounterNum(type, 0) : 0));
  // The pointers lead into the guild's own member list and are used only within this call. The
  // points are kept beside them so that sorting need not search the counters again.
  std::vector<std::pair<const Def::Member*, int32_t>> members;
  for (const Def::Member& m : guild->member())
    if (const int32_t v = MemberPoints(m, type); v != 0) members.emplace_back(&m, v);
  // Points decide first, then combat power: 50 points with 900 combat, 80 with 100 and 50 with
  // 1200 come out as 80, 50 with 1200, 50 with 900. The stable sort keeps the guild's order for
  // full ties.
  std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return a.first->role().combat() > b.first->role().combat();
  });
  UIList* list = _Rows(int(members.size()));
  const std::string myName = me ? me->mRoleInfo.name() : std::string();
  for (size_t k = 0; k < members.size(); ++k) {
    const std::string& name = members[k].first->role().name();
    // myName is empty without a main role, and the test keeps it from matching a member whose name
    // is empty.
    if (!myName.empty() && name == myName) FormKit::SetText(txtSelfRank, std::to_string(k + 1));
    if (UIRulingBattleRankInfo* row = DetailRow(list, int(k))) row->ShowGuildDungeonInfo(int(k) + 1, name, members[k].second, 1);
  }
}

// The toggle itself must exist, otherwise an empty selection would equal a missing toggle and
// count as selected.
bool UIGuildWarDetail::_SelfGuildSelected() const {
  const UIToggleGroup* group = tggAll.Get();
  return group && tgSelfGuild.Get() && group->GetSelection() == tgSelfGuild.Get();
}

// Only the toggle that is now the group's selection draws, so a message from the one being
// switched off changes nothing.
void UIGuildWarDetail::OnToggleCheck(widgets::Toggle* tg) {
  const UIToggleGroup* group = tggAll.Get();
  if (!tg || !group || group->GetSelection() != tg) return;
  if (tg == tgSelfGuild.Get()) ShowGuildMemberRank();
  else _ShowRank();
}

// A reply for any fort in the range leads to a redraw, but _ShowRank looks up the shown fort's own
// list, so another fort's ranking never appears here.
void UIGuildWarDetail::OnRankUpdate(int32_t type) {
  const UIToggleGroup* group = tggAll.Get();
  if (type >= 16399 && type <= 16409 && group && group->GetSelection() == tgAllGuild.Get()) _ShowRank();
}

// The guild passed in is not used; ShowGuildMemberRank reads the current one from the manager.
void UIGuildWarDetail::OnGuildUpdate(const Def::Guild* /*guild*/, int32_t /*oper*/) {
  if (_SelfGuildSelected() && dynamic_cast<GuildLobby*>(Lobby::Cur()) && FortRankScene()) ShowGuildMemberRank();
}

// Entering needs an open war, time left and a chosen fort; if one of them fails, the closed
// message appears. Without a guild manager the press does nothing.
void UIGuildWarDetail::OnAttack() {
  const SysTimerConf& timer = SysTimerConf::Instance();
  if (timer.CalcGuildWarCountDown(false) > 0 && mSceneBase && timer.IsGuildWarOpen()) {
    if (GuildManager* g = GuildManager::Cur()) {
      LogMgr::Log(LogMgr::LOG_UI, "guild war: attack fort " + std::to_string(mSceneBase->sn()));
      g->EnterGuildwarScene(mSceneBase.get());
    }
    return;
  }
  HUDInfo::ShowErrorMsg(GameLang::GetText(kTextClosed));
}

void UIGuildWarDetail::OnBtnOpen() {
  // The animations play on this object's own animator; antPanel only has to be present.
  widgets::Animator* anim = gameObject()->GetComponent<widgets::Animator>();
  if (!antPanel.Get() || !anim) return;
  if (bOpen) {
    bOpen = false;
    anim->Play("GuildWarLobbyHide");
    return;
  }
  const GuildManager* g = GuildManager::Cur();
  const auto forts = SceneConfMgr::Instance().GetSceneConfByCate(SCENE_GUILD_FORT);
  // Returns before bOpen changes, so the next press tries to open again. A war line of -1 means
  // there is no fort to show.
  if (forts.empty() || !g || g->nGuildWarLine == -1) return;
  for (const auto* f : forts)
    if (f->sn() == g->nGuildWarLine) {
      ShowDetailFort(KeepRow(f));
      break;
    }
  bOpen = true;
  // Played from its start: the toolkit's animator applies the state at once.
  anim->Play("GuildWarLobbyShow", 0, 0);
}

// Handles both press and release: the item's small info window shows while the button is held and
// goes away on release.
void UIGuildWarDetail::InvokeViewItem(UIItemButton* btn, bool bPressed) {
  if (!btn) return;
  if (bPressed) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(btn->mItem), btn->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

bool UIGuildWarDetail::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnAttack") OnAttack();
  else if (name == "OnBtnOpen") OnBtnOpen();
  else if (name == "OnToggleCheck")
    OnToggleCheck(dynamic_cast<widgets::Toggle*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else if (name == "InvokeViewItem") {
    auto* btn = dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr));
    // An argument that is not an item button arrives as null, so bPressed is read only after that
    // test; InvokeViewItem then ignores the null.
    InvokeViewItem(btn, btn && btn->bPressed);
  } else return false;
  return true;
}
