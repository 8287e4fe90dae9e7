/*
 * Draws the awakening state of a weapon and sends the request that raises it by one level. Showing
 * the panel and hearing an equipment update both refresh the list of duplicates first and then
 * redraw, because the cost cells take the size of that list. The redraw leaves the awaken entry
 * and the number of copies to send in members, and a press refreshes both before it builds its
 * request. After a send, isGetCallBack stays false and blocks further presses until an update or a
 * refusal sets it. Costly duplicates need a confirmation, which runs the same press again.
 */
#include "features/equip/UIEquipWeaponAwaken.h"

#include <string>

#include "Msg/OperItems.pb.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/equip/WeaponDevelopCosts.h"
#include "item/EquipItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr engine::Color kAwakenWhite{1, 1, 1, 1};
// The list makes its n copies before the grid lays them out, and either widget may be missing.
void AwakenStars(UIList* list, UIGrid* grid, int32_t n) {
  if (list) list->Duplicate(n);
  if (grid) grid->Reposition();
}
// Returns a copy of the first entry of the awaken type, or nullopt when the item has no rnd_attr
// or no such entry. The redraw reads nullopt as level 0.
std::optional<Def::ItemDimension> AwakenDimension(const Item& it) {
  if (!it.src.has_rnd_attr()) return std::nullopt;
  for (const Def::ItemDimension& d : it.src.rnd_attr().dim())
    if (d.type() == UIEquipWeaponAwaken::kAwakenType) return d;
  return std::nullopt;
}
}  // namespace

// The strings are independent of the C++ names, so renaming a member does not rename its
// registered field.
void UIEquipWeaponAwaken::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeaponAwaken>& b) {
  b.Field("m_MtrGrid", &UIEquipWeaponAwaken::m_MtrGrid)
      .Field("m_MtrList", &UIEquipWeaponAwaken::m_MtrList)
      .Field("m_CostGrid", &UIEquipWeaponAwaken::m_CostGrid)
      .Field("m_CostList", &UIEquipWeaponAwaken::m_CostList)
      .Field("m_CurrentItem", &UIEquipWeaponAwaken::m_CurrentItem)
      .Field("m_NextItem", &UIEquipWeaponAwaken::m_NextItem)
      .Field("m_gridStar1", &UIEquipWeaponAwaken::m_gridStar1)
      .Field("m_listStar1", &UIEquipWeaponAwaken::m_listStar1)
      .Field("m_gridStar2", &UIEquipWeaponAwaken::m_gridStar2)
      .Field("m_listStar2", &UIEquipWeaponAwaken::m_listStar2)
      .Field("m_FirstValue", &UIEquipWeaponAwaken::m_FirstValue)
      .Field("m_SecondValue", &UIEquipWeaponAwaken::m_SecondValue)
      .Field("m_AwakenButton", &UIEquipWeaponAwaken::m_AwakenButton)
      .Field("m_AwakenSprite", &UIEquipWeaponAwaken::m_AwakenSprite)
      .Field("m_DetailTrans", &UIEquipWeaponAwaken::m_DetailTrans)
      .Field("m_MessageBox", &UIEquipWeaponAwaken::m_MessageBox);
}

void UIEquipWeaponAwaken::OnEnable() {
  // Answers and refusals arrive through the notifier, equipment changes through the main role's
  // list. The panel needs both, since either one can unlock the next press.
  mWhileEnabled.JoinInstance<ItemOPNotifier>(this);
  mWhileEnabled.Join(&PlayerItemUtils::MainRoleEquipList, this);
}

void UIEquipWeaponAwaken::OnDisable() {
  mWhileEnabled.LeaveAll();
}

// The duplicates are collected before the redraw, which passes their number to the cost and
// material cells.
void UIEquipWeaponAwaken::ShowWeaponAwaken(const std::shared_ptr<WeaponItem>& weaponItem, const std::string& name) {
  nameStr = name;
  m_WeaponItem = weaponItem;
  GetTheCountOfWeaponOnEquiped();
  GetTheValueOfAwaken(weaponItem);
}

// An item that is not a weapon casts to null: it clears m_WeaponItem, and the redraw returns
// before touching a widget.
void UIEquipWeaponAwaken::ShowItemAwaken(const ItemPtr& item, const std::string& name) {
  ShowWeaponAwaken(std::dynamic_pointer_cast<WeaponItem>(item), name);
}

// Refreshes the duplicates and the drawing without changing m_WeaponItem or nameStr, unlike
// ShowWeaponAwaken.
void UIEquipWeaponAwaken::UpdateTheMaterialAndTheCost(const std::shared_ptr<WeaponItem>& weaponItem) {
  GetTheCountOfWeaponOnEquiped();
  GetTheValueOfAwaken(weaponItem);
}

void UIEquipWeaponAwaken::GetTheCountOfWeaponOnEquiped() { m_WeaponList = weapondevelop::DuplicatesOfWorn(); }

