/*
 * Runs the duel room form: it shows the player and the opponent side by side, turns button presses
 * into team, matchmaking and chat requests, and redraws as the answers arrive. _OnShow subscribes
 * to team, chat and set-event news through mShown, and _OnHide drops those subscriptions. A team
 * update is copied into tm, which the button handlers read, while _ShowTeamRoles draws from the
 * list held by TeamMgr. Template controls reach the handlers by name through ReceiveMessage. Two
 * cooldowns run independently: cutdowning for advertising the room, and cdFlagP1 with fCdFill for
 * the quick lines.
 */
#include "features/social/UIAthleticsMatch.h"

#include <algorithm>
#include <any>

#include "Def/Common.pb.h"
#include "Msg/GetBuddies.pb.h"
#include "Msg/MatchMaking.pb.h"
#include "Msg/OperTeam.pb.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/DelayToInvoke.h"
#include "core/GameUtils.h"
#include "core/FunctionParamSet.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "features/social/ChatText.h"
#include "features/social/FriendManager.h"
#include "features/social/UIChat.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormRes.h"
#include "ui/UIMessageBox.h"
#include "ui/UIUtils.h"

using ScriptInterface::MainRoleScriptInterface;

namespace {
constexpr int32_t AtkMatchPush = 206100, AtkMatchCancel = 206101;
constexpr int32_t AtkTeamLeave = 104003, AtkTeamKick = 104006;
constexpr float AtkBubbleSeconds = 2.7f;
constexpr int32_t AtkFriendListAge = 9;

// The role stays 0 when the request concerns the sender, as in OnClose's leave; the kick passes
// the id of the member to remove.
void AtSendOperTeam(int32_t oper, int64_t team, int64_t role = 0) {
  Msg::OperTeam::Req req;
  req.set_oper(oper);
  req.set_role(role);
  req.mutable_team()->set_id(team);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperTeam.Req", req);
}

// One request type serves both asking and cancelling: ev tells them apart, and the mode is the
// duel's in both cases.
void AtSendMatchMaking(int32_t ev) {
  Msg::MatchMaking::Req req;
  req.set_event(ev);
  req.set_mode(UIAthleticsMatch::MATCH_MODE_DUEL);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.MatchMaking.Req", req);
  LogMgr::Log(LogMgr::LOG_UI, std::string("athletics: random match ") + (ev == AtkMatchPush ? "asked" : "cancelled"));
}

// Returns the first counter of the given type. A role without one yields 0, so the opponent's win
// line still shows a number.
int32_t AtCounterOf(const Def::Role& r, int32_t type) {
  for (const Def::Counter& c : r.counter())
    if (c.type() == type) return c.num();
  return 0;
}

// Leaving out enabled changes visibility and keeps the button's current enabled state. An unbound
// handle is skipped, so callers need no check of their own.
void AtSetButton(const engine::Handle<widgets::Button>& h, bool shown, std::optional<bool> enabled = std::nullopt) {
  widgets::Button* b = h.Get();
  if (!b) return;
  b->gameObject()->SetActive(shown);
  if (enabled) b->SetIsEnabled(*enabled);
}

// Reads the button's own active flag, not its state in the hierarchy, because OnClose asks after
// the form has been told to hide and a hidden parent must not make the button look inactive.
bool AtButtonActive(const engine::Handle<widgets::Button>& h) {
  const widgets::Button* b = h.Get();
  return b && b->gameObject()->activeSelf();
}
}  // namespace

