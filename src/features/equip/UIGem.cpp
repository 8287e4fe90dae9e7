/*
 * Drives the gem form from one selected index: nSelectedEquipIndex picks a piece, whose field
 * decides the gem slots, and the bag gems get their status for that index. _OnShow joins the
 * listeners, draws the pieces, then the bag, then the dots; _OnHide resets the selection and
 * leaves the listeners. Clicks arrive by name in ReceiveMessage and become a new selection, a call
 * to the hub's script or a network request. Requests change no items locally; the listener methods
 * redraw when results arrive. A count of unanswered combine requests blocks a second batch, with a
 * timer as fallback.
 */
#include "features/equip/UIGem.h"

#include <algorithm>

#include "Msg/CombineItem.pb.h"
#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/ItemDef.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Panel.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIMessageBox.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
// Null when there is no entry, as with index -1 before the first choice, or when the entry has no
// "picSel" child.
engine::GameObject* GemSelMark(UIRoleEquipSlot* entry) {
  engine::Transform* t = entry ? entry->transform()->Find("picSel") : nullptr;
  return t ? t->gameObject() : nullptr;
}
template <class T>
T* GemButtonOwner(UIItemButton* btn) {
  // The search starts at the parent, so a T on the button's own object is not considered; the
  // nearest ancestor that has one wins.
  for (engine::Transform* t = btn ? btn->transform()->parent() : nullptr; t; t = t->parent())
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}
}  // namespace

void UIGem::RegisterFields(engine::ComponentTypeBuilder<UIGem>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("uilstEquip", &UIGem::uilstEquip)
      .Field("uiEquipGrid", &UIGem::uiEquipGrid)
      .Field("szEquip", &UIGem::szEquip)
      .Field("uiSVEquip", &UIGem::uiSVEquip)
      .Field("uiEquipItem", &UIGem::uiEquipItem)
      .Field("uilstEquipedGem", &UIGem::uilstEquipedGem)
      .Field("slSlots", &UIGem::slSlots)
      .Field("uilstGem", &UIGem::uilstGem)
      .Field("uiGrid", &UIGem::uiGrid)
      .Field("szPackage", &UIGem::szPackage)
      .Field("nMinItemBtn", &UIGem::nMinItemBtn)
      .Field("plViewRules", &UIGem::plViewRules)
      .Field("goArrowTwinkle", &UIGem::goArrowTwinkle);
}

// ---------------------------------------------------------------- show and hide

void UIGem::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  AddTag("FullScreen");
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) anim->Play("FadeIn", 0, 0);
  if (widgets::ScrollView* sv = uiSVEquip.Get()) {
    // The callback holds a handle rather than this, so a drag that ends after the form is gone
    // does nothing. _OnHide removes the callback again.
    engine::Handle<UIGem> self(this);
    sv->onDragFinished = [self] {
      if (UIGem* form = self.Get()) form->_CheckTwinkleActive();
    };
  }
  // Both values must be reset on each show. _CheckTwinkleActive stops working once the flag turns
  // false, and ShowRoleEquips adds to the count without clearing it.
  bIsShowTwinkle = true;
  nActiveCount = 0;
  mShown.Join(&PlayerItemUtils::MainRoleEquipList, this);
  mShown.Join(&ItemPackage::Cur, this);
  mShown.JoinInstance<ItemOPNotifier>(this);
  mShown.JoinInstance<MainRoleNotifier>(this);
  OnCloseRules();
  // The order matters: this call selects the first open piece, ShowPackageGems rates the gems for
  // that selection, and ShowNotify reads the field that each entry was given here.
  ShowRoleEquips();
  ShowPackageGems();
  if (widgets::ScrollView* sv = szPackage.Get()) sv->ResetPosition();
  ShowNotify();
  // The panel is rebuilt twice after opening: here after about one frame's time, and again half a
  // second later in crShow.
  Invoke("RefreshPanel", engine().time().deltaTime, [this] { RefreshPanel(); });
  StartCoroutine(crShow());
}

