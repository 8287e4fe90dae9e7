/*
 * Drives the costume screen: it lists the class's costumes in two tabs, dresses a separate display
 * role in the chosen one, and sends the wear, purchase and charge requests. Choosing a tab or a
 * cell leads to initFirstItem, which pushes the row into the detail panel, reads the status back
 * from it and redraws the preview. The panel is reached through UIDressDetail::instance_ and holds
 * the state the buttons act on. Item, equipment and counter events received between _OnShow and
 * _OnHide replay the current tab and cell through _Rerun, so the wear button itself changes
 * nothing on the screen.
 */
#include "features/equip/UIEquipDress.h"

#include <algorithm>

#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "features/economy/ShopMgr.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/DressUtils.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemKinds.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/WingUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "login/ChargeMgr.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/EventListener.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
// kDrDress has the same value as UIDressDetail::kCounterDress. The cell marks read one and the
// panel status the other, so they must stay equal or the two would disagree on what is worn.
constexpr int32_t kDrDress = 10000101, kDrWing = 10000103, kDrWingLvl = 10000104;

int32_t DrCounter(int32_t type) {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->GetCounterNum(type, 0) : 0;
}
void DrError(int text) { HUDInfo::ShowErrorMsg(GameLang::GetText(text), ClientSettings::clErrorMsg); }
// Builds an item from a bare local record, so a costume or wing the role does not own can still be
// previewed. Callers cast the result to the type they need and treat a failed cast as nothing to
// wear.
ItemPtr DrDisplayItem(int32_t idx, int32_t field) {
  Def::Item rec;
  rec.set_id(2);
  rec.set_idx(idx);
  rec.set_stack(1);
  rec.set_field(field);
  return Item::ParsePB(rec);
}
std::unique_ptr<Player> DrDisplayRole() {
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return nullptr;
  // Only the name and class come from the live role. Its equipment and counters are not copied, so
  // the preview code has to set them on this separate Player.
  Def::Role role;
  role.set_name(me->mRoleInfo.name());
  role.set_cls(me->mRoleInfo.cls());
  role.set_id(1);
  role.mutable_attr()->set_hp(100);
  role.mutable_pos()->set_x(0);
  role.mutable_pos()->set_y(0);
  role.mutable_pos()->set_z(0);
  return std::make_unique<Player>(role);
}
// The mini scene and its role root; a 3D view on the root serves when the template has none.
void DrMiniScene(engine::Handle<UI3DMiniScene>& scene, engine::Handle<engine::GameObject>& root,
                   engine::Handle<UIPlayer3D>& view) {
  // With no current scene root the three handles keep what they had. With a root but no RoleRoot
  // child, root becomes null.
  UI3DMiniSceneRoot* sceneRoot = UI3DMiniSceneRoot::GetCur();
  if (!sceneRoot) return;
  scene = sceneRoot->CreateMiniScene(UIEquipDress::kMiniScene);
  engine::Transform* tr = scene ? scene->gameObject()->transform()->Find("RoleRoot") : nullptr;
  root = tr ? tr->gameObject() : nullptr;
  if (!view && tr) view = tr->gameObject()->GetComponent<UIPlayer3D>();
}
UIDressDetail* DrDetail() { return UIDressDetail::instance_.Get(); }
}  // namespace

// ---------------------------------------------------------------- cell

void UIEquipDressBtn::RegisterFields(engine::ComponentTypeBuilder<UIEquipDressBtn>& b) {
  b.Field("picIcon", &UIEquipDressBtn::picIcon)
      .Field("txtName", &UIEquipDressBtn::txtName)
      .Field("picHave", &UIEquipDressBtn::picHave)
      .Field("picBgNoHave", &UIEquipDressBtn::picBgNoHave);
}

