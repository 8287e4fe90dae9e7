/*
 * Drives the main chat window: tabs, message rows, text and voice sending, voice playback and
 * joining an advertised team. The messages themselves live in ChatMgr; this form keeps just the
 * current tab, mCurChannel, and the private partner, mCurChatter. Choosing a tab or receiving a
 * message marks the matching list as read, rebuilds the rows and then refreshes the new-message
 * marks, in that order. Voice touches two volumes, the listener's while recording and the music's
 * while playing, and each has a saved value that must be put back on every way out, hiding
 * included.
 */
#include "features/social/UIChat.h"

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/FunctionParamSet.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/social/ChatAudioRecordCompress.h"
#include "features/social/ChatDef.h"
#include "features/social/ChatText.h"
#include "features/social/TeamMgr.h"
#include "features/social/UIChatLine.h"
#include "features/social/UIChatSmall.h"
#include "lobby/Lobby.h"
#include "lobby/ViceLobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Panel.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"

namespace {
// All three conditions are needed: a form can have the show status while a parent object is
// inactive. Null counts as not shown.
bool FormShown(const UIForm* f) { return f && f->eStatus() == UIForm::show && f->gameObject()->activeInHierarchy(); }
// Returns 0 while there is no main role.
int64_t FormSelfId() {
  MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.id() : 0;
}
}  // namespace

// lstTag belongs to the base form but is registered here with the rest, so the template can set it
// on this component.
void UIChat::RegisterFields(engine::ComponentTypeBuilder<UIChat>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("plInput", &UIChat::plInput)
      .Field("plChatList", &UIChat::plChatList)
      .Field("plPrivChatTarget", &UIChat::plPrivChatTarget)
      .Field("txtPrivChatTarget", &UIChat::txtPrivChatTarget)
      .Field("goIsRecording", &UIChat::goIsRecording)
      .Field("goFGBlock", &UIChat::goFGBlock)
      .Field("btnRecord", &UIChat::btnRecord)
      .Field("uilstChat", &UIChat::uilstChat)
      .Field("szChat", &UIChat::szChat)
      .Field("svChat", &UIChat::svChat)
      .Field("chatTimesLabel", &UIChat::chatTimesLabel)
      .Field("timesLeftLabel", &UIChat::timesLeftLabel)
      .Field("edtInput", &UIChat::edtInput)
      .Field("mChannelSel", &UIChat::mChannelSel)
      .Field("mUITargetSel", &UIChat::mUITargetSel)
      .Field("mUIBlackList", &UIChat::mUIBlackList)
      .Field("mAudioRecord", &UIChat::mAudioRecord)
      .Field("antForm", &UIChat::antForm);
}

// ---------------------------------------------------------------- show and hide

void UIChat::_OnAwake() {
  // The hold-to-talk control reports its press and release on its own object.
  if (engine::GameObject* btn = btnRecord.Get()) {
    // The listener sits on the button's object, so it reaches the form through a handle and does
    // nothing once the form is gone.
    engine::Handle<UIChat> self(this);
    widgets::EventListener::Get(btn)->onPress = [self](engine::GameObject*, bool down) {
      if (UIChat* c = self.Get()) down ? c->OnChatRecordOn() : c->OnChatRecordOff();
    };
  }
}

void UIChat::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  _instance = this;
  // Joined at the front so that OnChatUpdate marks lists as read before later listeners look at
  // them, such as the athletics room with its mark for the interactive list.
  ChatMgr::Instance().AddListenerFront(this);
  MainRoleNotifier::Instance().AddListener(this);
  if (widgets::Animator* a = antForm.Get()) a->Play("Show", 0, 0);
  if (UIChatTargetSelPl* sel = mUITargetSel.Get()) {
    sel->gameObject()->SetActive(false);
    engine::Handle<UIChat> self(this);
    sel->mCallback = [self](const Def::RoleTip& rt, const std::string& op) {
      if (UIChat* c = self.Get()) c->cbSelChatTarget(rt, op);
    };
  }
  // The panels get their default state before the target is applied, because ChangeChatTarget may
  // hide some of them again, as the private picker does.
  FormKit::Show(plChatList, true);
  FormKit::Show(plInput, true);
  FormKit::Show(mUIBlackList, false);
  FormKit::Show(goIsRecording, false);
  if (fps) ChangeChatTarget(*fps);
  StartCoroutine(crRebuild());
}

