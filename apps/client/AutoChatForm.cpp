/*
 * Walks the town's chat and bug report forms stage by stage, each stage waiting for its condition,
 * acting on the form and moving on through _Next. Update first applies two checks common to the
 * working stages, a vanished hub and the time limit, so a stage that has to wait simply returns.
 * Forms are fetched from the hub every frame and not kept. The voice part depends on order: the
 * tone source is set before recording starts and stays set until OnDestroy.
 */
#include "AutoChatForm.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AutoForms.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "features/social/ChatMgr.h"
#include "features/social/MailManager.h"
#include "features/social/UIBugReport.h"
#include "features/social/UIChat.h"
#include "features/social/UIChatLine.h"
#include "features/social/UIChatSmall.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Microphone.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "ui/UIList.h"

namespace {
void ChatFormLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoChatForm: " + text); }

// A 440 Hz tone of kToneSeconds, then silence: what the player said into the microphone.
std::vector<float> Tone(int frequency, int maxSamples) {
  // At 16000 Hz this is 2.0 * 16000 = 32000 samples, or maxSamples if that is smaller.
  const int n = std::min(maxSamples, static_cast<int>(AutoChatForm::kToneSeconds * static_cast<float>(frequency)));
  std::vector<float> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    s[static_cast<size_t>(i)] = 0.6f * std::sin(2.0f * 3.14159265f * 440.0f * static_cast<float>(i) / static_cast<float>(frequency));
  return s;
}

}  // namespace

// Restarts the clock with each stage, so kStepSeconds holds for a stage and not for the whole
// walk.
void AutoChatForm::_Next(Stage s) {
  mStage = s;
  mTime = 0;
}

void AutoChatForm::_GiveUp(const std::string& what) {
  ChatFormLog("giving up: " + what);
  // Closes what this step may have left open, as a later step may wait for a bare hub. The hub
  // itself can be gone, which is one of the reasons to end up here.
  if (UILobby* hub = Lobby::UI()) {
    if (UIChat* c = ShownForm<UIChat>(hub->mChatBig)) c->OnClose();
    if (UIBugReport* b = ShownForm<UIBugReport>(hub->mUIBugReport)) b->OnClose();
  }
  _Next(Stage::done);
}

void AutoChatForm::OnDestroy() { engine::Microphone::ResetSource(); }

