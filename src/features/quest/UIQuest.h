#pragma once
// The quest form of the town hub: the quest tab (finished quests first, then story, branch and
// achievement quests in their orders), the bounty and weekly tabs with their activity boxes and
// award view, and the red dots of the three tabs. One claim request per click; the lists redraw
// from the quest model's change notice while the form is shown. Template "UIQuest"; created once
// per hub and kept; main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "actor/MainRoleNotifier.h"
#include "features/quest/QuestConfMgr.h"
#include "features/quest/RoleQuest.h"
#include "features/quest/RoleQuestMgr.h"
#include "features/quest/UIQuestBtn.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Toggle.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UIQuest : public UIForm,
                public RoleQuestMgr::Listener,
                public MainRoleNotifier::Listener,
                public widgets::MessageReceiver {
 public:
  static constexpr int32_t QUEST_BOUNTY = 12, QUEST_WEEKLY = 21;
  static constexpr int32_t COUNTER_ACTIVE_ROLE = 11004, COUNTER_ACTIVE_ROLE_WEEKLY = 9999;
  static constexpr int32_t kFuncDailyQuest = 10;
  static constexpr int32_t kHiddenBountyIdx = 20010;

  // The star-box widget of an activity box: (box button, its quest or null, points needed, box
  // number 1-4, points held). The stage form's widget fills it (assigned by the wiring).
  static inline std::function<void(engine::GameObject*, const RoleQuest*, int32_t, int32_t, int32_t)>
      fnShowBoxInfo;

  engine::Handle<widgets::Toggle> cbQuest, cbBounty, cbWeekly;
  engine::Handle<engine::GameObject> goBountyLock;
  engine::Handle<widgets::Label> txtBountyLock;
  engine::Handle<UIList> uilstQuest;
  engine::Handle<UIGrid> grQuest;
  engine::Handle<widgets::ScrollView> svQuest;
  engine::Handle<engine::GameObject> btnClose;
  engine::Handle<engine::GameObject> picNotifyQuest, picNotifyBountyQuest, picNotifyWeeklyQuest;
  engine::Handle<engine::GameObject> plActivity;
  engine::Handle<widgets::ProgressBar> proBar;
  engine::Handle<widgets::Label> txtActivity;
  engine::Handle<engine::GameObject> btnBox1, btnBox2, btnBox3, btnBox4;
  engine::Handle<engine::GameObject> plAwardsView;
  engine::Handle<widgets::Label> txtGetType;
  engine::Handle<UIList> uilstAwards;
  engine::Handle<UIGrid> grAwards;

  int32_t m_QuestType = QUEST_BOUNTY;
  int32_t m_CounterType = COUNTER_ACTIVE_ROLE;
  std::optional<RoleQuest> _mRoleQuest;
  const std::optional<RoleQuest>& mRoleQuest() const { return _mRoleQuest; }

  // The quest tab's rows and the bounty side's rows of a model, in the order the form lists them.
  static std::vector<RoleQuest> QuestTabList(const RoleQuestMgr& mgr);
  static std::vector<RoleQuest> BountyTabList(const RoleQuestMgr& mgr, int32_t nQuestType, int32_t nRoleLvl);

  void OnQuestChanged() override;
  void OnClose();
  void OnSelTab(widgets::Toggle* cbSel);
  void OnGainActivityAwards1() { _ShowActivityAwardsInfo(1); }
  void OnGainActivityAwards2() { _ShowActivityAwardsInfo(2); }
  void OnGainActivityAwards3() { _ShowActivityAwardsInfo(3); }
  void OnGainActivityAwards4() { _ShowActivityAwardsInfo(4); }
  void OnSendGetAwardsMsg();
  void OnCloseStarView();
  void OnPressItem(UIItemButton* btn);
  void SwitchToBountyQuest();
  void RefreshQuestList(bool bSlideIn);
  void RefreshBountyQuestList(bool bSlideIn);
  void ShowActivityView();
  void InvokeQuestOP(const RoleQuest& qst);
  std::vector<QuestConfMgr::DetailRow> GetListQuestDetail() const;
  static bool SortByIdx(const QuestConfMgr::DetailRow& a, const QuestConfMgr::DetailRow& b);
  engine::GameObject* _GetObject(int32_t idx) const;
  // "Msg.SetQuest.Req" {idx, status 5} and the wait overlay with text nWaitText.
  static void SendClaim(int32_t idx, int32_t nWaitText);

  // The rows shown now, in order.
  std::vector<UIQuestBtn*> ShownItems() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIQuest>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  engine::Routine crHide() override;

 private:
  void _ShowQuestList(const std::vector<RoleQuest>& quests, bool bSlideIn);
  void _RefreshNotifPic();
  void _ShowActivityAwardsInfo(int32_t n);
  widgets::Toggle* _CurrentTab() const;
  engine::Routine _crShow();
  engine::Routine _crSlideIn();
  FormKit::ShownSubscriptions mShown;
};