engine::Routine UIChat::crRebuild() {
  // The panel is rebuilt half a second after showing, which gives the show animation a head start.
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(true);
}

void UIChat::_OnHide() {
  // Another chat form may have become the current one since; its registration must stay.
  if (_instance.Get() == this) _instance = nullptr;
  ChatMgr::Instance().RemoveListener(this);
  MainRoleNotifier::Instance().RemoveListener(this);
  _StopRecordingMark();
  // A playback cut short by the hide gives the music back too.
  _RestoreMusic();
  // crPlayClip hides this block at its end, which a playback interrupted by the hide does not
  // reach.
  FormKit::Show(goFGBlock, false);
  UIForm::_OnHide();
}

engine::Routine UIChat::crHide() {
  if (widgets::Animator* a = antForm.Get()) {
    // The short wait gives the animation time to be seen. Without an animator the form is switched
    // off at once.
    a->Play("Hide");
    co_await engine::WaitForSeconds(0.1f);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UIChat::OnClose() {
  // With a lobby, closing the window brings the small chat strip back in its place; otherwise the
  // form manager simply hides the form.
  if (UILobby* hub = Lobby::UI()) {
    hub->HideForm(this);
    hub->ShowSmallChat(true);
  } else if (UIFormManager* fm = UIFormManager::Cur()) {
    fm->HideUIForm(this);
  }
}

// ---------------------------------------------------------------- tabs

void UIChat::ChangeChatTarget(const FunctionParamSet& fps) {
  ChatMgr& cm = ChatMgr::Instance();
  const std::string ch = fps.GetS("Channel");
  if (ch == "Private") {
    const Def::RoleTip* chatter = fps.GetObject<const Def::RoleTip>("Chatter");
    // The partner may have been stored as a const or as a plain pointer, so both types are looked
    // up.
    if (!chatter) chatter = fps.GetObject<Def::RoleTip>("Chatter");
    if (chatter) {
      // Set directly and not through _OnSelChannel, whose private case clears mCurChatter and
      // opens the partner picker, the opposite of what is wanted when the partner is already
      // known.
      mCurChannel = PRIVATE;
      mCurChatter = *chatter;
      // The session must exist before the list is refreshed below, because _RefreshChatList only
      // looks it up and does not create it.
      cm.GetPrivateChatSessionOrCreate(chatter);
      FormKit::Show(mUITargetSel, false);
      FormKit::Show(plChatList, true);
      FormKit::Show(plInput, true);
    } else {
      mCurChatter.reset();
      _OnSelChannel(WORLD);
    }
  } else if (ch == "Guild") {
    _OnSelChannel(GUILD);
  } else if (ch == "Interac") {
    _OnSelChannel(INTERACTIVE);
  } else if (ch == "Room") {
    _OnSelChannel(ROOM);
  } else if (ch == "System") {
    _OnSelChannel(SYSTEM);
  } else {
    _OnSelChannel(WORLD);
  }
  if (UIChatChannelSel* sel = mChannelSel.Get()) sel->Select(mCurChannel);
  _SetSendTimes();
  // Reading comes before _RefreshChatList, which ends by redrawing the marks. Opening the world or
  // guild tab this way also marks the system list as read.
  switch (mCurChannel) {
    case WORLD: cm.mChatWorld.MarkRead(); cm.mChatSystem.MarkRead(); break;
    case GUILD: cm.mChatGuild.MarkRead(); cm.mChatSystem.MarkRead(); break;
    case SYSTEM: cm.mChatSystem.MarkRead(); break;
    case INTERACTIVE: cm.mChatInteractive.MarkRead(); break;
    case ROOM: cm.m_ChatRoom.MarkRead(); break;
    case PRIVATE:
      if (mCurChatter)
        if (PrivateChatSession* s = cm.GetPrivateChatSession(mCurChatter->id())) s->mChatList.MarkRead();
      break;
    default: break;
  }
  _RefreshChatList();
  // Inside the vice lobby the interactive tab is not offered.
  if (UIChatChannelSel* sel = mChannelSel.Get(); sel && ViceLobby::Cur())
    if (widgets::Toggle* t = sel->tgInteractive.Get()) t->gameObject()->SetActive(false);
}

void UIChat::OnSelChatType(widgets::Toggle* tg) {
  // The group switches the old tab off with its own event: only the one switched on counts.
  if (!tg || !tg->value()) return;
  UIChatChannelSel* sel = mChannelSel.Get();
  // TabOf's 0 stands for a toggle that is no tab, and a missing selector is treated the same way:
  // the current tab stays.
  const int32_t tab = sel ? sel->TabOf(tg) : 0;
  if (tab != 0) _OnSelChannel(tab);
}

void UIChat::_OnSelChannel(int32_t tab) {
  ChatMgr& cm = ChatMgr::Instance();
  mCurChannel = tab;
  _SetSendTimes();
  switch (tab) {
    // System and interactive are for reading, so they hide the input field; world, guild and room
    // show it.
    case SYSTEM: cm.mChatSystem.MarkRead(); _ShowListWith(false); break;
    case WORLD: cm.mChatWorld.MarkRead(); _ShowListWith(true); break;
    case GUILD: cm.mChatGuild.MarkRead(); _ShowListWith(true); break;
    case INTERACTIVE: cm.mChatInteractive.MarkRead(); _ShowListWith(false); break;
    case ROOM: cm.m_ChatRoom.MarkRead(); _ShowListWith(true); break;
    case PRIVATE:
      // Coming to the private tab always starts with the partner picker. Input and list stay
      // hidden until cbSelChatTarget has a partner, and the old rows are removed so they do not
      // flash up later.
      mCurChatter.reset();
      if (UIChatTargetSelPl* sel = mUITargetSel.Get()) {
        sel->gameObject()->SetActive(true);
        sel->ShowPrivateChatTarget(cm.lstPrivateChatSes);
      }
      FormKit::Show(plInput, false);
      FormKit::Show(plChatList, false);
      if (UIList* l = uilstChat.Get()) l->Duplicate(0);
      break;
    default: break;
  }
  _RefreshChatNotifyStat();
}

void UIChat::_ShowListWith(bool bInput) {
  // Dropping the partner matters beyond the display: OnChatRecordOff sends a voice clip to
  // mCurChatter on any tab other than world, so an old partner left here would receive it.
  mCurChatter.reset();
  FormKit::Show(mUITargetSel, false);
  FormKit::Show(plChatList, true);
  FormKit::Show(plInput, bInput);
  _RefreshChatList();
}

// ---------------------------------------------------------------- the list

void UIChat::_RefreshChatList() {
  ChatMgr& cm = ChatMgr::Instance();
  switch (mCurChannel) {
    case WORLD: FormKit::Show(plPrivChatTarget, false); _ShowList(&cm.mChatWorld); break;
    case GUILD: FormKit::Show(plPrivChatTarget, false); _ShowList(&cm.mChatGuild); break;
    case INTERACTIVE: FormKit::Show(plPrivChatTarget, false); _ShowList(&cm.mChatInteractive); break;
    case ROOM: FormKit::Show(plPrivChatTarget, false); _ShowList(&cm.m_ChatRoom); break;
    case PRIVATE:
      // No partner yet means the picker is on screen, and the rows are left alone.
      if (!mCurChatter) break;
      FormKit::Show(plPrivChatTarget, true);
      if (widgets::Label* l = txtPrivChatTarget.Get()) l->SetText(GameLang::GetText(342) + mCurChatter->name());
      if (PrivateChatSession* s = cm.GetPrivateChatSession(mCurChatter->id())) _ShowList(&s->mChatList);
      break;
    case SYSTEM: FormKit::Show(plPrivChatTarget, false); _ShowSystemView(); break;
    default: break;
  }
  _RefreshChatNotifyStat();
}

// A null list is drawn as an empty one.
void UIChat::_ShowList(const ChatMsgList* list) {
  UIList* rows = uilstChat.Get();
  if (!rows || !szChat) return;
  const int n = list ? list->GetCount() : 0;
  // Sets the number of rows first, so each index below has a row to fill. A row of another type is
  // skipped.
  rows->Duplicate(n);
  for (int i = 0; i < n; ++i)
    if (auto* row = dynamic_cast<UIChatLine*>(rows->At(i))) {
      row->mOwner = this;
      row->ShowChat(*list->GetByIndex(i), i);
    }
  _FinishRows(n);
}

void UIChat::_ShowSystemView() {
  UIList* rows = uilstChat.Get();
  if (!rows || !szChat) return;
  // Rebuilt each time, so that events a cleared role saw are not shown again.
  broadCastRecordList.clear();
  for (const Def::Event& e : ChatMgr::broadCastList) {
    // An event that has no text for this role is left out, so nEvents can be smaller than the
    // broadcast list.
    LogMgr::Log(LogMgr::LOG_SYSTEM, "-----Def.Event----+chat+" + std::to_string(e.arg_a()));
    if (std::optional<std::string> t = ChatText::EventText(e)) broadCastRecordList.push_back(*t);
  }
  const ChatMsgList& sys = ChatMgr::Instance().mChatSystem;
  const int nEvents = static_cast<int>(broadCastRecordList.size());
  // Events come first and system messages follow. With 2 events and 3 messages there are 5 rows:
  // rows 0 and 1 are events, and row 2 shows message 0, which is why nEvents is subtracted below.
  const int n = nEvents + sys.GetCount();
  rows->Duplicate(n);
  for (int i = 0; i < n; ++i) {
    auto* row = dynamic_cast<UIChatLine*>(rows->At(i));
    if (!row) continue;
    row->mOwner = this;
    if (i < nEvents) row->ShowEvent(broadCastRecordList[static_cast<size_t>(i)], i);
    else row->ShowChat(*sys.GetByIndex(i - nEvents), i);
  }
  _FinishRows(n);
}

void UIChat::_FinishRows(int) {
  // The rows are laid out before scrolling, since the scroll range depends on their final
  // positions.
  if (UIWidgetRepositioner* sz = szChat.Get()) sz->Reposition();
  if (widgets::ScrollView* sv = svChat.Get()) {
    sv->ResetPosition();
    sv->SetDragAmount(0, 1);  // the newest row in view
  }
}

void UIChat::_RefreshChatNotifyStat() {
  ChatMgr& cm = ChatMgr::Instance();
  if (UIChatChannelSel* sel = mChannelSel.Get()) {
    FormKit::Show(sel->picWorldNew, cm.mChatWorld.bHasNew);
    FormKit::Show(sel->picInteractive, cm.mChatInteractive.bHasNew);
    FormKit::Show(sel->picGuildNew, cm.mChatGuild.bHasNew);
    FormKit::Show(sel->picPersonNew, cm.CheckHasNewPrivateChat());
    FormKit::Show(sel->m_PicChatRoomNew, cm.m_ChatRoom.bHasNew);
    FormKit::Show(sel->picSystem, cm.mChatSystem.bHasNew);
  }
  // The small chat strip shows marks of its own, so it is refreshed whenever these change.
  UIChatSmall::RefreshAllChatNotif();
}

// ---------------------------------------------------------------- the world count

void UIChat::_SetSendTimes() {
  MainRole* me = PlayerManager::CurMainRole();
  const Def::Counter* c = me ? me->GetCounter(kCOUNTER_TIMES_CHAT_WORLD) : nullptr;
  if (mCurChannel == WORLD)
    if (widgets::Label* l = chatTimesLabel.Get()) l->SetText(TextFormat::Format("({0})", c ? c->num() : 0));
  // Three cases: a counter at 3 shows "(3)" and no wait; a counter at 0 shows "(0)" and sets
  // EndTime to its stamp; no counter at all also shows "(0)" but leaves EndTime at 0, so no wait
  // is announced.
  EndTime = (c && c->num() == 0) ? c->stamp() : 0;
}

void UIChat::Update() {
  if (widgets::Label* l = chatTimesLabel.Get()) l->gameObject()->SetActive(mCurChannel == WORLD);
  widgets::Label* left = timesLeftLabel.Get();
  // EndTime acts as a switch here; the time displayed comes from GameTime::GetChatTime.
  if (EndTime != 0 && mCurChannel == WORLD) {
    if (left) {
      left->gameObject()->SetActive(true);
      left->SetText(TextFormat::FormatData(GameLang::GetText(341), GameTime::GetChatTime()));
    }
  } else {
    // Leaving the world tab drops the wait. _SetSendTimes works it out again when the tab is
    // chosen the next time.
    EndTime = 0;
    if (left) left->gameObject()->SetActive(false);
  }
}

// ---------------------------------------------------------------- sending

void UIChat::SendChat() {
  widgets::InputField* in = edtInput.Get();
  if (!in) return;
  const std::string text = in->value();
  in->SetValue("");
  // This check also guarantees that text[0] below exists.
  if (text.empty()) return;
  ChatMgr& cm = ChatMgr::Instance();
  if (mCurChannel == WORLD) {
    if (text[0] != '/') {
      const auto* row = CounterConf::Instance().GetCounterConf(kCONST_CHAT_WORLD_LEVEL);
      // Without a configuration row the required level is 0. Text starting with a slash does not
      // go through the level rule.
      const int32_t need = row ? row->val() : 0;
      MainRole* me = PlayerManager::CurMainRole();
      if (!me || me->mRoleInfo.lvl() < need) {
        HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(343), need));
        return;
      }
    }
    cm.SendChat(text, Def::CHAT_CHANNEL_WORLD);
  } else if (mCurChannel == PRIVATE) {
    if (mCurChatter) cm.SendPrivateChat(text, *mCurChatter);
  } else {
    // The room tab sends on the team channel. The remaining tabs pass their own number as the
    // channel, so those tab constants have to agree with the channel values of the protocol.
    cm.SendChat(text, mCurChannel == ROOM ? Def::CHAT_CHANNEL_TEAM : mCurChannel);
  }
}