void UIEquipDressBtn::ShowDress(const ItemBaseRow& conf, const ItemPtr&, int32_t subcls_) {
  subcls = subcls_;
  // Stored before the null check because OnSelectDress later reads mConf and subcls back from the
  // cell, so an empty row has to replace the previous one too.
  updateDressData(conf);
  widgets::Sprite* bg = picBgNoHave.Get();
  if (bg) FormKit::Show(bg->gameObject(), false);
  if (!conf) return;
  if (widgets::Label* l = txtName.Get()) l->SetText(conf->name());
  if (widgets::Sprite* p = picIcon.Get()) UIUtils::SetAtlasAndSprite(p, conf->icon());
  if (!ItemProMgr::Instance().Find(conf->idx())) return;
  const ItemPtr owned = DressUtils::findMyDress(conf->idx());
  // The cast also fails on null, so a costume that is not owned and an item of another type both
  // get the not-owned mark and background.
  const bool isDress = std::dynamic_pointer_cast<HighDressItem>(owned) != nullptr;
  widgets::Sprite* mark = picHave.Get();
  auto showMark = [mark](const char* sprite) {
    if (!mark) return;
    FormKit::Show(mark->gameObject(), sprite != nullptr);
    if (sprite) mark->SetSpriteName(sprite);
  };
  if (!isDress) {
    showMark("Equip/wNotGet");
    if (bg) FormKit::Show(bg->gameObject(), true);
  } else if (DrCounter(kDrDress) == conf->idx()) {
    showMark("Equip/equiped");
  } else {
    // An owned costume that is not worn gets the active mark only when its own battle power equals
    // the value getFightValByType gives for its subclass. With 120 against 120 the mark shows,
    // with 120 against 150 it is hidden. Without the combat hook its power counts as 0.
    const auto& combat = PlayerItemUtils::hooks.fnGetCombatForItemAttr;
    const MainRole* me = PlayerManager::CurMainRole();
    EquipItemProMgr::AttrPtr attr = EquipItemProMgr::Instance().GetItemAttr(conf->attr_idx(), 1);
    const int32_t mine = combat ? combat(me ? me->mRoleInfo.cls() : 0, attr.get()) : 0;
    showMark(mine == DressUtils::getFightValByType(conf->subclass(), true) ? "Equip/active" : nullptr);
  }
}

void UIEquipDressBtn::ShowNoDress() {
  const MainRole* me = PlayerManager::CurMainRole();
  // The icon is named after the item in field 12 of the live equipment; with nothing there the
  // cell keeps its present look.
  const ItemPtr it = me && me->mEquipList ? me->mEquipList->GetEquipByField(12) : nullptr;
  if (!it) return;
  if (widgets::Sprite* p = picIcon.Get()) p->SetSpriteName(it->name());
  if (widgets::Label* l = txtName.Get()) {
    l->SetText(GameLang::GetText(583));
    l->SetColor({1, 1, 1, 1});
  }
}

// ---------------------------------------------------------------- wing preview

void UIRoleDressed::RegisterFields(engine::ComponentTypeBuilder<UIRoleDressed>& b) {
  b.Field("mP3d", &UIRoleDressed::mP3d);
}

void UIRoleDressed::ShowDressedRole(int32_t dressId, int32_t roleSubCls) {
  // The view holds a raw pointer to mPlayer, so it must let go before the next line destroys the
  // old role.
  if (UIPlayer3D* view = mP3d.Get()) view->ReleasePlayer();
  mPlayer = DrDisplayRole();
  DrMiniScene(mMiniScene, trPlayerModel, mP3d);
  ItemPtr wing = DrDisplayItem(dressId, roleSubCls);
  // Anything but a wing is dropped, and the role is then shown with an empty equipment list.
  if (!std::dynamic_pointer_cast<WingItem>(wing)) wing = nullptr;
  if (!mPlayer) return;
  mPlayer->mEquipList->Clear();
  if (wing) {
    mPlayer->mEquipList->AddUpdateItem(wing, false);
    mPlayer->UpdateCounterValue(kDrWing, wing->src.idx(), false);
  }
  if (UIPlayer3D* view = mP3d.Get()) view->ShowPlayerDirect(mPlayer.get(), false, false);
}

