/*
 * Fills one cell from an item and passes its clicks and presses on. ShowItemContent stores the
 * item, draws the icon, then chooses texts and marks by the item's class, using helpers that
 * expand templates and size the star strip. The click and press handlers read the stored item
 * later, so the last show or clear decides what they send. Star widths are multiples of the width
 * measured in Awake, so Awake has to run before stars are shown. The derived cells add their marks
 * around the base show, clear and click calls.
 */
#include "item/UIItemButton.h"

#include <utility>

#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "item/EquipItem.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemDef.h"
#include "item/ItemIconText.h"
#include "item/ItemPackage.h"
#include "item/JewelryItem.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "item/WeaponItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "script/ScriptObject.h"
#include "ui/UIFormRes.h"
#include "ui/UILuaNode.h"
#include "ui/UIUtils.h"

namespace {

constexpr int32_t kBundleIconSubclass = 4203;
constexpr int kBundleIconLayer = 15;

template <class H>
void CellShow(const H& h, bool on) {
  if (auto* c = h.Get()) c->gameObject()->SetActive(on);
}
void CellShowObj(const engine::Handle<engine::GameObject>& h, bool on) {
  if (engine::GameObject* go = h.Get()) go->SetActive(on);
}
void CellText(const engine::Handle<widgets::Label>& h, std::string s) {
  if (widgets::Label* l = h.Get()) l->SetText(std::move(s));
}

// The template with its markers filled in one pass, so a name that holds a marker stays as it is.
std::string FillTemplate(const std::string& tmpl, const std::string& name, const std::string& num,
                         const std::string* lvl) {
  std::string out;
  out.reserve(tmpl.size() + name.size());
  // Only the template is scanned, never the inserted text. "#NAME# x#NUM#" with "Ore" and "3"
  // gives "Ore x3". With a null lvl, "#LVL#" is copied through as ordinary text.
  for (size_t i = 0; i < tmpl.size();) {
    auto at = [&](std::string_view m) { return tmpl.compare(i, m.size(), m) == 0; };
    if (at("#NAME#")) {
      out += name;
      i += 6;
    } else if (at("#NUM#")) {
      out += num;
      i += 5;
    } else if (lvl && at("#LVL#")) {
      out += *lvl;
      i += 5;
    } else {
      out += tmpl[i++];
    }
  }
  return out;
}

// Recurses through the children so that nested parts of a loaded icon end up on the same layer as
// its root.
void SetLayerDeep(engine::GameObject* go, int layer) {
  go->SetLayer(layer);
  engine::Transform* tr = go->transform();
  for (int i = 0; i < tr->childCount(); ++i) SetLayerDeep(tr->GetChild(i)->gameObject(), layer);
}

}  // namespace

// ---------------------------------------------------------------- the cell

void UIItemButton::Awake() {
  // This must be read before the strip is first resized; a later reading would take an already
  // multiplied width as one star.
  if (widgets::Sprite* s = picStar.Get()) nOriStarW = s->width();
}

void UIItemButton::_SetText(widgets::Label* l, std::string s, bool colour) const {
  if (!l) return;
  l->SetText(std::move(s));
  // The colour comes from mItem, not from an argument, so mItem must already be the item whose
  // text is being set.
  if (colour && !bDontAutoSetTextColor && mItem) l->SetColor(mItem->DisplayColor());
}

void UIItemButton::ShowNullItem() {
  // Letting go of the item also makes later clicks take the null-item path in OnClick.
  mItem.reset();
  CellShow(picIcon, false);
  CellShow(picStar, false);
  CellShow(picEquipped, false);
  CellShowObj(effEquipped, false);
  CellShowObj(uiGrail, false);
  CellShow(picFrame, false);
  CellShow(txtRank, false);
  CellText(txtNameNum, "");
  CellText(txtNameNum2, "");
  CellText(txtLv, "");
  CellText(txtUseLv, "");
}