// ---------------------------------------------------------------- receiving

void UIChat::OnChatUpdate(const Msg::Chat::Res& msg) {
  ChatMgr& cm = ChatMgr::Instance();
  switch (msg.channel()) {
    case Def::CHAT_CHANNEL_WORLD:
      // A world message may also belong to the interactive or system list, so those tabs are
      // redrawn as well.
      if (mCurChannel == INTERACTIVE) cm.mChatInteractive.MarkRead();
      else if (mCurChannel == SYSTEM) cm.mChatSystem.MarkRead();
      else if (mCurChannel == WORLD) cm.mChatWorld.MarkRead();
      if (mCurChannel == INTERACTIVE || mCurChannel == SYSTEM || mCurChannel == WORLD) return _RefreshChatList();
      break;
    case Def::CHAT_CHANNEL_PERSONAL: {
      if (mCurChannel != PRIVATE) break;
      // The partner is the other side of the conversation. A message without one changes nothing
      // here.
      const Def::RoleTip* other = ChatMgr::GetChatTargetFromMsg(msg);
      if (!other) return;
      const bool current = mCurChatter && mCurChatter->id() == other->id();
      if (current)
        if (PrivateChatSession* s = cm.GetPrivateChatSession(other->id())) s->mChatList.MarkRead();
      // The picker's list is rebuilt for any partner, but the rows below only when the message
      // belongs to the open conversation.
      if (UIChatTargetSelPl* sel = mUITargetSel.Get()) sel->ShowPrivateChatTarget(cm.lstPrivateChatSes);
      if (current) return _RefreshChatList();
      break;
    }
    case Def::CHAT_CHANNEL_GUILD:
      if (mCurChannel == SYSTEM) cm.mChatSystem.MarkRead();
      else if (mCurChannel == GUILD) cm.mChatGuild.MarkRead();
      if (mCurChannel == SYSTEM || mCurChannel == GUILD) return _RefreshChatList();
      break;
    case Def::CHAT_CHANNEL_SYSTEM:
    case Def::CHAT_CHANNEL_SYSTEMPOPUP:
      if (mCurChannel == SYSTEM) {
        cm.mChatSystem.MarkRead();
        return _RefreshChatList();
      }
      break;
    // Team messages appear on the room tab, the counterpart of the mapping in SendChat.
    case Def::CHAT_CHANNEL_TEAM:
      if (mCurChannel == ROOM) {
        cm.m_ChatRoom.MarkRead();
        return _RefreshChatList();
      }
      break;
    default: break;
  }
  _RefreshChatNotifyStat();
}