// Binds template field names to members. The strings repeat the member names letter for letter,
// odd spellings included, so renaming a member here means checking the template's name too.
void UIAthleticsMatch::RegisterFields(engine::ComponentTypeBuilder<UIAthleticsMatch>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("cdChat", &UIAthleticsMatch::cdChat)
      .Field("p3dPlayerModel", &UIAthleticsMatch::p3dPlayerModel)
      .Field("p3dCompetitivePlayerModel", &UIAthleticsMatch::p3dCompetitivePlayerModel)
      .Field("selfName", &UIAthleticsMatch::selfName)
      .Field("selfWinTimes", &UIAthleticsMatch::selfWinTimes)
      .Field("competitiveName", &UIAthleticsMatch::competitiveName)
      .Field("competitiveWinTimes", &UIAthleticsMatch::competitiveWinTimes)
      .Field("selfHeadPic", &UIAthleticsMatch::selfHeadPic)
      .Field("competitiveHeadPic", &UIAthleticsMatch::competitiveHeadPic)
      .Field("iniviteBattleButton", &UIAthleticsMatch::iniviteBattleButton)
      .Field("startBattleButton", &UIAthleticsMatch::startBattleButton)
      .Field("m_StartMatchBtn", &UIAthleticsMatch::m_StartMatchBtn)
      .Field("m_CancelMatchBtn", &UIAthleticsMatch::m_CancelMatchBtn)
      .Field("kickButton", &UIAthleticsMatch::kickButton)
      .Field("addFriend", &UIAthleticsMatch::addFriend)
      .Field("onwerAddFriend", &UIAthleticsMatch::onwerAddFriend)
      .Field("competitivePanel", &UIAthleticsMatch::competitivePanel)
      .Field("playDescPanel", &UIAthleticsMatch::playDescPanel)
      .Field("m_InviteFriend", &UIAthleticsMatch::m_InviteFriend)
      .Field("m_ChatBg", &UIAthleticsMatch::m_ChatBg)
      .Field("m_trAnchorForm", &UIAthleticsMatch::m_trAnchorForm)
      .Field("m_SelFriend", &UIAthleticsMatch::m_SelFriend)
      .Field("m_ChatSmallNotif", &UIAthleticsMatch::m_ChatSmallNotif)
      .Field("cdStartImage", &UIAthleticsMatch::cdStartImage)
      .Field("cdWaitImage", &UIAthleticsMatch::cdWaitImage)
      .Field("cdStaImage", &UIAthleticsMatch::cdStaImage)
      .Field("m_Switcher", &UIAthleticsMatch::m_Switcher)
      .Field("m_MainRoleSpeak", &UIAthleticsMatch::m_MainRoleSpeak)
      .Field("m_Speak", &UIAthleticsMatch::m_Speak)
      .Field("m_MainRoleContent", &UIAthleticsMatch::m_MainRoleContent)
      .Field("m_OtherContent", &UIAthleticsMatch::m_OtherContent);
}

// ---- show and hide ----

void UIAthleticsMatch::_OnShow(const FunctionParamSet* fps) {
  // The base show step (script event, sound) is not this form's.
  AddTag("FullScreen");
  _RefreshChatMark();
  // A duel matched during an earlier visit must not carry over into this one, so the record is
  // emptied before set events are subscribed to.
  if (fnClearDuelMatch) fnClearDuelMatch();
  mShown.JoinInstance<SetEventNotifier>(this);
  // The scene row is copied, so sconf does not depend on how long the parameter set lives. Showing
  // the form without a row leaves the previous value in place.
  if (fps)
    if (const auto* row = fps->GetObject<const Config::SceneBase::Item>("scene")) sconf = *row;
  if (widgets::Label* l = selfWinTimes.Get())
    l->SetText(GameLang::GetText(1021) + std::to_string(MainRoleScriptInterface::GetCounterNum(COUNTER_WIN_TIMES, 0)));
  if (widgets::Label* l = selfName.Get()) l->SetText(MainRoleScriptInterface::GetPlayerName());
  // Portrait and model need the main role; without one this step is skipped and _ShowTeamRoles
  // tries again on the next team update.
  if (MainRole* me = PlayerManager::CurMainRole()) {
    UIUtils::SetAtlasAndSprite(selfHeadPic.Get(), "Head/" + RoleInfoMgr::Instance().GetRoleFacePic(me->mRoleInfo.cls()));
    if (UIPlayer3D* v = p3dPlayerModel.Get()) {
      v->ShowPlayerDirect(me, false, true);
      v->SetRotation(90);
    }
  }
  if (UIChildrenSwitcher* s = m_Switcher.Get()) s->SetChildState(0);
  mShown.JoinInstance<TeamMgr>(this);
  mShown.JoinInstance<ChatMgr>(this);
  // Puts the full advert time on the display and then halts it. The order matters: OnIniviteBattle
  // makes the same set call without a stop when it wants the countdown to run.
  if (UICountDown* cd = cdChat.Get()) {
    cd->SetCountDownSecond(kAdvertSeconds);
    cd->stopTime();
  }
  // Advertising is open from the start, while the start button is visible but disabled until
  // _ShowTeamRoles finds a member on both sides.
  AtSetButton(iniviteBattleButton, true, true);
  AtSetButton(startBattleButton, true, false);
  _SetFills(0);
  cutdowning = false;
  LogMgr::Log(LogMgr::LOG_UI, "athletics: room shown");
}

