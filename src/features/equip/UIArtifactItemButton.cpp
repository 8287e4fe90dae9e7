/*
 * Fills one list cell in one of several roles: an artifact known only from its config row, an
 * owned artifact, a rune slot, or a required rune with its count. The artifact paths store
 * mItemBase; the slot paths store mRune together with mRuneType, which records whether the rune is
 * embedded, in the bag, or still to be found. A click passes the cell itself to goEvent under the
 * name sEvent, so the receiving form can read that stored state. Texts cached in Awake feed the
 * later refreshes.
 */
#include "features/equip/UIArtifactItemButton.h"

#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "ui/FormKit.h"
#include "ui/UIUtils.h"

namespace {

// The bag item of that index and subclass, or none.
ItemPtr CellBagItemOf(int32_t subclass, int32_t idx) {
  // The first match wins, so with several stacks of one index only the first stack is seen. Null
  // entries are skipped.
  for (const ItemPtr& it : PlayerItemUtils::GetItemListOfSubclass(subclass))
    if (it && it->src.idx() == idx) return it;
  return nullptr;
}

}  // namespace

void UIArtifactItemButton::RegisterFields(engine::ComponentTypeBuilder<UIArtifactItemButton>& b) {
  AddFields(b);
  b.Field("txtLevel", &UIArtifactItemButton::txtLevel)
      .Field("picNotHave", &UIArtifactItemButton::picNotHave)
      .Field("picSel", &UIArtifactItemButton::picSel)
      .Field("txtType", &UIArtifactItemButton::txtType)
      .Field("txtNum", &UIArtifactItemButton::txtNum)
      .Field("goCanAdd", &UIArtifactItemButton::goCanAdd)
      .Field("goCantAdd", &UIArtifactItemButton::goCantAdd)
      .Field("nRuneIndex", &UIArtifactItemButton::nRuneIndex);
}

void UIArtifactItemButton::Awake() {
  strLevel = GameLang::GetText(kTextLevel);
  strNoAltar = GameLang::GetText(kTextNoAltar);
  strAltar = GameLang::GetText(kTextAltar);
  strCombine = GameLang::GetText(kTextCombine);
  UIItemButton::Awake();
}

void UIArtifactItemButton::ShowArtifactContent(const ItemBaseRow& row) {
  mItemBase = row;
  // The qualified call runs only the base version; this class's own ShowItemContent would hide
  // picNotHave and write a level text. A null row passes a null item on.
  UIItemButton::ShowItemContent(row ? Item::CreateTempItem(row->idx(), 0) : nullptr);
  FormKit::Show(picNotHave, true);
  FormKit::SetText(txtLevel, "");
  FormKit::Show(picSel, false);
  bool dot = false;
  if (row) {
    const ItemPtr bag = CellBagItemOf(31, row->idx());
    // The dot depends on the real bag item, not the temporary one shown: field 0 lights it at
    // once, otherwise a possible level-up or promotion is needed.
    dot = bag && (bag->src.field() == 0 || PlayerItemUtils::CanArtifactLevelUp(bag.get()) ||
                  PlayerItemUtils::ArtifactCanPromote(bag->src));
  }
  FormKit::Show(picNotif, dot);
}

void UIArtifactItemButton::ShowItemContent(const ItemPtr& item) {
  UIItemButton::ShowItemContent(item);
  if (!item || !item->pro) return;
  mItemBase = item->pro;
  FormKit::Show(picNotHave, false);
  FormKit::Show(picSel, false);
  FormKit::Show(picNotif, false);
  FormKit::Show(goCanAdd, false);
  FormKit::Show(goCantAdd, false);
  FormKit::SetText(txtLevel, TextFormat::FormatData(strLevel, item->src.lvl(), item->src.star()));
  // Any one condition is enough. An item in field 0 gets the dot without the later checks; one in
  // another field needs a level-up, a rune to equip or a promotion.
  const bool dot = item->src.field() == 0 || PlayerItemUtils::CanArtifactLevelUp(item.get()) ||
                   PlayerItemUtils::HaveAndCanEquipRunesFromOneArtifact(item.get()) ||
                   PlayerItemUtils::ArtifactCanPromote(item->src);
  FormKit::Show(picNotif, dot);
}

void UIArtifactItemButton::ShowNullItem() {
  UIItemButton::ShowNullItem();
  FormKit::SetText(txtType, "");
}