// ---------------------------------------------------------------- private conversations, black list

void UIChat::cbSelChatTarget(const Def::RoleTip& rt, const std::string& op) {
  // The picker belongs to the private tab, so a choice reported after the player has moved to
  // another tab is ignored.
  if (mCurChannel != PRIVATE) return;
  ChatMgr& cm = ChatMgr::Instance();
  if (op == "Delete") {
    cm.RemovePrivateChatSession(rt.id());
    if (UIChatTargetSelPl* sel = mUITargetSel.Get()) sel->ShowPrivateChatTarget(cm.lstPrivateChatSes);
  } else {
    // Any operation other than "Delete" opens the conversation. The partner is copied, so it
    // outlasts the picker's own list.
    mCurChatter = rt;
    if (PrivateChatSession* s = cm.GetPrivateChatSession(rt.id())) s->mChatList.MarkRead();
    FormKit::Show(mUITargetSel, false);
    FormKit::Show(plInput, true);
    FormKit::Show(plChatList, true);
    _RefreshChatList();
  }
  _RefreshChatNotifyStat();
}

// Returns to the partner picker without leaving the private tab: the same state _OnSelChannel sets
// up for it, with mCurChannel unchanged.
void UIChat::OnBackFromPrivateChat() {
  mCurChatter.reset();
  if (UIChatTargetSelPl* sel = mUITargetSel.Get()) {
    sel->gameObject()->SetActive(true);
    sel->ShowPrivateChatTarget(ChatMgr::Instance().lstPrivateChatSes);
  }
  FormKit::Show(plInput, false);
  FormKit::Show(plChatList, false);
  if (UIList* l = uilstChat.Get()) l->Duplicate(0);
}

