#pragma once
// The town's hub form: the current view while the town runs. It keeps a normal and a modal
// form history (3 each), announces every change of the active form, hides its own widgets
// while a form is active, hides the 3D town and switches to the UI frame rate while a
// full-screen form is on top, and swallows taps on the town for 0.1 s after the last form
// closed. Every feature form of the town opens through its Invoke... operations: each loads
// its form once (bundle or resource), keeps it in its cache field and reuses it.
//
// Widgets and panels of the template are optional: an absent one is skipped. Forms are
// children of the hub's anchors and die with it; the hub never destroys a form. Failures to
// load a form are logged by UIFormRes and show nothing. Created by the town mode from the
// bundle "UILobby"; owned by its object; main thread only.
#include <any>
#include <cstdint>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Def/Event.pb.h"
#include "Def/Role.pb.h"
#include "Def/RoleTip.pb.h"
#include "actor/MainRoleNotifier.h"
#include "core/FunctionParamSet.h"
#include "data/EventLogMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "item/UITipSkillOpen.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/lua/LuaState.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"
#include "ui/UIFormEventNotifier.h"
#include "ui/UIFormStack.h"
#include "ui/UIMessageBox.h"
#include "ui/UIView.h"

class Player;
class SceneZone;
class UIForm;
class UILuaNode;
class SkillItem;
class ItemContainer;

class UILobbySysEntrance;
class UILobbyFuncNotif;
class UIRecommandEquipPl;
class UILobbyMessageTipBtn;
class UIMyPlayerPanel;
namespace engine {
class GameObject;
}
namespace widgets {
class Animator;
class Camera;
class Button;
class Label;
class Sprite;
}  // namespace widgets

