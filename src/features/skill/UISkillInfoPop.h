#pragma once
// The information pops of one skill: UISkillInfoPop for an owned skill (level, damage and star
// texts, its place in a combo chain, star-up progress and request, the star list), and
// UISkillInfoPopNotHave for a skill not owned (description, its highest star's text and how
// much of its source item is collected). The star list UISkillStarListInfoPanel shows each
// star's damage and text; its star buttons are UISkillStarSelBtn children, in order. Each view
// keeps only the skill or idx it shows and the selected star. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "features/skill/UISkillBtn.h"
#include "features/skill/UISkillInfoDetail.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIToggleGroup.h"

class SkillItem;
class UISkillStarListInfoPanel;

class UISkillInfoPop : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> mOwner;
  std::shared_ptr<SkillItem> mSkItem;
  engine::Handle<engine::GameObject> btnSkill;
  engine::Handle<widgets::Sprite> picRecomStarter, picRecomComboer, picRecomFinaler;
  engine::Handle<widgets::Label> txtDesc, txtDesc2;
  engine::Handle<UIWidgetRepositioner> szDesc;
  engine::Handle<UIList> uilstStarAttr;
  engine::Handle<UIWidgetRepositioner> grStarAttr, szAttr;
  engine::Handle<widgets::Label> txtStarAttrEx, txtStarAttrNo, txtCurLevel, txtUpStarProg;
  engine::Handle<widgets::ProgressBar> progUpStar;
  engine::Handle<engine::GameObject> btnUpgrade, btnUpRank;
  engine::Handle<widgets::Animator> antPanel;
  engine::Handle<engine::GameObject> goTipStarUp;
  engine::Handle<UISkillStarListInfoPanel> mStarListPanel;
  engine::Handle<UIEffectObjSpawn> effStarUpL, effStarUpR;

  void ShowSkill(const std::shared_ptr<SkillItem>& skit);
  void OnSkillUpdate();
  void OnSkUpStarSucc(const std::shared_ptr<SkillItem>& skit);
  void OnClickBG();
  void OnBtnStarUp();
  void OnBtnUpgrade();
  void OnBtnViewMtrl();
  void OnBtnDetail() {}
  void OnHideRight() {}
  engine::Routine crHide();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillInfoPop>& b);

 private:
  void _Refresh();
};

class UISkillInfoPopNotHave : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<engine::GameObject> mOwner;
  int32_t nSkIdx = 0;
  std::shared_ptr<SkillItem> mSkItemTemp;
  engine::Handle<engine::GameObject> btnSkill;
  engine::Handle<widgets::Label> txtDesc, txtDesc2;
  engine::Handle<UIWidgetRepositioner> szDesc;
  engine::Handle<UIList> uilstAttr;
  engine::Handle<UIWidgetRepositioner> grAttr;
  engine::Handle<widgets::Label> txtStarExAttr;
  engine::Handle<widgets::Animator> antPanel;
  engine::Handle<widgets::ProgressBar> progSkMtrl;
  engine::Handle<widgets::Label> txtSkMtrl;

  void ShowSkill(int32_t nSkillIdx);
  void OnSkillUpdate();
  void OnClickBG();
  void OnBtnViewMtrl();
  void OnBtnDetail() {}
  engine::Routine crHide();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillInfoPopNotHave>& b);
};

class UISkillStarListInfoPanel : public engine::Component, public widgets::MessageReceiver {
 public:
  engine::Handle<UISkillInfoPop> mOwner;
  std::vector<engine::Handle<UISkillStarSelBtn>> arStars;  // the star buttons among the children
  engine::Handle<UIToggleGroup> tggStar;
  engine::Handle<UIWidgetRepositioner> szAttr;
  engine::Handle<widgets::Label> txtStarHeader, txtStarDam, txtStarAttrEx;
  int32_t nCurSelStar = 0;

  void ShowSk();
  void OnSelStar(widgets::Toggle* tgCur);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillStarListInfoPanel>& b);

 private:
  void _CollectStars();
  void _RefreshStars();
  void _RefreshSel();
};
