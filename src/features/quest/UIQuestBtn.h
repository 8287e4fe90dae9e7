#pragma once
// The quest form's list items: UIQuestBtn, one quest with its state, progress, required level,
// operation button and two reward slots; UIQuestMonthCardBtn, the month-card quest's item with
// five reward slots and its own claim. UIQuestInfoPanel is a plain holder of one quest's widgets.
// Items keep their quest as a copy; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "features/quest/RoleQuest.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"

class UIQuest;

// What "QuestLua.GetQuestDesc" says of a quest: empty and zero when it says fewer than four values.
struct QuestFormDesc {
  std::string desc;
  int64_t goal = 0, cur = 0;
  int32_t level = 0;
  static QuestFormDesc Of(const RoleQuest& q);
};

class UIQuestBtn : public UIListItem, public widgets::MessageReceiver {
 public:
  static inline const std::string sOpBtnNormalSprite = "Btbl1", sOpBtnActiveSprite = "Btbl3",
                                  sOpBtnNotAvaliableSprite = "Btbl3";

  engine::Handle<UIQuest> mParent;
  std::optional<RoleQuest> mQuest;
  engine::Handle<widgets::Animator> antMove;
  engine::Handle<widgets::Label> txtName, txtReq, txtProg, txtQuestOP, txtReqLvl, txtActivity;
  engine::Handle<widgets::Button> btnDoQuest;
  engine::Handle<widgets::Sprite> picQuestDone, picRew1, picRew2;
  engine::Handle<widgets::Label> txtRew1, txtRew2;

  void ShowContent(const RoleQuest& qst);
  void OnQuestOP();
  // A slot shows the item's icon and count when the item is known; else it is emptied.
  static void _ShowReward(widgets::Sprite* pic, widgets::Label* txt, int32_t rew_idx, int32_t rew_num);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIQuestBtn>& b);

 protected:
  // Name, description, progress and required level; the operation by status. False without a main role.
  bool _ShowCommon(const RoleQuest& qst, const char* sStatus2, const char* sStatus3);
};

class UIQuestMonthCardBtn : public UIQuestBtn {
 public:
  engine::Handle<engine::GameObject> rewardNode;
  engine::Handle<widgets::Sprite> picRew3, picRew4, picRew5;
  engine::Handle<widgets::Label> txtRew3, txtRew4, txtRew5;

  void ShowContent(const RoleQuest& qst);
  void OnQuestOP();
  void InvokeQuestOP(const RoleQuest& qst);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIQuestMonthCardBtn>& b);
};

class UIQuestInfoPanel : public engine::Component {
 public:
  engine::Handle<widgets::Label> txtName, txtProgress1, txtProgress2, txtExp;
  engine::Handle<UIList> arRewardItemBtn;
  engine::Handle<widgets::Button> btnFinishQuest, btnGetQuest, btnContinueQuest;
  static void RegisterFields(engine::ComponentTypeBuilder<UIQuestInfoPanel>& b) {
    b.Field("txtName", &UIQuestInfoPanel::txtName)
        .Field("txtProgress1", &UIQuestInfoPanel::txtProgress1)
        .Field("txtProgress2", &UIQuestInfoPanel::txtProgress2)
        .Field("txtExp", &UIQuestInfoPanel::txtExp)
        .Field("arRewardItemBtn", &UIQuestInfoPanel::arRewardItemBtn)
        .Field("btnFinishQuest", &UIQuestInfoPanel::btnFinishQuest)
        .Field("btnGetQuest", &UIQuestInfoPanel::btnGetQuest)
        .Field("btnContinueQuest", &UIQuestInfoPanel::btnContinueQuest);
  }
};