engine::Routine UIGem::crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UIGem::_OnHide() {
  UIForm::_OnHide();
  // ShowRoleEquips selects a piece only while the index is negative, so without this reset the
  // next show would keep the old index and skip the first choice.
  nSelectedEquipIndex = -1;
  // After LeaveAll the answers no longer reach OnItemCombine, so the count could not run down. The
  // timer goes with it, or an old one could clear the count of a batch sent after reopening.
  nPendingCombines = 0;
  CancelInvoke("EndCombineWait");
  if (widgets::ScrollView* sv = uiSVEquip.Get()) sv->onDragFinished = nullptr;
  if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) root->ClearMiniScene();
  mShown.LeaveAll();
}

engine::Routine UIGem::crHide() {
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) anim->Play("FadeOut", 0, 0);
  // The object stays active during the wait so that the fade can play; deactivating it earlier
  // would cut the animation off.
  co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UIGem::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

void UIGem::RefreshPanel() { RebuildMainPanel(false); }

void UIGem::OnShowRules() { FormKit::Show(plViewRules, true); }
void UIGem::OnCloseRules() { FormKit::Show(plViewRules, false); }

bool UIGem::_TwinkleActive() const {
  engine::GameObject* go = goArrowTwinkle.Get();
  return go && go->activeSelf();
}
void UIGem::_SetTwinkleActive(bool on) { FormKit::Show(goArrowTwinkle, on); }

// ---------------------------------------------------------------- the six pieces

UIRoleEquipSlot* UIGem::EquipEntry(int i) const {
  UIList* list = uilstEquip.Get();
  // An index outside the active cells gives null, and so does a cell of another type. Callers rely
  // on this for -1, which means no selection.
  UIListItem* cell = list && i >= 0 && i < list->ActiveCount() ? list->At(i) : nullptr;
  return cell ? dynamic_cast<UIRoleEquipSlot*>(cell) : nullptr;
}

void UIGem::ShowRoleEquips() {
  MainRole* me = PlayerManager::CurMainRole();
  UIList* list = uilstEquip.Get();
  if (!me || !list) return;
  const auto& fields = ItemDef::arGemEquipFields;
  // Entry i stands for fields[i] from here on; the selection index and the dots use the same
  // numbering.
  list->Duplicate(static_cast<int>(fields.size()));
  if (UIGrid* g = uiEquipGrid.Get()) g->Reposition();
  if (widgets::ScrollView* sv = szEquip.Get()) sv->ResetPosition();
  const int32_t lvl = me->mRoleInfo.lvl();
  for (size_t i = 0; i < fields.size(); ++i) {
    UIRoleEquipSlot* entry = EquipEntry(static_cast<int>(i));
    if (!entry) continue;
    // Set before anything else, because selecting this entry further down reads its field straight
    // away to draw the gem slots.
    entry->field = fields[i];
    const ItemPtr worn = me->mEquipList ? me->mEquipList->GetEquipByField(fields[i]) : nullptr;
    if (worn) {
      entry->ShowItem(worn, gameObject());
      // Counts worn pieces, whether or not their level limit is met. The arrow buttons and the
      // twinkle check take their last index from this number.
      ++nActiveCount;
    } else {
      // An empty place shows a temporary item whose index comes from the role's class: class 3
      // gives 3 * 1000 + 2 = 3002.
      entry->ShowItem(Item::CreateTempItem(me->mRoleInfo.cls() * 1000 + 2, 1), gameObject());
      if (entry->picLock) entry->picLock->gameObject()->SetActive(true);
    }
    if (!entry->picLock) continue;
    // A piece is open when it is worn and the level reaches the field's limit: with a limit of 40,
    // level 39 stays locked and level 40 opens.
    const bool open = worn && lvl >= ItemFieldLimitConf::Instance().Find(fields[i]);
    entry->picLock->gameObject()->SetActive(!open);
    // The first open piece takes the selection and makes the index non-negative, so the entries
    // after it just have their mark hidden.
    if (open && nSelectedEquipIndex < 0) {
      _SetNewLstEquipIndex(static_cast<int>(i));
    } else {
      FormKit::Show(GemSelMark(entry), false);
    }
  }
}

