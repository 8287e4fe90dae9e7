/*
 * Drives the wing form from opening to closing: _OnShow joins the change notifications, loads the
 * wing rows, creates the preview role and fills the list. From then on OnToggleSelect is the
 * centre: a click or a change in bag, equipment or counters leads there, and it redraws the entry
 * marks, the 3D preview and the detail panel. The row it leaves in configItem is what the
 * strengthen panel opens with. The action button acts on the status stored in the detail panel, so
 * that panel must be refreshed first. Wearing and taking off go out as a request or counter write,
 * and the redraw follows from the notifications.
 */
#include "features/equip/UIEquipWind.h"

#include <algorithm>

#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/DressUtils.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemKinds.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/WingUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/EventListener.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"

namespace {
// Ids of role counters. The first two hold the idx of the dress and wing on display, the third the
// level of that wing. Taking a wing off writes 0 to kWdWing, so 0 there means that no wing is
// displayed.
constexpr int32_t kWdDress = 10000101, kWdWing = 10000103, kWdWingLvl = 10000104;

// Without a main role this yields 0, the same value as an unset display, so callers need no
// separate check.
int32_t WdCounter(int32_t type) {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(type, 0) : 0;
}
// Builds a throwaway item from a catalogue row so that a wing the player doesn't own can still be
// previewed. The id 2 belongs to no bag item; only idx and field matter to the preview. Yields
// null for an empty row or when the parsed item turns out not to be a WingItem.
ItemPtr WdDisplayWing(const ItemBaseRow& row) {
  if (!row) return nullptr;
  Def::Item rec;
  rec.set_id(2);
  rec.set_stack(1);
  rec.set_idx(row->idx());
  rec.set_field(WingUtils::kWingField);
  ItemPtr it = Item::ParsePB(rec);
  return std::dynamic_pointer_cast<WingItem>(it) ? it : nullptr;
}
// The sprite name changes only when the mark is being shown and a name is given; passing nullptr
// keeps the picture already set.
void WdMark(widgets::Sprite* pic, bool on, const char* name) {
  if (!pic) return;
  FormKit::Show(pic->gameObject(), on);
  if (on && name) pic->SetSpriteName(name);
}
}  // namespace

// ---------------------------------------------------------------- list entry

void UIEquipWingBtn::RegisterFields(engine::ComponentTypeBuilder<UIEquipWingBtn>& b) {
  b.Field("picIcon", &UIEquipWingBtn::picIcon)
      .Field("txtName", &UIEquipWingBtn::txtName)
      .Field("picHave", &UIEquipWingBtn::picHave)
      .Field("picNoHave", &UIEquipWingBtn::picNoHave)
      .Field("lv", &UIEquipWingBtn::lv);
}

// Fills the entry in two passes and then chooses the marks from ownership, the wing counter and
// the worn equipment. The row is stored even when empty, so mConf always mirrors the last call.
// The item argument is ignored; ownership is looked up afresh, which is why calling this again
// with the entry's own mConf is enough to refresh it.
void UIEquipWingBtn::ShowDress(const ItemBaseRow& row, const ItemPtr&, int32_t subcls_) {
  subcls = subcls_;
  updateDressData(row);
  if (!row) return;
  auto showRow = [this](const Config::ItemBase::Item& r) {
    if (widgets::Label* l = txtName.Get()) l->SetText(r.name());
    if (widgets::Sprite* p = picIcon.Get()) UIUtils::SetAtlasAndSprite(p, r.icon());
  };
  showRow(*row);
  // The row held by ItemProMgr under the same idx overrides the name and icon just set. If it has
  // none, the entry keeps the passed row's texts, and level and marks stay untouched.
  ItemBaseRow found = ItemProMgr::Instance().Find(row->idx());
  if (!found) return;
  showRow(*found);
  const ItemPtr owned = WingUtils::findMyWing(row->idx());
  if (widgets::Label* l = lv.Get()) {
    // Stored levels start at 1 while the label counts upgrades: level 4 reads "+3", level 1 gives
    // 0 and hides the label, as does a wing that isn't owned.
    const int32_t n = owned ? owned->src.lvl() - 1 : 0;
    FormKit::Show(l->gameObject(), n >= 1);
    if (n >= 1) l->SetText("+" + std::to_string(n));
  }
  // What is displayed (the counter) and what is worn (the equipment slot) are separate facts and
  // may differ. The displayed test therefore comes before the worn tests; in the other order a
  // wing both worn and displayed would get the "active" mark instead of "equiped".
  const int32_t shown = WdCounter(kWdWing);
  const MainRole* me = PlayerManager::CurMainRole();
  const ItemPtr worn = me && me->mEquipList ? me->mEquipList->GetEquipByField(subcls) : nullptr;
  if (!owned) {
    WdMark(picNoHave.Get(), true, nullptr);
  } else if (shown == row->idx()) {
    WdMark(picHave.Get(), true, "Equip/equiped");
    WdMark(picNoHave.Get(), false, nullptr);
  } else if (!worn) {
    WdMark(picHave.Get(), true, "Equip/wNotGet");
    WdMark(picNoHave.Get(), true, nullptr);
  } else if (worn->src.idx() != row->idx()) {
    WdMark(picHave.Get(), false, nullptr);
    WdMark(picNoHave.Get(), false, nullptr);
  } else {
    // Reached when this wing sits in the equipment slot but the counter names something else, for
    // instance 0 after a take-off.
    WdMark(picHave.Get(), true, "Equip/active");
    WdMark(picNoHave.Get(), false, nullptr);
  }
}

