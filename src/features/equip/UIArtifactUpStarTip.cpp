/*
 * Compares an artifact with itself one level higher: two item cells on top and a list of attribute
 * lines, old beside new. ShowDetail builds the higher version as a temporary item, so the real one
 * is untouched. It can hide the tip but does not show it, which is left to the caller.
 */
#include "features/equip/UIArtifactUpStarTip.h"

#include "item/EquipItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/UIAttrLines.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/UIUtils.h"

// Level 3 adds " +3" to the name, while level 0 adds nothing. A null item, or one without a config
// row, leaves the old icon in place.
void UIArtifactUpItem::ShowItem(const ItemPtr& item) {
  if (!item) return;
  if (widgets::Label* l = txtName.Get()) {
    std::string name = item->name();
    if (item->src.lvl() > 0) name += " +" + std::to_string(item->src.lvl());
    l->SetText(std::move(name));
  }
  if (widgets::Sprite* pic = picIcon.Get(); pic && item->pro) {
    pic->gameObject()->SetActive(true);
    UIUtils::SetAtlasAndSprite(pic, item->pro->icon());
  }
}

void UIArtifactUpStarTip::ShowDetail(const ItemPtr& item) {
  mItem = item;
  // Only the level goes up; idx and star are kept, so the difference shown comes from the level
  // alone.
  ItemPtr next = item ? Item::CreateTempItem(item->src.idx(), 1, item->src.lvl() + 1, item->src.star()) : nullptr;
  if (!next || !next->pro) {
    gameObject()->SetActive(false);
    return;
  }
  if (UIArtifactUpItem* c = btnItemOld.Get()) c->ShowItem(item);
  if (UIArtifactUpItem* c = btnItemNew.Get()) c->ShowItem(next);
  const std::vector<EquipItemAttrValue> olds =
      PlayerItemUtils::GetEquipedRunesAttr(item.get()).value_or(std::vector<EquipItemAttrValue>{});
  const EquipItemProMgr& conf = EquipItemProMgr::Instance();
  const auto attr = conf.GetItemAttr(next->pro->attr_idx(), next->src.lvl());
  const std::vector<EquipItemAttrValue> news = PlayerItemUtils::GetStarAndAttrValueList(
      attr.get(), conf.GetItemAttrByStarLvl(next->pro->attr_idx(), 0, next->src.star()));
  UIList* list = uilstAttr.Get();
  if (!list) return;
  // The new attributes set the number of rows, so one that first appears at the next level still
  // gets its line.
  list->Duplicate(static_cast<int>(news.size()));
  if (UIGrid* g = grAttr.Get()) g->Reposition();
  for (size_t i = 0; i < news.size(); ++i) {
    UIListItem* cell = list->At(static_cast<int>(i));
    engine::Transform* tr = cell ? cell->transform() : nullptr;
    if (!tr) continue;
    auto line = [&](int child) -> UIEquipAttrUpgradeLine* {
      return tr->childCount() > child ? tr->GetChild(child)->gameObject()->GetComponent<UIEquipAttrUpgradeLine>()
                                      : nullptr;
    };
    // Old and new values are paired by position, child 0 with child 1. The old list may be
    // shorter, hence the bound on its index.
    if (UIEquipAttrUpgradeLine* l = line(0); l && i < olds.size()) l->ShowAttr(&olds[i]);
    if (UIEquipAttrUpgradeLine* l = line(1)) l->ShowAttr(&news[i]);
  }
}

void UIArtifactUpStarTip::OnClose() { gameObject()->SetActive(false); }

bool UIArtifactUpStarTip::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClose") return false;
  OnClose();
  return true;
}
