/*
 * Keeps a compact chat list in step with the chat model and the event stream. Start subscribes to
 * both managers and enters the strip in a static list, through which RefreshAllChatNotif reaches
 * the live strips. An incoming chat message is remembered and the rows are rebuilt; a popup event
 * rebuilds them after a short delay. When the layout lacks children, the rebuild schedules one
 * later layout pass. A tap acts on the remembered message, whichever row is on screen.
 */
#include "features/social/UIChatSmall.h"

#include <algorithm>
#include <cmath>

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "features/social/ChatText.h"
#include "features/social/UIChat.h"
#include "features/social/UIChatLine.h"
#include "lobby/Lobby.h"
#include "lobby/ViceLobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobby.h"
#include "platform/widgets/Button.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"

namespace {
// Gives 0 while there is no main role.
int64_t StripSelfId() {
  MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.id() : 0;
}
}  // namespace

// ---------------------------------------------------------------- rows

void UIChatSmallLine::ShowChat(const Msg::Chat::Res& msg, int32_t i) {
  mChatMsg = msg;
  curListIndex = i;
  // Only the name needs the check, to avoid a lone colon. For a missing sender protobuf returns
  // the default message, so the class and level below read as defaults.
  if (widgets::Label* l = txtName.Get()) l->SetText(msg.has_src_role() ? msg.src_role().name() + ":" : std::string());
  if (widgets::Sprite* s = picClass.Get()) s->SetSpriteName(RoleInfoMgr::Instance().GetRoleFacePic(msg.src_role().cls()));
  if (widgets::Label* l = txtLvl.Get()) l->SetText(std::to_string(msg.src_role().lvl()));
  if (msg.audio_id() != 0) {
    LogMgr::LogWarning(LogMgr::LOG_SYSTEM, "小窗口不显示音频信息");
    return;
  }
  FormKit::Show(goTextPanel, true);
  response = UIChatLine::ParseTeams(msg.pb_buff());
  m_ChatMessageType = ChatMgr::IsTeamAdvert(msg) ? 1 : 0;
  // The row hides itself instead of being left out, so row numbers still match positions in the
  // message list.
  if (m_ChatMessageType == 1 && ViceLobby::Cur()) {
    gameObject()->SetActive(false);
    return;
  }
  if (widgets::Label* l = mTxt.Get()) l->SetText(ChatText::LineText(msg));
  // The text has to be set before this, since the background is fitted to the label; the line is
  // repositioned last, once the sizes are final.
  UIChatLine::FitBubble(picTxtBG.Get(), mTxt.Get());
  if (UIWidgetRepositioner* sz = szLine.Get()) sz->Reposition();
}

void UIChatSmallLine::ShowEvent(const std::string& text, int32_t i) {
  // An event text has no chat message behind it, so one left from an earlier use of the row is
  // dropped.
  mChatMsg.Clear();
  curListIndex = i;
  if (widgets::Label* l = txtName.Get()) l->SetText(UIChatLine::kSystemName);
  FormKit::Show(goTextPanel, true);
  if (widgets::Label* l = mTxt.Get()) l->SetText(text);
  UIChatLine::FitBubble(picTxtBG.Get(), mTxt.Get());
  if (UIWidgetRepositioner* sz = szLine.Get()) sz->Reposition();
}

// ---------------------------------------------------------------- the strip

void UIChatSmall::Start() {
  mLifelong.JoinInstance<ChatMgr>(this);
  mLifelong.JoinInstance<EventMgr>(this);
  sLive.push_back(this);
  if (txtChat && plChat) txtChat->SetText("");
  RefreshChatNotif();
}

void UIChatSmall::OnDestroy() {
  mLifelong.LeaveAll();
  // Takes out this strip and also any entry whose handle has gone dead.
  std::erase_if(sLive, [this](const engine::Handle<UIChatSmall>& h) { return !h || h.Get() == this; });
}

void UIChatSmall::RefreshAllChatNotif() {
  // Loops over a copy, so a strip that starts or is destroyed meanwhile cannot invalidate the
  // iteration.
  const std::vector<engine::Handle<UIChatSmall>> live = sLive;
  for (const auto& h : live)
    if (UIChatSmall* s = h.Get()) s->RefreshChatNotif();
}

// System messages do not count towards the mark, as the strip lists them itself.
void UIChatSmall::RefreshChatNotif() {
  const ChatMgr& cm = ChatMgr::Instance();
  FormKit::Show(picNotif, cm.mChatWorld.bHasNew || cm.mChatInteractive.bHasNew || cm.mChatGuild.bHasNew ||
                          cm.CheckHasNewPrivateChat());
}

void UIChatSmall::RefreshView() { RefreshSmallChatList(); }

void UIChatSmall::OnChatUpdate(const Msg::Chat::Res& msg) {
  // Kept whatever its channel, because a tap answers the latest message.
  chat = msg;
  ChatMgr::Instance().mChatSmall.MarkRead();
  RefreshSmallChatList();
}

void UIChatSmall::OnEventUpdate(const Def::Event& evt) {
  LogMgr::Log(LogMgr::LOG_SYSTEM, "-----Def.Event+small+" + std::to_string(evt.arg_a()) + std::to_string(evt.event()));
  if (evt.event() != kEVENT_SYS_POPUP) return;
  // Captures a handle rather than this: a strip destroyed within the 0.1 s makes the call do
  // nothing.
  engine::Handle<UIChatSmall> self(this);
  Invoke("SmallChatEvent", 0.1f, [self] {
    if (UIChatSmall* s = self.Get()) s->RefreshSmallChatList();
  });
}

