/*
 * Draws the group side of an atlas: its groups in sorted order, each with cards, bonus text and
 * activate control, and below them the summed bonuses of the activated groups. ShowCombineList
 * drives a pass. It zeroes the shared totals, passes them to each group's ShowItemCount, which
 * adds to them, and draws the total lines last. ShowItemSpawn follows ShowItemCount for a group
 * because it marks the cards that call has just placed. A click on the activate control sends a
 * request and alters nothing on screen; the change shows when the list is drawn again.
 */
#include "features/stages/UIDungeonAtlasCombineList.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "Msg/SetEvent.pb.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/stages/UIDungeonAtlasDetail.h"
#include "item/Item.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "net/NetworkManager.h"
#include "platform/widgets/Button.h"
#include "platform/engine/GameObject.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/UIUtils.h"

namespace {
// Matches on the item number alone; the count in the pair plays no part.
bool Dropped(const std::vector<ItemIdxNumPair>& drops, int32_t idx) {
  return std::any_of(drops.begin(), drops.end(), [idx](const ItemIdxNumPair& p) { return p.idx == idx; });
}
}  // namespace

// ---------------------------------------------------------------- a card

void UIDungeonAtlasItemButton::ShowStatus(bool bHave, bool bActivated) {
  // Activation outranks holding: with bHave false and bActivated true the card is still drawn lit,
  // so an activated group never looks incomplete.
  const bool lit = bHave || bActivated;
  if (picIcon) picIcon->SetColor(lit ? UIDef::COLOR_FUNCTION_NORMAL : UIDef::COLOR_FUNCTION_GRAY);
  if (txtNameNum) {
    // A card without an item or a config row falls back to rank 0; the rank matters only for a lit
    // card, as an unlit name is plain grey.
    const int32_t rank = mItem && mItem->pro ? mItem->pro->rank() : 0;
    txtNameNum->SetColor(lit ? ItemDef::EquipItemRankToColor(rank) : engine::Color{0.5f, 0.5f, 0.5f, 1});
  }
}

// ---------------------------------------------------------------- a bonus line

void UIDungeonAtlasGroupAttrLine::RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasGroupAttrLine>& b) {
  b.Field("mlblName", &UIDungeonAtlasGroupAttrLine::mlblName)
      .Field("mlblValue", &UIDungeonAtlasGroupAttrLine::mlblValue)
      .Field("sFormat", &UIDungeonAtlasGroupAttrLine::sFormat);
}

// Treats attr.r as a percentage of the role's base value and shows both the percentage and the
// points it is worth.
void UIDungeonAtlasGroupAttrLine::ShowAttr(const DungeonConf::Attr& attr) {
  if (mlblName) mlblName->SetText(ItemDef::ItemAttrTypeToString(attr.t) + ":");
  // A role record without base attributes (not sent yet) counts as 0, not as a failed list.
  double base = 0;
  try {
    base = ScriptInterface::MainRoleScriptInterface::GetRoleBaseAttrValue(attr.t);
  } catch (const std::exception&) {
  }
  // Rounded up, so part of a point counts as a whole one: r = 5 on a base of 1230 gives 61.5 and
  // shows 62, while a base of 0 gives 0.
  const int64_t add = static_cast<int64_t>(std::ceil(double(attr.r) / 100.0 * base));
  // "{0:0.##}": up to two decimals, none when whole.
  std::string pct = TextFormat::Format("{0:F2}", double(attr.r));
  while (!pct.empty() && pct.back() == '0') pct.pop_back();
  // The zeros go first and the point after them: "12.50" becomes "12.5", and "10.00" becomes "10."
  // and then "10". The loop stops at the point, so the zeros of a whole number survive.
  if (!pct.empty() && pct.back() == '.') pct.pop_back();
  std::string fmt = sFormat;
  // The percentage is put in by hand before FormatData fills in the rest. With the default
  // sFormat, r = 5 and add = 62 give "+5%( +62 )". A format without this exact marker goes to
  // FormatData unchanged.
  if (size_t at = fmt.find("{0:0.##}"); at != std::string::npos) fmt.replace(at, 8, pct);
  if (mlblValue) mlblValue->SetText(TextFormat::FormatData(fmt, attr.r, add));
}

