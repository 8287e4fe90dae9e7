/*
 * Runs the guild-dungeon rank panel, which shows either the own guild's members or all guilds in
 * one shared list. Enabling it subscribes to rank and guild changes, selects the member tab, fills
 * it from the current guild and requests the guild ranking. Member rows are sorted here from guild
 * data, while guild rows keep the order of the rank manager's list. Both paths size the list
 * through _Rows and then write each row's UIRulingBattleRankInfo. A rank reply is drawn only if
 * the guild tab is selected and the scene is one of the two guild scenes.
 */
#include "features/standings/UIGuildDungeonRank.h"

#include <algorithm>

#include "features/standings/UIRulingBattleRank.h"
#include "lobby/Lobby.h"
#include "lobby/GuildLobby.h"
#include "mode/GameMode.h"
#include "platform/engine/GameObject.h"

namespace {
bool GuildDungeonRankScene(const GameMode* mode) {
  if (!mode) return false;
  const int32_t idx = mode->SceneIdx();
  return idx == UIGuildDungeonRank::kGuildScene || idx == UIGuildDungeonRank::kGuildDungeonScene;
}

// Gives null both for a missing entry and for an entry without the component, so callers need a
// single test. The list itself must not be null.
UIRulingBattleRankInfo* GuildDungeonRankRow(UIList* list, int i) {
  UIListItem* entry = list->At(i);
  return entry ? entry->gameObject()->GetComponent<UIRulingBattleRankInfo>() : nullptr;
}
}  // namespace

void UIGuildDungeonRank::RegisterFields(engine::ComponentTypeBuilder<UIGuildDungeonRank>& b) {
  b.Field("svPlayers", &UIGuildDungeonRank::svPlayers)
      .Field("uilstPlayers", &UIGuildDungeonRank::uilstPlayers)
      .Field("grPlayers", &UIGuildDungeonRank::grPlayers)
      .Field("BtnIcon", &UIGuildDungeonRank::BtnIcon)
      .Field("antPanel", &UIGuildDungeonRank::antPanel)
      .Field("tggTabs", &UIGuildDungeonRank::tggTabs)
      .Field("tgZb", &UIGuildDungeonRank::tgZb)
      .Field("txtMemberTip", &UIGuildDungeonRank::txtMemberTip)
      .Field("txtGuildTip", &UIGuildDungeonRank::txtGuildTip);
}

// A member without the counter has grade 0. If the counter occurs more than once, the last one
// counts.
int32_t UIGuildDungeonRank::GradeOf(const Def::Member& m) {
  int32_t grade = 0;
  for (const Def::Counter& c : m.counter())
    if (c.type() == COUNTER_GUILD_DUNGEON_GRADE) grade = c.num();
  return grade;
}

// Higher grade comes first, then higher combat; full ties keep the guild's member order because
// the sort is stable. Members with grade and combat 50/900, 40/2000 and 50/1200 come out as third,
// first, second. The pointers lead into the guild passed in, so the result must not be kept after
// that guild changes.
std::vector<const Def::Member*> UIGuildDungeonRank::SortedMembers(const Def::Guild& guild) {
  std::vector<const Def::Member*> members;
  for (const Def::Member& m : guild.member()) members.push_back(&m);
  std::stable_sort(members.begin(), members.end(), [](const Def::Member* a, const Def::Member* b) {
    const int32_t ga = GradeOf(*a), gb = GradeOf(*b);
    if (ga != gb) return ga > gb;
    return a->role().combat() > b->role().combat();
  });
  return members;
}

void UIGuildDungeonRank::OnEnable() {
  bOpen = false;
  // Subscribing comes before the request at the end, so the panel is already listening when the
  // ranking arrives.
  mWhileEnabled.JoinInstance<RankListMgr>(this);
  mWhileEnabled.Join(&GuildManager::Cur, this);
  if (UIToggleGroup* tabs = tggTabs.Get()) tabs->SetSelection(tgZb.Get(), true);
  _RefreshToggleColor();
  ShowGuildMemberRank();
  _SendGetRanksREQ();
}

void UIGuildDungeonRank::OnDisable() { mWhileEnabled.LeaveAll(); }

bool UIGuildDungeonRank::_MemberTabSelected() const {
  const UIToggleGroup* tabs = tggTabs.Get();
  // Without a tab group the panel behaves as if the member tab were selected, so guild rankings
  // are not drawn.
  return !tabs || tabs->GetSelection() == tgZb.Get();
}