void UIChatSmall::RefreshSmallChatList() {
  UIList* rows = uilstChat.Get();
  UIWidgetRepositioner* sz = szChat.Get();
  if (!rows || !sz) return;
  broadCastRecordList.clear();
  // Events without a text are dropped before counting. With 3 messages and 4 events, one of them
  // without text, n is 6 and row 3 shows event text 0.
  for (const Def::Event& e : ChatMgr::broadCastList)
    if (std::optional<std::string> t = ChatText::EventText(e)) broadCastRecordList.push_back(*t);
  const ChatMsgList& sys = ChatMgr::Instance().mChatSystem;
  const int nMsgs = sys.GetCount();
  const int n = nMsgs + static_cast<int>(broadCastRecordList.size());
  rows->Duplicate(n);
  // Messages first, then the event texts: the reverse of the chat form's system tab.
  for (int i = 0; i < n; ++i) {
    auto* row = dynamic_cast<UIChatSmallLine*>(rows->At(i));
    if (!row) continue;
    row->mOwner = this;
    if (i < nMsgs) row->ShowChat(*sys.GetByIndex(i), i);
    else row->ShowEvent(broadCastRecordList[static_cast<size_t>(i - nMsgs)], i);
  }
  sz->Reposition();
  if (widgets::ScrollView* sv = svChat.Get()) {
    sv->ResetPosition();
    sv->SetDragAmount(0, 1);
  }
  // Fewer children than rows means the layout ran too early, so it is repeated after 0.5 s. The
  // flag keeps further rebuilds from queueing a second pass until _Relayout clears it.
  if (static_cast<int>(sz->transform()->childCount()) < n && !isHaveNew) {
    isHaveNew = true;
    engine::Handle<UIChatSmall> self(this);
    Invoke("SmallChatLayout", 0.5f, [self] {
      if (UIChatSmall* s = self.Get()) s->_Relayout();
    });
  }
}

void UIChatSmall::_Relayout() {
  if (UIWidgetRepositioner* sz = szChat.Get()) sz->Reposition();
  if (widgets::ScrollView* sv = svChat.Get()) sv->ResetPosition();
  isHaveNew = false;
}

// Ignores the player's own message, then applies the level limit. An advertisement leads to
// joining its teams; other messages open the panel for their channel, and a channel without a tab
// does nothing.
void UIChatSmall::OnClickMessageToType() {
  if (!chat) return;
  const int64_t self = StripSelfId();
  if (chat->has_src_role() && chat->src_role().id() == self) return;
  MainRole* me = PlayerManager::CurMainRole();
  LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  // Without the manager the limit is 0 and no level is refused; without a main role the tap is
  // refused regardless.
  const int32_t need = fo ? fo->GetFunctionLimitLevel(5) : 0;
  if (!me || me->mRoleInfo.lvl() < need) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(336));
    return;
  }
  const std::vector<Def::Team> teams = UIChatLine::ParseTeams(chat->pb_buff());
  if (!chat->has_src_role()) return;
  if (!ChatMgr::IsTeamAdvert(*chat)) {
    const char* tab = chat->channel() == Def::CHAT_CHANNEL_GUILD      ? "Guild"
                      : chat->channel() == Def::CHAT_CHANNEL_PERSONAL ? "Private"
                      : chat->channel() == Def::CHAT_CHANNEL_WORLD    ? "World"
                                                                      : nullptr;
    if (!tab) return;
    // A copy, so the pointer passed on stays valid even if chat is replaced while the panel opens.
    const Def::RoleTip sender = chat->src_role();
    if (UILobby* hub = Lobby::UI()) hub->OnShowChatTypePanel(tab, &sender);
    return;
  }
  for (const Def::Team& t : teams) UIChat::JoinAdvertisedTeam(t);
}

// The mirror of OnDownArrow: one arrow is disabled and hidden, the other shown and enabled, so
// only one can be pressed at a time.
void UIChatSmall::OnUpArrow() {
  if (widgets::Sprite* bg = chatBg.Get()) bg->SetHeight(kGrownHeight);
  if (engine::GameObject* up = btnUpArrow.Get()) {
    if (auto* b = up->GetComponent<widgets::Button>()) b->SetIsEnabled(false);
    up->SetActive(false);
  }
  if (engine::GameObject* down = btnDownArrow.Get()) {
    down->SetActive(true);
    if (auto* b = down->GetComponent<widgets::Button>()) b->SetIsEnabled(true);
  }
}

void UIChatSmall::OnDownArrow() {
  if (widgets::Sprite* bg = chatBg.Get()) bg->SetHeight(kShrunkHeight);
  if (engine::GameObject* up = btnUpArrow.Get()) {
    if (auto* b = up->GetComponent<widgets::Button>()) b->SetIsEnabled(true);
    up->SetActive(true);
  }
  if (engine::GameObject* down = btnDownArrow.Get()) {
    if (auto* b = down->GetComponent<widgets::Button>()) b->SetIsEnabled(false);
    down->SetActive(false);
  }
}

bool UIChatSmall::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnClickMessageToType") OnClickMessageToType();
  else if (name == "OnUpArrow") OnUpArrow();
  else if (name == "OnDownArrow") OnDownArrow();
  else return false;
  return true;
}
