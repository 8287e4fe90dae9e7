#pragma once
// The information panel beside the skill form's lists: for an owned skill its level, damage
// and star texts, the star-up progress and the upgrade and star-up entries; for a skill not
// owned its unlock condition and the purchase button. Sends the star-up request and the skill
// purchase itself; the upgrade and the preview go through the skill form (fnShowSkillUpgradeOP,
// fnPreviewSkill). Keeps only the skill or row it shows. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "Cfg/ItemBase.pb.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ProgressBar.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class SkillItem;
class UISkillStarListInfoPanel;

class UISkillInfoDetail : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t EVENT_ABILITY_UPSTAR = 400002;
  static constexpr int32_t EVENT_MALL_BUY = 103102;
  static constexpr int32_t MALL_FIX_ABILITY = 115;

  // The skill form (its object) and its entries: the upgrade panel for a skill, the preview of
  // a skill idx. Set where the skill form lives.
  static inline std::function<void(engine::GameObject*, const std::shared_ptr<SkillItem>&)> fnShowSkillUpgradeOP;
  static inline std::function<void(engine::GameObject*, int32_t)> fnPreviewSkill;

  engine::Handle<engine::GameObject> mOwner;
  std::shared_ptr<SkillItem> mSkItem;
  std::shared_ptr<const Config::ItemBase::Item> mSkPro;
  engine::Handle<engine::GameObject> btnSkill;
  engine::Handle<widgets::Label> txtDesc, txtDesc2;
  engine::Handle<UIWidgetRepositioner> szDesc;
  engine::Handle<UIList> uilstStarAttr;
  engine::Handle<UIWidgetRepositioner> grStarAttr, szAttr;
  engine::Handle<widgets::Label> txtStarAttrEx, txtStarAttrNo, txtCurLevel, txtUpStarProg;
  engine::Handle<widgets::ProgressBar> progUpStar;
  engine::Handle<widgets::Label> btnUpgradeLable;
  engine::Handle<engine::GameObject> btnViewMtrl, goTipStarUp, goTipLvlUp;
  engine::Handle<UISkillStarListInfoPanel> mStarListPanel;
  engine::Handle<UIEffectObjSpawn> effStarUpL, effStarUpR;
  engine::Handle<engine::GameObject> plUpgradeOP;
  engine::Handle<widgets::Label> txtReqRoleLvl, txtOpenLvl;
  engine::Handle<engine::GameObject> btnOpen;

  void ShowSkill(const std::shared_ptr<SkillItem>& skit);
  void ShowUngotSkill(const std::shared_ptr<const Config::ItemBase::Item>& row);
  void OnSkillUpdate() { _RefreshUI(); }
  void OnSkUpStarSucc(const std::shared_ptr<SkillItem>& skit);
  void OnBtnStarUp();
  void OnBtnUpgrade();
  void OnBtnActivateSk();
  void OnBtnViewMtrl();
  void OnBtnPreviewSkill();
  void OnBtnDetail() {}
  void OnHideRight() {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillInfoDetail>& b);

 private:
  void _RefreshUI();
  void _RefreshBasicInfoUI();
  void _RefreshUpgradeInfoUI();
  void _ShowUngotSkillInfo();
};

// Parts the information views share.
namespace skillinfo {
// Description, detail text and the description sizer of a skill.
void ShowDesc(const SkillItem& sk, widgets::Label* desc, widgets::Label* desc2, UIWidgetRepositioner* sz);
// The star-up progress: "held/needed" with the bar and whether the hint shows; false without a
// chip row (the highest star).
bool StarProgress(const SkillItem& sk, int32_t& held, int32_t& need);
// Moves the two star-up effects to the risen star and plays them; asks the hub for the result form.
void PlayStarUp(const std::shared_ptr<SkillItem>& skit, UISkillStarListInfoPanel* stars, engine::GameObject* btnSkill,
                UIEffectObjSpawn* effL, UIEffectObjSpawn* effR);
// The star-up request of an owned skill, refused with textNoRow/textShort, wait text textWait.
void RequestStarUp(const SkillItem& sk, int32_t textNoRow, int32_t textShort, int32_t textWait);
}  // namespace skillinfo