void UIGem::_SetNewLstEquipIndex(int newIndex) {
  UIList* list = uilstEquip.Get();
  if (!list || list->ActiveCount() == 0) return;
  // The old mark has to go before the index changes, since the old entry is found through that
  // index.
  FormKit::Show(GemSelMark(EquipEntry(nSelectedEquipIndex)), false);
  nSelectedEquipIndex = newIndex;
  UIRoleEquipSlot* entry = EquipEntry(newIndex);
  FormKit::Show(GemSelMark(entry), true);
  if (entry) {
    if (widgets::ScrollView* sv = szEquip.Get()) UIUtils::DraggablePanelShowChild(sv, entry);
    _CheckTwinkleActive();
    ShowEquipInfo(entry->field);
  }
}

// The field decides just the large item button. ShowEquipedGems works from nSelectedEquipIndex, so
// the index must already be set when this is called.
void UIGem::ShowEquipInfo(int32_t field) {
  MainRole* me = PlayerManager::CurMainRole();
  if (UIItemButton* b = uiEquipItem.Get()) {
    const ItemPtr worn = me && me->mEquipList ? me->mEquipList->GetEquipByField(field) : nullptr;
    if (worn) b->ShowItemContent(worn);
    else b->ShowNullItem();
  }
  ShowEquipedGems();
}

// ---------------------------------------------------------------- gem slots

UIEquipGemSlot* UIGem::SlotCell(int i) const {
  UIList* list = uilstEquipedGem.Get();
  UIListItem* cell = list && i >= 0 && i < list->ActiveCount() ? list->At(i) : nullptr;
  return cell ? dynamic_cast<UIEquipGemSlot*>(cell) : nullptr;
}

void UIGem::ShowEquipedGems() {
  // The cells are about to be reused, perhaps for another piece, so the slot selection is dropped
  // first, even when a check below ends the redraw.
  _SetSelectEGemSlot(nullptr);
  UIList* list = uilstEquipedGem.Get();
  MainRole* me = PlayerManager::CurMainRole();
  UIRoleEquipSlot* entry = EquipEntry(nSelectedEquipIndex);
  if (!list || !entry || !me) return;
  list->Duplicate(ItemDef::nEquipGemsNumber);
  if (UISetChildListPosition* l = slSlots.Get()) l->Reposition();
  for (int i = 0; i < ItemDef::nEquipGemsNumber; ++i) {
    UIEquipGemSlot* cell = SlotCell(i);
    if (!cell) continue;
    cell->SetSelectStatus(false);
    // Positions count from 1, so cell 0 is position 1. This must come before the lookup below,
    // which asks the cell for the field it now stands for.
    cell->SetField(entry->field, i + 1);
    // An empty slot gives a null gem, which is still passed to ShowItem so that the cell does not
    // keep its former content.
    auto gem = me->mEquipList ? std::dynamic_pointer_cast<GemItem>(me->mEquipList->GetEquipByField(cell->field()))
                              : nullptr;
    cell->ShowItem(gem, gameObject());
    // The status is written into the shared gem record, where OnViewItem reads it when the gem is
    // clicked.
    if (gem)
      gem->gemStatus = PlayerItemUtils::CheckEquipedGemIsCanLevelUp(gem.get()) ? GemItem::eGemStatus::LEVELUP
                                                                                : GemItem::eGemStatus::EQUIPED;
  }
}

void UIGem::_SetSelectEGemSlot(UIEquipGemSlot* slot) {
  // Choosing the same slot again changes nothing; passing null clears the selection.
  if (slot == uiSelectEGemSlot.Get()) return;
  if (UIEquipGemSlot* old = uiSelectEGemSlot.Get()) old->SetSelectStatus(false);
  uiSelectEGemSlot = slot;
  if (slot) slot->SetSelectStatus(true);
}

