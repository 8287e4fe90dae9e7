#pragma once
// The town's room for one-against-one athletics duels (teams of type 21): the player's side
// on the left, the opponent's on the right; the owner invites, advertises, matches at random
// and starts; both can exchange quick lines, kick and befriend. A pushed match success fills
// the matched-duel record through a hook. The room keeps its own copy of the team list, so
// leaving it never empties the team model's list. Template "UIAthleticsMatch"; main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "Def/Team.pb.h"
#include "Msg/Chat.pb.h"
#include "Msg/SetEvent.pb.h"
#include "data/SetEventNotifier.h"
#include "features/social/ChatMgr.h"
#include "features/social/TeamMgr.h"
#include "features/social/UITeamSelFriend.h"
#include "fx/ui/UIPlayer3D.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UICountDown.h"
#include "ui/UIForm.h"
#include "ui/UISwitchWidgets.h"

class UIAthleticsMatch : public UIForm,
                         public ChatMgr::Listener,
                         public TeamMgr::Listener,
                         public SetEventNotifier::Listener,
                         public widgets::MessageReceiver {
 public:
  static constexpr int32_t COUNTER_WIN_TIMES = 10000221;
  static constexpr int32_t EVENT_MATCH_SUCCESS = 206102;
  static constexpr int32_t MATCH_MODE_DUEL = 21;
  static constexpr int32_t kInviteLevel = 16;
  static constexpr int kAdvertSeconds = 20;

  // The matched-duel record: filled from a success event (false when refused) and cleared;
  // assigned by the process wiring.
  static inline std::function<bool(const Msg::SetEvent::Res&)> fnFillDuelMatch;
  static inline std::function<void()> fnClearDuelMatch;
  // The battle-button layout the duel mode kept, written back to its preference on close.
  static inline std::function<int32_t()> fnOldBtnModel;

  // The last team update's list, a copy of the team model's.
  std::optional<std::vector<Def::Team>> tm;
  std::optional<Config::SceneBase::Item> sconf;
  bool cutdowning = false;
  bool cdFlag1 = false, cdFlagP1 = false;
  // The quick lines' fill, 1 when a line went out, down by 0.01 a frame.
  float fCdFill = 0;
  int64_t m_sendID = 0;

  engine::Handle<UICountDown> cdChat;
  engine::Handle<UIPlayer3D> p3dPlayerModel, p3dCompetitivePlayerModel;
  engine::Handle<widgets::Label> selfName, selfWinTimes, competitiveName, competitiveWinTimes;
  engine::Handle<widgets::Sprite> selfHeadPic, competitiveHeadPic;
  engine::Handle<widgets::Button> iniviteBattleButton, startBattleButton, m_StartMatchBtn, m_CancelMatchBtn, kickButton,
      addFriend, onwerAddFriend;
  engine::Handle<engine::GameObject> competitivePanel, playDescPanel, m_InviteFriend, m_ChatBg, m_trAnchorForm;
  engine::Handle<UITeamSelFriend> m_SelFriend;
  // The small chat strip's notification mark.
  engine::Handle<engine::GameObject> m_ChatSmallNotif;
  engine::Handle<widgets::Sprite> cdStartImage, cdWaitImage, cdStaImage;
  engine::Handle<UIChildrenSwitcher> m_Switcher;
  engine::Handle<engine::GameObject> m_MainRoleSpeak, m_Speak;
  engine::Handle<widgets::Label> m_MainRoleContent, m_OtherContent;

  void OnClose();
  void OnTeamUpdate(const std::vector<Def::Team>* lst, int32_t oper) override;
  void OnRoleDataOK() override { _ShowTeamRoles(); }
  void OnChatUpdate(const Msg::Chat::Res& chat) override;
  void OnSetEvent(const Msg::SetEvent::Res& res) override;

  void OnStartBattle();
  void OnMathBattle();
  void OnCancelMatchBattle();
  void OnIniviteBattle();
  void OnBtnInviteFr();
  void OnInviteOne() { OnBtnInviteFr(); }
  void CBInviteFriend(int64_t id, int32_t rank);
  void OnKickHandler();
  void addOnwerFriend();
  void OnAddFriendHandler() { addOnwerFriend(); }
  void startGame();
  void waitGame();
  void strategyGame();
  void OnBtnChat();
  void ShowDescPanel();
  void HideDescPanel();
  void InvokeUIChat(const FunctionParamSet* fps);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIAthleticsMatch>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void Update() override;
  engine::Routine crHide() override;

 private:
  void _ShowTeamRoles();
  void _RefreshChatMark();
  void _SendQuickLine(int32_t text);
  void _SetFills(float f);
  void _CBTimeZero();
  // The last member over all teams who is not the player; none when the room holds nobody else.
  const Def::RoleTip* _Other() const;
  engine::Routine _crHideBubble(engine::Handle<engine::GameObject> bubble);

  FormKit::ShownSubscriptions mShown;
};