void UIAthleticsMatch::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
}

// The object stays active through the first part of the fade, and the status turns to hide only
// once it has been switched off.
engine::Routine UIAthleticsMatch::crHide() {
  co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

// ---- the team ----

void UIAthleticsMatch::OnTeamUpdate(const std::vector<Def::Team>* lst, int32_t /*oper*/) {
  // tm is replaced before anything else, so an empty update reaches OnClose with no teams left in
  // it and the loop there sends no leave request for a room that is already gone.
  if (lst) tm = *lst;
  else tm.reset();
  if (!lst || lst->empty()) {
    OnClose();
    HUDInfo::ShowErrorMsg(GameLang::GetText(1024));
    return;
  }
  const int64_t self = MainRoleScriptInterface::GetSelfId();
  // Quick lines go to the first member of a team not led by the player in that position. With
  // several such teams the last one wins.
  for (const Def::Team& t : *tm)
    if (t.member_size() > 0 && t.member(0).id() != self) m_sendID = t.member(0).id();
  // Exactly one member in each of the first two teams makes a pair, and then random matching and
  // inviting are hidden. Sizes 1 and 1 hide them; sizes 1 and 0, or a single team, show them.
  const bool pair = tm->size() >= 2 && (*tm)[0].member_size() == 1 && (*tm)[1].member_size() == 1;
  AtSetButton(m_StartMatchBtn, !pair);
  if (engine::GameObject* p = m_InviteFriend.Get()) p->SetActive(!pair);
  _ShowTeamRoles();
}

// Redraws both sides from scratch. It runs on each team update and again through OnRoleDataOK,
// which is how role details that were not there the first time get onto the screen.
void UIAthleticsMatch::_ShowTeamRoles() {
  if (UIPlayer3D* v = p3dPlayerModel.Get()) v->ReleasePlayer();
  if (UIPlayer3D* v = p3dCompetitivePlayerModel.Get()) v->ReleasePlayer();
  const auto& model = TeamMgr::Instance().mTeam;
  if (!model) return;
  // Everything is switched off first and the loop below turns on what applies, so a button from
  // the previous composition cannot linger when the owner or the opponent changes.
  for (auto* h : {&startBattleButton, &iniviteBattleButton, &kickButton, &addFriend, &onwerAddFriend}) AtSetButton(*h, false);
  // Both of the first two teams need at least one member. This flag gates starting, kicking and
  // befriending for the owner.
  const bool filled = model->size() >= 2 && (*model)[0].member_size() > 0 && (*model)[1].member_size() > 0;
  const int64_t self = MainRoleScriptInterface::GetSelfId();
  for (const Def::Team& t : *model) {
    for (const Def::RoleTip& m : t.member()) {
      // The owner is the player who is master of the team in camp 1. The same settings are applied
      // again for each member of that team, which changes nothing.
      if (t.has_master() && t.master().id() == self && t.camp() == 1) {
        AtSetButton(startBattleButton, true, filled);
        AtSetButton(kickButton, filled);
        AtSetButton(addFriend, filled);
        if (engine::GameObject* p = competitivePanel.Get()) p->SetActive(filled);
        // Takes cutdowning into account so that a team update arriving during the advert countdown
        // does not enable the button early.
        AtSetButton(iniviteBattleButton, true, !cutdowning);
      } else if (filled) {
        AtSetButton(onwerAddFriend, true);
      }
      if (m.id() == self) {
        if (widgets::Label* l = selfName.Get()) l->SetText(m.name());
        UIUtils::SetAtlasAndSprite(selfHeadPic.Get(), "Head/" + RoleInfoMgr::Instance().GetRoleFacePic(m.cls()));
        if (MainRole* me = PlayerManager::CurMainRole())
          if (UIPlayer3D* v = p3dPlayerModel.Get()) {
            v->ShowPlayerDirect(me, false, true);
            v->SetRotation(90);
          }
        // The player's own entry fills the left side and ends here; otherwise it would go on to
        // overwrite the opponent's portrait, name and win count.
        continue;
      }
      UIUtils::SetAtlasAndSprite(competitiveHeadPic.Get(), "Head/" + RoleInfoMgr::Instance().GetRoleFacePic(m.cls()));
      if (widgets::Label* l = competitiveName.Get()) l->SetText(m.name());
      // The tip in the team list carries name and class, but the model and the win counter need
      // the full role. Until that is known, rec is null, no model is drawn and the count reads 0.
      const Def::Role* rec = TeamMgr::Instance().GetRoleDetail(m.id());
      if (rec)
        if (UIPlayer3D* v = p3dCompetitivePlayerModel.Get()) {
          v->ShowPlayer(rec);
          v->SetRotation(90);
        }
      if (widgets::Label* l = competitiveWinTimes.Get())
        l->SetText(GameLang::GetText(1022) + std::to_string(rec ? AtCounterOf(*rec, COUNTER_WIN_TIMES) : 0));
    }
  }
}

// ---- the buttons ----

void UIAthleticsMatch::OnStartBattle() {
  // A manual start discards any randomly matched duel first, so the battle entered is the one
  // between the two teams in this room.
  if (fnClearDuelMatch) fnClearDuelMatch();
  // Checks the room's copy again even though the button is disabled while a side is empty, because
  // a handler can also be reached by name through ReceiveMessage.
  if (tm && tm->size() >= 2 && (*tm)[0].member_size() > 0 && (*tm)[1].member_size() > 0) {
    LogMgr::Log(LogMgr::LOG_UI, "athletics: start the duel");
    TeamMgr::Instance().SendTeamEnterBattle();
  }
}

void UIAthleticsMatch::OnMathBattle() {
  AtSendMatchMaking(AtkMatchPush);
  // Showing the cancel button also records that a search is pending: OnClose looks at this button
  // to decide whether to cancel.
  AtSetButton(m_CancelMatchBtn, true);
  if (UIChildrenSwitcher* s = m_Switcher.Get()) s->SetChildState(1);
}

// Undoes OnMathBattle step by step: the record is cleared, the cancel request sent, the button
// hidden and the switcher put back to state 0.
void UIAthleticsMatch::OnCancelMatchBattle() {
  if (fnClearDuelMatch) fnClearDuelMatch();
  AtSendMatchMaking(AtkMatchCancel);
  AtSetButton(m_CancelMatchBtn, false);
  if (UIChildrenSwitcher* s = m_Switcher.Get()) s->SetChildState(0);
}

void UIAthleticsMatch::OnSetEvent(const Msg::SetEvent::Res& res) {
  // Set events of other kinds arrive here too. A success without an argument string has no duel
  // address to fill in and is ignored.
  if (res.evt() != EVENT_MATCH_SUCCESS || res.arg_str().empty()) return;
  // A malformed address is logged and dropped by the record itself.
  if (fnFillDuelMatch && fnFillDuelMatch(res)) LogMgr::Log(LogMgr::LOG_UI, "athletics: matched, duel at " + res.arg_str());
}

void UIAthleticsMatch::OnIniviteBattle() {
  // Set before the countdown starts, so that a redraw by _ShowTeamRoles in the meantime keeps the
  // button disabled. _CBTimeZero lifts it after kAdvertSeconds, that is 20 seconds.
  cutdowning = true;
  AtSetButton(iniviteBattleButton, true, false);
  if (UICountDown* cd = cdChat.Get()) {
    cd->cbTimeZero = [this](UICountDown*) { _CBTimeZero(); };
    cd->SetCountDownSecond(kAdvertSeconds);
  }
  LogMgr::Log(LogMgr::LOG_UI, "athletics: room advertised");
  TeamMgr::Instance().sendTeamReq(GameLang::GetText(1204));
}

// Ends the advert cooldown: the button opens again and the display returns to its full, halted
// value, ready for the next advert.
void UIAthleticsMatch::_CBTimeZero() {
  cutdowning = false;
  AtSetButton(iniviteBattleButton, true, true);
  if (UICountDown* cd = cdChat.Get()) {
    cd->SetCountDownSecond(kAdvertSeconds);
    cd->stopTime();
  }
}

// The friend picker is given the minimum level and reports the choice to CBInviteFriend, which
// checks the level once more itself.
void UIAthleticsMatch::OnBtnInviteFr() {
  if (UITeamSelFriend* pick = m_SelFriend.Get())
    pick->ShowOnlineFriends(AtkFriendListAge, kInviteLevel, [this](int64_t id, int32_t lv) { CBInviteFriend(id, lv); });
}

void UIAthleticsMatch::CBInviteFriend(int64_t id, int32_t rank) {
  // With kInviteLevel at 16, a friend of level 15 is refused and one of level 16 goes through.
  if (rank <= kInviteLevel - 1) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(1041));
    return;
  }
  // Membership is checked in the first team alone. When there is no team yet the check is skipped
  // and the invitation falls back to the duel scene type.
  const Def::Team* first = tm && !tm->empty() ? &(*tm)[0] : nullptr;
  if (first && TeamMgr::TeamContains(first, id)) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(1040));
    return;
  }
  HUDInfo::ShowErrorMsg(GameLang::GetText(1039));
  TeamMgr::Instance().SendInvite(first ? first->type() : Def::SCENE_PVP_DUEL, id);
}