// ---------------------------------------------------------------- form

void UIEquipDress::RegisterFields(engine::ComponentTypeBuilder<UIEquipDress>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("uilstEquipList", &UIEquipDress::uilstEquipList)
      .Field("grEquipList", &UIEquipDress::grEquipList)
      .Field("cgEquipList", &UIEquipDress::cgEquipList)
      .Field("buttonGroup", &UIEquipDress::buttonGroup)
      .Field("vipToggle", &UIEquipDress::vipToggle)
      .Field("txtName", &UIEquipDress::txtName)
      .Field("buttonStateText", &UIEquipDress::buttonStateText)
      .Field("btnActivate", &UIEquipDress::btnActivate)
      .Field("hasWearLabel", &UIEquipDress::hasWearLabel)
      .Field("speChargeTxt", &UIEquipDress::speChargeTxt)
      .Field("dressTotalValuePanel", &UIEquipDress::dressTotalValuePanel)
      .Field("mP3d", &UIEquipDress::mP3d)
      .Field("goRoleDrag", &UIEquipDress::goRoleDrag);
}

void UIEquipDress::_OnAwake() {
  engine::GameObject* area = goRoleDrag.Get();
  if (!area) return;
  // The callback keeps a handle instead of this and looks the form up again on each drag, so a
  // drag arriving after the form is gone does nothing.
  engine::Handle<UIEquipDress> self(this);
  widgets::EventListener::Get(area)->onDrag = [self](engine::GameObject*, engine::Vector2 delta) {
    if (UIEquipDress* form = self.Get()) form->OnRoleDrag(delta);
  };
}

void UIEquipDress::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  // These subscriptions last only while the form is shown; _OnHide drops them together. With no
  // current role none is made.
  mShown.Join(&PlayerItemUtils::MainRoleEquipList, this);
  mShown.Join(&ItemPackage::Cur, this);
  mShown.JoinInstance<MainRoleNotifier>(this);
  const ItemProMgr& items = ItemProMgr::Instance();
  // Both row lists and the display role must be ready before _ShowDressList, which runs
  // OnToggleSelect on vipEquip and leads to _ShowModel, which returns at once while mPlayer is
  // null.
  vipEquip = items.GetItemsOfSubClassAndRoleCls(kSubVip, me->mRoleInfo.cls());
  sepcEquip = items.GetItemsOfSubClassAndRoleCls(kSubSpecial, me->mRoleInfo.cls());
  _CreatePlayer();
  _ShowDressList();
  StartCoroutine(crShow());
}

engine::Routine UIEquipDress::crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

engine::Routine UIEquipDress::crHide() {
  // The form stays active for the length of the lobby's fade and is marked hidden and switched off
  // only afterwards.
  co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UIEquipDress::_OnHide() {
  UIForm::_OnHide();
  // The view releases the role before the mini scene is cleared. mPlayer itself lives on until
  // _CreatePlayer replaces it.
  if (UIPlayer3D* view = mP3d.Get()) view->ReleasePlayer();
  mShown.LeaveAll();
  if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) root->ClearMiniScene();
}

void UIEquipDress::_CreatePlayer() {
  // Assigning mPlayer destroys the previous role, to which the view was given a raw pointer, so
  // the release has to come first.
  if (UIPlayer3D* view = mP3d.Get()) view->ReleasePlayer();
  mPlayer = DrDisplayRole();
  DrMiniScene(mMiniScene, trPlayerModel, mP3d);
}

UIEquipDressBtn* UIEquipDress::_Cell(int i) const {
  UIList* list = uilstEquipList.Get();
  UIListItem* cell = list ? list->At(i) : nullptr;
  return cell ? dynamic_cast<UIEquipDressBtn*>(cell) : nullptr;
}

