/*
 * Declares a form whose parts talk in two ways: slots call the form directly through mParent,
 * while the panel's cells send a named message to the panel, which answers the form through a
 * callback. The form owns the editing state, and the slots and cells keep only what they show.
 * Results return through the two notifiers the form listens to while shown.
 */
#pragma once
// The modal artifact skill form: the three artifact skill slots with their lock levels, a
// selection panel of every artifact skill of the role's class (owned or locked), and the arm
// and unarm requests for the slot being edited; the fitted icon flies in when the skill list
// reports the change. UIArtifactSkillSlot is one slot, UIArtifactSkillSelect the panel and
// UIArtifactSkillBtn one skill in it. Widgets are held by handle. Main thread.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "actor/skill/PlayerSkillNotifier.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/ItemOPNotifier.h"
#include "item/SkillItem.h"
#include "item/UIItemButton.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

// Declared ahead because a slot holds a handle to the form, which is defined last.
class UIArtifactSkill;

// Draws one skill field and forwards its add and change clicks to the form; it sends no requests
// itself.
class UIArtifactSkillSlot : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<UIArtifactSkill> mParent;
  engine::Handle<UIItemButton> btnSkit;
  // At most one of the two is visible: add for an open empty slot, change for a filled one,
  // neither while locked.
  engine::Handle<engine::GameObject> goAddNew, btnChange;
  engine::Handle<widgets::Sprite> picLock;
  engine::Handle<widgets::Label> txtOpenLvl;
  engine::Handle<engine::GameObject> goActive;
  engine::Handle<UIEffectObjSpawn> effEquiping;
  // The item field this slot stands for, taken from arFields and sent with the arm request.
  int32_t nField = 0;
  // Null while the slot is empty; the unarm request takes its skill id from here.
  std::shared_ptr<SkillItem> mItem;

  void ShowSkill(int32_t field, const std::shared_ptr<SkillItem>& skill);
  void OnBtnAdd();
  void OnBtnChange();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIArtifactSkillSlot>& b);
};

// A selectable skill that does not know its panel: the click goes to whatever goEvent and sEvent
// name.
class UIArtifactSkillBtn : public UIListItem, public widgets::MessageReceiver {
 public:
  engine::Handle<UIItemButton> btnItem;
  // Receiver and message name of the click. Both must be set, or the click has no effect.
  engine::Handle<engine::GameObject> goEvent;
  std::string sEvent;
  // Either the role's own skill or a temporary item for one not owned; the panel tells them apart
  // by the item id.
  std::shared_ptr<SkillItem> mItem;
  engine::Handle<engine::GameObject> goLock;

  void ShowSkill(const std::shared_ptr<SkillItem>& skill);
  void ShowLock(bool locked);
  void OnClick();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIArtifactSkillBtn>& b);
};

// Lists the skills to choose from and reports an owned pick through cbSelSkill. It knows nothing
// about the slot being edited.
class UIArtifactSkillSelect : public engine::Component, public widgets::MessageReceiver {
 public:
  using CBSelSkill = std::function<void(const std::shared_ptr<SkillItem>&)>;

  engine::Handle<UIList> uilstSkills;
  engine::Handle<UIGrid> grSkills;
  // Set by the form when a new slot is chosen; while empty, a pick only closes the panel.
  CBSelSkill cbSelSkill;
  // The last clicked cell, owned or not. It outlives the closing of the panel because the icon
  // flight starts from its position.
  engine::Handle<UIArtifactSkillBtn> mLastSelect;

  void ShowSkills(const std::vector<int32_t>& list);
  void OnSelSkill(UIArtifactSkillBtn* cell);
  void OnClose();
  UIArtifactSkillBtn* Cell(int i) const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIArtifactSkillSelect>& b);
};

// Keeps track of the edited slot, sends the requests and redraws on skill notifications.
class UIArtifactSkill : public UIForm,
                        public ItemOPNotifier::Listener,
                        public PlayerSkillNotifier::Listener,
                        public widgets::MessageReceiver {
 public:
  // Sent as the oper value of the request; the arm code is also compared with the answer in
  // OnItemOper.
  static constexpr int32_t kEventArm = 200301, kEventUnarm = 200302;
  static constexpr int32_t kTextUnarming = 552, kTextArming = 553, kTextOpenLevel = 554, kTextNotOwned = 1304;

  // Position decides the slot: Slot(0) shows field 7401 and Slot(2) field 7403. The array size is
  // also the number of slots created.
  std::array<int32_t, 3> arFields{7401, 7402, 7403};
  engine::Handle<UIList> uilstSkill;
  engine::Handle<UIGrid> grSkill;
  engine::Handle<UIArtifactSkillSelect> plSelSkill;
  engine::Handle<widgets::Animator> antPanel;
  engine::Handle<widgets::Button> btnClose;
  // The slot being edited, or empty when there is none. Requests and the icon flight both depend
  // on it.
  engine::Handle<UIArtifactSkillSlot> mCurSkBtn;

  void OnClose();
  void OnBtnSkill(UIArtifactSkillSlot* slot);
  void OnSelectSkillFromList(const std::shared_ptr<SkillItem>& skill);
  void _RefreshSkills();
  void _SetFocusOnSlot(UIArtifactSkillSlot* slot);
  UIArtifactSkillSlot* Slot(int i) const;
  // The panel animator's last state, for the log and the tests.
  const std::string& PanelState() const { return sPanelState; }

  // Combining and gaining items do not concern the slots, so both handlers are empty.
  void OnItemCombine(const Msg::CombineItem::Res&) override {}
  void OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>& lstDelta) override;
  void OnGainItemList(const std::vector<ItemIdxNumPair>&, int32_t) override {}
  void OnSkillAdd(const std::shared_ptr<SkillItem>& sk) override;
  void OnSkillUpdate(const std::shared_ptr<SkillItem>& skold, const std::shared_ptr<SkillItem>& sk) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIArtifactSkill>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;

 private:
  // Takes the handles by value, since the coroutine outlives the caller's reset of mCurSkBtn.
  engine::Routine crAnimateSkIcon(engine::Handle<UIArtifactSkillSlot> slot, engine::Handle<UIArtifactSkillBtn> cell);
  void _Play(std::string_view state);
  void _AfterSkillChange();
  // Holds the notifier subscriptions from show to hide; being empty is the sign that they still
  // have to be joined.
  FormKit::ShownSubscriptions mShown;
  std::string sPanelState;
};