void UIEquipWingBtn::ShowNoDress() {
  const MainRole* me = PlayerManager::CurMainRole();
  const ItemPtr it = me && me->mEquipList ? me->mEquipList->GetEquipByField(12) : nullptr;
  if (!it) return;
  if (widgets::Sprite* p = picIcon.Get()) p->SetSpriteName(it->name());
  if (widgets::Label* l = txtName.Get()) {
    l->SetText(GameLang::GetText(682));
    l->SetColor({1, 1, 1, 1});
  }
}

// ---------------------------------------------------------------- form

void UIEquipWind::RegisterFields(engine::ComponentTypeBuilder<UIEquipWind>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("mP3d", &UIEquipWind::mP3d)
      .Field("grEquipList", &UIEquipWind::grEquipList)
      .Field("uilstEquipList", &UIEquipWind::uilstEquipList)
      .Field("cgEquipList", &UIEquipWind::cgEquipList)
      .Field("wingDetail", &UIEquipWind::wingDetail)
      .Field("wearLabel", &UIEquipWind::wearLabel)
      .Field("equipButton", &UIEquipWind::equipButton)
      .Field("titleEquipName", &UIEquipWind::titleEquipName)
      .Field("allBattlePower", &UIEquipWind::allBattlePower)
      .Field("mEquipWingStr", &UIEquipWind::mEquipWingStr)
      .Field("plResolve", &UIEquipWind::plResolve)
      .Field("goRoleDrag", &UIEquipWind::goRoleDrag);
}

// The drag callback lives in another object's listener and may outlast the form, so it captures a
// handle and resolves it on each call instead of keeping a raw this.
void UIEquipWind::_OnAwake() {
  engine::GameObject* area = goRoleDrag.Get();
  if (!area) return;
  engine::Handle<UIEquipWind> self(this);
  widgets::EventListener::Get(area)->onDrag = [self](engine::GameObject*, engine::Vector2 delta) {
    if (UIEquipWind* form = self.Get()) form->OnRoleDrag(delta);
  };
}

// Without a main role the form stays unfilled and joins nothing. Otherwise the order matters:
// createModel must run before _ShowDressList, because filling the list ends in _ShowModel, which
// returns at once while mPlayer is null.
void UIEquipWind::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  mShown.Join(&PlayerItemUtils::MainRoleEquipList, this);
  mShown.Join(&ItemPackage::Cur, this);
  mShown.JoinInstance<MainRoleNotifier>(this);
  itemList = ItemProMgr::Instance().GetItemsOfTypeAndSubClass(1, WingUtils::kWingField);
  createModel();
  _ShowDressList();
  StartCoroutine(crShow());
  ShowUnnecessary();
}

// Rebuilds the panel once more half a second after showing, when the list and detail have already
// been filled.
engine::Routine UIEquipWind::crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

// Waits for the lobby's fade time before switching the object off, so the form doesn't vanish
// ahead of the fade.
engine::Routine UIEquipWind::crHide() {
  co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

// Leaving the subscriptions keeps a hidden form from redrawing on bag or counter changes. mPlayer
// is kept; the next createModel replaces it.
void UIEquipWind::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
  if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) root->ClearMiniScene();
}

