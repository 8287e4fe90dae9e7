/*
 * Fills one of three tabs with role rows and passes a row's pick on to whoever opened the picker.
 * A switched-on toggle arrives in ReceiveMessage, goes by object name to OnToggleSelect, and from
 * there through a per-tab filter into _Fill, which sizes the list, gives each row its record and
 * binds the row's callback to OnSelRole. A press runs the other way: OnBtnInvite reads the role
 * through _Picked and calls that callback, which forwards to the panel's cbOnSel. CustomRank is
 * shared by the tabs: ShowFriends stores it, and the town and guild filters read the stored value,
 * so a friend fill has to come first to set the minimum level.
 */
#include "features/social/UITeamSelFriend.h"

#include <type_traits>
#include <variant>

#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "Msg/GetBuddies.pb.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/GameTime.h"
#include "core/TextFormat.h"
#include "features/social/FriendManager.h"
#include "features/social/GuildManager.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/UIUtils.h"

using ScriptInterface::MainRoleScriptInterface;

namespace {
// Without a friend manager nobody counts as blocked, so the lists still fill.
bool Blocked(int64_t id) {
  FriendManager* fm = FriendManager::Cur();
  return fm && fm->IsInBlackList(id);
}
}  // namespace

// ---- rows ----

void UITeamSelRowBase::_ShowCard(int32_t cls, const std::string& name, int32_t lvl, int32_t combat) {
  UIUtils::SetAtlasAndSprite(picIcon.Get(), "Head/" + RoleInfoMgr::Instance().GetRoleFacePic(cls));
  if (widgets::Label* l = txtName.Get()) l->SetText(name);
  if (widgets::Label* l = txtLvl.Get()) l->SetText(TextFormat::Format("Lv {0}", lvl));
  if (widgets::Label* l = txtCombat.Get()) l->SetText(std::to_string(combat));
  if (widgets::Button* b = btnInvite.Get()) b->SetIsEnabled(true);
}

void UITeamSelRowBase::OnBtnInvite() {
  // A pressed row stays spent until its tab is filled again: one invitation per press.
  widgets::Button* b = btnInvite.Get();
  if (b && !b->isEnabled()) return;
  // Disabled before the callback runs: a callback that refills the tab enables the button again
  // through _ShowCard, and disabling afterwards would undo that.
  if (b) b->SetIsEnabled(false);
  int64_t id = 0;
  int32_t lv = 0;
  // A row that was never given a record makes _Picked return false, and then nothing is handed on.
  if (_Picked(id, lv) && cbOnSel) cbOnSel(id, lv);
}

bool UITeamSelRowBase::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnBtnInvite") return false;
  OnBtnInvite();
  return true;
}

void UITeamSelFriendItem::ShowFriend(const Def::Buddy& fr) {
  mFr = fr;
  _ShowCard(fr.buddy().cls(), fr.buddy().name(), fr.buddy().lvl(), fr.buddy().combat());
}
// Leaves both outputs untouched when no friend has been shown yet; the caller must look at the
// result before using them.
bool UITeamSelFriendItem::_Picked(int64_t& id, int32_t& lv) const {
  if (!mFr) return false;
  id = mFr->buddy().id();
  lv = mFr->buddy().lvl();
  return true;
}

void UITeamSelMainCityItem::ShowMember(const Def::Role& role) {
  mRoleTip = role;
  _ShowCard(role.cls(), role.name(), role.lvl(), role.combat());
}
bool UITeamSelMainCityItem::_Picked(int64_t& id, int32_t& lv) const {
  if (!mRoleTip) return false;
  id = mRoleTip->id();
  lv = mRoleTip->lvl();
  return true;
}

void UITeamSelGuildMemberItem::ShowMember(const Def::Member& m) {
  mRoleTip = m;
  _ShowCard(m.role().cls(), m.role().name(), m.role().lvl(), m.role().combat());
}
// Guild records nest the role one level down, so id and level come from role() and not from the
// member itself.
bool UITeamSelGuildMemberItem::_Picked(int64_t& id, int32_t& lv) const {
  if (!mRoleTip) return false;
  id = mRoleTip->role().id();
  lv = mRoleTip->role().lvl();
  return true;
}

// ---- the picker ----

