#pragma once
// The skill form's two single-slot editors: UISkillSpecPanel picks the helper skill (field
// 6100) among the owned helper skills, UISkillUltraPanel the ultra skill shown in the first
// artifact skill field (7401) among the owned ultra skills. The player puts a skill into the
// slot or takes it out locally; saving sends the unarm of the old skill and the arm of the new
// one, asks for the server's echo and, once it is back, checks that the field now holds the
// choice: only then the skill form hears that the save is done and the panel closes; a refused
// save is reported and shows what the field holds. An echo that does not come back within
// kEchoTimeout ends the wait with a notice. The panel's back closes it as well. The skill form,
// its catalogues and the skill buttons and slot are reached through hooks (SkillViewParts.h,
// fnCatalogue, fnSaveDone); UISkillSlotPanelOpener is the template's control that opens a
// panel. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "Cfg/ItemBase.pb.h"
#include "item/UIItemSlot.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ScrollView.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class SkillItem;

class UISkillSlotPanelBase : public engine::Component,
                             public ItemSlotPositionProvider,
                             public widgets::MessageReceiver {
 public:
  using SkillPtr = std::shared_ptr<SkillItem>;
  using ProRow = std::shared_ptr<const Config::ItemBase::Item>;
  static constexpr int32_t EVENT_ITEM_ARM = 200301;
  static constexpr int32_t EVENT_ITEM_UNARM = 200302;
  static constexpr float kEchoPoll = 0.1f;
  static constexpr float kEchoTimeout = 5.0f;
  static constexpr int32_t kTextEchoTimeout = 100371;
  static constexpr int32_t kTextSaveRefused = 100372;

  // The skill form's catalogue rows (lstHelperSkillPro, lstUltraSkillPro) and its done
  // operations (OnSaveHelperSkillDone, OnSaveUltraSkillDone), by the form's object; the
  // form's back to its skill list (SwitchToAllSkillTab). Set where the skill form lives.
  static inline std::function<std::vector<ProRow>(engine::GameObject*, bool bUltra)> fnCatalogue;
  static inline std::function<void(engine::GameObject*, bool bUltra)> fnSaveDone;
  static inline std::function<void(engine::GameObject*)> fnSwitchToAllSkillTab;

  engine::Handle<engine::GameObject> mOwner;
  engine::Handle<UIList> uilstSkillBtns;
  engine::Handle<UIWidgetRepositioner> grSkillBtns;
  engine::Handle<widgets::ScrollView> svSkillScroll;
  engine::Handle<engine::GameObject> slotEquip;
  // The local choice (the slot's skill).
  SkillPtr mSlotSkill;
  bool bSaving = false;

  void RefreshAll();
  void OnSelectSkillBtn(engine::GameObject* btn);
  void OnSelectSkillSlot(engine::GameObject* slot);
  void OnBack();
  void OnSaveSkill();
  engine::Vector3 GetItemIconPosGlobal(int64_t id) override;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  template <class T>
  static void RegisterBaseFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("mOwner", &UISkillSlotPanelBase::mOwner)
        .Field("uilstSkillBtns", &UISkillSlotPanelBase::uilstSkillBtns)
        .Field("grSkillBtns", &UISkillSlotPanelBase::grSkillBtns)
        .Field("svSkillScroll", &UISkillSlotPanelBase::svSkillScroll)
        .Field("slotEquip", &UISkillSlotPanelBase::slotEquip);
  }

 protected:
  virtual bool IsUltra() const = 0;
  // The field the slot shows and a save arms into, and the role's skill in it.
  virtual int32_t SlotField() const = 0;
  SkillPtr _CurSkill() const;
  void _RefillSkillList();
  void _ReshowCurSkill();
  void _RefreshSkillListStatus();
  // The unarm of the old and the arm of the new skill; false when nothing changes.
  bool _SaveSkill();
  engine::Routine crWaitForServerSync();
  void _SetSlot(const SkillPtr& sk, bool bFly);
  void _Close();
};

class UISkillSpecPanel : public UISkillSlotPanelBase {
 public:
  static constexpr int32_t ITEM_FIELD_ABILITY_SPEC = 6100;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillSpecPanel>& b) { RegisterBaseFields(b); }

 protected:
  bool IsUltra() const override { return false; }
  int32_t SlotField() const override { return ITEM_FIELD_ABILITY_SPEC; }
};

// A control of the skill form that opens one slot panel: its button's message "Open" shows the
// panel and fills it (RefreshAll).
class UISkillSlotPanelOpener : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<UISkillSlotPanelBase> plPanel;

  void Open();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillSlotPanelOpener>& b) {
    b.Field("plPanel", &UISkillSlotPanelOpener::plPanel);
  }
};

class UISkillUltraPanel : public UISkillSlotPanelBase {
 public:
  static constexpr int32_t ITEM_FILED_ART_ABILITY1 = 7401;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillUltraPanel>& b) { RegisterBaseFields(b); }

 protected:
  bool IsUltra() const override { return true; }
  int32_t SlotField() const override { return ITEM_FILED_ART_ABILITY1; }
};