// ---------------------------------------------------------------- a group

void UIDungeonAtlasGroupItem::RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasGroupItem>& b) {
  b.Field("uilstNPCGrid", &UIDungeonAtlasGroupItem::uilstNPCGrid)
      .Field("uiGridNPC", &UIDungeonAtlasGroupItem::uiGridNPC)
      .Field("mGoBtnActive", &UIDungeonAtlasGroupItem::mGoBtnActive)
      .Field("mGoActivedFlag", &UIDungeonAtlasGroupItem::mGoActivedFlag)
      .Field("mlblAddAttr", &UIDungeonAtlasGroupItem::mlblAddAttr)
      .Field("mlblName", &UIDungeonAtlasGroupItem::mlblName);
}

// Draws one group and, if it is activated, adds its bonuses to lstSum. The caller must zero lstSum
// before the first group of a pass. A null group blanks the texts and hides both the control and
// the flag.
void UIDungeonAtlasGroupItem::ShowItemCount(const DungeonConf::GroupRow* group, std::vector<DungeonConf::Attr>& lstSum) {
  // Kept for OnClickActiveBtn, which needs them after the row pointer is gone; group 0 makes a
  // click do nothing.
  nAtlasIdx = group ? group->atlas_idx() : 0;
  nGroupIdx = group ? group->idx() : 0;
  if (!group) {
    if (mlblAddAttr) mlblAddAttr->SetText("");
    if (mlblName) mlblName->SetText("");
    if (mGoBtnActive) mGoBtnActive->SetActive(false);
    if (mGoActivedFlag) mGoActivedFlag->SetActive(false);
    return;
  }
  if (mlblName) mlblName->SetText(group->name());
  mBAlreadyActived = PlayerItemUtils::GetAtlasGroupUnlockStatus(nAtlasIdx, nGroupIdx);
  // Must come after mBAlreadyActived is read, since the cards are lit by it, and before the button
  // is set, since this call works out mBCanActiveNow.
  _ShowNPC(*group);
  if (widgets::Button* b = mGoBtnActive ? mGoBtnActive->GetComponent<widgets::Button>() : nullptr; b && !mBAlreadyActived)
    b->SetIsEnabled(mBCanActiveNow);
  if (mGoBtnActive) mGoBtnActive->SetActive(!mBAlreadyActived);
  if (mGoActivedFlag) mGoActivedFlag->SetActive(mBAlreadyActived);
  std::string text;
  // The text lists the group's bonuses whether or not it is activated, but only an activated group
  // counts towards the totals.
  if (const DungeonConf::AtlasGroupAttr* bonus = DungeonConf::Instance().GetAtlasGroupAttrByIdx(nAtlasIdx, nGroupIdx))
    for (const DungeonConf::Attr& a : bonus->attr) {
      text += a.ToString();
      if (mBAlreadyActived) DungeonConf::Attr::AddUp(a, lstSum);
    }
  if (mlblAddAttr) mlblAddAttr->SetText(text);
}