// The pointer leads into tm and is valid only until the list is next replaced or cleared. Use it
// at once and do not keep it across a callback.
const Def::RoleTip* UIAthleticsMatch::_Other() const {
  if (!tm) return nullptr;
  const int64_t self = MainRoleScriptInterface::GetSelfId();
  const Def::RoleTip* other = nullptr;
  for (const Def::Team& t : *tm)
    for (const Def::RoleTip& m : t.member())
      if (m.id() != self) other = &m;
  return other;
}

void UIAthleticsMatch::OnKickHandler() {
  const Def::RoleTip* other = _Other();
  if (!other) return;
  UIMessageBox::ShowMessage(GameLang::GetText(1023), GameLang::GetText(1136) + "\u201c" + other->name() + "\u201d",
                            [h = engine::Handle<UIAthleticsMatch>(this)](UIMessageBox::Message& m) {
                              UIAthleticsMatch* self = h.Get();
                              if (!self || m.result != UIMessageBox::RESULT_OK || !self->tm) return;
                              const int64_t me = MainRoleScriptInterface::GetSelfId();
                              for (const Def::Team& t : *self->tm)
                                for (const Def::RoleTip& r : t.member())
                                  if (r.id() != me) AtSendOperTeam(AtkTeamKick, t.id(), r.id());
                            },
                            {});
}