void UIItemButton::_ShowIcon() {
  widgets::Sprite* pic = picIcon.Get();
  if (!pic) return;
  if (!mItem || !mItem->pro) {
    pic->gameObject()->SetActive(false);
    return;
  }
  pic->gameObject()->SetActive(true);
  const std::string& icon = mItem->pro->icon();
  UIUtils::SetAtlasAndSprite(pic, icon);
  engine::Transform* tr = pic->transform();
  // Cells are reused, so a bundle scene left by the previous item has to go, whatever the new item
  // is. Walking from the last child down keeps the remaining indices valid if a removal shifts the
  // others.
  for (int i = tr->childCount(); i-- > 0;) engine().Destroy(tr->GetChild(i)->gameObject());
  if (mItem->pro->subclass() != kBundleIconSubclass) return;
  // This icon is a small scene of its own, named "<bundle>/<resource>" by the row.
  const auto names = ItemIconText::SplitBundleRes(icon);
  if (!names) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Item " + std::to_string(mItem->src.idx()) +
                                                 ": icon text names no bundle and resource: \"" + icon + "\"");
    pic->gameObject()->SetActive(false);
    return;
  }
  // The scene is loaded under the icon sprite, which is where the next _ShowIcon looks for
  // children to destroy.
  if (engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle(names->first, names->second, tr))
    SetLayerDeep(go, kBundleIconLayer);
}

// Large counts are shortened, and 0 and 1 become empty text under eBEOneHide. Any other count
// prints the held item's stack in place of n; the callers here pass that same stack, so the two
// agree.
std::string UIItemButton::_NumString(int32_t n) const {
  if (n >= 1000000) return ItemPackage::GetNumDisplayShort(n);
  if (n == 0 || n == 1) return mShowNumMode == eBEOneHide ? std::string() : std::to_string(n);
  return std::to_string(mItem ? mItem->src.stack() : n);
}

// With the template "#NUM#" a stack of 25 gives "25", and a stack of 1 gives an empty text under
// eBEOneHide. With no item the name is empty and the count is treated as 0.
std::string UIItemButton::_NameNumString(const std::string& tmpl) const {
  if (!mItem) return FillTemplate(tmpl, "", _NumString(0), nullptr);
  return FillTemplate(tmpl, mItem->name(), _NumString(mItem->src.stack()), nullptr);
}