// Rebuilds lstCardIdx from the filled slots, draws one entry per card and sets mBCanActiveNow on
// the way.
void UIDungeonAtlasGroupItem::_ShowNPC(const DungeonConf::GroupRow& group) {
  lstCardIdx.clear();
  for (const DungeonConf::CardSlot& s : DungeonConf::Slots(group))
    if (s.card != 0) lstCardIdx.push_back(s.card);
  mBCanActiveNow = true;
  UIList* list = uilstNPCGrid.Get();
  // The entries must exist before the loop fetches them by position.
  if (list) list->Duplicate(int(lstCardIdx.size()));
  if (uiGridNPC) uiGridNPC->Reposition();
  const ItemPackage* bag = ItemPackage::Cur();
  for (size_t i = 0; i < lstCardIdx.size(); ++i) {
    ItemPtr it = bag ? bag->FindByIndex(lstCardIdx[i]) : nullptr;
    // A card missing from the bag gets a temporary item with a count of 0, so its entry can still
    // be drawn.
    if (!it) it = Item::CreateTempItem(lstCardIdx[i], 0);
    const int32_t count = it ? it->src.stack() : 0;
    // Stands before the entry check, so a missing card blocks activation even when there is no
    // entry to draw it in.
    if (count < 1) mBCanActiveNow = false;
    auto* btn = list ? dynamic_cast<UIDungeonAtlasItemButton*>(list->At(int(i))) : nullptr;
    if (!btn) continue;
    btn->ShowItemContent(it);
    btn->ShowStatus(count > 0, mBAlreadyActived);
  }
}

std::vector<UIDungeonAtlasItemButton*> UIDungeonAtlasGroupItem::Cards() const {
  std::vector<UIDungeonAtlasItemButton*> out;
  if (UIList* list = uilstNPCGrid.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* b = dynamic_cast<UIDungeonAtlasItemButton*>(list->At(i))) out.push_back(b);
  return out;
}

// Sets the label of each card both ways, so a mark from an earlier stage goes away when the card
// no longer drops.
void UIDungeonAtlasGroupItem::ShowItemSpawn(const std::vector<ItemIdxNumPair>& drops) {
  for (UIDungeonAtlasItemButton* b : Cards()) {
    widgets::Label* l = b->txtNameNum2.Get();
    if (!l) continue;
    const bool dropped = b->mItem && Dropped(drops, b->mItem->src.idx());
    l->gameObject()->SetActive(dropped);
    if (dropped) l->SetText(GameLang::GetText(kTxtDrops));
  }
}

void UIDungeonAtlasGroupItem::OnClickActiveBtn() {
  if (nGroupIdx == 0) return;
  Msg::SetEvent::Req req;
  req.set_evt(EVENT_ATLAS_GROUP_ACTIVITY);
  req.set_arg_a(nAtlasIdx);
  req.set_arg_b(nGroupIdx);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "atlas " + std::to_string(nAtlasIdx) + ": activating group " + std::to_string(nGroupIdx));
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetEvent.Req", req);
}

bool UIDungeonAtlasGroupItem::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name != "OnClickActiveBtn") return false;
  OnClickActiveBtn();
  return true;
}

// ---------------------------------------------------------------- the list

void UIDungeonAtlasCombineList::RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasCombineList>& b) {
  b.Field("mParent", &UIDungeonAtlasCombineList::mParent)
      .Field("uiGridAttr", &UIDungeonAtlasCombineList::uiGridAttr)
      .Field("uilstAttr", &UIDungeonAtlasCombineList::uilstAttr)
      .Field("uiGridGroup", &UIDungeonAtlasCombineList::uiGridGroup)
      .Field("uilstGroup", &UIDungeonAtlasCombineList::uilstGroup)
      .Field("txtActivedInfo", &UIDungeonAtlasCombineList::txtActivedInfo);
}

// Each key is compared only where the two differ, which keeps the strict order std::stable_sort
// needs. Say group 1 is active, 2 has one drop, 3 can be activated and 4 has two drops: the result
// is 3, 4, 2, 1.
bool UIDungeonAtlasCombineList::SortBefore(const AtlasGroupSortNode& a, const AtlasGroupSortNode& b) {
  if (a.bUnlocked != b.bUnlocked) return !a.bUnlocked;
  if (a.bCanActivate != b.bCanActivate) return a.bCanActivate;
  if (a.nCompareEx != b.nCompareEx) return a.nCompareEx > b.nCompareEx;
  return (a.atconf ? a.atconf->idx() : 0) < (b.atconf ? b.atconf->idx() : 0);
}