void UIAthleticsMatch::addOnwerFriend() {
  const Def::RoleTip* other = _Other();
  // A friend request needs both a positive id and a name, so a half-filled member entry is passed
  // over.
  if (!other || other->id() <= 0 || other->name().empty()) return;
  if (FriendManager* fm = FriendManager::Cur()) fm->ReqAddNewFriend(other->id(), other->name());
}

// ---- quick lines and bubbles ----

void UIAthleticsMatch::_SetFills(float f) {
  fCdFill = f;
  for (auto* h : {&cdStartImage, &cdWaitImage, &cdStaImage})
    if (widgets::Sprite* s = h->Get()) s->SetFillAmount(f);
}

// Sends a canned line as a personal message to the opponent and starts the shared cooldown. While
// cdFlagP1 is set, further lines from any of the three buttons are dropped.
void UIAthleticsMatch::_SendQuickLine(int32_t text) {
  if (cdFlagP1) return;
  Msg::Chat::Req req;
  req.set_channel(Def::CHAT_CHANNEL_PERSONAL);
  req.set_content(GameLang::GetText(text));
  req.set_dst_role_id(m_sendID);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.Chat.Req", req);
  _SetFills(1);
  cdFlag1 = cdFlagP1 = true;
}

void UIAthleticsMatch::startGame() { _SendQuickLine(1306); }
void UIAthleticsMatch::waitGame() { _SendQuickLine(1307); }
void UIAthleticsMatch::strategyGame() { _SendQuickLine(1308); }

