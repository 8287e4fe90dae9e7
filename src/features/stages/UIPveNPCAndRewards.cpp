/*
 * Turns one stage row into portraits and reward cells. ShowPve copies the row and then runs the
 * two fills, which both read that copy, so they must not run without it. The static methods choose
 * and order the content from the scene, item and group tables, while the fills cap it and hand it
 * to the cells. Each filled portrait is pointed back at this object, as are the reward cells when
 * bAutoSetPressFunc is set, so their presses return through ReceiveMessage and show or hide the
 * mini-information.
 */
#include "features/stages/UIPveNPCAndRewards.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "actor/npc/NPCRoleConf.h"
#include "actor/npc/UINPCButton.h"
#include "item/Item.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/UIItemButton.h"
#include "lobby/PlayerPVEHistory.h"
#include "scene/SceneNpcConf.h"
#include "ui/HUDInfo.h"

namespace {
constexpr int32_t kNpc_kBossGroup = 99;

bool NpcHas(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

std::string NpcNPCType(int32_t npcidx) {
  const auto* row = NPCRoleConf::Instance().Find(npcidx);
  return row ? row->type() : std::string("\x01");  // no row: matches no type
}

// The whole text must be a number: "12" gives 12, while "12a", an empty text or a value too large
// for int32_t gives 0.
int32_t NpcLevelOf(const std::string& s) {
  int32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}
}  // namespace

// Both ends of the range are left out too, so 500000 and 599999 are not added, while 600000 is.
// Order of first arrival is kept.
void UIPveNPCAndRewards::_AddRewItemToList(int32_t idx, std::vector<int32_t>& list) {
  if (idx >= 500000 && idx <= 599999) return;
  if (!NpcHas(list, idx)) list.push_back(idx);
}

std::vector<int32_t> UIPveNPCAndRewards::OrderedNPCs(int32_t stage) {
  std::vector<int32_t> out;
  const auto* in = SceneNpcConf::Instance().GetSceneNPCConf(stage);
  if (!in) return out;
  const auto& rows = in->npcs;
  // The first pass to add an NPC fixes its place; a later pass that matches it again changes
  // nothing.
  auto add = [&](int32_t npc) {
    if (!NpcHas(out, npc)) out.push_back(npc);
  };
  // For rows A (group 99), B (type "3"), C (group 99) and D (type "4"), the passes give C, A, D,
  // B.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if ((*it)->group_id() == kNpc_kBossGroup) add((*it)->npcidx());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    if (NpcNPCType((*it)->npcidx()) == "4") add((*it)->npcidx());
  for (const char* type : {"3", "2"})
    for (const auto* r : rows)
      if (NpcNPCType(r->npcidx()) == type) add(r->npcidx());
  return out;
}

// An index or group of 0 means the stage has none. The single item comes before the group's items,
// which matters when the cell limit cuts the list.
std::vector<int32_t> UIPveNPCAndRewards::FirstPassItems(const Config::SceneBase::Item& stage) {
  std::vector<int32_t> out;
  if (stage.first_idx() != 0) out.push_back(stage.first_idx());
  if (stage.first_group() != 0)
    for (const ItemIdxNumPair& p : ItemGroupConfMgr::Instance().GetItemsForGroup(stage.first_group()))
      out.push_back(p.idx);
  return out;
}

std::vector<int32_t> UIPveNPCAndRewards::RegularItems(const Config::SceneBase::Item& stage) {
  std::vector<ItemProMgr::Row> rows;  // kept alive while the jewelry test reads them
  for (int32_t group : {stage.group_a(), stage.group_b()}) {
    if (group == 0) continue;
    for (const ItemIdxNumPair& p : ItemGroupConfMgr::Instance().GetItemsForGroup(group)) {
      ItemProMgr::Row row = ItemProMgr::Instance().Find(p.idx);
      if (!row) continue;
      // The check runs over both groups together, so an item found in each of them appears once,
      // at its first place.
      if (std::none_of(rows.begin(), rows.end(), [&](const ItemProMgr::Row& r) { return r->idx() == row->idx(); }))
        rows.push_back(row);
    }
  }
  // These are bare pointers into the rows held above, so they are good just as long as that vector
  // lives.
  std::vector<const Config::ItemBase::Item*> plain;
  for (const auto& r : rows) plain.push_back(r.get());
  std::vector<int32_t> out;
  for (const auto* r : plain) {
    const bool jewelry = r->subclass() >= 21 && r->subclass() <= 26;
    // The test gets the full list, not just the items accepted so far, so a piece is also compared
    // with ones that come after it.
    if (jewelry && PlayerItemUtils::HasDupJewelryInItems(r, plain)) continue;
    out.push_back(r->idx());
  }
  return out;
}

// Old content is cleared before the null check, so no earlier stage's data remains in mShown or
// mPveConf after a null call.
void UIPveNPCAndRewards::ShowPve(const Config::SceneBase::Item* stage) {
  mShown = {};
  mPveConf.reset();
  if (!stage) return;
  mPveConf = *stage;
  _ShowNPC();
  _ShowRewItems();
}

void UIPveNPCAndRewards::_ShowNPC() {
  UIList* list = uilstNPC.Get();
  if (!list) return;
  const auto* in = SceneNpcConf::Instance().GetSceneNPCConf(mPveConf->idx());
  if (!in) {
    list->Duplicate(0);
    return;
  }
  mShown.lstNPC = OrderedNPCs(mPveConf->idx());
  const int count = std::min<int>(nMaxNPCNum, int(mShown.lstNPC.size()));
  list->Duplicate(count);
  // The order is reversed on the way to the cells: with three portraits, entry 0 goes to cell 2
  // and entry 2 to cell 0.
  for (int i = 0; i < count; ++i) {
    // The portrait is a component beside the list's row, not a row kind of its own.
    UIListItem* cell = list->At(count - 1 - i);
    auto* btn = cell ? cell->GetComponent<UINPCButton>() : nullptr;
    if (!btn) continue;
    const Config::SceneNPC::Item* last = nullptr;
    // There is no early exit, so when several rows name the same NPC the last one supplies the
    // portrait.
    for (const auto* r : in->npcs)
      if (r->npcidx() == mShown.lstNPC[size_t(i)]) last = r;
    if (!last) continue;
    // The override goes into a fresh row so that the shared table keeps its level. The copy
    // carries just the two indexes and the level.
    if (nNPCLevelOverride > 0) {
      Config::SceneNPC::Item copy;
      copy.set_npcidx(last->npcidx());
      copy.set_idx(last->idx());
      copy.set_level(std::to_string(nNPCLevelOverride));
      btn->ShowNPC(copy);
    } else {
      btn->ShowNPC(*last);
    }
    btn->goEvent = engine::Handle<engine::GameObject>(gameObject());
    btn->sEvent = "OnPressNPC";
  }
  // A shorter list must not keep the longer one's places.
  if (UISizer* sz = szNPC.Get()) sz->Reposition();
  if (UIAlignChildren* al = alNPC.Get()) al->Reposition();
}

void UIPveNPCAndRewards::_ShowRewItems() {
  UIList* list = uilstRew.Get();
  if (!list) return;
  // ShowPve has emptied mShown, so with first-pass rewards switched off nFirst is 0 and the drops
  // start at cell 0.
  if (bShowFirstPass) mShown.lstFirst = FirstPassItems(*mPveConf);
  mShown.lstRegular = RegularItems(*mPveConf);
  const Def::Level* hist = PlayerPVEHistory::Instance().FindByScene(mPveConf->idx());
  const bool got = hist && hist->star() >= 1;
  const int nFirst = int(mShown.lstFirst.size());
  // First-pass rewards take their cells first: 2 of them and 6 drops under a limit of 5 show both
  // rewards and the first 3 drops.
  const int count = std::min<int>(nMaxRewardNum, nFirst + int(mShown.lstRegular.size()));
  list->Duplicate(count);
  if (UIGrid* grid = grRew.Get()) grid->Reposition();
  for (int i = 0; i < count; ++i) {
    auto* cell = dynamic_cast<UIRewardItemButton*>(list->At(i));
    if (!cell) continue;
    if (i < nFirst) cell->ShowItem(Item::CreateTempItem(mShown.lstFirst[size_t(i)], 1), true, got);
    else cell->ShowItem(Item::CreateTempItem(mShown.lstRegular[size_t(i - nFirst)], 1), false, false);
    if (bAutoSetPressFunc) {
      cell->goEvent = engine::Handle<engine::GameObject>(gameObject());
      // With sEvent emptied, just the press event is left to report to this object.
      cell->sEvent.clear();
      cell->sPressEvent = "OnPressAward";
    }
  }
}

void UIPveNPCAndRewards::OnPressNPC(engine::Component* button, bool pressed) {
  auto* btn = dynamic_cast<UINPCButton*>(button);
  if (!btn || !btn->src) return;
  // The level comes from the row the portrait was given, so an overridden level also shows here.
  if (pressed) HUDInfo::Instance().ShowUIMiniNPC(btn->src->npcidx(), NpcLevelOf(btn->src->level()), btn->transform());
  else HUDInfo::Instance().HideUIMiniNPC();
}

void UIPveNPCAndRewards::OnPressAward(engine::Component* button, bool pressed) {
  auto* cell = dynamic_cast<UIItemButton*>(button);
  if (!cell || !cell->mItem) return;
  if (pressed) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(cell->mItem), cell->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

// The message carries the button, not the press state, so that is read from the button itself. A
// sender of another type becomes null and the handler ignores it, yet the message still counts as
// received.
bool UIPveNPCAndRewards::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto* comp = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnPressNPC") {
    auto* btn = dynamic_cast<UINPCButton*>(comp);
    OnPressNPC(comp, btn && btn->bPressed);
    return true;
  }
  if (name == "OnPressAward") {
    auto* cell = dynamic_cast<UIItemButton*>(comp);
    OnPressAward(comp, cell && cell->bPressed);
    return true;
  }
  return false;
}