// Creates a minimal role with the main role's name and class for the preview, apart from the real
// one, so trying on wings never changes the player's own equipment or counters.
void UIEquipWind::createModel() {
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  Def::Role role;
  role.set_name(me->mRoleInfo.name());
  role.set_id(1);
  role.set_cls(me->mRoleInfo.cls());
  role.mutable_attr()->set_hp(100);
  role.mutable_pos()->set_x(0);
  role.mutable_pos()->set_y(0);
  role.mutable_pos()->set_z(0);
  // The view was given a raw pointer to the old Player by _ShowModel, so it must let go before the
  // assignment below destroys that object.
  if (UIPlayer3D* view = mP3d.Get()) view->ReleasePlayer();
  mPlayer = std::make_unique<Player>(role);
  if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) {
    mMiniScene = root->CreateMiniScene(kMiniScene);
    engine::Transform* roleRoot = mMiniScene ? mMiniScene->gameObject()->transform()->Find("RoleRoot") : nullptr;
    trPlayerModel = roleRoot ? roleRoot->gameObject() : nullptr;
    // The view found in the mini scene is only a fallback; one that is already set stays.
    if (!mP3d && roleRoot) mP3d = roleRoot->gameObject()->GetComponent<UIPlayer3D>();
  }
}

// Null when the list is missing, the cell doesn't exist or it isn't a wing entry; callers skip
// such an index.
UIEquipWingBtn* UIEquipWind::_Entry(int i) const {
  UIList* list = uilstEquipList.Get();
  UIListItem* cell = list ? list->At(i) : nullptr;
  return cell ? dynamic_cast<UIEquipWingBtn*>(cell) : nullptr;
}

// Makes one cell per row of itemList, marks the entries and selects the displayed wing. Cell i
// belongs to itemList[i], so the two must be filled from the same vector in the same order.
void UIEquipWind::_ShowDressList() {
  const int32_t shown = WdCounter(kWdWing);
  const int n = static_cast<int>(itemList.size());
  if (UIList* list = uilstEquipList.Get()) {
    list->Duplicate(n);
    if (UIGrid* g = grEquipList.Get()) g->Reposition();
    // The toggle group has to collect its toggles again after the cells were duplicated and before
    // one of them is selected below.
    if (UIToggleGroup* group = cgEquipList.Get()) group->RecreateCheckList();
  }
  for (int i = 0; i < n; ++i) {
    UIEquipWingBtn* entry = _Entry(i);
    if (!entry) continue;
    const ItemBaseRow& row = itemList[static_cast<size_t>(i)];
    entry->ShowDress(row, nullptr, WingUtils::kWingField);
    const ItemPtr owned = WingUtils::findMyWing(row->idx());
    // If no owned wing matches the counter, curWingIndex keeps its earlier value: 0 on the first
    // showing, the last match later on. That may exceed a shorter list, hence the range check
    // after the loop.
    if (std::dynamic_pointer_cast<WingItem>(owned) && owned->src.idx() == shown) curWingIndex = i;
  }
  if (curWingIndex < 0 || curWingIndex >= n) return;  // an empty catalogue selects nothing
  configItem = itemList[static_cast<size_t>(curWingIndex)];
  if (UIToggleGroup* group = cgEquipList.Get()) {
    UIEquipWingBtn* entry = _Entry(curWingIndex);
    widgets::Toggle* tg = entry ? entry->gameObject()->GetComponent<widgets::Toggle>() : nullptr;
    if (tg) {
      group->SetSelection(tg, false);
      OnToggleSelect(tg);
    }
  }
  // Repeats detail and preview from the row itself, so both are filled even when the entry carried
  // no toggle and OnToggleSelect wasn't called.
  if (wingDetail) _RefreshDetail(configItem);
  initFirstItem(configItem, WingUtils::kWingField);
}

void UIEquipWind::initFirstItem(const ItemBaseRow& row, int32_t) { _ShowModel(WdDisplayWing(row), 0); }