void UIAthleticsMatch::Update() {
  if (!cdFlag1 || !cdFlagP1) return;
  // The step is per call, not per second: from 1 down to 0 takes about 100 calls, near 1.7 seconds
  // at 60 frames per second. The clamp keeps the fill from going below zero.
  _SetFills(std::max(0.0f, fCdFill - 0.01f));
  if (fCdFill <= 0.0f) cdFlagP1 = false;
}

void UIAthleticsMatch::OnChatUpdate(const Msg::Chat::Res& chat) {
  if (chat.channel() == Def::CHAT_CHANNEL_PERSONAL) {
    const int64_t self = MainRoleScriptInterface::GetSelfId();
    const int64_t from = chat.src_role().id();
    bool own = false;
    // A line counts as the player's own when the sender leads one of the first two teams, and then
    // it goes to the left bubble. The size limit covers a list with fewer than two teams.
    if (from == self && tm)
      for (size_t i = 0; i < std::min<size_t>(2, tm->size()); ++i)
        if ((*tm)[i].member_size() > 0 && (*tm)[i].member(0).id() == from) own = true;
    engine::Handle<engine::GameObject> bubble = own ? m_MainRoleSpeak : m_Speak;
    // Chat text is escaped first, so colour codes typed by a player show as plain characters in
    // the bubble.
    if (widgets::Label* l = (own ? m_MainRoleContent : m_OtherContent).Get()) l->SetText(ChatText::EscapeMarkup(chat.content()));
    if (engine::GameObject* b = bubble.Get()) {
      b->SetActive(true);
      // The bubble goes away after 2.7 seconds. The callback holds a handle, since the object may
      // have been destroyed by then.
      StartCoroutine(DelayToInvoke::DelayToInvokeDo(
          [bubble] {
            if (engine::GameObject* g = bubble.Get()) g->SetActive(false);
          },
          AtkBubbleSeconds));
    }
  }
  // Runs for messages of any channel, not just personal ones, because the mark follows the
  // interactive list.
  _RefreshChatMark();
}

void UIAthleticsMatch::_RefreshChatMark() {
  if (engine::GameObject* m = m_ChatSmallNotif.Get()) m->SetActive(ChatMgr::Instance().mChatInteractive.bHasNew);
}

// ---- closing ----

void UIAthleticsMatch::OnClose() {
  if (UILobby* hub = Lobby::UI()) hub->HideForm(this);
  else DoHideUI(false);
  // Without a hook the layout written is 1.
  const int32_t layout = fnOldBtnModel ? fnOldBtnModel() : 1;
  if (engine::Engine* eng = engine::Engine::Current()) eng->prefs().SetInt("BattleBtnModel", layout);
  if (!TeamMgr::Instance().mTeam || !tm) return;
  const int64_t self = MainRoleScriptInterface::GetSelfId();
  bool sent = false;
  for (const Def::Team& t : *tm)
    if (TeamMgr::TeamContains(&t, self)) {
      AtSendOperTeam(AtkTeamLeave, t.id());
      sent = true;
    }
  if (sent) {
    LogMgr::Log(LogMgr::LOG_UI, "athletics: room left");
    // Only the room's own copy: the team model's list changes with the server's answer.
    tm->clear();
  }
  if (UIPlayer3D* v = p3dPlayerModel.Get()) v->ReleasePlayer();
  if (UIPlayer3D* v = p3dCompetitivePlayerModel.Get()) v->ReleasePlayer();
  // A search still running would otherwise match a player who has already left the room.
  if (AtButtonActive(m_CancelMatchBtn)) OnCancelMatchBattle();
}

