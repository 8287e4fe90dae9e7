// The jewelry form's one-key actions: the rank panel with its stored ticks, the sell, the
// strengthen of bag pieces into the bases behind the worn pieces, and the stone feed.
#include <algorithm>
#include <charconv>

#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "features/equip/UIEquipJewelry.h"
#include "item/ItemDef.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Widget.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

namespace {
// Linear search; the lists it is used on hold a few ranks or subclasses, so no set is kept.
bool Holds(const std::vector<int32_t>& v, int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }
}  // namespace

// Cuts the string at commas and keeps the first occurrence of each number, in stored order. Empty
// pieces are skipped because FormatStoredRanks puts a comma before every rank: ",1,3" yields an
// empty piece, then 1, then 3. A repeated rank is dropped, so ",3,1,3" gives {3, 1}, and an empty
// string gives an empty list.
std::vector<int32_t> UIEquipJewelry::ParseStoredRanks(std::string_view stored) {
  std::vector<int32_t> out;
  while (!stored.empty()) {
    const size_t comma = stored.find(',');
    const std::string_view piece = stored.substr(0, comma);
    // Without a further comma the rest becomes empty, which ends the loop after this last piece.
    stored = comma == std::string_view::npos ? std::string_view() : stored.substr(comma + 1);
    if (piece.empty()) continue;
    int32_t rank = 0;
    // from_chars stops at the first non-digit and still reports success, so the end pointer is
    // compared too; "2x" would otherwise pass as 2.
    const auto [end, err] = std::from_chars(piece.data(), piece.data() + piece.size(), rank);
    // Only the panel writes the value; anything else in it is not a tick.
    if (err != std::errc() || end != piece.data() + piece.size()) continue;
    if (!Holds(out, rank)) out.push_back(rank);
  }
  return out;
}

// The list is taken by value, so sorting leaves the caller's order alone. {3, 1} becomes ",1,3"
// and no ranks become an empty string, both of which ParseStoredRanks reads back.
std::string UIEquipJewelry::FormatStoredRanks(std::vector<int32_t> ranks) {
  std::sort(ranks.begin(), ranks.end());
  std::string out;
  for (int32_t r : ranks) out += "," + std::to_string(r);
  return out;
}

// ---- the panel ----

void UIEquipJewelry::OnOneKeyToSell() {
  FormKit::Show(plOneKeySell, true);
  eOKSatus = SELL;
  OneKeyList();
}

// On the stone tab the feed is sent at once, with no rank panel and with eOKSatus unchanged. On
// other tabs the panel opens and the work waits for OnSureToSell.
void UIEquipJewelry::OnOneKeyToStrength() {
  UIToggleGroup* tabs = tggAllType.Get();
  if (tabs && tabs->tgCur.Get() && tabs->tgCur.Get() == tgStrengthenStone.Get()) {
    _OneKeyStrengthenStone();
    return;
  }
  FormKit::Show(plOneKeySell, true);
  eOKSatus = STRENGTH;
  OneKeyList();
}

// Fills the panel for the mode in eOKSatus, which must therefore be set before the call. Selling
// and strengthening keep their ticks under separate keys; in any other mode the key is empty and
// no rank starts ticked.
void UIEquipJewelry::OneKeyList() {
  std::string key;
  if (eOKSatus == STRENGTH) {
    key = sOneKeyStren;
    if (widgets::Label* l = txtOneKeyTitle.Get()) l->SetText(TextFormat::FormatData(sOnKeyBtn, sCost));
    if (widgets::Label* l = txtOneKey.Get()) l->SetText(sStrength);
    if (widgets::Label* l = txtOneKeyTip.Get()) l->SetText(sStrengthenLimit);
  } else if (eOKSatus == SELL) {
    key = sOneKeySell;
    if (widgets::Label* l = txtOneKeyTitle.Get()) l->SetText(TextFormat::FormatData(sOnKeyBtn, sSell));
    if (widgets::Label* l = txtOneKey.Get()) l->SetText(sSell);
    if (widgets::Label* l = txtOneKeyTip.Get()) l->SetText("");
  }
  lstRanks = key.empty() ? std::vector<int32_t>() : ParseStoredRanks(engine().prefs().GetString(key));
  UIList* rows = uilstRanks.Get();
  UIGrid* grid = grRanks.Get();
  if (!rows || !grid) return;
  const auto& names = ItemDef::arjewelryRanks();
  // Row k stands for rank k + 1: the first name belongs to rank 1, and the colour and the tick
  // lookup use the same offset.
  rows->Duplicate(static_cast<int>(names.size()));
  grid->Reposition();
  for (int k = 0; k < rows->ActiveCount() && k < static_cast<int>(names.size()); ++k) {
    UIListItem* row = rows->At(k);
    if (!row) continue;
    if (auto* label = row->gameObject()->GetComponentInChildren<widgets::Label>(true)) {
      label->SetColor(ItemDef::RankToColor(k + 1));
      label->SetText(names[static_cast<size_t>(k)]);
    }
    if (auto* tg = row->gameObject()->GetComponentInChildren<widgets::Toggle>(true)) {
      const bool on = Holds(lstRanks, k + 1);
      tg->Set(on, false);
      if (widgets::Widget* mark = tg->activeSprite()) mark->SetAlpha(on ? 1.0f : 0.0f);
    }
  }
  const bool cost = eOKSatus == STRENGTH;
  FormKit::Show(picCost ? picCost->gameObject() : nullptr, cost);
  FormKit::Show(txtCost ? txtCost->gameObject() : nullptr, cost);
  // This has to come after the rows are set, because _GetStrengthCostNum reads the ticks back from
  // the toggles.
  if (cost)
    if (widgets::Label* l = txtCost.Get()) l->SetText(std::to_string(_GetStrengthCostNum()));
}