// setWingStatus must precede the reads below it: the button state comes from the stored status,
// and onWearOrGetHandler later acts on that same value. A MISSING wing disables the button.
void UIEquipWind::_RefreshDetail(const ItemBaseRow& row) {
  UIWingDetail* detail = wingDetail.Get();
  if (!detail || !row) return;
  detail->showDetail(row);
  detail->getTotalBattle();
  detail->setWingStatus(row);
  if (widgets::Label* l = wearLabel.Get()) l->SetText(detail->getWingStatusStr(row));
  if (widgets::Label* l = titleEquipName.Get()) l->SetText(detail->getWingName());
  if (widgets::Button* b = equipButton.Get()) b->SetIsEnabled(detail->getWingStatus() != UIWingDetail::MISSING);
}

// Serves both clicks and replays: the change listeners pass curToggle back in to redraw the same
// selection. A null toggle, as before the first selection, does nothing.
void UIEquipWind::OnToggleSelect(widgets::Toggle* tgcur) {
  if (!tgcur) return;
  curToggle = tgcur;
  // All entries are redrawn, not just the selected one, because a wing put on or taken off changes
  // the marks of another entry too.
  for (int i = 0; i < static_cast<int>(itemList.size()); ++i)
    if (UIEquipWingBtn* entry = _Entry(i)) entry->ShowDress(entry->mConf, nullptr, WingUtils::kWingField);
  UIEquipWingBtn* btn = tgcur->gameObject()->GetComponent<UIEquipWingBtn>();
  getItem = btn;
  if (!btn || !btn->mConf) return;
  btn->Confhhh = btn->mConf;
  _ShowModel(WdDisplayWing(btn->mConf), 0);
  _RefreshDetail(btn->mConf);
  configItem = btn->mConf;
}

// Dresses the preview role from scratch: the chosen wing, the displayed dress and the weapon in
// equipment field 1. The int argument is unused.
void UIEquipWind::_ShowModel(const ItemPtr& itdr, int32_t) {
  const MainRole* me = PlayerManager::CurMainRole();
  const int32_t dressIdx = WdCounter(kWdDress);
  const ItemPtr dress = DressUtils::findMyDress(dressIdx);
  if (!mPlayer || !me) return;
  EquipmentList& eq = *mPlayer->mEquipList;
  eq.Clear();
  if (itdr) {
    eq.AddUpdateItem(itdr, false);
    mPlayer->UpdateCounterValue(kWdWing, itdr->src.idx(), false);
    // An owned copy is added after the throwaway item and supplies the real level; otherwise level
    // 1 is previewed. An owned wing at level 5 sets the level counter to 5.
    const ItemPtr owned = WingUtils::findMyWing(itdr->src.idx());
    if (owned) eq.AddUpdateItem(owned, false);
    mPlayer->UpdateCounterValue(kWdWingLvl, owned ? owned->src.lvl() : 1, false);
  }
  if (dress) {
    eq.AddUpdateItem(dress, false);
    mPlayer->UpdateCounterValue(kWdDress, dressIdx, false);
  }
  if (me->mEquipList)
    if (ItemPtr weapon = me->mEquipList->GetEquipByField(1)) eq.AddUpdateItem(weapon, false);
  if (UIPlayer3D* view = mP3d.Get()) {
    view->ShowPlayerDirect(mPlayer.get(), false, false);
    // Applies the remembered angle again, so picking another wing doesn't turn the role back to
    // its starting position.
    view->SetRotation(fLastRoleRotate);
  }
}

// Combat value of an item for the main role's class, worked out by a hook that may be unset; with
// no hook or no item the result is 0. Without a main role, class 0 is used.
int32_t UIEquipWind::CalDressBattle(const Item* it) const {
  const auto& combat = PlayerItemUtils::hooks.fnGetCombatForItemAttr;
  if (!it || !combat) return 0;
  const MainRole* me = PlayerManager::CurMainRole();
  EquipItemProMgr::AttrPtr attr = EquipItemProMgr::Instance().GetAttr(*it);
  return combat(me ? me->mRoleInfo.cls() : 0, attr.get());
}

// A drag across the full screen width is one full turn. On a screen 1280 wide, a move of 320 adds
// 320 / 1280 * 360 = 90 degrees, taking the initial 90 to 180. The lower bound of 1 prevents a
// division by zero. The angle isn't wrapped at 360.
void UIEquipWind::OnRoleDrag(engine::Vector2 voffset) {
  const float width = static_cast<float>(std::max(1, engine().app().screenWidth));
  fLastRoleRotate += voffset.x / width * 360.0f;
  if (UIPlayer3D* view = mP3d.Get()) view->SetRotation(fLastRoleRotate);
}