int UIEquipDress::_FillCells(const std::vector<ItemBaseRow>& rows, int32_t scl, int keep) {
  UIList* list = uilstEquipList.Get();
  if (list) list->Duplicate(static_cast<int>(rows.size()));
  const int32_t worn = DrCounter(kDrDress);
  // The worn costume's position overrides the caller's index: with keep 1 and the worn costume at
  // position 3 the result is 3, and with none worn in this tab it is 1. keep is not checked
  // against the row count, so callers test the range before indexing.
  int at = keep;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const ItemBaseRow& row = rows[static_cast<size_t>(i)];
    if (UIEquipDressBtn* cell = _Cell(i)) cell->ShowDress(row, nullptr, scl);
    // The counter alone is not enough; the costume must also be owned, the same rule
    // setDressStatus follows.
    if (row && row->idx() == worn && DressUtils::findMyDress(row->idx())) at = i;
  }
  // The number of cells may have changed, so the toggle group and the grid are rebuilt once the
  // cells are filled.
  if (UIToggleGroup* group = cgEquipList.Get()) group->RecreateCheckList();
  if (UIGrid* g = grEquipList.Get()) g->Reposition();
  return at;
}

void UIEquipDress::_SelectCell(int i) {
  UIEquipDressBtn* cell = _Cell(i);
  widgets::Toggle* tg = cell ? cell->gameObject()->GetComponent<widgets::Toggle>() : nullptr;
  if (!tg) return;
  // The group is told of the selection and the handler is then called directly, so the panel and
  // preview are up to date when this returns.
  if (UIToggleGroup* group = cgEquipList.Get()) group->SetSelection(tg, false);
  OnSelectDress(tg);
}

void UIEquipDress::_ShowDressList() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !grEquipList || !uilstEquipList) return;
  const std::vector<ItemBaseRow> rows = ItemProMgr::Instance().GetItemsOfSubClassAndRoleCls(kSubVip, me->mRoleInfo.cls());
  curVipDressIndex = _FillCells(rows, kSubVip, curVipDressIndex);
  // Opens the VIP tab through the same handler a click uses, which also resets the special tab's
  // index.
  if (widgets::Toggle* tab = vipToggle.Get()) {
    if (UIToggleGroup* tabs = buttonGroup.Get()) tabs->SetSelection(tab, false);
    OnToggleSelect(tab);
  }
  // This also covers a class without VIP costumes: with 0 rows, index 0 is already out of range
  // and nothing is selected.
  if (curVipDressIndex < 0 || curVipDressIndex >= static_cast<int>(rows.size())) return;
  initFirstItem(rows[static_cast<size_t>(curVipDressIndex)], kSubVip);
  _SelectCell(curVipDressIndex);
  if (UIDressDetail* d = DrDetail()) d->getTotalBattle();
  _ShowStatusButtons();
  if (speChargeTxt) FormKit::Show(speChargeTxt->gameObject(), false);
}

void UIEquipDress::OnToggleSelect(widgets::Toggle* tg) {
  if (!tg) return;
  const std::string& name = tg->gameObject()->name();
  // Tabs are told apart by their game object's name. With any other name the rows and the
  // selection stay as they are, and only the layout and totals are refreshed.
  if (name == vipTag || name == sepeicTag) {
    const bool vip = name == vipTag;
    const std::vector<ItemBaseRow>& rows = vip ? vipEquip : sepcEquip;
    subcls = vip ? kSubVip : kSubSpecial;
    // cur is a reference to the open tab's own index, so the position found below is remembered
    // until the other tab is opened, which sets it back to 0.
    int& cur = vip ? curVipDressIndex : curSpecDressIndex;
    cur = _FillCells(rows, subcls, cur);
    if (cur >= 0 && cur < static_cast<int>(rows.size())) {
      _SelectCell(cur);
      // _SelectCell gives up when the cell or its toggle is missing; this call fills the panel and
      // preview in that case too.
      initFirstItem(rows[static_cast<size_t>(cur)], subcls);
    }
    (vip ? curSpecDressIndex : curVipDressIndex) = 0;
    if (speChargeTxt) FormKit::Show(speChargeTxt->gameObject(), false);
  }
  if (UIToggleGroup* group = cgEquipList.Get()) group->RecreateCheckList();
  if (UIGrid* g = grEquipList.Get()) g->Reposition();
  if (UIDressDetail* d = DrDetail()) d->getTotalBattle();
}

