/*
 * Shows an item beside its next awakening level, with the cost, the stars and the two attribute
 * lines, and sends the awakening request. ShowItemAwaken stores the item and a display name, and
 * GetKind derives the kind by comparing that name with two localized texts. Each redraw first
 * collects the matching copies in m_WeaponList and then calls GetTheValueOfAwaken, which needs
 * their count for the cost cells and sets m_sendCount. A press sends that many copies and clears
 * isGetCallBack, which stays false until an equipment update or a refusal comes back.
 */
#include "features/equip/UIEquipItemAwaken.h"

#include <algorithm>
#include <string>

#include "Msg/OperItems.pb.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/equip/UIEquipWeaponAwaken.h"
#include "features/equip/WeaponDevelopCosts.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemPackage.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr engine::Color kAddOnWhite{1, 1, 1, 1};
// The same type selects the stored dimension, the upgrade row and the type in the request, so the
// three stay in agreement.
constexpr int32_t kAddOnType = UIEquipWeaponAwaken::kAwakenType;
void AddOnStars(UIList* list, UIGrid* grid, int32_t n) {
  if (list) list->Duplicate(n);
  if (grid) grid->Reposition();
}
// No value means the item has no such dimension yet, which GetTheValueOfAwaken treats differently
// from a dimension at level 0.
std::optional<Def::ItemDimension> AddOnDimension(const Item& it) {
  if (!it.src.has_rnd_attr()) return std::nullopt;
  for (const Def::ItemDimension& d : it.src.rnd_attr().dim())
    if (d.type() == kAddOnType) return d;
  return std::nullopt;
}
}  // namespace

void UIEquipItemAwaken::RegisterFields(engine::ComponentTypeBuilder<UIEquipItemAwaken>& b) {
  b.Field("m_MtrGrid", &UIEquipItemAwaken::m_MtrGrid)
      .Field("m_MtrList", &UIEquipItemAwaken::m_MtrList)
      .Field("m_CostGrid", &UIEquipItemAwaken::m_CostGrid)
      .Field("m_CostList", &UIEquipItemAwaken::m_CostList)
      .Field("m_CurrentItem", &UIEquipItemAwaken::m_CurrentItem)
      .Field("m_NextItem", &UIEquipItemAwaken::m_NextItem)
      .Field("m_gridStar1", &UIEquipItemAwaken::m_gridStar1)
      .Field("m_listStar1", &UIEquipItemAwaken::m_listStar1)
      .Field("m_gridStar2", &UIEquipItemAwaken::m_gridStar2)
      .Field("m_listStar2", &UIEquipItemAwaken::m_listStar2)
      .Field("m_FirstValue", &UIEquipItemAwaken::m_FirstValue)
      .Field("m_SecondValue", &UIEquipItemAwaken::m_SecondValue)
      .Field("m_AwakenButton", &UIEquipItemAwaken::m_AwakenButton)
      .Field("m_AwakenSprite", &UIEquipItemAwaken::m_AwakenSprite)
      .Field("m_DetailTrans", &UIEquipItemAwaken::m_DetailTrans);
}

void UIEquipItemAwaken::OnEnable() {
  mWhileEnabled.JoinInstance<ItemOPNotifier>(this);
  mWhileEnabled.Join(&PlayerItemUtils::MainRoleEquipList, this);
  defenceStr = GameLang::GetText(484);
  fightSoul = GameLang::GetText(483);
  // Counted again after the texts are loaded, because GetKind compares against them and the kind
  // selects the subclass to search.
  GetTheCountOfWeaponOnEquiped();
}

void UIEquipItemAwaken::OnDisable() {
  mWhileEnabled.LeaveAll();
}

UIEquipItemAwaken::Kind UIEquipItemAwaken::GetKind() const {
  if (nameStr == defenceStr) return Kind::defence;
  if (nameStr == fightSoul) return Kind::fightSoul;
  return Kind::none;
}

void UIEquipItemAwaken::ShowItemAwaken(const ItemPtr& item, const std::string& name) {
  nameStr = name;
  m_Item = item;
  GetTheCountOfWeaponOnEquiped();
  GetTheValueOfAwaken(item);
}

void UIEquipItemAwaken::UpdateTheMaterialAndTheCost(const ItemPtr& item) {
  GetTheCountOfWeaponOnEquiped();
  GetTheValueOfAwaken(item);
}

void UIEquipItemAwaken::GetTheCountOfWeaponOnEquiped() {
  m_WeaponList.clear();
  const ItemPackage* bag = ItemPackage::Cur();
  if (!m_Item || !bag) return;
  const Kind k = GetKind();
  const int32_t sub = k == Kind::defence ? 36 : k == Kind::fightSoul ? 35 : 0;
  // Copies must share the item's idx; the find keeps a pointer that turns up twice from counting
  // as two copies.
  for (const ItemPtr& it : bag->GetItemsOfSubClass(sub))
    if (it && it->src.idx() == m_Item->src.idx() && std::find(m_WeaponList.begin(), m_WeaponList.end(), it) == m_WeaponList.end())
      m_WeaponList.push_back(it);
}