void UIChat::OnBtnBlackList() { FormKit::Show(mUIBlackList, true); }

void UIChat::OnAnmShowDone() {
  // The panel is asked to redraw once the show animation has finished moving it.
  if (engine::GameObject* go = plChatList.Get())
    if (auto* p = go->GetComponent<widgets::Panel>()) p->SetDirty();
}

// ---------------------------------------------------------------- joining an advertised team

void UIChat::JoinAdvertisedTeam(const Def::Team& team) {
  UILobby* hub = Lobby::UI();
  TeamMgr& tm = TeamMgr::Instance();
  const std::vector<Def::Team>* teams = tm.mTeam ? &*tm.mTeam : nullptr;
  // The team is captured by value at both levels, because the inner step runs after this call has
  // returned and the caller's reference may be gone.
  auto leaveThenJoin = [hub, team] {
    TeamMgr::Instance().TeamCancelBattle();
    auto enter = [team] {
      TeamMgr::Instance().TeamEnterBattle(team);
      // The chat is looked up again at this moment, since it may have been closed during the
      // delay.
      if (UIChat* c = UIChat::Cur()) c->OnClose();
      HUDInfo::ShowErrorMsg(GameLang::GetText(347));
    };
    if (hub) hub->Invoke("ChatJoinTeam", 1.0f, enter);
    else enter();
  };
  if (FormShown(hub ? hub->mTeamMatch.Get() : nullptr)) {
    const Def::Team* cur = TeamMgr::FindTeamForPlayer(teams, FormSelfId());
    // The match form is open but the player's team is not in the list, so there is nothing to
    // leave and the request is dropped.
    if (!cur) return;
    if (cur->id() == team.id()) HUDInfo::ShowErrorMsg(GameLang::GetText(346));
    else leaveThenJoin();
    return;
  }
  UIForm* arena = hub ? hub->mAthleticsMatch.Get() : nullptr;
  if (arena && arena->gameObject()->activeInHierarchy() && teams && !teams->empty()) {
    if (teams->size() < 2) return;
    if ((*teams)[1].id() == team.id()) HUDInfo::ShowErrorMsg(GameLang::GetText(346));
    else leaveThenJoin();
    return;
  }
  tm.TeamEnterBattle(team);
}

