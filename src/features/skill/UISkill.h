#pragma once
// The skill form: builds the skill catalogue of the role's class, hosts the list panel, the
// chain editor and the upgrade panel, forwards the role's skill changes to the shown panel
// and sends the direct arm and unarm requests. UISkillEditScene is its guild-scene variant,
// which opens on the editor and closes itself when the editor is left or saved. Opened by
// the hub ("UISkill_new" of the bundle "UISkill", and "UISkillEditScene"); main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Cfg/ItemBase.pb.h"
#include "actor/skill/PlayerSkillNotifier.h"
#include "item/ItemPackage.h"
#include "item/SkillItem.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Message.h"
#include "ui/FormKit.h"
#include "ui/UIForm.h"

class UISkillListPanel;
class UISkillChainPanel;
class UISkillDragDrop;
class UI3DMiniScene;
class UIToggleGroup;
namespace widgets {
class Animator;
class Toggle;
}

class UISkill : public UIForm, public widgets::MessageReceiver {
 public:
  using SkillPtr = std::shared_ptr<SkillItem>;
  using Row = std::shared_ptr<const Config::ItemBase::Item>;

  static constexpr int SKILL_NUM_IN_CHAIN = 3;
  enum class eSkillFilter : int { combo = 0, combo1 = 1, combo2 = 2, combo3 = 3 };

  // The form's listener: skill events go to the form, bag events are ignored.
  class Listener_Imp : public PlayerSkillNotifier::Listener, public ItemPackage::Listener {
   public:
    explicit Listener_Imp(UISkill* owner) : mOwner(owner) {}
    void OnSkillAdd(const SkillPtr& sk) override { mOwner->OnSkillAdd(sk); }
    void OnSkillUpdate(const SkillPtr& skold, const SkillPtr& sk) override { mOwner->OnSkillUpdate(skold, sk); }
    void OnNumericChange(int32_t, int32_t, int32_t, int32_t) override {}
    void OnItemAdd(const ItemPtr&, int32_t) override {}
    void OnItemDel(const ItemPtr&, int32_t) override {}
    void OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) override {}
    UISkill* mOwner;
  };

  engine::Handle<UISkillListPanel> plAllSk;
  engine::Handle<UISkillChainPanel> plSkChain;
  // The upgrade panel's object; the panel itself is reached through the hooks below.
  engine::Handle<engine::GameObject> plSkillUp;
  engine::Handle<engine::GameObject> btnClose;
  engine::Handle<engine::GameObject> goUIBlocker;
  engine::Handle<widgets::Animator> anmForm;
  std::unique_ptr<Listener_Imp> _ListenerImp;

  std::vector<Row> lstComboSkillPro, lstCombo1SkillPro, lstCombo2SkillPro, lstCombo3SkillPro, lstHelperSkillPro,
      lstUltraSkillPro;
  bool bEditMode = false;

  // The catalogue list a filter tab selects.
  const std::vector<Row>& GetFilterList(eSkillFilter f) const;
  // The filter the selected one of four filter tabs stands for; the first when none is.
  static eSkillFilter FilterOfTabs(const UIToggleGroup* group, const widgets::Toggle* combo,
                                   const widgets::Toggle* combo1, const widgets::Toggle* combo2,
                                   const widgets::Toggle* combo3);

  void OnClose();
  void OnBack() { OnClose(); }
  void OnBtnEdit();
  void OnBtnEditInScene();
  void OnArmSkill(int32_t nField, const SkillPtr& sk_new) { _ArmSkillIntoSlot(sk_new, nField); }
  void _ArmSkillIntoSlot(const SkillPtr& skit, int32_t nField);
  void OnBtnUnArm(const SkillPtr& skit);
  void OnSkillDragDrop(UISkillDragDrop* ctrl);
  void ShowSkillUpgradeOP(const SkillPtr& skit);
  void OnBtnPreviewSkill(int32_t nIdx);
  void RefreshSkillList();
  void RefreshAllSkills();

  virtual void SwitchToAllSkillTab();
  virtual void OnExitEditNoSave() { SwitchToAllSkillTab(); }
  virtual void OnSaveSkillChainDone();
  virtual void OnSaveHelperSkillDone();
  virtual void OnSaveUltraSkillDone();

  void OnSkillAdd(const SkillPtr& psk);
  void OnSkillUpdate(const SkillPtr& pskold, const SkillPtr& psk);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkill>& b);

  // The panels of the skill pops, reached by their objects until their classes are wired:
  // the upgrade panel shows a skill for this form and hears its changes; the detail panel
  // shows an owned skill or an unowned row and refreshes itself; the preview scene shows a
  // skill when the scene made is a skill preview (false otherwise).
  static inline std::function<void(engine::GameObject*, UISkill*, const SkillPtr&)> fnUpgradeOPShowFresh;
  static inline std::function<void(engine::GameObject*, const SkillPtr&, const SkillPtr&)> fnUpgradeOPSkChanged;
  static inline std::function<void(engine::GameObject*, const SkillPtr&, const Row&)> fnInfoDetailShow;
  static inline std::function<void(engine::GameObject*)> fnInfoDetailRefreshUI;
  static inline std::function<bool(UI3DMiniScene*, int32_t)> fnPreviewShowSkill;

 protected:
  engine::Routine crHide() override;
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override;
  void _SwitchToEditPanel();

 private:
  engine::Routine crShow();
  engine::Routine crShowSkillScene(int32_t idx);
  void _OnSkillActivateSucc(const SkillPtr& psk);
  void _OnSkUpStarSucc(const SkillPtr& pskold, const SkillPtr& psk);
  void _SaveDoneNotice(int32_t text);

  FormKit::ShownSubscriptions mShown;  // the bag and the skill notices, for the listener part
};

class UISkillEditScene : public UISkill {
 public:
  void OnExitEditNoSave() override;
  void OnSaveSkillChainDone() override { _CloseAfterSave(); }
  void OnSaveHelperSkillDone() override { _CloseAfterSave(); }
  void OnSaveUltraSkillDone() override { _CloseAfterSave(); }
  void _RefreshPlayerSkillAndUI();

  static void RegisterFields(engine::ComponentTypeBuilder<UISkillEditScene>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  void _OnHide() override { UISkill::_OnHide(); }

 private:
  void _CloseAfterSave();
};