int32_t UIEquipItemAwaken::AwakenIncrease(const Item& item) {
  const EquipItemProMgr::AttrList rows = EquipItemProMgr::Instance().GetTheListWeaponAwaken(item);
  if (rows.empty()) return 0;
  const auto* first = rows.front();
  const auto* last = rows.back();
  // The last row decides whether damresist or damaddr is measured. Growth per level is then cut to
  // whole percent: from 1000 at lvl 1 to 21000 at lvl 11, dv is 20000 and dl 10, so 20000 / 10 /
  // 100 gives 20. A single row has dl 0 and returns 0 before the division.
  const bool resist = last->damresist() != 0;
  const int64_t dv = resist ? int64_t(last->damresist()) - first->damresist() : int64_t(last->damaddr()) - first->damaddr();
  const int64_t dl = int64_t(last->lvl()) - first->lvl();
  if (dl == 0) return 0;
  return static_cast<int32_t>(dv / dl / 100);
}

bool UIEquipItemAwaken::_CompareLevel(const ItemPtr& a, const ItemPtr& b) {
  if (!a || !b || a == b) return false;
  if (a->src.lvl() != b->src.lvl()) return a->src.lvl() > b->src.lvl();
  const bool dims = a->src.has_rnd_attr() && b->src.has_rnd_attr() && a->src.rnd_attr().dim_size() > 0 &&
                    b->src.rnd_attr().dim_size() > 0;
  if (dims) return a->src.rnd_attr().dim(0).lvl() < b->src.rnd_attr().dim(0).lvl();
  return a->src.idx() < b->src.idx();
}

void UIEquipItemAwaken::GetTheValueOfAwaken(const ItemPtr& item) {
  if (!item) return;
  m_ItemDim = AddOnDimension(*item);
  const int32_t level = m_ItemDim ? m_ItemDim->lvl() : 0;
  if (level < UIEquipWeaponAwaken::kMaxLevel) {
    const Config::ItemUpgrade::Item* row =
        item->pro ? EquipItemProMgr::Instance().GetUpgradeConfWithType(item->pro->up_idx(), level, kAddOnType) : nullptr;
    if (row) {
      const auto entries = weapondevelop::CostEntries(*row, item->src.idx(), true);
      bool met = false;
      // OnAwakenPressed relies on this number for how many copies to send, so it must come from
      // the same entries the cells show.
      m_sendCount = weapondevelop::DuplicateCount(entries);
      weapondevelop::ShowCostCells(m_CostGrid.Get(), m_CostList.Get(), entries, m_WeaponList.size(), met);
      weapondevelop::ShowMaterialCells(m_MtrGrid.Get(), m_MtrList.Get(), entries, item, m_WeaponList.size());
    }
    if (widgets::Button* b = m_AwakenButton.Get()) b->gameObject()->SetActive(true);
  } else if (widgets::Button* b = m_AwakenButton.Get()) {
    b->gameObject()->SetActive(false);
  }
  if (UIItemButton* c = m_CurrentItem.Get()) c->ShowItemContent(item);
  if (UIItemButton* n = m_NextItem.Get()) n->ShowItemContent(item);
  const int32_t starsNow = m_ItemDim ? level : 0;
  // Without a dimension the stars go from 0 to 1; below the maximum, level n shows n and n + 1; at
  // the maximum both sides are equal.
  const int32_t starsNext = !m_ItemDim ? 1 : level < UIEquipWeaponAwaken::kMaxLevel ? level + 1 : level;
  AddOnStars(m_listStar1.Get(), m_gridStar1.Get(), starsNow);
  AddOnStars(m_listStar2.Get(), m_gridStar2.Get(), starsNext);
  const Kind kind = GetKind();
  if (kind == Kind::none) return;
  const int32_t a = AwakenIncrease(*item);
  // Stays 0 when the item has no pro or no attribute row, so the lines still print, with a zero
  // value.
  int32_t v = 0;
  if (item->pro)
    if (auto row = EquipItemProMgr::Instance().GetItemAttr(item->pro->attr_idx(), item->src.lvl()))
      v = kind == Kind::defence ? row->damresist() : row->damaddr();
  // A fight soul's value is in hundredths of a percent.
  const int64_t div = kind == Kind::fightSoul ? 10000 : 100;
  const char* fmt = kind == Kind::fightSoul ? "{0}: +{1}% ({2}%)" : "{0}: +{1}% ({2})";
  // Raises the base value by pct percent and scales it for display. With pct 20, a defence v of
  // 500 gives 500 * 120 / 100 = 600, and a fight soul v of 5000 gives 5000 * 120 / 10000 = 60. The
  // product is 64-bit so that large values do not overflow before the division.
  auto raised = [&](int32_t pct) { return static_cast<int32_t>(int64_t(v) * (int64_t(pct) + 100) / div); };
  std::string first, second;
  if (!m_ItemDim) {
    first = TextFormat::FormatData(fmt, nameStr, 0, kind == Kind::fightSoul ? v / 100 : v);
    second = TextFormat::FormatData(fmt, nameStr, a, raised(a));
  } else {
    first = TextFormat::FormatData(fmt, nameStr, a * level, raised(a * level));
    second = level < UIEquipWeaponAwaken::kMaxLevel ? TextFormat::FormatData(fmt, nameStr, a * (level + 1), raised(a * (level + 1)))
                                                    : GameLang::GetText(540);
  }
  if (widgets::Label* l = m_FirstValue.Get()) l->SetText(first);
  if (widgets::Label* l = m_SecondValue.Get()) l->SetText(second);
}