void UIEquipDress::OnSelectDress(widgets::Toggle* tg) {
  UIEquipDressBtn* cell = tg ? tg->gameObject()->GetComponent<UIEquipDressBtn>() : nullptr;
  if (!cell) return;
  cell->updateDressData(cell->mConf);
  getItem = cell;
  initFirstItem(cell->mConf, cell->subcls);
  if (UIDressDetail* d = DrDetail()) d->getTotalBattle();
}

void UIEquipDress::_ShowStatusButtons() {
  // Without a detail panel the costume counts as not worn, so the button stays visible and the
  // label hidden.
  UIDressDetail* d = DrDetail();
  const bool worn = d && d->getDressStatus() == UIDressDetail::WORN;
  if (btnActivate) FormKit::Show(btnActivate->gameObject(), !worn);
  FormKit::Show(hasWearLabel, worn);
}

void UIEquipDress::initFirstItem(const ItemBaseRow& row, int32_t scl) {
  UIDressDetail* d = DrDetail();
  if (!d || !row) return;
  d->showDetail(row, scl);
  // Must run before the steps below: the status buttons, the name label and the charge hint all
  // read what it stores in the panel.
  d->setDressStatus(row);
  // getDressStatusStr also sets the charge index and text, so it is called even when there is no
  // label to show its result.
  if (widgets::Label* l = buttonStateText.Get()) l->SetText(d->getDressStatusStr(row));
  else d->getDressStatusStr(row);
  d->isVipStatus = UIDressDetail::isVipDress(row);
  _ShowStatusButtons();
  if (widgets::Label* l = txtName.Get()) l->SetText(d->getDressName());
  ItemPtr dress = DrDisplayItem(row->idx(), scl);
  _ShowModel(std::dynamic_pointer_cast<HighDressItem>(dress) ? dress : nullptr, 0);
  if (widgets::Label* hint = speChargeTxt.Get()) {
    // The hint is limited to a missing costume that is not VIP, the one case in which
    // getDressStatusStr has just rewritten the charge text.
    const bool on = !d->isVipStatus && d->getDressStatus() == UIDressDetail::MISSING;
    FormKit::Show(hint->gameObject(), on);
    if (on) hint->SetText(d->getChargeTxt());
  }
}

void UIEquipDress::_ShowModel(const ItemPtr& itdr, int32_t) {
  // The wing and the weapon come from the real role, so the chosen costume is seen together with
  // what the player already wears.
  const ItemPtr wing = WingUtils::findMyWing(DrCounter(kDrWing));
  if (!mPlayer) return;
  EquipmentList& eq = *mPlayer->mEquipList;
  // The list is rebuilt from empty on each call, or the previously previewed costume would stay in
  // it. The costume and wing are each entered twice, as an item in the list and as an index in a
  // counter; the wing's level has a counter of its own.
  eq.Clear();
  if (itdr) {
    eq.AddUpdateItem(itdr, false);
    mPlayer->UpdateCounterValue(kDrDress, itdr->src.idx(), false);
  }
  if (wing) {
    eq.AddUpdateItem(wing, false);
    mPlayer->UpdateCounterValue(kDrWing, wing->src.idx(), false);
    mPlayer->UpdateCounterValue(kDrWingLvl, wing->src.lvl(), false);
  }
  const MainRole* me = PlayerManager::CurMainRole();
  if (me && me->mEquipList)
    if (ItemPtr weapon = me->mEquipList->GetEquipByField(1)) eq.AddUpdateItem(weapon, false);
  if (UIPlayer3D* view = mP3d.Get()) {
    view->ShowPlayerDirect(mPlayer.get(), false, false);
    // Puts back the angle the player last dragged to, so choosing another costume does not turn
    // the role.
    view->SetRotation(fLastRoleRotate);
  }
}