int32_t UIEquipWeaponAwaken::AwakenIncrease(const Item& item) {
  const EquipItemProMgr::AttrList rows = EquipItemProMgr::Instance().GetTheListWeaponAwaken(item);
  // front() and back() need at least one row.
  if (rows.empty()) return 0;
  const auto* first = rows.front();
  const auto* last = rows.back();
  const int64_t dl = int64_t(last->lvl()) - first->lvl();
  // Rows of one level give no step rather than a division by zero.
  if (dl == 0) return 0;
  // The average attack gain per level, divided by 100 to give whole percent. Rows from level 1
  // with 1000 to level 5 with 5600 give 4600 / 4 = 1150, then 11; both divisions drop the
  // remainder.
  return static_cast<int32_t>((int64_t(last->atk()) - first->atk()) / dl / 100);
}

void UIEquipWeaponAwaken::GetTheValueOfAwaken(const std::shared_ptr<WeaponItem>& weaponItem) {
  if (!weaponItem) return;
  // Kept as a member because OnAwakenPressed logs the level from it.
  m_ItemDim = AwakenDimension(*weaponItem);
  const int32_t level = m_ItemDim ? m_ItemDim->lvl() : 0;
  // Below the cap, the cost row is looked up by the current level, so a weapon at level 2 shows
  // what the step to 3 costs. At kMaxLevel there is no next step and the button is hidden.
  if (level < kMaxLevel) {
    const Config::ItemUpgrade::Item* row =
        weaponItem->pro ? EquipItemProMgr::Instance().GetUpgradeConfWithType(weaponItem->pro->up_idx(), level, kAwakenType)
                        : nullptr;
    if (row) {
      const auto entries = weapondevelop::CostEntries(*row, weaponItem->src.idx(), true);
      bool met = false;
      // The copies to send follow the row, whatever the template shows of it.
      m_sendCount = weapondevelop::DuplicateCount(entries);
      weapondevelop::ShowCostCells(m_CostGrid.Get(), m_CostList.Get(), entries, m_WeaponList.size(), met);
      weapondevelop::ShowMaterialCells(m_MtrGrid.Get(), m_MtrList.Get(), entries, weaponItem, m_WeaponList.size());
    }
    // The button is shown whatever met says; a shortage of duplicates is reported when it is
    // pressed.
    if (widgets::Button* b = m_AwakenButton.Get()) b->gameObject()->SetActive(true);
  } else if (widgets::Button* b = m_AwakenButton.Get()) {
    b->gameObject()->SetActive(false);
  }

  // The attack now and after the next step.
  const int32_t a = AwakenIncrease(*weaponItem);
  // The base is the weapon's added attack plus the attack of its present refine level, if that has
  // a row. The awaken percentage applies to this sum.
  int32_t base = weaponItem->GetWeaponAttr().nAttAdded;
  if (weaponItem->pro)
    if (auto other = EquipItemProMgr::Instance().GetItemOtherAttr(weaponItem->pro->attr_idx(),
                                                                 weaponItem->GetWeaponAttr().nRefine))
      base += other->atk();
  if (UIItemButton* c = m_CurrentItem.Get()) c->ShowItemContent(weaponItem);
  if (UIItemButton* n = m_NextItem.Get()) n->ShowItemContent(weaponItem);
  // Multiplies in 64 bits before dividing, so a large base does not overflow on the way. A base of
  // 250 with 20 percent gives 250 * 120 / 100 = 300.
  auto raised = [&](int32_t pct) { return static_cast<int32_t>(int64_t(base) * (int64_t(pct) + 100) / 100); };
  const char* fmt = "{0}: +{1}% ({2})";
  std::string first, second;
  // These defaults serve a weapon without an awaken entry: no star now, one after the first step.
  int32_t starsNow = 0, starsNext = 1;
  if (!m_ItemDim) {
    first = TextFormat::FormatData(fmt, nameStr, 0, base);
    second = TextFormat::FormatData(fmt, nameStr, a, raised(a));
  } else if (level < kMaxLevel) {
    // The percentage grows linearly with the level: with a step of 11, level 2 shows 22 now and 33
    // next.
    starsNow = level;
    starsNext = level + 1;
    first = TextFormat::FormatData(fmt, nameStr, a * level, raised(a * level));
    second = TextFormat::FormatData(fmt, nameStr, a * (level + 1), raised(a * (level + 1)));
  } else {
    // At the cap both star rows are equal, and a fixed text replaces the second value.
    starsNow = starsNext = level;
    first = TextFormat::FormatData(fmt, nameStr, a * level, raised(a * level));
    second = GameLang::GetText(540);
  }
  AwakenStars(m_listStar1.Get(), m_gridStar1.Get(), starsNow);
  AwakenStars(m_listStar2.Get(), m_gridStar2.Get(), starsNext);
  if (widgets::Label* l = m_FirstValue.Get()) l->SetText(first);
  if (widgets::Label* l = m_SecondValue.Get()) l->SetText(second);
}