void UIEquipItemAwaken::OnAwakenPressed() {
  if (!isGetCallBack) {
    HUDInfo::ShowNotifyMsg(GameLang::GetText(895), kAddOnWhite);
    return;
  }
  if (!m_Item) return;
  // Recounts the bag so that the check and the copies sent match what is held now, not what was
  // held at the last redraw.
  UpdateTheMaterialAndTheCost(m_Item);
  // Sorted after the recount, which rebuilds the list, and before the loop, which takes the copies
  // from the front.
  std::stable_sort(m_WeaponList.begin(), m_WeaponList.end(), &UIEquipItemAwaken::_CompareLevel);
  m_sendItems.clear();
  // With m_sendCount 3 and two copies, m_sendItems stays empty and the second check ends the press
  // with a notice.
  if (m_WeaponList.size() >= static_cast<size_t>(m_sendCount))
    for (int32_t i = 0; i < m_sendCount; ++i) {
      Def::Item sent;
      sent.set_id(m_WeaponList[static_cast<size_t>(i)]->src.id());
      sent.set_field(m_WeaponList[static_cast<size_t>(i)]->src.field());
      m_sendItems.push_back(sent);
    }
  if (m_WeaponList.size() < static_cast<size_t>(m_sendCount)) {
    HUDInfo::ShowNotifyMsg(GameLang::GetText(1327), kAddOnWhite);
    return;
  }
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::OperItems::Req req;
  req.set_id(m_Item->src.id());
  for (const Def::Item& rec : m_sendItems) *req.add_item() = rec;
  req.set_oper(UIEquipWeaponAwaken::kOperAwaken);
  req.set_type(kAddOnType);
  UIWaitBlock::ShowUI("");
  LogMgr::Log(LogMgr::LOG_UI, "item awaken: " + m_Item->name() + " spending " + std::to_string(m_sendItems.size()) +
                                  " copies");
  net->SendPack("Msg.OperItems.Req", req);
  // Cleared only once the request has been handed over; the return on a missing connection above
  // leaves the button usable.
  isGetCallBack = false;
}

void UIEquipItemAwaken::OnShowDetails() {
  if (engine::GameObject* go = m_DetailTrans.Get()) go->SetActive(true);
}
void UIEquipItemAwaken::OnCloseDetails() {
  if (engine::GameObject* go = m_DetailTrans.Get()) go->SetActive(false);
}

void UIEquipItemAwaken::InvokeViewItem(UIItemButton* itbtn) {
  if (!itbtn || !itbtn->mItem) return;
  if (UILobby* hub = Lobby::UI()) hub->InvokeViewItem(itbtn->mItem, itbtn->transform(), 2);
}

void UIEquipItemAwaken::OnEquipUpdate(const ItemPtr&, const ItemPtr& it) {
  if (!it) return;
  isGetCallBack = true;
  // The updated item replaces m_Item before the count, which matches the bag against its idx.
  m_Item = it;
  GetTheCountOfWeaponOnEquiped();
  GetTheValueOfAwaken(it);
}

void UIEquipItemAwaken::OnItemOperRefused(const Msg::OperItems::Res& res) {
  // An answer with oper 0, the value of an unset protobuf number, also releases the lock, so the
  // button does not stay blocked.
  if (res.oper() == UIEquipWeaponAwaken::kOperAwaken || res.oper() == 0) isGetCallBack = true;
}

// These updates redraw nothing here; OnAwakenPressed recounts the copies before it sends.
void UIEquipItemAwaken::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {}

bool UIEquipItemAwaken::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnAwakenPressed") OnAwakenPressed();
  else if (name == "OnShowDetails") OnShowDetails();
  else if (name == "OnCloseDetails") OnCloseDetails();
  else if (name == "InvokeViewItem") InvokeViewItem(dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else return false;
  return true;
}
