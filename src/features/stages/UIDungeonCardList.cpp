/*
 * Fills the atlas card list and works out which cards can be recycled. ShowAtlasPackageInfo is the
 * refresh: it sets the progress and item cells, gives each unlocked atlas a block, and recomputes
 * the recycle panel if that is open. Surplus compares the bag with the summed needs of the
 * unlocked atlases, and its result goes to the recycle panel, which keeps it until the player
 * confirms or cancels. Confirming sends one request built from those kept items and the bag as it
 * is at that moment. Atlas rows are used within a call and not stored.
 */
#include "features/stages/UIDungeonCardList.h"

#include <algorithm>
#include <vector>

#include "Msg/OperItems.pb.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/stages/UIDungeonAtlasDetail.h"
#include "item/DungeonConf.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "ui/HUDInfo.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
// Without a current bag the count is 0, so cards show as missing and nothing counts as surplus.
int32_t BagCount(int32_t idx) {
  const ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(idx) : 0;
}

int32_t CountIn(const ItemContainer& c, int32_t idx) { return c.GetItemNum(idx); }

// The pointers refer to rows inside the loaded table, so use them at once and keep the atlas
// number if it is needed later.
std::vector<const Config::AtlasBase::Item*> UnlockedAtlases() {
  std::vector<const Config::AtlasBase::Item*> out;
  if (const auto& t = DungeonConf::Instance().mAtlasBase)
    for (const auto& r : t->item())
      if (PlayerItemUtils::GetAtlasUnlockStatus(r.idx())) out.push_back(&r);
  return out;
}
}  // namespace

// ---------------------------------------------------------------- an atlas block

void UIDungeonAtlasPackageGroup::RegisterFields(engine::ComponentTypeBuilder<UIDungeonAtlasPackageGroup>& b) {
  b.Field("heightPadding", &UIDungeonAtlasPackageGroup::heightPadding)
      .Field("uiSpriteBG", &UIDungeonAtlasPackageGroup::uiSpriteBG)
      .Field("uiGridItems", &UIDungeonAtlasPackageGroup::uiGridItems)
      .Field("uilstItems", &UIDungeonAtlasPackageGroup::uilstItems)
      .Field("uilblAtlasName", &UIDungeonAtlasPackageGroup::uilblAtlasName);
}

// Null, or an atlas without a card list, ends with no cells; null also sets the number to 0 and
// blanks the name.
void UIDungeonAtlasPackageGroup::SetAtlasBelong2(const Config::AtlasBase::Item* it) {
  atlasBelong2 = it ? it->idx() : 0;
  UIList* list = uilstItems.Get();
  const std::vector<ItemProMgr::Row>* cards = it ? DungeonConf::Instance().GetAtlasItems4PackageByAtlasIdx(atlasBelong2) : nullptr;
  if (uilblAtlasName) uilblAtlasName->SetText(it ? it->name() : "");
  if (!cards) {
    if (list) list->Duplicate(0);
    return;
  }
  ItemContainer total, spent;
  PlayerItemUtils::GetRelatedCardListByAtlasIdx(atlasBelong2, total, spent);
  // The cells must exist before the grid lays them out, so the list is sized first.
  if (list) list->Duplicate(int(cards->size()));
  if (uiGridItems) uiGridItems->Reposition();
  for (size_t i = 0; i < cards->size(); ++i) {
    auto* btn = list ? dynamic_cast<UIItemButton*>(list->At(int(i))) : nullptr;
    const ItemProMgr::Row& row = (*cards)[i];
    // Skipping leaves the cell unfilled but does not shift the others, because cell and card share
    // the index i.
    if (!btn || !row) continue;
    const int32_t idx = row->idx();
    btn->ShowItemContent(Item::CreateTempItem(idx, 0));
    // Copies already spent on groups still count as owned. With 2 spent, 1 in the bag and 4 needed
    // the label reads "3/4" and stays white; one more copy makes it "4/4" in the other colour.
    const int32_t have = CountIn(spent, idx) + BagCount(idx);
    const int32_t need = CountIn(total, idx);
    if (widgets::Label* l = btn->txtNameNum2.Get()) {
      l->gameObject()->SetActive(true);
      l->SetText(TextFormat::FormatData("{0}/{1}", have, need));
      l->SetColor(have < need ? engine::Color{1, 1, 1, 1} : UIUtils::COLOR_CAN_DO);
    }
    // The icon depends on owning at least one copy, not on meeting the need, so at "1/4" it
    // already has its normal colour.
    if (btn->picIcon) btn->picIcon->SetColor(have < 1 ? UIDef::COLOR_FUNCTION_GRAY : UIDef::COLOR_FUNCTION_NORMAL);
  }
  if (uiSpriteBG && uiGridItems) {
    const int n = int(cards->size());
    const int perLine = uiGridItems->settings.maxPerLine;
    // With 7 cards and 3 per line this gives 7 / 3 + 1 = 3 rows, so a cell height of 100 and a
    // padding of 36 make the background 336 high. A line limit of 0 gives 0 rows instead of a
    // division by zero.
    const int rows = perLine > 0 ? n / perLine + 1 : 0;
    uiSpriteBG->SetDimensions(uiSpriteBG->width(), heightPadding + int(float(rows) * uiGridItems->settings.cellHeight));
  }
}

