#pragma once
// The town hub's one-line quest tracker: the role's topmost story quest with its state; a tap
// starts that quest's guide, or opens the combat enhancement screen when there is nothing to
// guide. UITaskInfoPanel is its twin whose tap opens the quest form while no quest is shown.
// Each listens to the quest list and the main role's level while it lives. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "actor/MainRoleNotifier.h"
#include "features/quest/RoleQuest.h"
#include "features/quest/RoleQuestMgr.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"

class UIQuestGuidePanel : public engine::Component,
                          public RoleQuestMgr::Listener,
                          public MainRoleNotifier::Listener,
                          public widgets::MessageReceiver {
 public:
  // The chat model's send, for the automatic guide's level-up command (assigned by the wiring).
  static inline std::function<void(const std::string&, int32_t)> fnSendChat;
  // Whether the automatic guide may raise the role's level with a game-master command: only
  // in builds with the game-master tools, and only with the client setting AutoGuideAddLevel = 1.
  static bool CanAutoAddLevel();

  std::optional<RoleQuest> mCurQuest;
  engine::Handle<widgets::Label> txtQuest;
  engine::Handle<widgets::Sprite> picQuestStat;

  void OnQuestChanged() override;
  void OnLevelChange(int32_t old, int32_t cur) override;
  void RefreshUI();
  void InvokeQuestGuide();
  void AutoInvokeQuestGuide();

  void Start() override;
  void OnDestroy() override;
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIQuestGuidePanel>& b) {
    b.Field("txtQuest", &UIQuestGuidePanel::txtQuest).Field("picQuestStat", &UIQuestGuidePanel::picQuestStat);
  }

 protected:
  // The level the quest needs by its script description (0 when the script says less).
  static int32_t RequiredLevel(const RoleQuest& q);

 private:
  FormKit::ShownSubscriptions mLifelong;
};

class UITaskInfoPanel : public UIQuestGuidePanel {
 public:
  void InvokeQuestTask();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITaskInfoPanel>& b) {
    b.Field("txtQuest", &UITaskInfoPanel::txtQuest).Field("picQuestStat", &UITaskInfoPanel::picQuestStat);
  }
};