void UIDungeonAtlasCombineList::ShowCombineList(const Config::AtlasBase::Item* atlas) {
  if (!atlas) return;
  const int32_t idx = atlas->idx();
  if (txtActivedInfo)
    txtActivedInfo->SetText(TextFormat::FormatData("{0}/{1}", PlayerItemUtils::GetAtlasGroupActiveNum(idx), atlas->num()));
  // Three totals, for attribute types 1 to 3. Later passes keep the types and clear the values;
  // otherwise a 5% bonus would read 10% after a second refresh.
  if (lstTotalAddAttr.size() < 3) {
    lstTotalAddAttr = {DungeonConf::Attr(1, 0, 0), DungeonConf::Attr(2, 0, 0), DungeonConf::Attr(3, 0, 0)};
  } else {
    for (DungeonConf::Attr& a : lstTotalAddAttr) {
      a.v = 0;
      a.r = 0;
    }
  }
  // Without a parent the list is empty, so no card is marked and the drop count does not affect
  // the order.
  const std::vector<ItemIdxNumPair> drops = mParent ? mParent->GetPveAwards() : std::vector<ItemIdxNumPair>{};
  std::vector<AtlasGroupSortNode> nodes;
  for (const DungeonConf::GroupRow* g : DungeonConf::Instance().GetAtlasGropItemListByAtlasIdx(idx)) {
    AtlasGroupSortNode n;
    n.atconf = g;
    n.bUnlocked = PlayerItemUtils::GetAtlasGroupUnlockStatus(idx, g->idx());
    n.bCanActivate = PlayerItemUtils::CheckAtlasGroupItemCanActive(idx, g->idx());
    for (const DungeonConf::CardSlot& s : DungeonConf::Slots(*g))
      if (s.card != 0 && Dropped(drops, s.card)) ++n.nCompareEx;
    nodes.push_back(n);
  }
  std::stable_sort(nodes.begin(), nodes.end(), SortBefore);
  if (UIList* list = uilstGroup.Get()) {
    list->Duplicate(int(nodes.size()));
    if (uiGridGroup) uiGridGroup->Reposition();
    for (size_t k = 0; k < nodes.size(); ++k)
      if (auto* e = dynamic_cast<UIDungeonAtlasGroupItem*>(list->At(int(k)))) {
        e->ShowItemCount(nodes[k].atconf, lstTotalAddAttr);
        e->ShowItemSpawn(drops);
      }
  }
  // Has to follow the group loop, which fills the totals. If there is no group list, the lines
  // show zeros.
  if (UIList* list = uilstAttr.Get()) {
    list->Duplicate(int(lstTotalAddAttr.size()));
    if (uiGridAttr) uiGridAttr->Reposition();
    for (size_t k = 0; k < lstTotalAddAttr.size(); ++k)
      if (auto* l = dynamic_cast<UIDungeonAtlasGroupAttrLine*>(list->At(int(k)))) l->ShowAttr(lstTotalAddAttr[k]);
  }
  std::string line;
  for (const AtlasGroupSortNode& n : nodes)
    line += (line.empty() ? "" : ", ") + n.atconf->name() + (n.bUnlocked ? " (active)" : n.bCanActivate ? " (can activate)" : "");
  LogMgr::Log(LogMgr::LOG_UI, "atlas " + std::to_string(idx) + " groups: " + (line.empty() ? std::string("none") : line));
}

std::vector<UIDungeonAtlasGroupItem*> UIDungeonAtlasCombineList::ShownGroups() const {
  std::vector<UIDungeonAtlasGroupItem*> out;
  if (UIList* list = uilstGroup.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* e = dynamic_cast<UIDungeonAtlasGroupItem*>(list->At(i))) out.push_back(e);
  return out;
}
