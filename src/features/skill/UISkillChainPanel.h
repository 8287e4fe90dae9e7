#pragma once
// The skill chain editor: the role's two chains as slots, one of them current, over the owned
// chain skills of a filter tab. The player arranges skills locally (insert, remove, replace,
// recommend, revert); a save sends the differences as unarm and arm requests, then waits for
// the server's echo and reports done to the form only when the role holds the arrangement.
// A panel of the skill form (UISkill) and of its guild-scene variant. Main thread.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "item/SkillItem.h"
#include "item/UIItemSlot.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/Widget.h"
#include "ui/UIWidgetRepositioner.h"

class UISkill;
class UISkillBtn;
class UISkillSlot;
class UIList;
class UIToggleGroup;
class UISwapPl;
class UIPressHold;
namespace widgets {
class Label;
class ScrollView;
}  // namespace widgets

class UISkillChainPanel : public engine::Component, public widgets::MessageReceiver, public ItemSlotPositionProvider {
 public:
  using SkillPtr = std::shared_ptr<SkillItem>;

  struct SkillArmOP {
    SkillPtr skit;
    int32_t field = 0;
  };

  static constexpr int32_t ITEM_FIELD_ABILITY_C1_BEGIN = 6311;
  static constexpr int32_t ITEM_FIELD_ABILITY_C2_BEGIN = 6321;
  // How long a save waits for the server's echo before it gives up.
  static constexpr float kEchoWaitSeconds = 5;

  engine::Handle<UISkill> mOwner;
  engine::Handle<UIToggleGroup> tggSkType;
  engine::Handle<widgets::Toggle> tgSkTypeCombo, tgSkTypeCombo1, tgSkTypeCombo2, tgSkTypeCombo3;
  engine::Handle<UIList> uilstSkillBtns;
  engine::Handle<UIGrid> grSkillBtns;
  engine::Handle<widgets::ScrollView> svSkillScroll;
  engine::Handle<UIList> uilstSkillChain1;
  engine::Handle<UIGrid> grSkillChain1;
  engine::Handle<UIList> uilstSkillChain2;
  engine::Handle<UIGrid> grSkillChain2;
  engine::Handle<UISwapPl> swpChains, swpChainBtn;
  engine::Handle<engine::GameObject> btnRecomm, btnSave, btnReplace;
  engine::Handle<widgets::Label> txtReplaceOP;
  engine::Handle<widgets::Label> txtCD1, txtCD2;
  engine::Handle<engine::GameObject> antCantEquipWarning;
  // The detail panel's object; what it shows is CurSkill.
  engine::Handle<engine::GameObject> plSkInfo;
  engine::Handle<engine::GameObject> goSelSk;
  int32_t nCurSelectChain = 1;

  int eFilter() const;
  const SkillPtr& CurSkill() const { return mCurSkill; }

  void StartShow();
  void RefreshAll();
  void OnSkillChange(const SkillPtr& pskold, const SkillPtr& psk);
  void OnSelectSkillBtn(UISkillBtn* btn);
  void OnSelectSkillSlot(UISkillSlot* slot);
  void OnSelSkillType();
  void OnSwapChain();
  void OnSkillReplaceOP();
  void OnRecommandSkill();
  void OnRevertSkill();
  void OnSaveSkill();
  void OnBack();
  void OnConfirmBack(int result);
  void OnSkillPressHold(UIPressHold* btn);
  void OnSkillPressHoldRelease(UIPressHold* btn);
  void ShowSkillInfo(const SkillPtr& skit);

  // The chain (1 or 2) and slot index of the first slot showing that idx; {-1, -1} if none.
  std::pair<int32_t, int32_t> FindSkillInChain(int32_t idx) const;
  engine::Vector3 GetItemIconPosGlobal(int64_t id) override;
  bool _CheckSkillChanged() const;
  // The unarms and arms a save would send, in sending order.
  void _CollectSaveOps(std::vector<SkillPtr>& unarms, std::vector<SkillArmOP>& arms) const;
  static int32_t _GetFieldForSubClass(int32_t nChain, int32_t nSubclass);
  static int _CompareSkForRecommand(const SkillItem& a, const SkillItem& b);

  UISkillSlot* SlotAt(int32_t nChain, int32_t i) const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillChainPanel>& b);

 private:
  void _RefillSkillList();
  void _RefreshSkillChainUI();
  void _RefreshSkillListStatus();
  void _RefreshSkillChainStatus();
  float _GetCDForChain(int32_t nChain) const;
  void _SaveSkillChains();
  engine::Routine crWaitForServerSync();
  UISkillSlot* _FindSlotInList(int32_t nChain, int32_t field) const;
  SkillPtr _GetRecommandSkill(int32_t field) const;
  UIList* _ChainList(int32_t nChain) const;
  void _SelectFirstCell();

  SkillPtr mCurSkill;
};