UIEquipGemSlot* UIGem::GetSlotByField(int32_t field) const {
  for (int i = 0; i < ItemDef::nEquipGemsNumber; ++i)
    if (UIEquipGemSlot* cell = SlotCell(i); cell && cell->gameObject()->activeSelf() && cell->field() == field)
      return cell;
  return nullptr;
}

UIEquipGemSlot* UIGem::GetIdleSlotBySubClass(const GemItem* gem) const {
  const Def::Role* role = PlayerItemUtils::MainRoleInfo();
  if (!role || !gem || !gem->pro) return nullptr;
  // The first suitable slot wins and empty ones get no preference: a rank 5 gem goes to a slot
  // holding rank 3 even if a later slot is empty. A slot must match the gem's subclass and the
  // role must have the rule's level.
  for (int i = 0; i < ItemDef::nEquipGemsNumber; ++i) {
    UIEquipGemSlot* cell = SlotCell(i);
    if (!cell) continue;
    const auto rule = PlayerItemUtils::GemEmbedRuleOf(cell->field());
    if (!rule || role->lvl() < rule->lvl || rule->type != gem->pro->subclass()) continue;
    const ItemPtr& cur = cell->mCurItem();
    // An empty slot qualifies when it costs nothing or has already been unlocked.
    if (!cur && (rule->cost == 0 || cell->GetSlotUnlockStatus())) return cell;
    // An occupied slot qualifies only for a higher rank, so a gem of equal rank is not offered as
    // a replacement.
    if (cur && cur->pro && cur->pro->rank() < gem->pro->rank()) return cell;
  }
  return nullptr;
}

// ---------------------------------------------------------------- bag gems

bool UIGem::_CompareRank(const ItemPtr& a, const ItemPtr& b) {
  // Both records must have their pro data, which is read unchecked. Subclass outweighs rank:
  // subclass 1 with rank 2 comes before subclass 2 with rank 9.
  if (a->pro->subclass() != b->pro->subclass()) return a->pro->subclass() < b->pro->subclass();
  if (a->pro->rank() != b->pro->rank()) return a->pro->rank() > b->pro->rank();
  return a->src.idx() < b->src.idx();
}

void UIGem::ShowPackageGems() {
  UIList* list = uilstGem.Get();
  if (!list) return;
  const ItemPackage* bag = ItemPackage::Cur();
  lstShownGems = bag ? bag->GetGemListForPackage() : std::vector<ItemPtr>{};
  // The status depends on the selected piece, so a change of selection must be followed by this
  // method, as the click and arrow handlers do.
  for (const ItemPtr& g : lstShownGems)
    PlayerItemUtils::UpdateGemItemStatus(dynamic_cast<GemItem*>(g.get()), nSelectedEquipIndex);
  // Stable sorting keeps gems that tie on all three keys in bag order, so equal stacks do not swap
  // places between refreshes.
  std::stable_sort(lstShownGems.begin(), lstShownGems.end(), _CompareRank);
  const int n = static_cast<int>(lstShownGems.size());
  // The list never falls below nMinItemBtn cells: with 25, seven gems leave 18 empty cells, while
  // 30 gems get 30 cells.
  list->Duplicate(std::max(nMinItemBtn, n));
  if (UIGrid* g = uiGrid.Get()) g->Reposition();
  for (int k = 0; k < list->ActiveCount(); ++k) {
    auto* cell = dynamic_cast<UIItemButton*>(list->At(k));
    if (!cell) continue;
    if (k < n) {
      cell->ShowItemContent(lstShownGems[static_cast<size_t>(k)]);
      cell->goEvent = gameObject();
    } else {
      cell->ShowNullItem();
    }
  }
}

// ---------------------------------------------------------------- dots and the arrow hint