void UIEquipDress::_ShowWingModel(const ItemPtr& itdr) {
  if (!mPlayer) return;
  mPlayer->mEquipList->Clear();
  if (itdr) mPlayer->mEquipList->AddUpdateItem(itdr, false);
  if (UIPlayer3D* view = mP3d.Get()) {
    view->ShowPlayerDirect(mPlayer.get(), false, false);
    view->SetRotation(fLastRoleRotate);
  }
}

int32_t UIEquipDress::CalDressBattle(const Item* it) const {
  const auto& combat = PlayerItemUtils::hooks.fnGetCombatForItemAttr;
  if (!it || !combat) return 0;
  const MainRole* me = PlayerManager::CurMainRole();
  EquipItemProMgr::AttrPtr attr = EquipItemProMgr::Instance().GetAttr(*it);
  return combat(me ? me->mRoleInfo.cls() : 0, attr.get());
}

void UIEquipDress::onWearOrGetHandler() {
  UIDressDetail* d = DrDetail();
  // NONE is 0, so the button does nothing until a costume's status has been worked out.
  if (!d || d->getDressStatus() <= 0) return;
  // Wearing only sends the request and plays the sound. The marks and the button change later,
  // when an update event reaches _Rerun.
  if (d->getDressStatus() == UIDressDetail::OWNED && d->getDressId() > 0) {
    Msg::OperItems::Req req;
    req.set_id(d->getDressId());
    req.set_oper(kEventItemSetDress);
    LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("costume wear: item {0}", d->getDressId()));
    if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.OperItems.Req", req);
    if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
      audio->PlaySound("ui/dress", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  } else if (d->getDressStatus() == UIDressDetail::WORN) {
    DrError(578);
  } else if (d->isVipStatus) {
    LogMgr::Log(LogMgr::LOG_UI, "costume get: the VIP charge panel");
    if (UILobby* hub = Lobby::UI()) hub->InvokeUIChargePanel("ShowVipPanel");
  } else if (d->getChargeIdx() > 0) {
    LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("costume get: charge package {0}", d->getChargeIdx()));
    ChargeMgr::Instance().RequestCharge(d->getChargeIdx());
  } else {
    DrError(832);
  }
}

void UIEquipDress::OnBuyDress() {
  UIDressDetail* d = DrDetail();
  if (!d || d->curDressIdx < 1) return;
  // The answer may come after the form is gone, so the callback holds a handle and checks it
  // again.
  engine::Handle<UIEquipDress> self(this);
  UIMessageBox::ShowMessage(
      GameLang::GetText(9450), TextFormat::FormatData(GameLang::GetText(9451), d->getDressName(), d->dressBuyPrice),
      [self](UIMessageBox::Message& m) {
        if (UIEquipDress* form = self.Get()) form->OnConfirmExitBattle(m);
      },
      {});
}

