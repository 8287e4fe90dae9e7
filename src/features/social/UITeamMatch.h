#pragma once
// The town's team room for team PVE stages (category 50), the break-through boss (53) and
// domination teams (22): up to three member slots, the daily entry line or the extra-entry
// quest chain, the stage's rewards and texts, the team's combat power and the team channel's
// bubbles. The master invites, advertises and starts; members send quick lines, kick and
// befriend. UITeamMatchRole is one slot; UITeamUtils reads the stage tips. Template
// "UITeamMatch"; the form keeps copies of its team and stage rows. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "Def/Role.pb.h"
#include "Def/Team.pb.h"
#include "features/quest/RankListMgr.h"
#include "features/social/ChatMgr.h"
#include "features/social/TeamMgr.h"
#include "features/social/UITeamSelFriend.h"
#include "fx/ui/UIPlayer3D.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UICountDown.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"

class UITeamMatch;

class UITeamUtils {
 public:
  // The tips of a stage from the configuration text "TeamPveTips"; none without the text.
  static std::optional<std::vector<std::string>> getTeamConfig(int32_t sceneID);
  // The same from a given document (empty when it is no XML or no group matches).
  static std::vector<std::string> ParseTips(const std::string& xml, int32_t sceneID);
};

class UITeamMatchRole : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<UIPlayer3D> p3d;
  engine::Handle<engine::GameObject> btnSelect, combatIcon, invited, speakPanel;
  engine::Handle<widgets::Label> txtName, txtCombat, attackTxt, speakTxt;
  engine::Handle<widgets::Button> kickButton, addFriendButton;
  engine::Handle<UITeamMatch> mOwner;
  int64_t playId = 0;
  int64_t teamId = 0;
  std::string name;

  void ShowSelf();
  void ShowNoRole();
  void ShowRoleTip(const Def::RoleTip& card);
  void ShowRole(const Def::Role& role);
  void ShowPlayId(int64_t id, int64_t team, std::string n);
  void kickHandler();
  void addFriendHandler();

  bool ReceiveMessage(std::string_view msg, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITeamMatchRole>& b);

 private:
  void _Texts(const std::string& n, int32_t lvl, int32_t combat);
};

class UITeamMatch : public UIForm,
                    public ChatMgr::Listener,
                    public TeamMgr::Listener,
                    public RankListMgr::Listener,
                    public widgets::MessageReceiver {
 public:
  enum class teamType : int { team = 0, breakThrough = 1 };
  static constexpr int32_t kSlots = 3;
  static constexpr int32_t CONST_TEAM_DAILY = 501950;
  static constexpr int32_t COUNTER_TEAM_USED = 17050;
  static constexpr int32_t kQuestFirst = 20017;
  static constexpr int32_t RANK_TOP_PVE_BOSS_PASS = 16397;
  static constexpr int kAdvertSeconds = 20;

  static inline engine::Handle<UITeamMatch> _instance;

  teamType _curTeamType = teamType::team;
  std::optional<Def::Team> tm;
  int32_t nSceneIdx = 0;
  int32_t limitRank = 0;
  std::optional<Config::SceneBase::Item> sconf;
  std::string customName;
  int32_t curCombat = 0;
  std::optional<std::vector<std::string>> teamChatContent;
  int32_t teamChatTime = 0;
  bool cutdowning = false;
  bool cdFlag1 = false, cdFlagP1 = false;
  // The quick lines' fill, 1 when a line went out, down by 0.01 a frame.
  float fCdFill = 0;
  bool cdFlag2 = false, cdFlagP2 = false, cdFlag3 = false, cdFlagP3 = false;
  bool bOpen = false;

  engine::Handle<UIList> uilstRoles;
  engine::Handle<engine::GameObject> mMiniSc;
  engine::Handle<widgets::Button> quickInvite, autoMatch, btnRule;
  engine::Handle<UICountDown> cdChat, endTime;
  engine::Handle<widgets::Label> customText, curCombatText, recommendCombatText, todaySurplusTime, customTitle, historyTime;
  engine::Handle<widgets::Sprite> spTitle, cdStartImage, cdWaitImage, cdStaImage;
  engine::Handle<UIList> uilstRewards;
  engine::Handle<engine::GameObject> pltodaySurplusTime, PlTeamFighting, PlBreakThroughTime, plRule;
  engine::Handle<UITeamSelFriend> mSelFriend;
  engine::Handle<engine::GameObject> mChatSmallNotif;
  engine::Handle<widgets::Animator> antPanel;
  // The item indexes and counts the reward row shows.
  std::vector<std::pair<int32_t, int32_t>> lstRewardShown;

  void OnClose();
  void OnTeamUpdate(const std::vector<Def::Team>* lst, int32_t oper) override;
  void OnRoleDataOK() override { _ShowTeamRoles(); }
  void OnChatUpdate(const Msg::Chat::Res& chat) override;
  void OnRankUpdate(int32_t type) override;
  void OnSelfRankUpdate() override {}

  void OnStartBattle();
  void OnBtnMatch();
  void OnBtnInviteFr();
  void CBInviteFriend(int64_t id, int32_t rank);
  void startGame();
  void waitGame();
  void strategyGame();
  // Press and release of a reward cell.
  void OnPressAward(engine::Component* button, bool pressed);
  void OnChat();
  void OnBtnRank();
  void OnClickRule();
  void OnClickL() {}
  void OnClickR() {}
  void OnClickCenter() {}
  void OnCountDownZero() {}
  // A slot's confirmed kick and its add-friend.
  void Kick(const UITeamMatchRole& slot);
  // The daily line's label and reward row; `update` picks the team-update texts.
  void _ShowDaily(bool update);
  // "[11EE3D]n" when the recommended combat is below the sum, else "[FF0000]n".
  static std::string CombatText(int32_t sum, int32_t recommended);
  // "mm:ss" of a break-through record.
  static std::string RecordText(int32_t sec);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITeamMatch>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void Update() override;
  engine::Routine crHide() override;

 private:
  std::vector<UITeamMatchRole*> _Slots() const;
  void _ShowTeamRoles();
  void _ShowStage();
  void _ShowRewards(int32_t group);
  void _ShowItems(std::vector<std::pair<int32_t, int32_t>> items);
  void _SendQuickLine(const std::string& line);
  void _SetFills(float f);
  void _CBTimeZero();
  int32_t _RoleMax() const;
  static std::string _AttackBonus(int32_t ustate);
  engine::Routine _crRebuild();

  FormKit::ShownSubscriptions mShown;
};