void UIGem::ShowNotify() {
  for (int i = 0; i < static_cast<int>(ItemDef::arGemEquipFields.size()); ++i) {
    UIRoleEquipSlot* entry = EquipEntry(i);
    UIItemButton* btn = entry ? entry->btnEquip.Get() : nullptr;
    if (btn && btn->picNotif)
      btn->picNotif->gameObject()->SetActive(PlayerItemUtils::EquipGemCanOper(entry->field));
  }
  // Comes last because the check reads the dots that were just set.
  _CheckTwinkleActive();
}

bool UIGem::_EntryDotVisible(int i) const {
  UIRoleEquipSlot* entry = EquipEntry(i);
  UIItemButton* btn = entry ? entry->btnEquip.Get() : nullptr;
  widgets::Sprite* dot = btn ? btn->picNotif.Get() : nullptr;
  widgets::ScrollView* sv = uiSVEquip.Get();
  auto* panel = sv ? sv->gameObject()->GetComponent<widgets::Panel>() : nullptr;
  // Being switched on is not enough: the dot must also lie inside the scroll view's panel. A
  // missing widget counts as not visible.
  return dot && dot->gameObject()->activeInHierarchy() && panel && panel->IsVisible(*dot);
}

void UIGem::_CheckTwinkleActive() {
  // The flag is both result and latch. Once a check turns it false, later calls return here until
  // _OnShow sets it again, so the hint does not come back while the form stays open. Fewer than
  // four worn pieces also end here, leaving the arrow as it is.
  if (!bIsShowTwinkle || !uilstEquip || nActiveCount < 4) return;
  auto test = [&](int i) {
    UIRoleEquipSlot* entry = EquipEntry(i);
    if (!entry) return false;
    if (_EntryDotVisible(i)) return false;
    // True when the entry has something to do but its dot is out of view, which is when the arrow
    // is useful.
    return PlayerItemUtils::EquipGemCanOper(entry->field);
  };
  const int last = nActiveCount - 1;
  // The last two positions by worn count are tested: with six worn, entry 5 first, then entry 4 if
  // entry 5 gives no reason for the arrow.
  bIsShowTwinkle = _EntryDotVisible(last) ? false : test(last);
  if (!bIsShowTwinkle) bIsShowTwinkle = _EntryDotVisible(last - 1) ? false : test(last - 1);
  if (_TwinkleActive() != bIsShowTwinkle) _SetTwinkleActive(bIsShowTwinkle);
}

// ---------------------------------------------------------------- clicks

void UIGem::OnViewEquipItem(UIItemButton* btn) {
  if (!btn || !btn->mItem) return;
  MainRole* me = PlayerManager::CurMainRole();
  const ItemPtr worn = me && me->mEquipList ? me->mEquipList->GetEquipByField(btn->mItem->src.field()) : nullptr;
  // An item with id 0, or one whose field has nothing worn, gives a message and leaves the
  // selection alone.
  if (!worn || btn->mItem->src.id() == 0) {
    HUDInfo::ShowErrorMsg(FormKit::Text(696), ClientSettings::clErrorMsg);
    return;
  }
  // Every entry: counting only up to the number worn would ignore a worn piece listed after
  // one that is not worn.
  for (int i = 0; i < static_cast<int>(ItemDef::arGemEquipFields.size()); ++i)
    if (UIRoleEquipSlot* entry = EquipEntry(i); entry && entry->btnEquip.Get() == btn) {
      _SetNewLstEquipIndex(i);
      // Rates the bag gems anew for the piece just selected; selecting alone redraws the piece and
      // its slots, not the bag.
      ShowPackageGems();
      return;
    }
}

void UIGem::_ScrollToCurrent() {
  // Used by the arrows at either end of the range: the selection stays and its entry is scrolled
  // back into view.
  UIRoleEquipSlot* entry = EquipEntry(nSelectedEquipIndex);
  if (widgets::ScrollView* sv = szEquip.Get(); sv && entry) UIUtils::DraggablePanelShowChild(sv, entry);
  _CheckTwinkleActive();
}

void UIGem::OnBtnLeftArrow() {
  if (nActiveCount == 0) return;
  if (nSelectedEquipIndex > 0) {
    _SetNewLstEquipIndex(nSelectedEquipIndex - 1);
    ShowPackageGems();
  } else {
    _ScrollToCurrent();
  }
}