void UIEquipDress::OnConfirmExitBattle(UIMessageBox::Message& msg) {
  UIDressDetail* d = DrDetail();
  if (msg.result != UIMessageBox::RESULT_OK || !d) return;
  const ItemPackage* bag = ItemPackage::Cur();
  // A balance equal to the price is enough: at a price of 300, 300 passes and 299 shows the error.
  if (!bag || bag->GetYBNum() < d->dressBuyPrice) {
    DrError(582);
    return;
  }
  // The wait overlay goes up only for a request that is really sent.
  if (d->curDressIdx < 1) return;
  const std::shared_ptr<ShopItemList> shop = ShopMgr::Instance().mMainShop;
  // The request names the shop row by its position, not by the costume's index, so the row has to
  // be found first. A costume that is not in this shop ends with a message and no request.
  const ShopItemList::Item row = shop ? shop->GetByItemIdx(kMall, d->curDressIdx) : nullptr;
  if (!row || !row->src) {
    DrError(697);
    return;
  }
  UIWaitBlock::ShowUI(GameLang::GetText(581));
  Msg::GetItems::Req req;
  req.set_oper(kEventMallBuy);
  req.set_type(kMall);
  req.set_index(row->src->pos());
  req.set_num(1);
  LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("costume buy: mall row {0}", row->src->pos()));
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.GetItems.Req", req);
}

void UIEquipDress::OnBuyYB() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
}

void UIEquipDress::OnRoleDrag(engine::Vector2 offset) {
  // A drag across the whole screen width is one full turn: on a width of 1000, a drag of 250 adds
  // 90 degrees, taking the starting 90 to 180. The lower bound of 1 prevents a division by zero.
  // The angle is not wrapped, so it can pass 360 or go below 0.
  const float width = static_cast<float>(std::max(1, engine().app().screenWidth));
  fLastRoleRotate += offset.x / width * 360.0f;
  if (UIPlayer3D* view = mP3d.Get()) view->SetRotation(fLastRoleRotate);
}

void UIEquipDress::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

void UIEquipDress::showDressTotalValue() { FormKit::Show(dressTotalValuePanel, true); }
void UIEquipDress::hideDressTotalValue() { FormKit::Show(dressTotalValuePanel, false); }

void UIEquipDress::_Rerun(bool totals) {
  // The tab goes first because it refills the cells and may move the selection to the worn
  // costume; the cell group's selection is then applied to the panel. Both handlers ignore a null
  // selection.
  if (UIToggleGroup* tabs = buttonGroup.Get()) OnToggleSelect(tabs->GetSelection());
  if (UIToggleGroup* cells = cgEquipList.Get()) OnSelectDress(cells->GetSelection());
  if (totals)
    if (UIDressDetail* d = DrDetail()) d->getTotalBattle();
}

void UIEquipDress::OnEquipUpdate(const ItemPtr&, const ItemPtr&) { _Rerun(true); }
void UIEquipDress::OnItemAdd(const ItemPtr&, int32_t) { _Rerun(true); }
void UIEquipDress::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) { _Rerun(true); }
void UIEquipDress::OnItemDel(const ItemPtr&, int32_t) { _Rerun(true); }
// What is worn is kept in a counter, so a change of costume is noticed here. The counter's type is
// not tested, so other counters cause a rerun too.
void UIEquipDress::OnCounterUpdate(const Def::Counter*, const Def::Counter&) { _Rerun(false); }

bool UIEquipDress::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  // An argument that is not a toggle becomes null, which both toggle handlers ignore.
  auto* tg = c ? dynamic_cast<widgets::Toggle*>(c) : nullptr;
  if (name == "OnToggleSelect") OnToggleSelect(tg);
  else if (name == "OnSelectDress") OnSelectDress(tg);
  else if (name == "onWearOrGetHandler") onWearOrGetHandler();
  else if (name == "OnBuyDress") OnBuyDress();
  else if (name == "OnBuyYB") OnBuyYB();
  else if (name == "OnRoleDrag") OnRoleDrag(widgets::ArgOr<engine::Vector2>(arg, {}));
  else if (name == "OnClose") OnClose();
  else if (name == "OnBack") OnBack();
  else if (name == "showDressTotalValue") showDressTotalValue();
  else if (name == "hideDressTotalValue") hideDressTotalValue();
  else return false;
  // Reached only for a name handled above; an unknown one has already returned false.
  return true;
}