// Adds the ticked ranks to lstRanks, taking a child's position under the group as its rank: a
// ticked toggle in child 2 adds rank 2. Reordering the children would change what the ticks mean.
// It never removes a rank, so a caller that must notice an unticked one clears lstRanks first.
void UIEquipJewelry::_RefreshLstRanks() {
  UIToggleGroup* group = tggJewelry.Get();
  if (!group) return;
  engine::Transform* t = group->gameObject()->transform();
  for (int p = 0; p < t->childCount(); ++p) {
    auto* tg = t->GetChild(p)->gameObject()->GetComponentInChildren<widgets::Toggle>(true);
    if (tg && tg->value() && !Holds(lstRanks, p)) lstRanks.push_back(p);
  }
}

// Rebuilds lstRanks from the toggles alone and stores it under the key of the current mode. The
// actions call this before filtering pieces, so what they act on and what is remembered are the
// same ticks.
void UIEquipJewelry::_RegisterPlayerPrefs() {
  const std::string key = eOKSatus == STRENGTH ? sOneKeyStren : eOKSatus == SELL ? sOneKeySell : std::string();
  lstRanks.clear();
  _RefreshLstRanks();
  engine().prefs().SetString(key, FormatStoredRanks(lstRanks));
}

// Clearing first lets a rank that was just unticked drop out of the cost. Selling shows no cost,
// so there is nothing to update in that mode.
void UIEquipJewelry::OnSelTab() {
  if (eOKSatus != STRENGTH || !txtCost) return;
  lstRanks.clear();
  txtCost->SetText(std::to_string(_GetStrengthCostNum()));
}

// The panel closes whatever the action did, even if it stopped at an error message. The mode is
// kept here, whereas OnCancelToSell resets it to NONE.
void UIEquipJewelry::OnSureToSell() {
  if (eOKSatus == STRENGTH) _StrengthenJewelry();
  else if (eOKSatus == SELL) _SellJewelry();
  FormKit::Show(plOneKeySell, false);
}

void UIEquipJewelry::OnCancelToSell() {
  eOKSatus = NONE;
  FormKit::Show(plOneKeySell, false);
}

// ---- the actions ----

std::vector<UIEquipJewelry::StrengthGroup> UIEquipJewelry::_StrengthGroups() const {
  std::vector<StrengthGroup> groups;
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !me->mEquipList) return groups;
  auto pieces = PlayerItemUtils::GetJewelryList();
  std::stable_sort(pieces.begin(), pieces.end(), [](const JewelryPtr& a, const JewelryPtr& b) { return _CompareRank(*a, *b); });
  const int32_t ranks = static_cast<int32_t>(ItemDef::arjewelryRanks().size());
  // Walking from the back gives pieces that _CompareRank orders last the first claim on a place,
  // which matters once the nTen limit cuts a group. Among equal pieces, the later one in the bag
  // list comes first.
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    const JewelryPtr& j = *it;
    if (!j->pro) continue;
    const int32_t sub = j->pro->subclass();
    if ((sub >= 231 && sub <= 236) || j->pro->rank() > ranks || !Holds(lstRanks, j->pro->rank())) continue;
    // A piece is usable only if something is worn in its own subclass and also in the matching
    // base subclass.
    if (!me->mEquipList->GetEquipByField(sub) || !me->mEquipList->GetEquipByField(sub + DIFF_SUBCLASS)) continue;
    auto g = std::find_if(groups.begin(), groups.end(), [&](const StrengthGroup& s) { return s.baseSubclass == sub + DIFF_SUBCLASS; });
    // Pieces beyond nTen for one base are left out of this round and stay in the bag.
    if (g == groups.end()) groups.push_back({sub + DIFF_SUBCLASS, {j}});
    else if (static_cast<int32_t>(g->pieces.size()) < nTen) g->pieces.push_back(j);
  }
  return groups;
}