// Both artifact refreshes switch picSel off, so the selection has to be set after the content.
void UIArtifactItemButton::ShowSelected(bool on) { FormKit::Show(picSel, on); }

void UIArtifactItemButton::ShowExisting(const ItemPtr& rune) {
  UIItemButton::ShowItemContent(rune);
  mRune = rune;
  mRuneType = RuneType_HAVE;
  FormKit::Show(txtType, false);
  FormKit::Show(picNotHave, false);
  FormKit::SetText(txtNum, "");
  FormKit::Show(goCanAdd, false);
  FormKit::Show(goCantAdd, false);
  if (rune && PlayerItemUtils::CanArtifactLevelUp(rune.get())) FormKit::Show(picNotif, true);
}

void UIArtifactItemButton::ShowNothave(const ItemBaseRow& runeRow) {
  FormKit::Show(txtType, true);
  if (widgets::Sprite* pic = picIcon.Get()) {
    if (!runeRow) {
      pic->gameObject()->SetActive(false);
      return;
    }
    pic->gameObject()->SetActive(true);
    UIUtils::SetAtlasAndSprite(pic, runeRow->icon());
  }
  // Repeats the row test because the earlier one is skipped when picIcon is missing.
  if (!runeRow || !ItemPackage::Cur()) return;
  const ItemPtr bag = CellBagItemOf(kRuneSubclass, runeRow->idx());
  widgets::Label* type = txtType.Get();
  if (bag) {
    mRune = bag;
    mRuneType = RuneType_ADD;
    // The left number is the stack found, so a stack of 3 reads 3/1.
    FormKit::SetText(txtNum, TextFormat::FormatData("{0}/1", bag->src.stack()));
    if (type) {
      type->SetColor(UIUtils::COLOR_CAN_DO);
      type->SetText(strAltar);
    }
    FormKit::Show(goCanAdd, true);
    FormKit::Show(goCantAdd, false);
    FormKit::Show(picNotHave, true);
    return;
  }
  mRuneType = RuneType_SEARCH;
  // No owned rune exists here, so a temporary item stands in and mRune still tells the receiver
  // which rune to look for.
  mRune = Item::CreateTempItem(runeRow->idx(), 0);
  const Config::ItemCombine::Item* rule = ItemCombineConfMgr::Instance().GetConfByDestItem(runeRow->idx());
  // A rune without a combine rule cannot be combined, and only a check result of exactly 1 counts.
  const bool canCombine = rule && PlayerItemUtils::CheckRunesCombine(rule) == 1;
  FormKit::SetText(txtNum, "0/1");
  if (type) {
    type->SetColor(engine::Color{1, 1, 1, 1});
    type->SetText(canCombine ? strCombine : strNoAltar);
  }
  FormKit::Show(goCanAdd, canCombine);
  FormKit::Show(goCantAdd, true);
  FormKit::Show(picNotHave, true);
}

void UIArtifactItemButton::ShowGetRunesContent(const ItemBaseRow& row, int32_t count) {
  nReqNum = count;
  UIItemButton::ShowItemContent(row ? Item::CreateTempItem(row->idx(), 0) : nullptr);
  // Stays -1 unless a shortage is worked out below. With count 5, having 3 gives needCount 2 and
  // the text 3/5; having 5 keeps -1 and shows a green 5/5.
  needCount = -1;
  widgets::Label* num = txtNum.Get();
  if (!row || !num) return;
  const int32_t have = PlayerItemUtils::GetItemNum(row->idx(), false);
  if (have >= count) {
    num->SetText(TextFormat::FormatData("[28FF28]{0}/{1}[-]", have, count));
  } else {
    needCount = count - have;
    num->SetText(TextFormat::FormatData("{0}/{1}", have, count));
  }
}

void UIArtifactItemButton::_SendEvent() {
  if (engine::GameObject* target = goEvent.Get(); target && !sEvent.empty())
    widgets::SendMessage(target, sEvent, static_cast<engine::Component*>(this));
}

void UIArtifactItemButton::OnClick() {
  if (mItemBase) _SendEvent();
  if (mRune) _SendEvent();
}

void UIArtifactItemButton::OnClickGuide() {
  // Unlike OnClick, this ignores mRune, so a cell holding only a rune sends nothing.
  if (mItemBase) _SendEvent();
}

bool UIArtifactItemButton::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnClickGuide") {
    OnClickGuide();
    return true;
  }
  return UIItemButton::ReceiveMessage(name, arg);
}
