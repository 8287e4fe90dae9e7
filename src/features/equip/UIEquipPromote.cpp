/*
 * Shows a piece beside a preview of its next star and lists the materials that step takes.
 * DisplayItem clears the old content, looks up the promote row and, if there is one, fills the
 * preview and hands over to _ShowCostItems for the material cells. NotifyPromoteSucc only plays
 * the effect and the sound, so the owner calls DisplayItem again to show the new state.
 */
#include "features/equip/UIEquipPromote.h"

#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemPackage.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Sprite.h"
#include "ui/HUDInfo.h"

// The two colours are registered as well, so the values in the class are only defaults.
void UIEquipPromote::RegisterFields(engine::ComponentTypeBuilder<UIEquipPromote>& b) {
  b.Field("goParent", &UIEquipPromote::goParent)
      .Field("btnItem1", &UIEquipPromote::btnItem1)
      .Field("btnItem2", &UIEquipPromote::btnItem2)
      .Field("uilstAttr", &UIEquipPromote::uilstAttr)
      .Field("grAttr", &UIEquipPromote::grAttr)
      .Field("uilstCost", &UIEquipPromote::uilstCost)
      .Field("grCost", &UIEquipPromote::grCost)
      .Field("txtCondition", &UIEquipPromote::txtCondition)
      .Field("btnPromote", &UIEquipPromote::btnPromote)
      .Field("effPromote", &UIEquipPromote::effPromote)
      .Field("clConditionOK", &UIEquipPromote::clConditionOK)
      .Field("clConditionNO", &UIEquipPromote::clConditionNO);
}

void UIEquipPromote::DisplayItem(const std::shared_ptr<EquipItem>& it) {
  if (UIItemButton* b1 = btnItem1.Get()) {
    if (it) b1->ShowItemContent(it);
    else b1->ShowNullItem();
  }
  if (widgets::Label* cond = txtCondition.Get()) cond->SetText("");
  // Both lists are emptied before the early returns, so the costs of a previous piece do not
  // linger.
  if (UIList* l = uilstAttr.Get()) l->Duplicate(0);
  if (UIList* l = uilstCost.Get()) l->Duplicate(0);
  if (!it) return;
  // Clicks on either button are directed to goParent rather than to this panel.
  if (UIItemButton* b1 = btnItem1.Get()) b1->goEvent = goParent;
  if (UIItemButton* b2 = btnItem2.Get()) b2->goEvent = goParent;
  if (!EquipItemProMgr::Instance().GetPromoteConf(*it)) {
    if (UIItemButton* b2 = btnItem2.Get()) b2->ShowNullItem();
    HUDInfo::ShowErrorMsg(GameLang::GetText(601));
    return;
  }
  // The preview is a temporary item with the same index and level and one more star: a piece at
  // star 3 is shown at star 4.
  if (UIItemButton* b2 = btnItem2.Get())
    b2->ShowItemContent(Item::CreateTempItem(it->src.idx(), 1, it->src.lvl(), it->src.star() + 1));
  widgets::Label* cond = txtCondition.Get();
  widgets::Button* btn = btnPromote.Get();
  // Missing materials do not affect the button; _ShowCostItems shows them through the colour of
  // the counts.
  if (cond && btn) {
    btn->SetIsEnabled(true);
    cond->SetColor(clConditionOK);
    engine::Transform* tr = btn->gameObject()->transform();
    if (tr->childCount() > 0)
      if (auto* sprite = tr->GetChild(0)->gameObject()->GetComponent<widgets::Sprite>()) sprite->SetSpriteName("ui_button_a");
  }
  _ShowCostItems(*it);
}

void UIEquipPromote::_ShowCostItems(const EquipItem& it) {
  const auto* row = EquipItemProMgr::Instance().GetPromoteConf(it);
  UIList* list = uilstCost.Get();
  if (!row || !list) return;
  // The highest cost in use decides the number of cells, so gaps below it still take a place. With
  // only cost_b set there are two cells, and the loop skips the first.
  const int cells = row->cost_c() >= 1 ? 3 : row->cost_b() >= 1 ? 2 : row->cost_a() > 0 ? 1 : 0;
  list->Duplicate(cells);
  if (UIGrid* g = grCost.Get()) g->Reposition();
  ItemPackage* bag = ItemPackage::Cur();
  const std::pair<int32_t, int32_t> costs[] = {
      {row->cost_a(), row->num_a()}, {row->cost_b(), row->num_b()}, {row->cost_c(), row->num_c()}};
  for (int i = 0; i < cells; ++i) {
    const auto [id, num] = costs[i];
    if (id == 0) continue;  // the cell keeps its place and its content
    auto* btn = dynamic_cast<UIItemButton*>(list->At(i));
    if (!btn) continue;
    btn->ShowItemContent(Item::CreateTempItem(id, num));
    if (widgets::Label* count = btn->txtNameNum2.Get()) {
      // Without a bag the player is taken to own none. Owning 5 of 8 reads "5/8" in clConditionNO;
      // 8 of 8 switches to clConditionOK.
      const int32_t have = bag ? bag->GetItemNum(id) : 0;
      count->SetText(TextFormat::FormatData("{0}/{1}", have, num));
      count->SetColor(have < num ? clConditionNO : clConditionOK);
    }
  }
}

void UIEquipPromote::NotifyPromoteSucc() {
  if (UIEffectObjSpawn* eff = effPromote.Get()) eff->PlayEffect();
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
    audio->PlaySound("ui/proSucced", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}