// Adds up the experience of the pieces that would be fed and scales it by the configured ratio. It
// also merges the current ticks into lstRanks, so calling it is not free of side effects.
int32_t UIEquipJewelry::_GetStrengthCostNum() {
  _RefreshLstRanks();
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !me->mEquipList) return 0;
  // Only what the strengthen would feed: pieces with a worn base that can take experience.
  int64_t sum = 0;
  for (const StrengthGroup& g : _StrengthGroups()) {
    const ItemPtr base = me->mEquipList->GetEquipByField(g.baseSubclass);
    if (!CanTakeExp(base.get(), me->mRoleInfo.lvl())) continue;
    for (const JewelryPtr& j : g.pieces)
      if (const ItemExpMgr::Row exp = ItemExpMgr::Instance().Find(j->src.idx())) sum += exp->exp();
  }
  const int64_t ratio = CounterConf::Instance().GetCounterValue(kCounterCostRatio, 0);
  // The product is formed in 64 bits and divided last, so the fraction is lost only once. If the
  // divisor is 10000, a sum of 2505 at ratio 5000 gives 1252.
  return static_cast<int32_t>(sum * ratio / TEN_THOUSAND);
}

void UIEquipJewelry::_SellJewelry() {
  _RegisterPlayerPrefs();
  std::vector<const Def::Item*> records;
  // The records point into the pieces held by this list, so it has to live until _SendOper
  // returns.
  const auto list = PlayerItemUtils::GetJewelryList();
  for (const JewelryPtr& j : list)
    if (j->pro && Holds(lstRanks, j->pro->rank())) records.push_back(&j->src);
  if (records.empty()) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(sNoJewelry, sSell), ClientSettings::clErrorMsg);
    return;
  }
  // A sale has no target item, hence the 0 where the strengthen passes the id of a base.
  _SendOper(kEventItemSell, 0, records);
}

// Checks gold before anything is stored or sent; when it falls short, the buy-gold prompt opens
// and the stored ticks stay as they were. After that each base gets its own message.
void UIEquipJewelry::_StrengthenJewelry() {
  const int32_t cost = _GetStrengthCostNum();
  ItemPackage* bag = ItemPackage::Cur();
  if (!bag || bag->GetGoldNum() < cost) {
    if (UILobby* hub = Lobby::UI()) hub->InvokeBuyGold();
    return;
  }
  lstStrengthSubclass.clear();
  MainRole* me = PlayerManager::CurMainRole();
  if (PlayerItemUtils::GetJewelryList().empty() || !me || !me->mEquipList) return;
  _RegisterPlayerPrefs();
  // Taken after _RegisterPlayerPrefs, which rebuilds the ranks that _StrengthGroups filters by.
  const std::vector<StrengthGroup> groups = _StrengthGroups();
  if (groups.empty()) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(sNoJewelry, sCost), ClientSettings::clErrorMsg);
    return;
  }
  for (const StrengthGroup& g : groups) {
    const ItemPtr base = me->mEquipList->GetEquipByField(g.baseSubclass);
    if (!base) continue;
    // A base that cannot take experience is reported and skipped while the others still go out;
    // the cost left its pieces out as well.
    if (!CanTakeExp(base.get(), me->mRoleInfo.lvl())) {
      HUDInfo::ShowErrorMsg(TextFormat::FormatData(sCantStrengthen, base->name()), ClientSettings::clErrorMsg);
      continue;
    }
    // Remembers the subclass of the worn piece, not of its base, which is why the offset is taken
    // off again.
    if (!Holds(lstStrengthSubclass, g.baseSubclass - DIFF_SUBCLASS)) lstStrengthSubclass.push_back(g.baseSubclass - DIFF_SUBCLASS);
    std::vector<const Def::Item*> records;
    for (const JewelryPtr& j : g.pieces) records.push_back(&j->src);
    _SendOper(kEventBaseUpgrade, base->src.id(), records);
    UIWaitBlock::ShowUI(sStrengthening);
  }
}

// Feeds one stone to one base per call: the first of each after sorting by _CompareStone and
// _CompareHole. Stones are checked first, so with neither stones nor usable bases the player sees
// the no-stone message.
void UIEquipJewelry::_OneKeyStrengthenStone() {
  if (!PlayerManager::CurMainRole()) return;
  lstStrengthSubclass.clear();
  auto stones = PlayerItemUtils::GetJewelryStuffList(kSubclassStone);
  std::stable_sort(stones.begin(), stones.end(), [](const JewelryPtr& a, const JewelryPtr& b) { return _CompareStone(*a, *b); });
  if (stones.empty()) {
    HUDInfo::ShowErrorMsg(sNoStone, ClientSettings::clErrorMsg);
    return;
  }
  auto bases = _GetCanStrengthenHoles();
  std::stable_sort(bases.begin(), bases.end(), [](const ItemPtr& a, const ItemPtr& b) { return _CompareHole(*a, *b); });
  if (bases.empty()) {
    HUDInfo::ShowErrorMsg(sMaxLevel, ClientSettings::clErrorMsg);
    return;
  }
  const ItemPtr& base = bases.front();
  lstStrengthSubclass.push_back((base->pro ? base->pro->subclass() : 0) - DIFF_SUBCLASS);
  _SendOper(kEventBaseBatchUpgrade, base->src.id(), {&stones.front()->src});
  UIWaitBlock::ShowUI(sStrengthening);
}