void UIGem::OnBtnRightArrow() {
  if (nActiveCount == 0) return;
  // The range ends at the worn count: with four worn pieces, index 3 is the last that the arrow
  // reaches.
  if (nSelectedEquipIndex < nActiveCount - 1) {
    _SetNewLstEquipIndex(nSelectedEquipIndex + 1);
    ShowPackageGems();
  } else {
    _ScrollToCurrent();
  }
}

void UIGem::InvokeViewItem(UIItemButton* btn) {
  auto gem = btn ? std::dynamic_pointer_cast<GemItem>(btn->mItem) : nullptr;
  if (!gem) return;
  const GemItem::eGemStatus status = gem->gemStatus;
  int32_t target = 0;
  // A target slot is looked up just for gems with the EQUIP status. Otherwise, or when no slot
  // fits, the script receives 0.
  if (status == GemItem::eGemStatus::EQUIP)
    if (UIEquipGemSlot* cell = GetIdleSlotBySubClass(gem.get())) target = cell->field();
  if (UILobby* hub = Lobby::UI())
    hub->CallLuaMember("InvokeItemGemItem", {lua::LuaValue::Object(gem), static_cast<int>(status), target});
}

void UIGem::OnViewItem(UIItemButton* btn) {
  UIEquipGemSlot* cell = GemButtonOwner<UIEquipGemSlot>(btn);
  // Done before the gem check, so clicking an empty slot still selects it, and a button outside a
  // slot cell clears the selection.
  _SetSelectEGemSlot(cell);
  auto gem = btn ? std::dynamic_pointer_cast<GemItem>(btn->mItem) : nullptr;
  if (!gem) return;
  const UIEquipGemSlot* at = GetSlotByField(gem->src.field());
  // The field is passed on only if an active cell shows it; otherwise the script gets 0.
  const int32_t field = at ? at->field() : 0;
  if (UILobby* hub = Lobby::UI())
    hub->CallLuaMember("InvokeEquipedGemItem",
                       {lua::LuaValue::Object(gem), static_cast<int>(gem->gemStatus), field});
}

void UIGem::OnClickGemLock(UIEquipGemSlot* slt) {
  if (!slt) return;
  const auto rule = PlayerItemUtils::GemEmbedRuleOf(slt->field());
  // The message names the required level when the slot has a rule, and a general text is used when
  // it has none.
  if (!rule) HUDInfo::ShowErrorMsg(FormKit::Text(697), ClientSettings::clErrorMsg);
  else HUDInfo::ShowErrorMsg(TextFormat::FormatData(FormKit::Text(698), rule->lvl), ClientSettings::clErrorMsg);
}

void UIGem::OnClickEquipLock(UIRoleEquipSlot* slt) {
  // The conditional makes a temporary pointer, and binding it to the const reference keeps it
  // alive until the method ends.
  const ItemPtr& it = slt ? slt->mCurItem() : nullptr;
  HUDInfo::ShowErrorMsg(TextFormat::FormatData(FormKit::Text(699), it ? it->name() : std::string()),
                        ClientSettings::clErrorMsg);
}

// ---------------------------------------------------------------- requests

