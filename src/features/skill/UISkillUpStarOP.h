#pragma once
// The star-up and rank-up panels of one owned skill. The star-up panel shows the skill now and
// one star up, the next star's text and the material a star costs (held over needed), and
// sends the star-up request when the bag pays it. The rank-up panel shows what the next level
// costs by the item upgrade table and the damage before and after; it sends nothing. Each
// keeps only the skill it shows. Main thread only.
#include <cstdint>
#include <memory>
#include <string_view>

#include "item/UIItemButton.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "ui/UIList.h"
#include "ui/UILayoutWidgets.h"

class SkillItem;

class UISkillUpStarOP : public engine::Component, public widgets::MessageReceiver {
 public:
  static constexpr int32_t EVENT_ABILITY_UPSTAR = 400002;

  engine::Handle<engine::GameObject> mParent;  // deactivated when the request goes out
  std::shared_ptr<SkillItem> mSkillItem;
  engine::Handle<engine::GameObject> btnSkCur, btnSkNext;
  engine::Handle<widgets::Label> txtUpStarAttr;
  engine::Handle<UIItemButton> btnMtrl;
  engine::Handle<widgets::Label> txtGold;

  void Show(const std::shared_ptr<SkillItem>& skit);
  void OnBtnUpStar();
  void InvokeViewItem(UIItemButton* btn);
  void OnSkUpdate() {}

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillUpStarOP>& b) {
    b.Field("mParent", &UISkillUpStarOP::mParent)
        .Field("btnSkCur", &UISkillUpStarOP::btnSkCur)
        .Field("btnSkNext", &UISkillUpStarOP::btnSkNext)
        .Field("txtUpStarAttr", &UISkillUpStarOP::txtUpStarAttr)
        .Field("btnMtrl", &UISkillUpStarOP::btnMtrl)
        .Field("txtGold", &UISkillUpStarOP::txtGold);
  }

 private:
  void _ShowReqMtrl();
};

class UISkillUpRankOP : public engine::Component, public widgets::MessageReceiver {
 public:
  std::shared_ptr<SkillItem> mSkillItem;
  engine::Handle<engine::GameObject> btnSkCur, btnSkNext;
  engine::Handle<UIList> uilstMtrls;
  engine::Handle<UIWidgetRepositioner> grMtrls;
  engine::Handle<engine::GameObject> btnPromote;
  engine::Handle<widgets::Label> txtReqLevel;
  engine::Handle<UIEffectObjSpawn> effSucc;
  engine::Handle<widgets::Label> txtOldDam, txtAddedDam;

  void ShowFresh(const std::shared_ptr<SkillItem>& skit);
  void Show(const std::shared_ptr<SkillItem>& skit);
  void OnSkChanged(const std::shared_ptr<SkillItem>& skit);
  void OnClose();
  void InvokeViewItem(UIItemButton* btn);

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UISkillUpRankOP>& b) {
    b.Field("btnSkCur", &UISkillUpRankOP::btnSkCur)
        .Field("btnSkNext", &UISkillUpRankOP::btnSkNext)
        .Field("uilstMtrls", &UISkillUpRankOP::uilstMtrls)
        .Field("grMtrls", &UISkillUpRankOP::grMtrls)
        .Field("btnPromote", &UISkillUpRankOP::btnPromote)
        .Field("txtReqLevel", &UISkillUpRankOP::txtReqLevel)
        .Field("effSucc", &UISkillUpRankOP::effSucc)
        .Field("txtOldDam", &UISkillUpRankOP::txtOldDam)
        .Field("txtAddedDam", &UISkillUpRankOP::txtAddedDam);
  }

 private:
  std::shared_ptr<SkillItem> mNextSkill;
  void _ShowReqMtrl();
};

// Asks the hub to show an item of a material or cost cell (view type other).
void SkillViewShowCellItem(UIItemButton* btn);