// Depends on m_WeaponList and m_sendCount, so both must be current when this runs.
void UIEquipWeaponAwaken::GetSendProtoItem() { m_sendItems = weapondevelop::ChooseWeakest(m_WeaponList, m_sendCount); }

void UIEquipWeaponAwaken::OnAwakenPressed() {
  // False while a sent request has no answer yet; a second press then gets a notice and sends
  // nothing.
  if (!isGetCallBack) {
    HUDInfo::ShowNotifyMsg(GameLang::GetText(895), kAwakenWhite);
    return;
  }
  // The worn weapon is read afresh, so the request names what is equipped at the time of the press
  // rather than what was last shown.
  const std::shared_ptr<WeaponItem> worn = weapondevelop::WornWeapon();
  if (!worn) return;
  UpdateTheMaterialAndTheCost(worn);
  GetSendProtoItem();
  if (m_WeaponList.size() < static_cast<size_t>(m_sendCount)) {
    HUDInfo::ShowNotifyMsg(GameLang::GetText(1327), kAwakenWhite);
    return;
  }
  Msg::OperItems::Req req;
  req.set_id(worn->src.id());
  bool dear = false;
  for (const Def::Item& rec : m_sendItems) {
    *req.add_item() = rec;
    // Each chosen record is matched back to its duplicate by id to read the level. One of level 10
    // or more makes the request need a confirmation; level 9 does not.
    for (const auto& w : m_WeaponList)
      if (w->src.id() == rec.id() && w->src.lvl() > 9) dear = true;
  }
  // Stops before anything is sent. OnContinueAwaken sets isContinue and starts the press from the
  // top, so the list and the choice are made again.
  if (dear && !isContinue) {
    FormKit::Show(m_MessageBox, true);
    return;
  }
  // One confirmation covers one request, so the next costly press asks again.
  isContinue = false;
  req.set_oper(kOperAwaken);
  req.set_type(kAwakenType);
  NetworkManager* net = NetworkManager::Cur();
  // Leaving here, before the wait block and the lock, keeps the panel usable when nothing can be
  // sent.
  if (!net) return;
  UIWaitBlock::ShowUI("");
  LogMgr::Log(LogMgr::LOG_UI, "weapon awaken: " + worn->name() + " at level " +
                                  std::to_string(m_ItemDim ? m_ItemDim->lvl() : 0) + " spending " +
                                  std::to_string(m_sendItems.size()) + " duplicates");
  net->SendPack("Msg.OperItems.Req", req);
  isGetCallBack = false;
}

void UIEquipWeaponAwaken::OnContinueAwaken() {
  FormKit::Show(m_MessageBox, false);
  isContinue = true;
  OnAwakenPressed();
}

void UIEquipWeaponAwaken::OnCloseTheMessageBox() { FormKit::Show(m_MessageBox, false); }
void UIEquipWeaponAwaken::OnShowDetails() { FormKit::Show(m_DetailTrans, true); }
void UIEquipWeaponAwaken::OnCloseDetails() { FormKit::Show(m_DetailTrans, false); }

void UIEquipWeaponAwaken::InvokeViewItem(UIItemButton* itbtn) {
  if (!itbtn || !itbtn->mItem) return;
  if (UILobby* hub = Lobby::UI()) hub->InvokeViewItem(itbtn->mItem, itbtn->transform(), 2);
}

void UIEquipWeaponAwaken::OnEquipUpdate(const ItemPtr&, const ItemPtr& it) {
  // An update that carries no new item neither unlocks nor redraws the panel.
  if (!it) return;
  isGetCallBack = true;
  UIWaitBlock::HideUI();
  m_WeaponItem = weapondevelop::WornWeapon();
  GetTheCountOfWeaponOnEquiped();
  GetTheValueOfAwaken(m_WeaponItem);
}

void UIEquipWeaponAwaken::OnItemOper(const Msg::OperItems::Res&, const std::vector<ItemIdxNumPair>&) {}

// A refusal that names another operation leaves the lock alone; oper 0 names none and is taken as
// an answer to this panel.
void UIEquipWeaponAwaken::OnItemOperRefused(const Msg::OperItems::Res& res) {
  // No equipment update follows a refusal: without this the panel would stay locked.
  if (res.oper() == kOperAwaken || res.oper() == 0) isGetCallBack = true;
}

void UIEquipWeaponAwaken::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {}

bool UIEquipWeaponAwaken::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnAwakenPressed") OnAwakenPressed();
  else if (name == "OnContinueAwaken") OnContinueAwaken();
  else if (name == "OnCloseTheMessageBox") OnCloseTheMessageBox();
  else if (name == "OnShowDetails") OnShowDetails();
  else if (name == "OnCloseDetails") OnCloseDetails();
  else if (name == "InvokeViewItem") {
    // A missing argument or a component of another type ends up null here, which InvokeViewItem
    // ignores.
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    InvokeViewItem(dynamic_cast<UIItemButton*>(c));
  } else return false;
  return true;
}