// Picks the action from the status the detail panel last stored: OWNED asks the server to set the
// wing, SHOWN clears the counter, and other values from 1 up lead to the gacha. Nothing is redrawn
// here; that happens when the change notifications arrive.
void UIEquipWind::onWearOrGetHandler() {
  UIWingDetail* detail = wingDetail.Get();
  if (!detail || detail->getWingStatus() < 1) return;
  if (detail->getWingStatus() == UIWingDetail::OWNED && detail->getWingId() >= 1) {
    Msg::OperItems::Req req;
    req.set_id(detail->getWingId());
    req.set_oper(kEventItemSetWing);
    LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("wing wear: item {0}", detail->getWingId()));
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperItems.Req", req);
    if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
      audio->PlaySound("ui/dress", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  } else if (detail->getWingStatus() == UIWingDetail::SHOWN) {
    LogMgr::Log(LogMgr::LOG_UI, "wing take off: counter 10000103 := 0");
    ScriptInterface::MainRoleScriptInterface::SendCounterAndUpdate(kWdWing, 0);
  } else {
    // The form is closed first, then the lobby's script opens the gacha.
    OnClose();
    if (UILobby* hub = Lobby::UI()) hub->CallLuaMember("InvokeUIGachaWingFromRoleView");
  }
}

void UIEquipWind::OnStrong() {
  UIEquipWingStr* panel = mEquipWingStr.Get();
  if (!panel) return;
  FormKit::Show(panel->gameObject(), true);
  if (configItem) panel->ShowItem(WingUtils::findMyWing(configItem->idx()));
}

// Opens the spare-copies panel on showing the form, but only if there are spares to list.
void UIEquipWind::ShowUnnecessary() {
  const std::vector<ItemPtr> spares = WingUtils::findUnUseWing();
  UIUnUseWings* panel = plResolve.Get();
  if (spares.empty() || !panel) return;
  FormKit::Show(panel->gameObject(), true);
  panel->ShowInfo(spares);
}

void UIEquipWind::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

void UIEquipWind::OnBuyYB() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
}

void UIEquipWind::OnShowAllBattlePower() { FormKit::Show(allBattlePower, true); }
void UIEquipWind::OnHideAllBattlePower() { FormKit::Show(allBattlePower, false); }

// Hands the wing to the strengthen panel again after an update, so its level, attributes and costs
// follow an upgrade. A panel that isn't visible is skipped; OnStrong fills it on opening.
void UIEquipWind::_FollowStrengthen() {
  UIEquipWingStr* panel = mEquipWingStr.Get();
  if (configItem && panel && panel->gameObject()->activeInHierarchy())
    panel->ShowItem(WingUtils::findMyWing(configItem->idx()));
}

void UIEquipWind::OnEquipUpdate(const ItemPtr&, const ItemPtr&) {
  OnToggleSelect(curToggle.Get());
  _FollowStrengthen();
}
void UIEquipWind::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {
  OnToggleSelect(curToggle.Get());
  _FollowStrengthen();
}
void UIEquipWind::OnCounterUpdate(const Def::Counter*, const Def::Counter&) { OnToggleSelect(curToggle.Get()); }
void UIEquipWind::OnItemAdd(const ItemPtr&, int32_t) { OnToggleSelect(curToggle.Get()); }
void UIEquipWind::OnItemDel(const ItemPtr&, int32_t) { OnToggleSelect(curToggle.Get()); }

// Routes widget messages by name and returns false for unknown names. A component argument of the
// wrong type becomes null, which OnToggleSelect ignores; a drag without a vector falls back to a
// default one.
bool UIEquipWind::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnToggleSelect") OnToggleSelect(c ? dynamic_cast<widgets::Toggle*>(c) : nullptr);
  else if (name == "onWearOrGetHandler") onWearOrGetHandler();
  else if (name == "OnStrong") OnStrong();
  else if (name == "OnClose") OnClose();
  else if (name == "OnBack") OnBack();
  else if (name == "OnRoleDrag") OnRoleDrag(widgets::ArgOr<engine::Vector2>(arg, {}));
  else if (name == "OnBuyYB") OnBuyYB();
  else if (name == "OnShowAllBattlePower") OnShowAllBattlePower();
  else if (name == "OnHideAllBattlePower") OnHideAllBattlePower();
  else return false;
  return true;
}