std::vector<UIItemButton*> UIDungeonAtlasPackageGroup::Cards() const {
  std::vector<UIItemButton*> out;
  if (UIList* list = uilstItems.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* b = dynamic_cast<UIItemButton*>(list->At(i))) out.push_back(b);
  return out;
}

// ---------------------------------------------------------------- the recycle panel

void UIDungeonCardRecycle::RegisterFields(engine::ComponentTypeBuilder<UIDungeonCardRecycle>& b) {
  b.Field("uiGridRanks", &UIDungeonCardRecycle::uiGridRanks).Field("uilstRanks", &UIDungeonCardRecycle::uilstRanks);
}

// The items are stored before the list is checked because OnBtnConfirm reads them from here, not
// from the cells.
void UIDungeonCardRecycle::ShowItems(std::vector<ItemPtr> items) {
  lstItemRecy = std::move(items);
  UIList* list = uilstRanks.Get();
  if (!list) return;
  list->Duplicate(int(lstItemRecy.size()));
  if (uiGridRanks) uiGridRanks->Reposition();
  for (size_t i = 0; i < lstItemRecy.size(); ++i)
    if (auto* b = dynamic_cast<UIItemButton*>(list->At(int(i)))) b->ShowItemContent(lstItemRecy[i]);
}

void UIDungeonCardRecycle::OnBtnConfirm() {
  UIWaitBlock::ShowUI(GameLang::GetText(kTxtWait));
  Msg::OperItems::Req req;
  req.set_oper(EVENT_ITEM_FUSE);
  const ItemPackage* bag = ItemPackage::Cur();
  std::string line;
  for (const ItemPtr& it : lstItemRecy) {
    // Surplus makes its items from just an index and a count, so the id for the request has to
    // come from the bag's own item. A card that has left the bag since the panel was filled is
    // dropped here.
    const ItemPtr held = bag && it ? bag->FindByIndex(it->src.idx()) : nullptr;
    if (!held) continue;
    Def::Item* pb = req.add_item();
    pb->set_id(held->src.id());
    pb->set_idx(it->src.idx());
    pb->set_stack(it->src.stack());
    line += (line.empty() ? "" : ", ") + std::to_string(it->src.stack()) + " x " + std::to_string(it->src.idx());
  }
  LogMgr::Log(LogMgr::LOG_SYSTEM, "atlas cards: recycling " + (line.empty() ? std::string("nothing held") : line));
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperItems.Req", req);
  gameObject()->SetActive(false);
}

void UIDungeonCardRecycle::OnBtnCancel() { gameObject()->SetActive(false); }

bool UIDungeonCardRecycle::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnBtnConfirm") OnBtnConfirm();
  else if (name == "OnBtnCancel") OnBtnCancel();
  else return false;
  return true;
}

// ---------------------------------------------------------------- the card list

void UIDungeonCardList::RegisterFields(engine::ComponentTypeBuilder<UIDungeonCardList>& b) {
  b.Field("mParent", &UIDungeonCardList::mParent)
      .Field("txtUnlockProgress", &UIDungeonCardList::txtUnlockProgress)
      .Field("btnJB", &UIDungeonCardList::btnJB)
      .Field("uilstPackage", &UIDungeonCardList::uilstPackage)
      .Field("uiszPackage", &UIDungeonCardList::uiszPackage)
      .Field("plRecycle", &UIDungeonCardList::plRecycle);
}

void UIDungeonCardList::ShowAtlasPackageInfo(const Config::AtlasBase::Item* atconf) {
  if (txtUnlockProgress && atconf)
    txtUnlockProgress->SetText(TextFormat::FormatData("{0}/{1}", PlayerItemUtils::GetAtlasGroupActiveNum(atconf->idx()), atconf->num()));
  if (UIItemButton* jb = btnJB.Get()) {
    const ItemPackage* bag = ItemPackage::Cur();
    ItemPtr it = bag ? bag->FindByIndex(ITEM_JINGPO) : nullptr;
    jb->ShowItemContent(it ? it : Item::CreateTempItem(ITEM_JINGPO, 0));
  }
  const auto atlases = UnlockedAtlases();
  if (UIList* list = uilstPackage.Get()) {
    list->Duplicate(int(atlases.size()));
    for (size_t k = 0; k < atlases.size(); ++k)
      if (auto* blk = dynamic_cast<UIDungeonAtlasPackageGroup*>(list->At(int(k)))) blk->SetAtlasBelong2(atlases[k]);
  }
  if (uiszPackage) uiszPackage->Reposition();
  if (_RecycleOpen()) OnBtnRecycleBatch();
}

