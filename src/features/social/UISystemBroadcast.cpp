/*
 * Queues system broadcasts from chat and game events and shows them one at a time in a marquee.
 * The listeners only append to _broadCastList; Update takes the front record when nothing is
 * playing, and _crPlay shows its text for a fixed time. The isplaying flag links the two and holds
 * the queue back meanwhile.
 */
#include "features/social/UISystemBroadcast.h"

#include "Def/Common.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "data/LocalMessageConf.h"
#include "features/quest/QuestConfMgr.h"
#include "lobby/Lobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/UIFormRes.h"

namespace {

constexpr int32_t kSysPopup = 601101, kGMPopup = 900003, kDominationWin = 207001, kDominationLoseTerm = 207003,
                  kFirstBlood = 207004, kGuildDungeon = 102546;

std::string RoleName(const Def::Event& e) { return e.has_role_tip_a() ? e.role_tip_a().name() : std::string(); }

std::string GMText(const Def::Event& e) {
  // An unknown message id gives an empty text, which _crPlay treats as nothing to show. Without a
  // role card the message is returned unformatted.
  const Config::LocaleMessage::Item* row = LocalMessageConf::Instance().GetMesById(e.arg_a());
  if (!row) return {};
  return e.has_role_tip_a() ? TextFormat::FormatData(row->msg(), e.role_tip_a().name()) : row->msg();
}

}  // namespace

void UISystemBroadcast::MakeSureUIExist() {
  // goUI stays unset when no anchor is found, so a later call tries again; once it is loaded,
  // further calls do nothing.
  if (goUI) return;
  engine::Engine* e = engine::Engine::Current();
  engine::GameObject* anchor = e ? e->Find("Anchor_Center_Up") : nullptr;
  if (!anchor) return;
  goUI = UIFormRes::LoadUIObject("UISysBroadCast", "Prefab/GUI/UISysBroadCast", anchor->transform());
}

std::string UISystemBroadcast::TextOf(const Record& rec) {
  if (const auto* chat = std::get_if<Msg::Chat::Res>(&rec)) return chat->content();
  const auto* e = std::get_if<Def::Event>(&rec);
  if (!e) return {};
  switch (e->event()) {
    case kSysPopup:
      // A quest row for arg_a wins; without one the same id is looked up among the local messages.
      if (QuestConfMgr::DetailRow row = QuestConfMgr::Instance().GetQuestDetailConf(e->arg_a()))
        return TextFormat::FormatData(row->brief(), RoleName(*e));
      return GMText(*e);
    case kGMPopup:
      return GMText(*e);
    case kDominationWin:
    case kDominationWin + 1:
    case kDominationLoseTerm:
      // Values up to 5 give no text; 6 selects text 759 and anything above it 760.
      if (e->arg_a() <= 5) return {};
      return TextFormat::FormatData(GameLang::GetText(e->arg_a() == 6 ? 759 : 760), RoleName(*e));
    case kFirstBlood:
      return TextFormat::FormatData(GameLang::GetText(761), RoleName(*e));
    case kGuildDungeon:
      return GameLang::GetText(1120);
    default:
      return {};
  }
}

// Listening from creation: a broadcast that arrives in the frame the screen is built, before
// the marquee's first frame, is not lost.
void UISystemBroadcast::Awake() {
  mLifelong.JoinInstance<ChatMgr>(this);
  mLifelong.JoinInstance<EventMgr>(this);
}

void UISystemBroadcast::Start() {
  Instance = this;
  _HidePanel();
}

void UISystemBroadcast::OnDestroy() {
  mLifelong.LeaveAll();
  Instance = nullptr;
}

void UISystemBroadcast::OnChatUpdate(const Msg::Chat::Res& chat) {
  if (chat.channel() == Def::CHAT_CHANNEL_SYSTEMPOPUP) _broadCastList.emplace_back(chat);
}

void UISystemBroadcast::OnEventUpdate(const Def::Event& evt) {
  LogMgr::Log(LogMgr::LOG_SYSTEM, "-----Def.Event++" + std::to_string(evt.arg_a()) + std::to_string(evt.event()));
  switch (evt.event()) {
    case kSysPopup:
    case kGMPopup:
    case kDominationWin:
    case kFirstBlood:
    case kGuildDungeon:
      _broadCastList.emplace_back(evt);
      break;
    default:
      break;
  }
}

void UISystemBroadcast::Update() {
  if (_broadCastList.empty() || isplaying) return;
  // The record leaves the queue before the checks below, so one that is filtered out is dropped
  // for good and the next is looked at on a later frame.
  Record rec = std::move(_broadCastList.front());
  _broadCastList.pop_front();
  if (std::holds_alternative<std::monostate>(rec)) return;
  if (const auto* e = std::get_if<Def::Event>(&rec); e && e->event() == kSysPopup) {
    // Away from the towns only the main role's own announcements are shown.
    const MainRole* me = PlayerManager::CurMainRole();
    if (!Lobby::Cur() && e->has_role_tip_a() && (!me || e->role_tip_a().id() != me->i64ID())) return;
    // Only popups that passed the filter are also handed to the chat's list.
    ChatMgr::broadCastList.push_back(*e);
  }
  _HidePanel();
  StartCoroutine(_crPlay(TextOf(rec)));
}

engine::Routine UISystemBroadcast::_crPlay(std::string text) {
  // Returns before isplaying is set, so an empty text does not hold up the next record.
  if (text.empty()) co_return;
  if (txtChat) txtChat->SetText(text);
  if (goPanel) goPanel->SetActive(true);
  isplaying = true;
  LogMgr::Log(LogMgr::LOG_UI, "notice: marquee " + text);
  co_await engine::WaitForSeconds(kShowSeconds);
  _HidePanel();
  // Cleared after the panel is hidden; until then Update takes nothing from the queue.
  isplaying = false;
}

void UISystemBroadcast::_HidePanel() {
  if (goPanel) goPanel->SetActive(false);
}