void UITeamSelFriend::_Empty(engine::Handle<UIList>& list, engine::Handle<engine::GameObject>& grid) {
  if (UIList* l = list.Get()) {
    // Drops the rows as well as hiding them, so a tab that is left keeps no old records behind its
    // hidden list.
    l->Duplicate(0);
    l->gameObject()->SetActive(false);
  }
  if (engine::GameObject* g = grid.Get()) g->SetActive(false);
}

void UITeamSelFriend::_Show(engine::Handle<UIList>& list, engine::Handle<engine::GameObject>& grid) {
  if (UIList* l = list.Get()) l->gameObject()->SetActive(true);
  if (engine::GameObject* g = grid.Get()) g->SetActive(true);
}

void UITeamSelFriend::_NoRows(bool none) {
  if (engine::GameObject* t = noFrTxt.Get()) t->SetActive(none);
}

// Row and record types must match: Row names the component expected on the list's items, Rec the
// record it shows. The body can stay in this source file because its three uses are here too.
template <class Row, class Rec>
void UITeamSelFriend::_Fill(engine::Handle<UIList>& list, const std::vector<Rec>& recs) {
  UIList* l = list.Get();
  if (l) l->Duplicate(static_cast<int>(recs.size()));
  // Set before the list is checked, so the hint follows the records even when the list widget is
  // gone.
  _NoRows(recs.empty());
  if (!l) return;
  for (size_t i = 0; i < recs.size(); ++i) {
    auto* row = dynamic_cast<Row*>(l->At(static_cast<int>(i)));
    // An item whose component is of another row type is left as it is, and the remaining records
    // still get their rows.
    if (!row) continue;
    // Chosen at compile time: the friend row has no ShowMember and the other two have no
    // ShowFriend, so an ordinary if would not compile.
    if constexpr (std::is_same_v<Row, UITeamSelFriendItem>) row->ShowFriend(recs[i]);
    else row->ShowMember(recs[i]);
    // Bound to the panel's method and not to a copy of its cbOnSel, so a callback replaced later
    // also applies to rows already filled.
    row->cbOnSel = [this](int64_t id, int32_t lv) { OnSelRole(id, lv); };
  }
}

// Keeps the rank for the other tabs, then filters. The limit is inclusive: with rank 30 a level 30
// friend stays and a level 29 one is dropped. Whether a friend is online is not tested here, so
// callers pass a list already reduced to online friends.
void UITeamSelFriend::ShowFriends(const std::vector<Def::Buddy>& lstfr, int32_t rank) {
  CustomRank = rank;
  if (widgets::Toggle* t = btnFriend.Get()) t->Set(true, false);
  _Empty(mainList, mainGrid);
  _Empty(uilstUnion, grUnion);
  _Show(uilstFr, grFr);
  std::vector<Def::Buddy> kept;
  for (const Def::Buddy& fr : lstfr)
    if (!Blocked(fr.buddy().id()) && fr.buddy().lvl() >= CustomRank) kept.push_back(fr);
  _Fill<UITeamSelFriendItem>(uilstFr, kept);
}

void UITeamSelFriend::OnToggleSelect(const widgets::Toggle* tgcur) {
  if (tgcur) OnToggleSelect(tgcur->gameObject()->name());
}

// Matches the toggle's object name against the three constants, so renaming a toggle object in the
// template cuts its tab off. A name that matches none changes nothing.
void UITeamSelFriend::OnToggleSelect(std::string_view name) {
  if (name == btnFrend) {
    _Empty(uilstUnion, grUnion);
    _Empty(mainList, mainGrid);
    std::vector<Def::Buddy> online;
    if (FriendManager* fm = FriendManager::Cur())
      for (const auto& fr : fm->lstFriends)
        if (fr && fr->logout_time() == 0) online.push_back(*fr);
    ShowFriends(online, CustomRank);
  } else if (name == btnMainCity) {
    if (PlayerManager* pm = PlayerManager::Cur()) {
      const std::vector<Player*> players = pm->GetAllPlayerExceptMainRole();
      showMainCity(players);
    }
  } else if (name == btnUnion) {
    _Empty(uilstFr, grFr);
    _Empty(mainList, mainGrid);
    _Show(uilstUnion, grUnion);
    // A counter below 1 is taken as having no guild: the list is emptied and the hint shown
    // without looking at the guild manager.
    if (MainRoleScriptInterface::GetCounterNum(COUNTER_GUILD_SID, 0) < 1) {
      if (UIList* l = uilstUnion.Get()) l->Duplicate(0);
      _NoRows(true);
    } else if (GuildManager* gm = GuildManager::Cur(); gm && gm->mCurGuild) {
      const int64_t self = MainRoleScriptInterface::GetSelfId();
      std::vector<Def::Member> online;
      // The player's own entry is removed here because showUnion does not do it; a leave time of 0
      // marks a member as online.
      for (const Def::Member& m : gm->mCurGuild->member())
        if (m.role().id() != self && m.role().leavetime() == 0) online.push_back(m);
      showUnion(online);
    }
  }
}