void UIGem::ShowOpenMessage(UIEquipGemSlot* slot) {
  if (!slot) return;
  // The slot must be the selected one by the time the unlock is reported, because OnCounterUpdate
  // compares the counter with the selected slot.
  _SetSelectEGemSlot(slot);
  const auto rule = PlayerItemUtils::GemEmbedRuleOf(slot->field());
  if (!rule) return;
  const int32_t cost = rule->cost;
  // The player may answer much later, so form and slot are held by handle and the cost is copied.
  engine::Handle<UIGem> self(this);
  engine::Handle<UIEquipGemSlot> at(slot);
  UIMessageBox::ShowMessage(
      FormKit::Text(694), TextFormat::FormatData(FormKit::Text(693), cost),
      [self, at, cost](UIMessageBox::Message& m) {
        if (m.result != UIMessageBox::RESULT_OK) return;
        const ItemPackage* bag = ItemPackage::Cur();
        // The balance is read at the moment of confirming, not when the box opened. With a cost of
        // 50, holding 50 goes ahead and 49 leads to a second box that offers charging.
        if (bag && bag->GetYBNum() >= cost) {
          if (UIGem* form = self.Get()) form->OnConfirmOpenGemSlot(at.Get());
          return;
        }
        UIMessageBox::ShowMessage(
            FormKit::Text(695), FormKit::Text(1132),
            [](UIMessageBox::Message& again) {
              if (again.result != UIMessageBox::RESULT_OK) return;
              if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
            },
            {});
      },
      {});
}

void UIGem::OnConfirmOpenGemSlot(UIEquipGemSlot* slot) {
  // Null when the cell no longer exists by the time the player confirms; nothing is sent then.
  if (!slot) return;
  UIWaitBlock::ShowUI(FormKit::Text(701));
  Msg::SetEvent::Req req;
  req.set_evt(kEventOpenGemSlot);
  req.set_arg_a(slot->field());
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetEvent.Req", req);
}

void UIGem::OnBtnOneKeyCombine() {
  // A second click before the first one's answers would spend the same stacks again.
  if (nPendingCombines > 0) {
    LogMgr::Log(LogMgr::LOG_UI, "UIGem: one-key combine still waits for " + std::to_string(nPendingCombines) +
                                    " answers; nothing sent");
    return;
  }
  const ItemPackage* bag = ItemPackage::Cur();
  const std::vector<ItemPtr> gems = bag ? bag->GetGemListForPackage() : std::vector<ItemPtr>{};
  NetworkManager* net = NetworkManager::Cur();
  int sent = 0;
  for (const ItemPtr& g : gems) {
    const Config::ItemCombine::Item* rule = ItemCombineConfMgr::Instance().GetConfBySrcItem(g->src.idx());
    // Items without a combine rule and stacks too small for one combination are skipped, and
    // skipped ones do not count as sent.
    if (!rule || g->src.stack() < rule->num_a()) continue;
    Msg::CombineItem::Req req;
    req.set_idx(rule->idx());
    // Whole combinations only: a stack of 7 with 3 needed sends 2 and leaves 1 over. The zero test
    // avoids a division by zero.
    req.set_num(rule->num_a() == 0 ? 0 : g->src.stack() / rule->num_a());
    if (net) net->SendPack("Msg.CombineItem.Req", req);
    ++sent;
  }
  if (sent == 0) {
    HUDInfo::ShowErrorMsg(FormKit::Text(700), ClientSettings::clErrorMsg);
    return;
  }
  nPendingCombines = sent;
  // A lost answer must not lock the button for good.
  Invoke("EndCombineWait", kCombineWaitSeconds, [this] { nPendingCombines = 0; });
}

// ---------------------------------------------------------------- listeners

void UIGem::_RefreshAll() {
  // The piece list is not redrawn here, so its entries and nActiveCount stay as ShowRoleEquips
  // left them. The slot selection is lost through ShowEquipedGems.
  ShowEquipedGems();
  ShowPackageGems();
  ShowNotify();
}

void UIGem::_PlaySound(std::string_view clip) const {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound(clip, 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}

void UIGem::OnItemAdd(const ItemPtr&, int32_t) { _RefreshAll(); }
void UIGem::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) { _RefreshAll(); }
void UIGem::OnItemDel(const ItemPtr&, int32_t) { _RefreshAll(); }

void UIGem::OnItemOper(const Msg::OperItems::Res&, const std::vector<ItemIdxNumPair>&) {
  ShowEquipedGems();
  ShowNotify();
}

void UIGem::OnGainItemList(const std::vector<ItemIdxNumPair>&, int32_t) { ShowPackageGems(); }