void UIItemButton::ShowItemContent(const ItemPtr& it) {
  if (!it || !it->pro) {
    ShowNullItem();
    return;
  }
  // Set before the icon and texts are drawn, because _ShowIcon, _SetText and _NumString all read
  // mItem.
  mItem = it;
  _ShowIcon();
  const Config::ItemBase::Item& row = *it->pro;
  const Def::Item& rec = it->src;
  CellText(txtUseLv, "Lv." + std::to_string(row.level()));
  // Hidden on every show, so a caller that wants the grail has to call ShowGrail afterwards.
  CellShowObj(uiGrail, false);
  const std::string name = it->name();

  // The first matching class wins, so a class derived from another one tested here must be tested
  // before its base.
  if (dynamic_cast<const WeaponAddOnItem*>(it.get())) {
    ShowAsEquipped(false);
    ShowEffEquipped(false);
    // Level 1 shows no suffix and level 4 shows "+3". The empty count makes any "#NUM#" in the
    // templates vanish.
    const std::string lvl = rec.lvl() > 1 ? "+" + std::to_string(rec.lvl() - 1) : std::string();
    _SetText(txtNameNum.Get(), FillTemplate(sTxtFormat, name, "", &lvl), true);
    _SetText(txtNameNum2.Get(), FillTemplate(sTxtFormat2, name, "", &lvl), true);
    _ShowStar(rec.star());
  } else if (const auto* eq = dynamic_cast<const EquipItem*>(it.get())) {
    ShowAsEquipped(false);
    ShowEffEquipped(false);
    const std::string lvl = std::to_string(rec.lvl());
    // Colouring is off for equipment, so these labels keep the colour they have; the rank shows in
    // the frame instead.
    _SetText(txtNameNum.Get(), FillTemplate(sTxtFormat, name, "", &lvl), false);
    CellText(txtLv, "Lv." + lvl);
    _SetText(txtNameNum2.Get(), FillTemplate(sTxtFormat2, name, "", &lvl), false);
    // One quality value feeds two marks: its shown rank picks the frame sprite, and its plus part
    // becomes the rank text, empty below 1.
    if (widgets::Sprite* f = picFrame.Get()) {
      f->gameObject()->SetActive(true);
      f->SetSpriteName("rank" + std::to_string(ItemDef::EquipItemRankToShowRank(rec.quality())));
    }
    if (widgets::Label* r = txtRank.Get()) {
      r->gameObject()->SetActive(true);
      const int32_t plus = ItemDef::EquipItemRankToPlus(rec.quality());
      r->SetText(plus >= 1 ? "+" + std::to_string(plus) : std::string());
    }
    _ShowEquipStar(eq->GetStar());
  } else if (dynamic_cast<const SkillItem*>(it.get())) {
    _SetText(txtNameNum.Get(), FillTemplate(sTxtFormat, name, "", nullptr), true);
    // The count is the fixed text "1", so it appears even when mShowNumMode hides single items.
    _SetText(txtNameNum2.Get(), FillTemplate(sTxtFormat2, name, "1", nullptr), true);
    CellText(txtLv, "Lv." + std::to_string(rec.lvl()));
    _ShowStar(rec.star());
  } else if (const auto* wp = dynamic_cast<const WeaponItem*>(it.get())) {
    // The base level is printed without subtracting one, unlike the add-on branch: 3 gives "+3",
    // and 0 gives no suffix.
    const int32_t base = wp->GetWeaponAttr().nAttrBaseLvl;
    const std::string lvl = base >= 1 ? "+" + std::to_string(base) : std::string();
    _SetText(txtNameNum.Get(), FillTemplate(sTxtFormat, name, "", &lvl), true);
    _SetText(txtNameNum2.Get(), FillTemplate(sTxtFormat2, name, "", &lvl), true);
    CellShow(picFrame, false);
    CellShow(txtRank, false);
    _ShowStar(rec.star());
  } else if (dynamic_cast<const JewelryItem*>(it.get())) {
    const int32_t scl = row.subclass();
    // For these two subclasses the level label carries how many the bag holds, or 0 without a
    // current bag, rather than the item's level.
    if (scl == 271 || scl == 210) {
      const ItemPackage* bag = ItemPackage::Cur();
      CellText(txtLv, std::to_string(bag ? bag->GetItemNum(rec.idx()) : 0));
    } else {
      CellText(txtLv, rec.lvl() > 1 ? "+" + std::to_string(rec.lvl() - 1) : std::string());
    }
    // Clears the required level that was written above for every item.
    if (scl == 271) CellText(txtUseLv, "");
    const auto* up = EquipItemProMgr::Instance().GetUpgradeConfByItem(*it);
    CellText(txtExp, up ? GameLang::GetText(706) + std::to_string(up->inc_exp()) : std::string());
    const std::string plus = rec.lvl() > 1 ? "+" + std::to_string(rec.lvl() - 1) : std::string();
    const std::string num = _NumString(rec.stack());
    // The level suffix is joined to the name here instead of going through "#LVL#": "Ring" at
    // level 3 reads "Ring+2". The second label gets the bare name.
    _SetText(txtNameNum.Get(), FillTemplate(sTxtFormat, name + plus, num, nullptr), true);
    if (widgets::Label* l = txtNameNum2.Get()) {
      l->SetText(FillTemplate(sTxtFormat2, name, num, nullptr));
      l->SetColor(it->DisplayColor());
    }
    _ShowStar(rec.star());
  } else {
    CellText(txtLv, "");
    ShowAsEquipped(false);
    ShowEffEquipped(false);
    _SetText(txtNameNum.Get(), _NameNumString(sTxtFormat), true);
    _SetText(txtNameNum2.Get(), _NameNumString(sTxtFormat2), true);
    _ShowStar(rec.star());
  }
}

widgets::Sprite* UIItemButton::_StarStrip(int star) {
  widgets::Sprite* s = picStar.Get();
  if (s) s->gameObject()->SetActive(star >= 1);
  return s && star >= 1 ? s : nullptr;
}

void UIItemButton::_ShowStar(int star) {
  // The product is formed in 64 bits and then clamped, so a large star value cannot overflow.
  // Three stars of width 20 make a strip of 60.
  if (widgets::Sprite* s = _StarStrip(star)) s->SetWidth(GameUtils::ClampToInt32(int64_t{star} * nOriStarW));
}