// Works in two passes: the first sums need and spent per card over the unlocked atlases, the
// second sets the sums against the bag. If one atlas needs 3 with 1 spent, another needs 2 with
// none spent, and the bag holds 5, the surplus is 5 + 1 - 5 = 1.
std::vector<ItemPtr> UIDungeonCardList::Surplus() {
  // A card may serve several unlocked atlases: its needs and the copies already spent are
  // summed over all of them and the bag is counted once, capped at what it holds, so no copy
  // that another atlas still needs is offered.
  struct CardSum {
    int32_t idx = 0;
    int64_t need = 0, spent = 0;
  };
  std::vector<CardSum> sums;
  for (const Config::AtlasBase::Item* a : UnlockedAtlases()) {
    ItemContainer total, spent;
    PlayerItemUtils::GetRelatedCardListByAtlasIdx(a->idx(), total, spent);
    std::vector<int32_t> seen;
    for (const ItemPtr& need : total.lstItem) {
      if (!need) continue;
      const int32_t idx = need->src.idx();
      // CountIn is asked by index, so a card listed twice in one atlas would have its full need
      // added twice without this check.
      if (std::find(seen.begin(), seen.end(), idx) != seen.end()) continue;
      seen.push_back(idx);
      auto it = std::find_if(sums.begin(), sums.end(), [&](const CardSum& c) { return c.idx == idx; });
      // Inserting may move the vector's storage, so the iterator is taken anew from insert.
      // Appending also keeps the result in the order the cards were first met.
      if (it == sums.end()) it = sums.insert(sums.end(), CardSum{idx});
      it->need += CountIn(total, idx);
      it->spent += CountIn(spent, idx);
    }
  }
  std::vector<ItemPtr> out;
  for (const CardSum& c : sums) {
    const int64_t held = BagCount(c.idx);
    // The cap matters when more was spent than needed: 2 held, 5 spent and 4 needed give 3, but
    // just 2 can be handed over.
    const int64_t extra = std::min(held, held + c.spent - c.need);
    // The cast cannot overflow, since extra is no larger than held, which came from an int32_t.
    if (extra > 0) out.push_back(Item::CreateTempItem(c.idx, static_cast<int32_t>(extra)));
  }
  return out;
}

bool UIDungeonCardList::_RecycleOpen() const { return plRecycle && plRecycle->gameObject()->activeSelf(); }

// Callers check plRecycle first. The panel is filled before it is switched on, so it does not
// appear with its former items.
void UIDungeonCardList::_OpenRecycle(std::vector<ItemPtr> items) {
  plRecycle->ShowItems(std::move(items));
  plRecycle->gameObject()->SetActive(true);
}

// The quiet variant for opening the list: with no surplus it does nothing, while OnBtnRecycleBatch
// tells the player so.
void UIDungeonCardList::CheckRecycleBatch() {
  if (!plRecycle) return;
  std::vector<ItemPtr> s = Surplus();
  if (!s.empty()) _OpenRecycle(std::move(s));
}

void UIDungeonCardList::OnBtnRecycleBatch() {
  if (!plRecycle) return;
  std::vector<ItemPtr> s = Surplus();
  if (s.empty()) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(kTxtNothing));
    return;
  }
  LogMgr::Log(LogMgr::LOG_UI, "atlas cards: " + std::to_string(s.size()) + " kinds to recycle");
  _OpenRecycle(std::move(s));
}

void UIDungeonCardList::OnClickOnKeyHuaHunCloseBtn() {
  if (plRecycle) plRecycle->gameObject()->SetActive(false);
}

std::vector<UIDungeonAtlasPackageGroup*> UIDungeonCardList::Blocks() const {
  std::vector<UIDungeonAtlasPackageGroup*> out;
  if (UIList* list = uilstPackage.Get())
    for (int i = 0; i < list->ActiveCount(); ++i)
      if (auto* b = dynamic_cast<UIDungeonAtlasPackageGroup*>(list->At(i))) out.push_back(b);
  return out;
}

void UIDungeonCardList::OnEnable() { CheckRecycleBatch(); }

// The first opening shows the list alone; the recycle panel opens by itself from the next on.
void UIDungeonCardList::Start() { OnClickOnKeyHuaHunCloseBtn(); }

bool UIDungeonCardList::ReceiveMessage(std::string_view name, const widgets::MessageArg& /*arg*/) {
  if (name == "OnBtnRecycleBatch") OnBtnRecycleBatch();
  else if (name == "OnClickOnKeyHuaHunCloseBtn") OnClickOnKeyHuaHunCloseBtn();
  else return false;
  return true;
}