class UILobby : public UIView,
                public UIFormEventNotifier::FormChangeListener,
                public ItemOPNotifier::Listener,
                public MainRoleNotifier::Listener,
                public EventLogMgr::Listener,
                public ItemPackage::Listener,
                public EquipmentList::Listener,
                public widgets::MessageReceiver {
 public:
  UILobby();

  // Hooks to the areas above the hub, assigned by the process wiring: the quest manager's
  // listener list (add or remove the hub's quest listener), the game link's reconnect, and
  // the month-card quest test (quest 20010 of type 12 in status 3).
  static inline std::function<void(UILobby*, bool)> fnQuestListen;
  static inline std::function<bool()> fnCanReconnect;
  static inline std::function<void()> fnReconnect;
  static inline std::function<bool()> fnHasMonthQuest;
  // The guide's queued actions are dropped.
  static inline std::function<void()> fnGuideClear;
  static inline std::function<int32_t()> fnSecondsBeforeDomanation;  // -1000000 when none today
  // The reward tip of the domination battle (rank reward row 10/1 and its count-down).
  static inline std::function<void()> fnShowDomanationReward;
  // The skills of the role's class it lacks and whose level it reached, in class order.
  static inline std::function<std::vector<int32_t>()> fnSkillsReadyToActivate;
  // The gained-item display, the fight panel's features, the gain-awards panel.
  static inline std::function<void(UILobby*, const std::vector<ItemIdxNumPair>&, int32_t)> fnOnGainItems;
  static inline std::function<bool(int32_t)> fnFightHasFuncSys;
  static inline std::function<void()> fnHideGainAwards;
  // Titles: wear one that arrived, find a worn or held one by its row.
  static inline std::function<void(const ItemPtr&)> fnReqTitle;
  // What the star-up tip and the auto-battle form do once shown; their forms come later.
  static inline std::function<void(UIForm*, const std::shared_ptr<SkillItem>&)> fnSkillUpStarShowSkill;
  static inline std::function<void(UIForm*, const std::any&)> fnAutoProcStart;
  static inline std::function<void(UIForm*, const std::vector<std::shared_ptr<ItemContainer>>&, int32_t)>
      fnAutoProcStartCrusadeSweep;
  static inline std::function<bool(int32_t)> fnFindMyTitle;
  // The team manager's acceptance of an invitation.
  static inline std::function<void(int64_t)> fnSendAcceptInvite;
  // The chat forms' channel switch.
  static inline std::function<void(UIForm*, const FunctionParamSet&)> fnChangeChatTarget;
  // The guide's quest entry (the quest shown in the hub's quest panel).
  static inline std::function<void()> fnInvokeQuestGuide;
  // The role view: its target player, another player's display.
  static inline std::function<void(UIForm*, Player*)> fnSetTargetPlayer;
  static inline std::function<void(UIForm*, const Def::Role&)> fnShowOtherPlayer;
  // NPC dialogs by id (town dialogs when `lobby`): known, and handed to the dialog form.
  static inline std::function<bool(int64_t, bool lobby)> fnHasDialog;
  static inline std::function<void(UIForm*, int64_t, bool lobby)> fnSetDialog;
  // Skills already tipped, for the process: the skill announcement's own list.
  static inline std::vector<int32_t>& lstSkillTipShown = UITipSkillOpen::lstAlreadyShown;

  // Fields of the template (read only by the code).
  engine::Handle<engine::GameObject> mInfoBoardRoot;
  engine::Handle<engine::GameObject> mChatSmall;
  engine::Handle<engine::GameObject> plQuestGuide;
  engine::Handle<UIMyPlayerPanel> plMyPlayer;
  engine::Handle<UILobbySysEntrance> mSysEntrance;
  engine::Handle<engine::GameObject> goFightBtn;
  engine::Handle<UILobbyFuncNotif> mFuncNotif;
  engine::Handle<UIRecommandEquipPl> mRecomEqPl;
  engine::Handle<UILuaNode> mLuaUILobby;
  engine::Handle<engine::GameObject> trAllActivityBtns;
  engine::Handle<widgets::Animator> anmFade;
  std::vector<engine::Handle<engine::GameObject>> arToggleWidgets;
  engine::Handle<widgets::Button> btnWillOpen;
  engine::Handle<engine::GameObject> mJS5;
  engine::Handle<engine::GameObject> plMoney;
  engine::Handle<engine::GameObject> teamNotice;
  engine::Handle<widgets::Label> pveInviteMessage;
  engine::Handle<UILobbyMessageTipBtn> mTipBtn;
  engine::Handle<engine::GameObject> mTopGroupGrid;
  engine::Handle<engine::GameObject> mDownGroupGrid;
  engine::Handle<engine::GameObject> picNotifyBountyQuest;

  // Form caches, null until first loaded.
  engine::Handle<UIForm> mChatBig, mChatMini, mUIRoleView, mUIEquipStr, mUIEquipJew, mUIGem, mUISelBattle,
      mPlayerInfo, mGuildInfo, mUISkill, mUIQuest, mUIFriend, mUISystem, mUIFirstCharge, mUIArtifact,
      mUIBattleFailTips, mUIArtifactSkill, mUIEquipWeapon, mUIEquipWeaponWash, mUILobbyFight, uiweapDevelop,
      mUIHeroHall, mUIGuildWar, mUISkillEditScene, mUIGuildWarMatch, mUINPCDlg, mUINPCLobbyDlg, mUIGemCombine,
      mUIBugReport, mUIEventBattle, mWorldMap, mUIEquipDress, mUIEquipWing, mUIBattleAutoProc, mUIFuncOpen,
      mUIFriendSel, mUIFlower, mUIEgg, mUIMyFlower, mBuyMoney, mSkUpStarTip, mUITower, mUIDungeon,
      mUIDungeonItemDetail, mUICrusade, mUIAbyss, mTeamMatch, mAthleticsMatch, mUITitle, mUIFightBadgeStr,
      mUIEquipGrail, mSecretRoom, mUILoadTower, mUIBattleMatching, mUIChangeName;
  engine::Handle<UIForm> mTeamPVEEntr;
  engine::Handle<engine::GameObject> mUISysBroadCast;

  // The last team invitation shown: its team ids, types, scene rows and master names.
  struct TeamInvite {
    int64_t id = 0;
    int32_t type = 0;
    int32_t ssid = 0;
    std::string master;
  };
  struct OperTeamRes {
    int64_t role = 0;
    std::vector<TeamInvite> team;
  };
  OperTeamRes Res;

  UIFormStack stkForms;
  UIFormStack stkModalForms;
  float fEllapsSinceNoForm = 0;
  static constexpr float fFadeMiddleTime = 0.2f;

  // The UI camera that draws the hub's layer, looked up once.
  widgets::Camera* cachedCamera();
  // A member of the hub's Lua companion, without arguments; nothing without the companion.
  void CallLuaMember(std::string_view member) { _CallLua(member, {}); }
  void CallLuaMember(std::string_view member, const lua::LuaValues& args) { _CallLua(member, args); }
  // The companion's Lua instance; none without the companion or its object.
  std::optional<lua::LuaTable> mLuaClass() const;

  // Stacks and active form.
  void ShowForm(UIForm* fr, bool bModal, const FunctionParamSet* fps) override;
  void ShowFormAnimated(UIForm* fr, const FunctionParamSet* fps);
  void HideForm(UIForm* fr) override;
  UIForm* GetActiveForm() override;
  UIForm* GetActiveModalForm() const { return stkModalForms.GetTopForm(); }
  UIForm* GetActiveNonModalForm() const { return stkForms.GetTopForm(); }
  void HideAllForms() override;
  bool IsBlockingClick() const { return fEllapsSinceNoForm < 0.1f; }
  bool OnActiveFormChanged(UIFormEventNotifier::ActiveFormChangedEvent e) override;
  virtual void OnMainRoleComplete();
  void HideComponentsForStory();
  void ShowComponentsForStory();

  engine::Routine crPrepareShowNMForm();
  engine::Routine crPostShowNMForm(UIForm* fr);
  engine::Routine crShowFormAnimated(UIForm* fr, FunctionParamSet fps);
  engine::Routine crHideForm(UIForm* fr);

  void RefreashNextOpenSystem();
  void InvokeFuncSysOpen(int32_t eFuncSys, const std::string& sSprite);

  // Listeners.
  void OnItemCombine(const Msg::CombineItem::Res&) override {}
  void OnItemOper(const Msg::OperItems::Res&, const std::vector<ItemIdxNumPair>&) override {}
  void OnGainItemList(const std::vector<ItemIdxNumPair>& lstDelta, int32_t oper) override;
  void OnLevelChange(int32_t old, int32_t cur) override;
  void OnCounterUpdate(const Def::Counter* old, const Def::Counter& newCounter) override;
  void OnAttrChanged(const Def::RoleAttr&, const Def::RoleAttr&, int32_t, int32_t) override {}
  void OnPlayerVipInfoChange() override {}
  void OnEventLogUpdate(const Def::Event&) override {}
  void OnItemAdd(const ItemPtr& it, int32_t oper) override;
  void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override {}
  void OnItemDel(const ItemPtr&, int32_t) override {}
  void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
  void OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) override;
  void OnQuestChanged();

  // Full-screen openers.
  void InvokeUIRoleInfo();
  void InvokeUIRoleInfo_Player(Player* player);
  void InvokeUIRoleInfo_RoleData(const Def::Role& role);
  void OnClickUIRoleHead();
  void InvokeUIEquipStr(const FunctionParamSet* fps);
  void InvokeUIEquipJew(const FunctionParamSet* fps);
  void InvokeUIGem(const FunctionParamSet* fps);
  void InvokeUIEquipWeapon(const FunctionParamSet* fps);
  void InvokeUIDungeon(const FunctionParamSet* fps);
  void InvokeUIDungeonItemDetail(std::any it);
  void InvokeUIArtifact(const FunctionParamSet* fps);
  void InvokeBattleSelect(const FunctionParamSet* fps);
  void OnBtnFight();
  void InvokeUISkill();
  void InvokeMultiplayerMatchView();
  void InvokeUIQuest();
  void InvokeUIQuestWithType(int32_t quest_type);
  void InvokeUIDayQuest();
  void InvokeGuildWar();
  void InvokeUIEquipDecorate();
  void InvokeUIEquipWind();
  void InvokeUIBattleTower();
  void InvokeUICrusade();
  void InvokeUIsuzerain_Tower();
  void InvokeUIAbyssPVE();
  void InvokePVENormal();
  void OpenUISelectPveIfHidden(int32_t nSceneIdx);
  void DirectOpenUISelectPveIfHidden(int32_t nSceneIdx);
  // Animated openers.
  void InvokeUIFriend();
  void InvokeMyFlower();
  void InvokeTitleView();
  void InvokeYuxiangTitleView();
  // Modal and other stacked openers.
  UIForm* InvokeUIEquipWeaponWash();
  void InvokeUIArtifactSkill();
  void InvokeUIWeaponDevelop(std::any mEquippedWeapon);
  void InvokeUISys();
  void InvokeFlower(const FunctionParamSet* fps);
  void InvokeEgg(const FunctionParamSet* fps);
  UIForm* InvokePlayerInfo();
  UIForm* InvokeGuildInfo();
  UIForm* InvokeUINPCDlg(int32_t dlg_id);
  UIForm* InvokeUINPCLobbyDlg(int64_t npcID);
  void InvokeBuyEnergy();
  void InvokeBuyGold();
  void InvokeUIFightBadgeStr();
  void InvokeUIEquipGrail();
  // The scripts' rename form, modal, with its event type.
  void InvokeUIChangeName(int32_t nEventType);
  UIForm* InvokeUIFriendSel();
  // The star-up tip, filled with the skill.
  void InvokeUISkillUpStarTip(const std::shared_ptr<SkillItem>& skit);
  // The auto-battle form running a start parameter, or a crusade sweep of the containers up to
  // a level; nothing for none.
  void InvokeUIBattleAutoProc(const std::any& param);
  void InvokeUIBattleAutoSweep(const std::vector<std::shared_ptr<ItemContainer>>* lstIcr, int32_t level);
  void InvokeBattleFailTips(int32_t curBattleNum, int32_t recommendBattleNum, std::any c);
  void InvokeUISkillEditScene();
  UIForm* InvokeUIHeroHall();
  void InvokeUIGemCombine(int32_t dest_item_idx);
  void InvokeUIBugReport();
  void InvokeActivityBattle();
  void InvokeUIFirstCharge();
  void InvokeWorldMap();
  void InvokeTeamMatch(const FunctionParamSet* fps);
  void InvokeAthleticsMatch(const FunctionParamSet* fps);
  void InvokeSecretRoom();
  void InvokeTeamPVEEntr();
  void InvokeBossBreakThrough();
  void InvokeGuildWarMatchView();
  void InvokeShowEnergyInfo();
  // Lua lobby object openers.
  void InvokeViewItem(const ItemPtr& it, engine::Transform* uiInvoker, int32_t view_type);
  void InvokeItemGetMethod(const ItemPtr& it, int32_t view_type);
  void InvokeUISkillGainTip(const std::shared_ptr<SkillItem>& psk);
  void InvokeUIChargePanel(const std::string& sType);
  void InvokeUICharge();
  void InvokeUIVIP();
  void InvokePet();
  void InvokeAwaken();
  // Others.
  void InvokeUIQuestGuide();
  void InvokeRefreshGrid();
  void InvokeUIChanllenge() {}
  void InvokeUINPCDlgDelay(int32_t dlg_id);
  engine::Routine crInvokeUINPCDlgDelay(int32_t dlg_id);

  // Chat entry. The one spelling of the system channel is "System".
  void OnShowChatTypePanel(const std::string& bntTxt, const Def::RoleTip* roletip);
  void InvokeUIChatWorld();
  void InvokeUIChatGuild();
  void InvokeUIChatSystem();
  void InvokeUIChatPrivate(const Def::RoleTip* roletip);
  void InvokeUIChatMiniWorld();
  void InvokeUIChat(const FunctionParamSet& fps);
  void InvokeUIChatMini(const FunctionParamSet& fps);
  void OnBtnChat();
  void ShowSmallChat(bool isShow);
  // Link drop, back key, prompts.
  void ShowDisconnect();
  void OnConfirmReconnect(UIMessageBox::Message& msg);
  void OnConfirmDisconnect(UIMessageBox::Message& msg);
  void OnKeyBack();
  void OnConfirmQuit(UIMessageBox::Message& msg);
  void GuideToUpgradeVIP(const std::string& msg);
  void showTeamPveNoticePanel(const OperTeamRes& res);
  void starTeamPveHandler();
  void hideTeamPveNoticePanel();
  void InvokeRulingBattle();
  void InvokeTransportLobby();
  engine::Routine crEnterLobbyChangeZone(SceneZone* sz);
  void SetPosition(engine::Vector3 vPos);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UILobby>& b);
  // The hub's template fields, for the hub forms derived from it too.
  template <class T>
  static void AddHubFields(engine::ComponentTypeBuilder<T>& b);

 protected:
  void _Awake() override;
  void _OnDestroy() override;
  void Start() override;
  void Update() override;

 private:
  // The common steps of the openers.
  UIForm* _Load(engine::Handle<UIForm>& cache, std::string_view bundle, std::string_view tmpl, bool modalAnchor);
  UIForm* _LoadRes(engine::Handle<UIForm>& cache, std::string_view name, std::string_view path, bool modalAnchor);
  void _InvokeFullScreen(engine::Handle<UIForm>& cache, std::string bundle, std::string tmpl, FunctionParamSet fps,
                         bool stop, bool shrink, std::function<void(UIForm*)> before = {},
                         std::function<void(UIForm*)> after = {});
  engine::Routine _crInvokeFullScreen(engine::Handle<UIForm>* cache, std::string bundle, std::string tmpl,
                                      FunctionParamSet fps, bool shrink, std::function<void(UIForm*)> before,
                                      std::function<void(UIForm*)> after);
  void _InvokeAnimated(engine::Handle<UIForm>& cache, std::string_view bundle, std::string_view tmpl,
                       const FunctionParamSet* fps);
  UIForm* _ShowLoaded(UIForm* fr, bool bModal, const FunctionParamSet* fps);
  void _CallLua(std::string_view member, const lua::LuaValues& args);
  void _DetectSkillOpenTip();
  void _RefreshNotifPic();
  void reqTitle(const ItemPtr& it);
  void _PlayFade(const char* state, float normalizedTime);
  std::vector<engine::GameObject*> _StoryObjects() const;
  static bool StillActive(const engine::Handle<UIForm>& fr);
  engine::Handle<widgets::Camera> mCam;
  FormKit::ShownSubscriptions mLifelong;
};

// The component types of the hub and its panels.
void RegisterHubComponents(engine::ComponentRegistry& reg);