void UIItemButton::_ShowEquipStar(int star) {
  widgets::Sprite* s = _StarStrip(star);
  if (!s) return;
  // Stars 6 to 10 start again as moons, so 7 shows two moon widths. Both branches set the sprite
  // name because a reused strip may still carry the other one.
  if (star <= 5) {
    s->SetSpriteName("star");
    s->SetWidth(GameUtils::ClampToInt32(int64_t{star} * nOriStarW));
  } else if (star <= 10) {
    s->SetSpriteName("moon");
    s->SetWidth(GameUtils::ClampToInt32(int64_t{star - 5} * nOriStarW));
  }
}

// Replaces the first text only; mItem stays, so a click still sends the item shown before.
void UIItemButton::ShowContent(const std::string& info) { CellText(txtNameNum, info); }
void UIItemButton::ShowAsEquipped(bool b) { CellShow(picEquipped, b); }
void UIItemButton::ShowEffEquipped(bool b) { CellShowObj(effEquipped, b); }

void UIItemButton::ShowGrail(Player* role) {
  engine::GameObject* grail = uiGrail.Get();
  // The widget is not activated here, only handed to the hook; without a widget, role or hook
  // nothing happens.
  if (grail && role && fnShowGrail) fnShowGrail(grail, role);
}

void UIItemButton::OnClick() {
  if (!autoView) {
    engine::GameObject* target = goEvent.Get();
    // The cell travels as engine::Component*, the type UIItemListSelectPanel asks for when it
    // unpacks the argument.
    if (target && mItem && !sEvent.empty()) widgets::SendMessage(target, sEvent, static_cast<engine::Component*>(this));
    else if (target && !mItem && !sNullItemEvent.empty()) widgets::SendMessage(target, sNullItemEvent);
    return;
  }
  // This runs for an empty cell too, so the hook must accept a null item.
  if (fnInvokeViewItem) fnInvokeViewItem(mItem, this, curType);
}

void UIItemButton::OnPress(bool bPress_) {
  // Press and release send the same message, so the flag is set first and the receiver reads it
  // from the cell to tell them apart.
  bPressed = bPress_;
  engine::GameObject* target = goEvent.Get();
  if (target && mItem && !sPressEvent.empty())
    widgets::SendMessage(target, sPressEvent, static_cast<engine::Component*>(this));
  UILuaNode* node = nodeEvent.Get();
  // Unlike the message above, the script call does not need an item, so scripts also hear presses
  // on empty cells.
  if (node && node->mScrObj && !sPressEvent.empty()) node->mScrObj->CallMember(sPressEvent, {lua::LuaValue::Object(this)});
}

bool UIItemButton::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == widgets::kOnClick) {
    OnClick();
    return true;
  }
  if (name == widgets::kOnPress) {
    // A press message without a bool argument counts as a release.
    OnPress(widgets::ArgOr(arg, false));
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- the marker kinds

void UIPackageItemButton::Awake() {
  UIItemButton::Awake();
  CellShow(picRecomm, false);
}

void UIPackageItemButton::ShowNullItem() {
  UIItemButton::ShowNullItem();
  CellShow(picRecomm, false);
}

void UIPackageItemButton::ShowItemContent(const ItemPtr& it) {
  UIItemButton::ShowItemContent(it);
  CellShow(picRecomm, false);
  // A null item fails the cast, so the mark stays hidden as set just above.
  if (const auto* eq = dynamic_cast<const EquipItem*>(it.get()); eq && PlayerItemUtils::CheckEquipRecommanded(eq))
    CellShow(picRecomm, true);
}

void UIRewardItemButton::ShowItem(const ItemPtr& it, bool bFirstPass, bool bGot) {
  // This comes first because a null item leads to ShowNullItem, which hides both marks; the flags
  // then have the last word.
  ShowItemContent(it);
  CellShowObj(goFirstPass, bFirstPass);
  // The received mark needs both flags: bGot alone shows nothing.
  CellShow(picGot, bGot && bFirstPass);
}

void UIRewardItemButton::ShowNullItem() {
  UIItemButton::ShowNullItem();
  CellShowObj(goFirstPass, false);
  CellShow(picGot, false);
}

void UIToggleItemButton::OnClick() {
  // Flipping before the base call lets the message's receiver read the new state, or overrule it
  // with SetToggle.
  if (bToggleByClick) SetToggle(!bToggle);
  UIItemButton::OnClick();
}

// Sends no message, so an owner can set many cells without causing further events.
void UIToggleItemButton::SetToggle(bool t) {
  bToggle = t;
  CellShowObj(goToggle, t);
}