// ---------------------------------------------------------------- voice

void UIChat::OnChatRecordOn() {
  // The volume is saved on the first press only. A repeated press would otherwise store the muted
  // 0 as the value to go back to.
  if (!bIsRecording) {
    bIsRecording = true;
    mLastSoundVolume = engine::AudioListener::volume;
    engine::AudioListener::volume = 0;
  }
  FormKit::Show(goIsRecording, true);
  if (ChatAudioRecord* rec = mAudioRecord.Get()) rec->BeginRecord();
}

void UIChat::OnChatRecordOff() {
  ChatAudioRecord* rec = mAudioRecord.Get();
  if (!rec || rec->mCurAudioLen < kMinRecordSeconds) {
    // Too short to send: the microphone stops and the sound comes back all the same.
    if (rec) rec->CancelRecord();
    _StopRecordingMark();
    FormKit::Show(goIsRecording, false);
    return;
  }
  // The sound returns before the clip is finished and sent, so the early return for missing audio
  // data cannot leave the game muted.
  _StopRecordingMark();
  FormKit::Show(goIsRecording, false);
  rec->EndRecord();
  if (!rec->mAudioData) return;
  // The world tab sends to everyone. Elsewhere a private partner is needed, and without one the
  // clip is not sent.
  if (mCurChannel == WORLD) ChatMgr::Instance().SendPublicAudio(*rec->mAudioData);
  else if (mCurChatter) ChatMgr::Instance().SendPrivateAudio(mCurChatter->id(), *rec->mAudioData);
}