// ---- other controls ----

void UIAthleticsMatch::OnBtnChat() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUIChatMiniWorld();
}

void UIAthleticsMatch::ShowDescPanel() {
  if (engine::GameObject* p = playDescPanel.Get()) p->SetActive(true);
}

void UIAthleticsMatch::HideDescPanel() {
  if (engine::GameObject* p = playDescPanel.Get()) p->SetActive(false);
}

// Handles three states: a chat already on screen just changes its target, a loaded but hidden one
// is shown again, and a missing one is loaded first.
void UIAthleticsMatch::InvokeUIChat(const FunctionParamSet* fps) {
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  if (m_ChatBg && m_ChatBg->activeInHierarchy()) {
    if (auto* chat = m_ChatBg->GetComponent<UIChat>()) chat->ChangeChatTarget(fps ? *fps : FunctionParamSet{});
    return;
  }
  if (!m_ChatBg) {
    engine::GameObject* anchor = m_trAnchorForm.Get();
    engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIChat", anchor ? anchor->transform() : transform());
    // A failed load leaves m_ChatBg unset, so the next press tries again.
    if (!go) return;
    // The room's chat speaks on the room channel, never to the world.
    if (auto* chat = go->GetComponent<UIChat>())
      if (UIChatChannelSel* sel = chat->mChannelSel.Get()) {
        if (widgets::Toggle* t = sel->tgWorld.Get()) t->gameObject()->SetActive(false);
        if (widgets::Toggle* t = sel->m_ChatRoom.Get()) t->gameObject()->SetActive(true);
      }
    GameUtils::SetLayerRecursive(go, 15);
    // Keeping the loaded object means the channel toggles and the layer are set up once, and later
    // calls go straight to ShowForm.
    m_ChatBg = go;
  }
  if (auto* f = m_ChatBg->GetComponent<UIForm>()) hub->ShowForm(f, false, fps);
}

bool UIAthleticsMatch::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  // The table is built once, on first use. A control missing from it yields false, so a handler
  // added to the template needs a row here as well.
  static const std::vector<std::pair<std::string_view, void (UIAthleticsMatch::*)()>> kControls = {
      {"OnClose", &UIAthleticsMatch::OnClose},
      {"OnStartBattle", &UIAthleticsMatch::OnStartBattle},
      {"OnMathBattle", &UIAthleticsMatch::OnMathBattle},
      {"OnCancelMatchBattle", &UIAthleticsMatch::OnCancelMatchBattle},
      {"OnIniviteBattle", &UIAthleticsMatch::OnIniviteBattle},
      {"OnBtnInviteFr", &UIAthleticsMatch::OnBtnInviteFr},
      {"OnInviteOne", &UIAthleticsMatch::OnInviteOne},
      {"OnKickHandler", &UIAthleticsMatch::OnKickHandler},
      {"addOnwerFriend", &UIAthleticsMatch::addOnwerFriend},
      {"OnAddFriendHandler", &UIAthleticsMatch::OnAddFriendHandler},
      {"startGame", &UIAthleticsMatch::startGame},
      {"waitGame", &UIAthleticsMatch::waitGame},
      {"strategyGame", &UIAthleticsMatch::strategyGame},
      {"OnBtnChat", &UIAthleticsMatch::OnBtnChat},
      {"ShowDescPanel", &UIAthleticsMatch::ShowDescPanel},
      {"HideDescPanel", &UIAthleticsMatch::HideDescPanel},
  };
  for (const auto& [n, fn] : kControls)
    if (n == name) {
      (this->*fn)();
      return true;
    }
  return false;
}