void AutoChatForm::Update() {
  mTime += engine().time().deltaTime;
  UILobby* hub = Lobby::UI();
  // Past this line the hub is not null in any working stage, and the cases below use it unchecked.
  if (mStage != Stage::wait && mStage != Stage::done && !hub) return _GiveUp("the town's hub went away");
  if (mStage != Stage::wait && mStage != Stage::done && mTime > kStepSeconds) return _GiveUp("no answer in time");
  UIChat* chat = hub ? ShownForm<UIChat>(hub->mChatBig) : nullptr;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      // On a bare hub.
      if (Held() || !town || !town->bMainRoleBuiltAlready || !hub || !PlayerManager::CurMainRole() ||
          hub->GetActiveNonModalForm()) {
        // The limit does not run while waiting for the turn; the clock starts with the first form.
        mTime = 0;
        return;
      }
      ChatFormLog("opening the chat form on the world tab");
      hub->InvokeUIChatWorld();
      _Next(Stage::open);
      break;
    }
    case Stage::open: {
      // Not open yet: tried again each frame until the common time limit.
      if (!chat) return;
      widgets::InputField* in = chat->edtInput.Get();
      if (!in) return _GiveUp("the chat form has no input");
      in->SetValue(kLine);
      ChatFormLog(std::string("sending \"") + kLine + "\" through the input, tab " + std::to_string(chat->mCurChannel));
      chat->SendChat();
      // Has to come before OnChatRecordOn, so that the recording hears the tone and not the
      // device's microphone.
      engine::Microphone::SetSource(Tone);
      ChatFormLog("holding the talk button");
      chat->OnChatRecordOn();
      _Next(Stage::talk);
      break;
    }
    case Stage::talk: {
      if (!chat) return _GiveUp("the chat form closed while recording");
      // Held for 2.0 + 0.5 = 2.5 seconds, so the whole tone fits in before the release.
      if (mTime < kToneSeconds + 0.5f) return;
      ChatAudioRecord* rec = chat->mAudioRecord.Get();
      ChatFormLog("releasing the talk button after " + std::to_string(rec ? rec->mCurAudioLen : 0.0f) + " s");
      chat->OnChatRecordOff();
      // Looked at only after the release, the point by which the clip has to exist.
      if (!rec || !rec->mAudioData) return _GiveUp("the recording made no clip");
      ChatFormLog("voice clip sent: " + std::to_string(rec->mAudioData->len) + " s in " +
                  std::to_string(rec->mAudioData->ms.size()) + " packed bytes");
      _Next(Stage::answer);
      break;
    }
    case Stage::answer: {
      if (!chat) return _GiveUp("the chat form closed before the answer");
      const Msg::Chat::Res* answer = nullptr;
      // The second account's voice answer, not the own clip's announcement.
      const ChatMsgList& world = ChatMgr::Instance().mChatWorld;
      const int64_t self = PlayerManager::CurMainRole()->mRoleInfo.id();
      // Searched from the newest line back, so an older voice line is not taken while a newer one
      // is there. An audio id of 0 marks a line without voice.
      for (int i = world.GetCount() - 1; i >= 0 && !answer; --i)
        if (const Msg::Chat::Res* m = world.GetByIndex(i); m && m->audio_id() != 0 && m->src_role().id() != self) answer = m;
      if (!answer) return;
      nAnswerId = answer->audio_id();
      UIList* rows = chat->uilstChat.Get();
      UIChatLine* line = nullptr;
      for (int i = 0; rows && i < rows->ActiveCount(); ++i)
        if (auto* l = dynamic_cast<UIChatLine*>(rows->At(i)); l && l->mChatMsg.audio_id() == nAnswerId) line = l;
      // The message can be in the model before the list has a row for it, so the search is
      // repeated next frame.
      if (!line) return;
      ChatFormLog("tapping " + answer->src_role().name() + "'s voice line " + std::to_string(nAnswerId) + " (" +
                  std::to_string(answer->audio_len()) + " s)");
      line->OnClickAudio();
      _Next(Stage::play);
      break;
    }
    case Stage::play: {
      if (!chat) return _GiveUp("the chat form closed before the clip came");
      // The tap only starts the fetch; the stage lasts until the clip is really playing.
      if (!chat->IsPlayingClip()) return;
      ChatFormLog("playing the fetched clip with the music muted");
      chat->OnClose();
      _Next(Stage::small);
      break;
    }
    case Stage::small: {
      // Waits for the closed chat form to be gone, since otherwise the check after the tap below
      // could find the old form.
      if (chat) return;
      engine::GameObject* go = hub->mChatSmall.Get();
      UIChatSmall* strip = go ? go->GetComponent<UIChatSmall>() : nullptr;
      if (!strip) return _GiveUp("the hub has no small chat");
      UIList* rows = strip->uilstChat.Get();
      ChatFormLog("the small chat lists " + std::to_string(rows ? rows->ActiveCount() : 0) + " row(s); tapping it");
      strip->OnClickMessageToType();
      if (UIChat* opened = ShownForm<UIChat>(hub->mChatBig)) {
        ChatFormLog("the tap opened the chat form on tab " + std::to_string(opened->mCurChannel));
        opened->OnClose();
      } else {
        // Only logged: the bug report does not depend on the small chat, so the walk goes on.
        ChatFormLog("the tap opened no chat form");
      }
      _Next(Stage::report);
      break;
    }
    case Stage::report: {
      if (chat) return;
      UIBugReport* form = ShownForm<UIBugReport>(hub->mUIBugReport);
      if (!form) {
        // Two waits before opening: half a second for the hub to settle, then until no other form
        // is up. The opened form is picked up on a later frame.
        if (mTime < 0.5f) return;
        if (hub->GetActiveNonModalForm()) return;
        ChatFormLog("opening the bug report form");
        hub->InvokeUIBugReport();
        // Set to 0.5 and not to 0, so the settling wait above is not served a second time.
        mTime = 0.5f;
        return;
      }
      if (widgets::InputField* in = form->inpSendContent.Get()) in->SetValue(kReport);
      ChatFormLog(std::string("filing the bug report \"") + kReport + "\"");
      form->OnSubmit();
      _Next(Stage::reported);
      break;
    }
    case Stage::reported: {
      UIBugReport* form = ShownForm<UIBugReport>(hub->mUIBugReport);
      widgets::Label* history = form ? form->txtMsg.Get() : nullptr;
      // A history text that is no longer empty is taken as the sign that the report was accepted.
      if (!history || history->text().empty()) return;
      ChatFormLog("the report was taken; the history reads: " + history->text());
      form->OnClose();
      _Next(Stage::done);
      break;
    }
    case Stage::done:
      break;
  }
}