void UIChat::_StopRecordingMark() {
  // Makes repeated calls harmless: both the release and _OnHide call this, and only the first one
  // after a press restores the volume.
  if (!bIsRecording) return;
  bIsRecording = false;
  engine::AudioListener::volume = mLastSoundVolume;
}

// An empty optional means the buffer could not be decompressed, which keeps it apart from a
// successful result.
std::optional<std::vector<float>> UIChat::DecodeAudio(const std::string& buf) {
  std::vector<float> samples;
  if (!ChatAudioRecordCompress::DecompressAudioRaw(buf, samples)) return std::nullopt;
  return samples;
}

void UIChat::OnRecvAudioData(const Msg::GetAudio::Res& res) {
  if (!Lobby::Cur()) return;
  std::vector<float> samples;
  // Decoding comes before the running playback is stopped, so a damaged clip does not cut off the
  // one being heard.
  if (!ChatAudioRecordCompress::DecompressAudioRaw(res.audio_buf(), samples)) {
    LogMgr::LogWarning(LogMgr::LOG_NETWORK, TextFormat::Format("voice clip of {0} bytes dropped: empty, damaged or too long",
                                                               res.audio_buf().size()));
    return;
  }
  mPlayRoutine.Stop();
  // The clip has one channel, so the number of samples is also its length in frames.
  auto clip = engine::SampleClip::Create("Recv", static_cast<int>(samples.size()), 1, ChatDef::AUDIO_SAMPLE_FREQ);
  if (!clip) return;
  clip->SetData(samples, 0);
  mRecvClip = clip;
  mPlayRoutine = StartCoroutine(crPlayClip(clip));
}

engine::Routine UIChat::crPlayClip(std::shared_ptr<engine::SampleClip> clip) {
  PubAudioPlayer* pub = PubAudioPlayer::Cur();
  engine::AudioSource* music = pub ? pub->Music.Get() : nullptr;
  // A playback that cuts an earlier one short keeps the volume the earlier one found.
  if (!mMutedMusic) mMutedMusic = music ? music->volume : 1.0f;
  if (music) music->volume = 0;
  FormKit::Show(goFGBlock, true);
  if (fnPlayClip) fnPlayClip(clip);
  LogMgr::Log(LogMgr::LOG_SYSTEM, TextFormat::Format("voice clip playing: {0} s", clip->length));
  // One second is added to the clip's length, so a clip of 3 seconds keeps the music muted and the
  // block up for 4.
  co_await engine::WaitForSeconds(clip->length + 1.0f);
  _RestoreMusic();
  FormKit::Show(goFGBlock, false);
}

void UIChat::_RestoreMusic() {
  // An engaged mMutedMusic means the music is muted by a clip. Resetting it below lets the next
  // clip store the volume afresh, even if the music source has gone in the meantime.
  if (!mMutedMusic) return;
  PubAudioPlayer* pub = PubAudioPlayer::Cur();
  if (engine::AudioSource* music = pub ? pub->Music.Get() : nullptr) music->volume = *mMutedMusic;
  mMutedMusic.reset();
}

// ---------------------------------------------------------------- template bindings

bool UIChat::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnSelChatType") {
    // This is the one control that needs its argument. A missing argument or a component that is
    // no toggle becomes null, which OnSelChatType ignores.
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    OnSelChatType(dynamic_cast<widgets::Toggle*>(c));
  } else if (name == "SendChat") SendChat();
  else if (name == "OnClose") OnClose();
  else if (name == "OnBtnBlackList") OnBtnBlackList();
  else if (name == "OnBackFromPrivateChat") OnBackFromPrivateChat();
  else if (name == "OnChatRecordOn") OnChatRecordOn();
  else if (name == "OnChatRecordOff") OnChatRecordOff();
  else if (name == "OnAnmShowDone") OnAnmShowDone();
  else return false;
  return true;
}
