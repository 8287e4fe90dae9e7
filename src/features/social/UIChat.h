#pragma once
// The town's full chat form (the big "UIChat" and the mini "UIChatMini" share it): channel
// tabs with unread dots, the chosen tab's list of the chat model, the text input, the
// hold-to-talk button with its recorder, the private conversation picker and the black list.
// It sends through the chat model and takes chat updates only while shown. A voice answer
// it receives while shown is decoded and played on the toolkit's sound source with the music
// muted; the music's volume is given back afterwards, and a hold released too soon (under
// 0.1 s) stops the recording and gives the sound back, sending nothing. Owned by the hub;
// main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Def/RoleTip.pb.h"
#include "Def/Team.pb.h"
#include "Msg/GetAudio.pb.h"
#include "actor/MainRoleNotifier.h"
#include "features/social/ChatAudioRecord.h"
#include "features/social/ChatMgr.h"
#include "features/social/UIChatLine.h"
#include "features/social/UIChatPanels.h"
#include "platform/engine/AudioSamples.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class FunctionParamSet;

class UIChat : public UIForm, public UIChatColors, public ChatMgr::Listener, public MainRoleNotifier::Listener, public widgets::MessageReceiver {
 public:
  enum eTab : int32_t { WORLD = 1, PRIVATE = 2, GUILD = 3, SYSTEM = 4, INTERACTIVE = 7, ROOM = 9 };
  static constexpr int32_t kCONST_CHAT_WORLD_LEVEL = 502511, kCOUNTER_TIMES_CHAT_WORLD = 2502;
  static constexpr float kMinRecordSeconds = 0.1f;

  // Plays a decoded mono clip at AUDIO_SAMPLE_FREQ on the toolkit's sound source; unset, the
  // clip is only logged.
  static inline std::function<void(const std::shared_ptr<engine::SampleClip>&)> fnPlayClip;

  static UIChat* Cur() { return _instance.Get(); }

  int32_t mCurChannel = SYSTEM;
  std::optional<Def::RoleTip> mCurChatter;
  bool bIsRecording = false;
  float mLastSoundVolume = 1;
  int32_t EndTime = 0;
  std::vector<std::string> broadCastRecordList;

  engine::Handle<engine::GameObject> plInput, plChatList, plPrivChatTarget, goIsRecording, goFGBlock, btnRecord;
  engine::Handle<UIList> uilstChat;
  engine::Handle<UIWidgetRepositioner> szChat;
  engine::Handle<widgets::ScrollView> svChat;
  engine::Handle<widgets::Label> txtPrivChatTarget, chatTimesLabel, timesLeftLabel;
  engine::Handle<widgets::InputField> edtInput;
  engine::Handle<UIChatChannelSel> mChannelSel;
  engine::Handle<UIChatTargetSelPl> mUITargetSel;
  engine::Handle<UIChatBlackListPl> mUIBlackList;
  engine::Handle<ChatAudioRecord> mAudioRecord;
  engine::Handle<widgets::Animator> antForm;

  void ChangeChatTarget(const FunctionParamSet& fps);
  void OnClose();
  // The voice answer of the big chat: decoded and played; a damaged one is dropped.
  void OnRecvAudioData(const Msg::GetAudio::Res& res);
  void OnSelChatType(widgets::Toggle* tg);
  void _OnSelChannel(int32_t tab);
  void SendChat();
  void OnBtnBlackList();
  void OnBackFromPrivateChat();
  void OnChatRecordOn();
  void OnChatRecordOff();
  void OnAnmShowDone();
  void cbSelChatTarget(const Def::RoleTip& rt, const std::string& op);
  void _RefreshChatList();
  void _RefreshChatNotifyStat();
  void _SetSendTimes();

  // The samples of a voice payload; none when it is empty, damaged or too long.
  static std::optional<std::vector<float>> DecodeAudio(const std::string& buf);
  // The join routine of an advertised team, shared with the small chat.
  static void JoinAdvertisedTeam(const Def::Team& team);

  void OnChatUpdate(const Msg::Chat::Res& chat) override;
  void OnCounterUpdate(const Def::Counter*, const Def::Counter&) override { _SetSendTimes(); }

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIChat>& b);

  // The playback in progress: whether the music was muted for it and the volume it had.
  bool IsPlayingClip() const { return mMutedMusic.has_value(); }
  // The last clip received, as played.
  std::shared_ptr<engine::SampleClip> mRecvClip;

 protected:
  void _OnAwake() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  engine::Routine crHide() override;
  void Update() override;

 private:
  void _ShowList(const ChatMsgList* list);
  void _ShowSystemView();
  void _ShowListWith(bool bInput);
  void _FinishRows(int n);
  void _StopRecordingMark();
  void _RestoreMusic();
  engine::Routine crRebuild();
  engine::Routine crPlayClip(std::shared_ptr<engine::SampleClip> clip);

  engine::RoutineHandle mPlayRoutine;
  std::optional<float> mMutedMusic;
  static inline engine::Handle<UIChat> _instance;
};
