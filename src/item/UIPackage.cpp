/*
 * Turns the bag's contents into the cells of the selected tab. _Rebuild is the single place that
 * draws: it filters the bag into lstItems, sizes the cell list, fills or blanks the cells, updates
 * the equipment mark and logs the result. The other entry points either set bItemListDirty for
 * Update or call it directly. Lookups by item index read the cells, so they answer for the last
 * rebuild and not for the bag as it is now.
 */
#include "item/UIPackage.h"

#include <algorithm>
#include <string>

#include "core/LogMgr.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"

namespace {

// Subclass 221 qualifies under any type, while 201 and 284 need type 2: type 1 with subclass 221
// passes, type 1 with subclass 201 does not.
bool IsGoods(const Config::ItemBase::Item& r) {
  const int32_t t = r.type(), s = r.subclass();
  return t == 3 || s == 221 || (t == 2 && (s == 201 || s == 284));
}
bool IsMaterial(const Config::ItemBase::Item& r) {
  return r.type() == 2 && (r.subclass() == 202 || r.subclass() == 203 || r.subclass() == 206);
}
bool IsSkillBook(const Config::ItemBase::Item& r) { return r.type() == 2 && r.subclass() == 205; }

// Collects shared pointers to the bag's own items, in bag order, and leaves out entries that are
// null or have no table row. Without a bag the result is an empty list, which still counts as a
// list in _Rebuild and draws a grid of blanks.
template <class F>
std::vector<ItemPtr> PickTab(F keep) {
  std::vector<ItemPtr> out;
  if (const ItemPackage* bag = ItemPackage::Cur())
    for (const ItemPtr& it : bag->lstItem)
      if (it && it->pro && keep(*it->pro)) out.push_back(it);
  return out;
}

// A tab not started yet reads as its template set it.
bool TabOn(const engine::Handle<widgets::Toggle>& t) {
  return t && (t->hasStarted() ? t->value() : t->startsActive());
}

// Compares instead of subtracting, because the difference of two distant int32 values can
// overflow.
int PosCmp(int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

void UIPackage::OnEnable() {
  if (bStarted) _Rebuild();
  else bItemListDirty = true;
}

void UIPackage::Update() {
  if (!bItemListDirty) return;
  // Cleared before the rebuild, so a change flagged while it runs is kept for the next frame.
  bItemListDirty = false;
  _Rebuild();
}

void UIPackage::ShowItemList(bool bForceDo) {
  if (!bForceDo) return;
  bItemListDirty = false;
  _Rebuild();
}

void UIPackage::OnSelectTab(widgets::Toggle*) {
  // The toggle passed in is not used; the later rebuild asks the tab toggles themselves.
  bItemListDirty = true;
  if (widgets::ScrollView* sv = svItems.Get()) sv->ResetPosition();
}

void UIPackage::_Rebuild() {
  const char* tab = "equipment";
  // The first tab found on wins, in the order goods, materials, skill.
  if (TabOn(tgGoods)) {
    tab = "goods";
    auto l = PickTab(IsGoods);
    // PickTab has dropped null entries, so the items can be dereferenced here.
    auto jar = std::find_if(l.begin(), l.end(), [](const ItemPtr& it) { return it->src.idx() == gachaJarItemIdx; });
    if (jar != l.end()) l.erase(jar);
    lstItems = std::move(l);
  } else if (TabOn(tgMtrl)) {
    tab = "materials";
    lstItems = PickTab(IsMaterial);
  } else if (TabOn(tgSkill)) {
    tab = "skill";
    lstItems = PickTab(IsSkillBook);
  }
  // No list at all is different from an empty one: an empty list goes on and blanks the cells.
  if (!lstItems) return;
  UIList* cells = uilstItems.Get();
  UIGrid* grid = grList.Get();
  if (!cells || !grid) return;
  const int n = static_cast<int>(lstItems->size());
  // With the default minimum of 16, 5 items give 16 cells, 11 of them blanked below, and 40 items
  // give 40 cells.
  cells->Duplicate(std::max(nMinItemBtn, n));
  grid->Reposition();
  for (int i = 0; i < cells->nActiveCount; ++i) {
    auto* btn = dynamic_cast<UIItemButton*>(cells->At(i));
    if (!btn) continue;
    if (i < n) btn->ShowItemContent((*lstItems)[static_cast<size_t>(i)]);
    else btn->ShowNullItem();
  }
  if (widgets::Sprite* mark = picNotifyEquip.Get())
    mark->gameObject()->SetActive(PlayerItemUtils::CheckAnyEquipRecommanded());
  _LogShown(tab, cells->nActiveCount);
}

// Needs a live uilstItems, which _Rebuild has checked. A cell is named by its label text, or by
// the item's name_count() when the label is missing or empty.
void UIPackage::_LogShown(const char* tab, int nCells) const {
  std::string shown;
  int filled = 0;
  for (int i = 0; i < nCells; ++i) {
    const auto* btn = dynamic_cast<const UIItemButton*>(uilstItems->At(i));
    if (!btn || !btn->mItem) continue;
    ++filled;
    const widgets::Label* l = btn->txtNameNum.Get();
    shown += (shown.empty() ? "" : ", ") + (l && !l->text().empty() ? l->text() : btn->mItem->name_count());
  }
  LogMgr::Log(LogMgr::LOG_UI, std::string("bag: ") + tab + " tab, " + std::to_string(nCells) + " cells, " + std::to_string(filled) + " filled" +
                                  (shown.empty() ? "" : ": " + shown));
}

UIItemButton* UIPackage::GetButtonByItemIdx(int32_t idx, int& ibtn) const {
  ibtn = -1;
  const UIList* cells = uilstItems.Get();
  if (!cells) return nullptr;
  for (int i = 0; i < cells->nActiveCount; ++i)
    if (auto* btn = dynamic_cast<UIItemButton*>(cells->At(i)); btn && btn->mItem && btn->mItem->src.idx() == idx) {
      ibtn = i;
      return btn;
    }
  return nullptr;
}

int UIPackage::SortItemByPos(const Item& a, const Item& b) { return PosCmp(a.src.pos(), b.src.pos()); }

// Orders by type, then subclass, then bag position, and an item without a table row counts as type
// 0, subclass 0. Type 2, subclass 202 at position 9 comes before type 2, subclass 205 at position
// 1.
int UIPackage::SortItemByClass(const Item& a, const Item& b) {
  const int32_t ta = a.pro ? a.pro->type() : 0, tb = b.pro ? b.pro->type() : 0;
  if (ta != tb) return PosCmp(ta, tb);
  const int32_t sa = a.pro ? a.pro->subclass() : 0, sb = b.pro ? b.pro->subclass() : 0;
  if (sa != sb) return PosCmp(sa, sb);
  return SortItemByPos(a, b);
}

bool UIPackage::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnSelectTab") return false;
  OnSelectTab(dynamic_cast<widgets::Toggle*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  return true;
}

void UIPackage::RegisterFields(engine::ComponentTypeBuilder<UIPackage>& b) {
  b.Field("nItemPerPage", &UIPackage::nItemPerPage)
      .Field("grList", &UIPackage::grList)
      .Field("uilstItems", &UIPackage::uilstItems)
      .Field("svItems", &UIPackage::svItems)
      .Field("tggType", &UIPackage::tggType)
      .Field("tgGoods", &UIPackage::tgGoods)
      .Field("tgEquip", &UIPackage::tgEquip)
      .Field("tgMtrl", &UIPackage::tgMtrl)
      .Field("tgSkill", &UIPackage::tgSkill)
      .Field("picNotifyEquip", &UIPackage::picNotifyEquip)
      .Field("nMinItemBtn", &UIPackage::nMinItemBtn);
}