void UITeamSelFriend::showMainCity(const std::vector<Player*>& member) {
  _Empty(uilstFr, grFr);
  _Empty(uilstUnion, grUnion);
  _Show(mainList, mainGrid);
  // Rebuilt together with the rows: both vectors grow in the same pass, so entry i of lstPlayer is
  // the id of the role in row i.
  lstPlayer.clear();
  std::vector<Def::Role> kept;
  const int64_t self = MainRoleScriptInterface::GetSelfId();
  for (const Player* p : member) {
    if (!p || p->mRoleInfo.id() == self) continue;
    if (Blocked(p->mRoleInfo.id()) || p->mRoleInfo.lvl() < CustomRank) continue;
    // Copies the role record, so a row stays valid when the Player object it came from is
    // destroyed.
    kept.push_back(p->mRoleInfo);
    lstPlayer.push_back(p->mRoleInfo.id());
  }
  _Fill<UITeamSelMainCityItem>(mainList, kept);
}

// Applies the black list and level filter only. Unlike showMainCity it neither switches the
// visible tab nor removes the player, so the caller does both first.
void UITeamSelFriend::showUnion(const std::vector<Def::Member>& member) {
  std::vector<Def::Member> kept;
  for (const Def::Member& m : member)
    if (!Blocked(m.role().id()) && m.role().lvl() >= CustomRank) kept.push_back(m);
  _Fill<UITeamSelGuildMemberItem>(uilstUnion, kept);
}

// The panel stays open after a pick, so several roles can be invited in a row.
void UITeamSelFriend::OnSelRole(int64_t id, int32_t lv) {
  if (cbOnSel) cbOnSel(id, lv);
}

void UITeamSelFriend::OnClose() { gameObject()->SetActive(false); }

bool UITeamSelFriend::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnClose") OnClose();
  else if (name == "OnToggleSelect") {
    // The toggle reports itself; only a switched-on tab refills.
    auto* const* c = std::get_if<engine::Component*>(&arg);
    // The argument may hold something other than a component, or a component that is no toggle;
    // both end as null and skip the refill. The message still counts as handled.
    auto* tg = c ? dynamic_cast<widgets::Toggle*>(*c) : nullptr;
    if (tg && tg->value()) OnToggleSelect(tg);
  } else return false;
  return true;
}

void UITeamSelGuildMember::OnClose() {
  if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
}

// The three click messages are accepted although their handlers are empty, so they return true
// like the close message.
bool UITeamSelGuildMember::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnClose") OnClose();
  else if (name == "OnClickL") OnClickL();
  else if (name == "OnClickR") OnClickR();
  else if (name == "OnClickCenter") OnClickCenter();
  else return false;
  return true;
}

void UITeamSelFriend::ShowOnlineFriends(int32_t maxAge, int32_t rank, CBOnSelRole cb) {
  FriendManager* fm = FriendManager::Cur();
  // Strictly older: with maxAge 60, a list 60 seconds old is kept and one 61 seconds old is asked
  // for again. The answer is not waited for; the rows below come from the list held now.
  if (fm && GameTime::CurServerTime() - fm->recordStamp > maxAge) {
    Msg::GetBuddies::Req req;
    req.set_all(false);
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetBuddies.Req", req);
  }
  gameObject()->SetActive(true);
  std::vector<Def::Buddy> online;
  if (fm)
    for (const auto& fr : fm->lstFriends)
      if (fr && fr->logout_time() == 0) online.push_back(*fr);
  // Replaces the previous owner's callback, so one panel can serve different callers in turn.
  cbOnSel = std::move(cb);
  ShowFriends(online, rank);
}