void UIGuildDungeonRank::_RefreshToggleColor() {
  const bool member = _MemberTabSelected();
  if (widgets::Label* l = txtMemberTip.Get()) l->SetColor(member ? engine::Color{} : kOtherTabColor);
  if (widgets::Label* l = txtGuildTip.Get()) l->SetColor(member ? kOtherTabColor : engine::Color{});
}

UIList* UIGuildDungeonRank::_Rows(int n) {
  UIList* list = uilstPlayers.Get();
  UIGrid* grid = grPlayers.Get();
  widgets::ScrollView* sv = svPlayers.Get();
  if (!list || !grid || !sv) return nullptr;
  // The rows must exist before the grid can place them, and the scroll position is reset once they
  // are laid out.
  list->Duplicate(n);
  grid->Reposition();
  sv->ResetPosition();
  return list;
}

void UIGuildDungeonRank::ShowGuildMemberRank() {
  const GuildManager* guilds = GuildManager::Cur();
  const Def::Guild* guild = guilds ? guilds->CurGuild() : nullptr;
  // _Rows returns null if one of these three is missing. Testing them here is what allows the loop
  // to use the list without another check.
  if (!guild || !uilstPlayers.Get() || !grPlayers.Get() || !svPlayers.Get()) return;
  const std::vector<const Def::Member*> members = SortedMembers(*guild);
  UIList* list = _Rows(int(members.size()));
  // Counts filled rows, not members: if the second of three rows has no component, the first and
  // third get places 1 and 2, and the second member is left out.
  int32_t place = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    UIRulingBattleRankInfo* row = GuildDungeonRankRow(list, int(i));
    // A row without its entry component takes no place.
    if (!row) continue;
    row->ShowGuildDungeonInfo(++place, members[i]->role().name(), GradeOf(*members[i]), 1);
  }
}

void UIGuildDungeonRank::ShowAllGuildRank(const RankListMgr::RankListPtr& rl) {
  // A missing ranking counts as empty, so the list is set to zero rows instead of keeping the ones
  // from the member tab.
  const int n = rl ? int(rl->lstRank.size()) : 0;
  UIList* list = _Rows(n);
  if (!list) return;
  for (int i = 0; i < n; ++i)
    if (UIRulingBattleRankInfo* row = GuildDungeonRankRow(list, i))
      row->ShowGuildDungeonInfo(i + 1, rl->lstRank[size_t(i)].role().name(), rl->lstRank[size_t(i)].cur_val(), 0);
}

void UIGuildDungeonRank::_ShowRank() {
  if (_MemberTabSelected() || !GuildDungeonRankScene(GameMode::Cur())) return;
  ShowAllGuildRank(RankListMgr::Instance().GetRankListByType(kGuildDungeonRank));
}

void UIGuildDungeonRank::_SendGetRanksREQ() { RankListMgr::SendGetRanks(kGuildDungeonRank); }

void UIGuildDungeonRank::OnSelTab(widgets::Toggle* toggle) {
  // The message handler passes null when the argument is not a toggle, and such a message changes
  // nothing.
  if (!toggle) return;
  _RefreshToggleColor();
  if (toggle == tgZb.Get()) ShowGuildMemberRank();
  else _ShowRank();
}

void UIGuildDungeonRank::OnRankUpdate(int32_t type) {
  if (type == kGuildDungeonRank) _ShowRank();
}

void UIGuildDungeonRank::OnGuildUpdate(const Def::Guild* /*gl*/, int32_t /*oper*/) {
  if (dynamic_cast<GuildLobby*>(Lobby::Cur()) && GuildDungeonRankScene(GameMode::Cur())) ShowGuildMemberRank();
}

void UIGuildDungeonRank::OnBtnOpen() {
  widgets::Animator* anim = gameObject()->GetComponent<widgets::Animator>();
  // bOpen flips only after this test, so it cannot drift from the animation when the panel or the
  // animator is missing.
  if (!antPanel.Get() || !anim) return;
  const bool wasOpen = bOpen;
  bOpen = !bOpen;
  if (wasOpen) anim->Play("GuildLobbyHide");
  else anim->Play("GuildLobbyShow", 0, 0);
}

void UIGuildDungeonRank::OnClose() { gameObject()->SetActive(false); }

bool UIGuildDungeonRank::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnBtnOpen") OnBtnOpen();
  else if (name == "OnClose") OnClose();
  else if (name == "OnSelTab")
    OnSelTab(dynamic_cast<widgets::Toggle*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else return false;
  return true;
}
