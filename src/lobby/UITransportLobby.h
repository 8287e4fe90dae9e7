#pragma once
// The escort lobby's hub form (its screen root): the main role's escort status with its
// progress and count-down, the section band, the robbery and startable-escort notices, the
// reward panel of a finished escort and the rewards of escort mails; it opens the lobby's
// feature forms and keeps its own two form histories. Its static loader also shows the
// escort forms under whichever hub is current. Owned by the lobby's scene; main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Mail.pb.h"
#include "Msg/SetEvent.pb.h"
#include "core/FunctionParamSet.h"
#include "data/EventLogMgr.h"
#include "data/ServerVariableMgr.h"
#include "data/SetEventNotifier.h"
#include "item/ItemContainer.h"
#include "item/ItemDef.h"
#include "item/ItemOPNotifier.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/lua/LuaState.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIFormStack.h"
#include "ui/UIList.h"
#include "ui/UIView.h"
#include "ui/UIWidgetRepositioner.h"

class UIForm;
class UICountDown;
class UILuaNode;
class PlayerInfoBoardContainer;
namespace engine {
class GameObject;
}

class UITransportLobby : public UIView,
                         public SetEventNotifier::Listener,
                         public ServerVariableMgr::Listener,
                         public ItemOPNotifier::Listener,
                         public EventLogMgr::Listener,
                         public widgets::MessageReceiver {
 public:
  static constexpr std::string_view kBundle = "UITransport";
  enum class eTransportStatus { unAccept = 0, accept = 1, success = 2 };
  // The escort quest of the main role: its index, status (2 running, 3 finished) and start.
  struct EscortQuest {
    int32_t idx = 0;
    int32_t status = 0;
    int32_t stamp = 0;
  };
  static constexpr int32_t QUEST_STATUS_ACCEPTED = 2;
  static constexpr int32_t QUEST_STATUS_SUCCESS = 3;
  static constexpr int32_t QUEST_STATUS_DONE = 5;
  static constexpr int32_t COUNTER_ESCORT_AWARD = 11000500;
  static constexpr int32_t MAIL_TYPE_ESCORT = 10010;

  // Hooks of the process wiring (quests, mail, tickets and the fight HUD's panels are above
  // the towns): the escort quest; whether another escort may start today; the quest and mail
  // listeners of a hub (on/off); the main role's HP and state panels bound, their per-frame
  // step; the inspire panel's refresh; the result form of mailed rewards; an escort mail.
  static inline std::function<std::optional<EscortQuest>()> fnEscortQuest;
  static inline std::function<bool()> fnTicketsLeft;
  static inline std::function<void(UITransportLobby*, bool)> fnListen;
  static inline std::function<void(UITransportLobby*)> fnBindSelfPanels;
  static inline std::function<void(UITransportLobby*, float)> fnUpdateSelfPanels;
  static inline std::function<void(engine::GameObject*)> fnUpdateInspire;
  static inline std::function<void(engine::GameObject* win, const ItemContainer&)> fnShowResult;
  static inline std::function<std::optional<Def::Mail>()> fnGetRewardMail;
  // The broadcast marquee made sure of (it is a social form).
  static inline std::function<void()> fnMakeSureBroadcast;

  // The form of that template, loaded once and shown by the current hub; none without a hub
  // or the template.
  static UIForm* InvokeForm(std::string_view tmpl);
  // The panel of that template, loaded once and activated; none without a hub or the template.
  static engine::GameObject* InvokePanel(std::string_view tmpl);
  // The loaded object of that template; none before it is loaded.
  static engine::GameObject* Find(std::string_view tmpl);

  // Template fields.
  engine::Handle<PlayerInfoBoardContainer> mInfoBoardRoot;
  engine::Handle<UIForm> mChatBig, mUIRulingBattle, mBuyMoney;
  engine::Handle<UILuaNode> mLuaUILobby;
  engine::Handle<engine::GameObject> SelfUstate, SelfHP;
  engine::Handle<widgets::Animator> anmFade;
  float fLastUpdateEllaps = 0;
  UIFormStack stkForms;
  UIFormStack stkModalForms;
  engine::Handle<engine::GameObject> goRecordNotif;
  engine::Handle<widgets::Sprite> progTransportTime;
  engine::Handle<widgets::Label> txtRemainTime;
  engine::Handle<widgets::Sprite> iconNotif;
  engine::Handle<UICountDown> remainCd;
  engine::Handle<widgets::Label> tranAim;
  engine::Handle<engine::GameObject> PlReward;
  engine::Handle<UIList> uilstAwardItem;
  engine::Handle<UIGrid> grAwardItem;
  engine::Handle<UIForm> mRobbery;
  engine::Handle<engine::GameObject> goNotifyTransport;
  float fEllapsSinceNoForm = 0;
  eTransportStatus _curStatus = eTransportStatus::unAccept;
  engine::Handle<engine::GameObject> mUIWin;
  engine::Handle<UIForm> mUITransportSelect;
  engine::Handle<engine::GameObject> playDescPanel, m_UIInspireTransform, transDaily;

  void OnMainRoleComplete();
  void InvokeBuyGold();
  void InvokeUICharge();
  UIForm* GetActiveNonModalForm() const { return stkForms.GetTopForm(); }
  UIForm* GetActiveModalForm() const { return stkModalForms.GetTopForm(); }
  bool IsBlockingClick() const { return fEllapsSinceNoForm < 0.1f; }

  void OnBtnLobby();
  void OnBtnChat();
  void InvokeUIChatWorld();
  void InvokeUIChat(const FunctionParamSet& fps);
  void InvokeRulingBattleField(const FunctionParamSet& fps);
  void InvokeUIRank();
  void InvokeUITransportShop();
  void InvokeUIChargePanel(const std::string& sType);
  // The escort choice; refused on the HUD while an escort runs or waits for its reward.
  void InvokeTransportSelect();
  void OnBtnReward();
  void OnReward();
  void ShowDescPanel();
  void HideDescPanel();
  void ShowInspireUI();
  void ShowDialy();
  void ShowFormAnimated(UIForm* fr, const FunctionParamSet* fps);
  void SetPosition(engine::Vector3 vWorld);
  std::optional<Def::Mail> GetRewardMail() const;
  void OnCountDownZero(UICountDown*) {}
  void cbUIRelive(int32_t type);

  // Status, band and notices.
  void FreshMyStatus();
  void ShowAim();
  void EscortNotif();
  // The rewards of an escort mail, shown on the result form.
  void OnMailAdd(const Def::Mail& mail);
  void OnMailUpdate(const Def::Mail& mail, int32_t nOldStatus);
  void OnQuestChanged() { FreshMyStatus(); }

  void ShowForm(UIForm* fr, bool bModal, const FunctionParamSet* fps) override;
  void HideForm(UIForm* fr) override;

  void OnSetEvent(const Msg::SetEvent::Res&) override { FreshMyStatus(); }
  void OnVariableUpdate(const Def::Variable&) override {}
  void OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) override;
  void OnEventLogUpdate(const Def::Event&) override { EscortNotif(); }
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;

  static void RegisterFields(engine::ComponentTypeBuilder<UITransportLobby>& b);

 protected:
  void _Awake() override;
  void _OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static engine::GameObject* _Load(std::string_view tmpl);
  static inline std::map<std::string, engine::Handle<engine::GameObject>, std::less<>> mapLoaded;
  // A feature form of `bundle`/`tmpl` into `slot` under the form anchor (modal: the modal one).
  UIForm* _LoadForm(engine::Handle<UIForm>& slot, std::string_view bundle, std::string_view tmpl, bool bModal);
  void _RefreshQuestProgress();
  void _CallLua(std::string_view member, const lua::LuaValues& args);
  void _DisplayResult(const ItemContainer& gains);
  void _PlayFade(const char* state, float normalizedTime);
  engine::Routine crHideForm(UIForm* fr);
  engine::Routine crShowFormAnimated(UIForm* fr, FunctionParamSet fps);
  engine::Routine crRulingBattleField(FunctionParamSet fps);

  FormKit::ShownSubscriptions mWhileEnabled;
};

// The escort hub's background: a tap on it is a tap into the lobby's scene.
class UITransportLobbyBG : public engine::Component, public widgets::MessageReceiver {
 public:
  void OnClick();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
};

void RegisterTransportLobbyComponents(engine::ComponentRegistry& reg);