void UIGem::OnItemCombine(const Msg::CombineItem::Res& res) {
  // Failed answers count down as well, since the batch is over once each request has an answer.
  // The test above zero keeps a late answer, after the timer has cleared the count, from making it
  // negative.
  if (nPendingCombines > 0 && --nPendingCombines == 0) CancelInvoke("EndCombineWait");
  if (res.code() == 0) _PlaySound("ui/itemcombine");
}

void UIGem::OnLevelChange(int32_t, int32_t) { ShowEquipedGems(); }

void UIGem::OnCounterUpdate(const Def::Counter*, const Def::Counter& cnt) {
  UIEquipGemSlot* slot = uiSelectEGemSlot.Get();
  // Counters other than the unlock counter of the selected slot are ignored, and so are updates
  // while no slot is selected.
  if (!slot || cnt.type() != PlayerItemUtils::GetGemUnlockField(slot->equipField(), slot->pos())) return;
  slot->ShowUnlockEffect();
  _PlaySound("ui/gemslot");
  // Must come last, because the refresh clears the slot selection and redraws the cells.
  _RefreshAll();
}

void UIGem::OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) {
  UIEquipGemSlot* cell = nullptr;
  // A replaced or removed gem is found by the old record's field and a newly set one by the new
  // record's. On removal the new record is null, which empties the cell.
  if (itold) {
    cell = GetSlotByField(itold->src.field());
    if (cell) cell->ShowItemUnarm(itold);
  }
  if (it && !cell) cell = GetSlotByField(it->src.field());
  if (cell) {
    cell->ShowItem(it, gameObject());
    cell->ShowItemArm(it);
    _PlaySound("ui/gemarm");
  }
  // Runs even when no cell matched, since a change elsewhere can still alter the gem hints and the
  // dots.
  _RefreshAll();
}

bool UIGem::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // A button's binding passes nothing; the button whose click runs stands for the caller.
  engine::Component* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (!c) c = widgets::Button::current();
  // Null when the caller is some other component; the handlers that take a button check for that
  // themselves.
  auto* btn = c ? dynamic_cast<UIItemButton*>(c) : nullptr;
  // A slot's own widgets pass themselves; the slot is the nearest cell above them.
  auto slot = [&]() -> UIEquipGemSlot* {
    // Run only for the messages that need a slot. The caller itself is tried first, then its own
    // object and the ancestors.
    if (auto* s = c ? dynamic_cast<UIEquipGemSlot*>(c) : nullptr) return s;
    for (engine::Transform* t = c ? c->transform() : nullptr; t; t = t->parent())
      if (auto* s = t->gameObject()->GetComponent<UIEquipGemSlot>()) return s;
    return nullptr;
  };
  if (name == "OnClose") OnClose();
  else if (name == "OnViewEquipItem") OnViewEquipItem(btn);
  else if (name == "InvokeViewItem") InvokeViewItem(btn);
  else if (name == "OnViewItem") OnViewItem(btn);
  else if (name == "ShowOpenMessage") ShowOpenMessage(slot());
  else if (name == "OnClickGemLock") OnClickGemLock(slot());
  else if (name == "OnClickEquipLock") {
    UIRoleEquipSlot* entry = c ? dynamic_cast<UIRoleEquipSlot*>(c) : nullptr;
    // The same upward search as for gem slots, here for the piece entry that holds the lock.
    for (engine::Transform* t = c && !entry ? c->transform() : nullptr; t && !entry; t = t->parent())
      entry = t->gameObject()->GetComponent<UIRoleEquipSlot>();
    OnClickEquipLock(entry);
  } else if (name == "OnBtnOneKeyCombine") OnBtnOneKeyCombine();
  else if (name == "OnBtnLeftArrow") OnBtnLeftArrow();
  else if (name == "OnBtnRightArrow") OnBtnRightArrow();
  else if (name == "OnShowRules") OnShowRules();
  else if (name == "OnCloseRules") OnCloseRules();
  else return false;
  // Reached only for a name handled above; an unknown name has already returned false.
  return true;
}
