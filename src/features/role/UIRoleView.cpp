/*
 * Shows a role's model, equipment, attributes and, for the main role, the bag and the fight badge.
 * The refresh methods ask mTargetPlayer() whom to show: a Player built from a received record and
 * owned here, or else the current main role, found again by id. _OnShow subscribes and fills the
 * panels, ShowOtherPlayer turns the form over to another role, and _OnHide undoes the
 * subscriptions and the model. Button presses arrive by name in ReceiveMessage and mostly go on to
 * the lobby hub; changes to the main role come back through the notifier callbacks, which redraw
 * just the part concerned.
 */
#include "features/role/UIRoleView.h"

#include <algorithm>

#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleExpConf.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/economy/ShopItemList.h"
#include "features/economy/ShopMgr.h"
#include "features/equip/UIRoleEquipPl.h"
#include "features/role/UIRoleViewAttr.h"
#include "item/EquipItem.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "script/MainRoleScriptInterface.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIWaitBlock.h"

// Constructor and destructor are defined here, where Player is a complete type, as deleting the
// Player held by mOther needs.
UIRoleView::UIRoleView() = default;
UIRoleView::~UIRoleView() = default;

namespace {
// Without a manager a function counts as closed, and FuncLevel then gives 0 as its level.
bool FuncOpen(int32_t f) {
  const LobbyFunctionOpenMgr* m = LobbyFunctionOpenMgr::Cur();
  return m && m->IsFunctionOpen(f);
}
int32_t FuncLevel(int32_t f) {
  const LobbyFunctionOpenMgr* m = LobbyFunctionOpenMgr::Cur();
  return m ? m->GetFunctionLimitLevel(f) : 0;
}
UILobby* Hub() { return Lobby::UI(); }
}  // namespace

void UIRoleView::RegisterFields(engine::ComponentTypeBuilder<UIRoleView>& b) {
  using V = UIRoleView;
  // The strings are the names the fields are registered under, so the odd spellings
  // ("wingButtton", "plChangenane") must stay as they are for anything that binds by name.
  b.Field("lstTag", &UIForm::lstTag)
      .Field("fLastRoleRotate", &V::fLastRoleRotate)
      .Field("mUIRoleAttr", &V::mUIRoleAttr)
      .Field("UIRoleViewPanel", &V::UIRoleViewPanel)
      .Field("mUIRoleEquip", &V::mUIRoleEquip)
      .Field("uiPackage", &V::uiPackage)
      .Field("uiPlayer3D", &V::uiPlayer3D)
      .Field("picTitleAttr", &V::picTitleAttr)
      .Field("picTitlePackage", &V::picTitlePackage)
      .Field("picFightBadgeNotif", &V::picFightBadgeNotif)
      .Field("txtName", &V::txtName)
      .Field("txtExp", &V::txtExp)
      .Field("progExp", &V::progExp)
      .Field("txtFightBadgeOpen", &V::txtFightBadgeOpen)
      .Field("txtFightBadgeLvl", &V::txtFightBadgeLvl)
      .Field("txtWeaponLock", &V::txtWeaponLock)
      .Field("plChangenane", &V::plChangenane)
      .Field("btnChangeName", &V::btnChangeName)
      .Field("btnFightBadge", &V::btnFightBadge)
      .Field("btnWeaponLock", &V::btnWeaponLock)
      .Field("dressButton", &V::dressButton)
      .Field("wingButtton", &V::wingButtton)
      .Field("packageButtton", &V::packageButtton)
      .Field("btnClose", &V::btnClose);
}

// The main role is looked up on each call rather than kept as a pointer, so a replaced or vanished
// main role yields the new object or null. The result can be null, and callers check for it.
Player* UIRoleView::mTargetPlayer() const {
  if (mOther) return mOther.get();
  MainRole* me = PlayerManager::CurMainRole();
  return me && nMainId != 0 && me->mRoleInfo.id() == nMainId ? me : nullptr;
}

// Keeps only the id. A player other than the current main role therefore leaves the form without a
// target; another role has to come through ShowOtherPlayer, which takes its record.
void UIRoleView::SetTargetPlayer(Player* pl) {
  mOther.reset();
  nMainId = pl ? pl->mRoleInfo.id() : 0;
}

// Compares objects, not ids: a copy built from the main role's own record is not the main role
// here. With neither a main role nor a target the answer is false.
bool UIRoleView::_IsMain() const {
  const MainRole* me = PlayerManager::CurMainRole();
  const Player* pl = mTargetPlayer();
  return me && pl == me;
}

void UIRoleView::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // Without parameters the form opens on the role panel. With parameters, a value other than
  // "role" opens the package.
  const std::string enterType = fps ? fps->GetS("enterType") : std::string("role");
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) anim->Play("FadeIn", 0, 0);
  AddTag("FullScreen");
  mShown.Join(&ItemPackage::Cur, this);
  mShown.JoinInstance<SetEventNotifier>(this);
  UIRoleEquipPl* slots = mUIRoleEquip.Get();
  if (slots) slots->goParentForm = gameObject();
  if (Player* pl = mTargetPlayer()) {
    // Equipment, level and attribute changes are followed just for the main role; another role is
    // a fixed record that gets no such updates.
    if (_IsMain()) _JoinMainRole(true);
    _RefreshBaseUI(pl);
    if (slots) slots->Refresh(pl, UIRoleEquipPl::EQUIP);
    if (UIRoleViewAttr* attr = mUIRoleAttr.Get()) attr->Refresh(pl);
  }
  SwitchByViewType();
  if (UIPackage* pkg = uiPackage.Get(); pkg && pkg->gameObject()->activeSelf()) pkg->ShowItemList(true);
  _ShowModel();
  if (_IsMain()) {
    if (slots) FormKit::Show(slots->btnDecorate.Get(), true);
    // For the main role enterType has the last word over the panels that SwitchByViewType has just
    // set. It leaves eViewType as it was, so the two can differ from here on.
    const bool role = enterType == "role";
    FormKit::Show(UIRoleViewPanel, role);
    FormKit::Show(uiPackage, !role);
    FormKit::Show(btnChangeName, true);
    _RefreshFightBadge();
  } else {
    if (slots) FormKit::Show(slots->btnDecorate.Get(), false);
    // The panel stays hidden for another role until SwitchToAttrPl, which ShowOtherPlayer calls,
    // brings it back.
    FormKit::Show(UIRoleViewPanel, false);
    FormKit::Show(btnChangeName, false);
  }
  _RefreshOtherEquipBtns();
  StartCoroutine(crShow());
}

engine::Routine UIRoleView::crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

// The object is deactivated only after the fade has had its time, since doing it earlier would cut
// the animation short. Without an animator the form goes at once.
engine::Routine UIRoleView::crHide() {
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) {
    anim->Play("FadeOut", 0, 0);
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

// The target is kept: mOther and nMainId survive a hide, and the next show uses them again unless
// another target is set.
void UIRoleView::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
  _JoinMainRole(false);
  _ReleaseModel();
}

// These subscriptions have a list of their own, so that ShowOtherPlayer can drop them while the
// form stays open and mShown remains joined.
void UIRoleView::_JoinMainRole(bool join) {
  if (!join) {
    mMainRoleLists.LeaveAll();
    return;
  }
  // A list that is already filled is left alone, so calling this twice does not register the form
  // twice.
  if (!PlayerManager::CurMainRole() || !mMainRoleLists.Empty()) return;
  mMainRoleLists.JoinInstance<MainRoleNotifier>(this);
  mMainRoleLists.Join(&PlayerItemUtils::MainRoleEquipList, mUIRoleEquip);
  mMainRoleLists.Join(&PlayerItemUtils::MainRoleEquipList, this);
}

// Turns total experience into progress within the level. With 1000 as the table's value for the
// previous level and 1500 for this one, a total of 1200 gives {200, 500}; 900 gives {0, 500} and
// 1700 gives {500, 500}.
std::pair<int32_t, int32_t> UIRoleView::ExpOf(const Def::Role& rec, bool isMe) {
  const RoleExpConf& conf = RoleExpConf::Instance();
  const int32_t floor = conf.GetMaxExpByLevel(rec.lvl() - 1);
  // The span is kept from going negative because std::clamp below needs its upper bound to be no
  // less than its lower one. It also bounds the result, so the cast back to 32 bits loses nothing.
  const int32_t span = std::max(0, conf.GetMaxExpByLevel(rec.lvl()) - floor);
  // The bag is the viewer's: another role's experience is its own record's.
  int64_t held = rec.exp();
  if (isMe) {
    const ItemPackage* bag = ItemPackage::Cur();
    held = bag ? bag->GetItemNum(kItemExp) : 0;
  }
  const int64_t shown = std::clamp<int64_t>(held - floor, 0, span);
  return {static_cast<int32_t>(shown), span};
}

// Safe to call with null, which leaves the texts as they are. The name is set even when the
// experience bar or its label is absent.
void UIRoleView::_RefreshBaseUI(Player* target) {
  if (!target) return;
  const Def::Role& rec = target->mRoleInfo;
  FormKit::SetText(txtName, TextFormat::Format("Lv{0:d}. {1}", rec.lvl(), rec.name()));
  const MainRole* me = PlayerManager::CurMainRole();
  const bool isMe = me && me->mRoleInfo.id() == rec.id();
  FormKit::Show(plChangenane, isMe);
  widgets::ProgressBar* bar = progExp.Get();
  if (!bar || !txtExp) return;
  // The bag counts only when the target is the main role object itself. A Player built from the
  // main role's own record has the same id but shows the experience in that record.
  const auto [shown, span] = ExpOf(rec, isMe && target == me);
  bar->SetValue(span > 0 ? static_cast<float>(shown) / static_cast<float>(span) : 0.0f);
  FormKit::SetText(txtExp, TextFormat::Format("{0}/{1}", shown, span));
  // At the level cap the progress is overwritten with a full bar and "max". A missing row or a
  // value of 0 means no cap.
  const auto* maxRow = CounterConf::Instance().GetCounterConf(kConstMaxRoleLevel);
  if (maxRow && maxRow->val() != 0 && rec.lvl() >= maxRow->val()) {
    bar->SetValue(1.0f);
    FormKit::SetText(txtExp, "max");
  }
}

// The main role's badge passes through three cases: function closed, no badge worn, badge worn.
// Another role's badge is shown without the function check and without the strengthen mark.
void UIRoleView::_RefreshFightBadge() {
  Player* pl = mTargetPlayer();
  if (!pl) return;
  widgets::Button* btn = btnFightBadge.Get();
  const ItemPtr badge = pl->mEquipList ? pl->mEquipList->GetEquipByField(kFieldFightBadge) : nullptr;
  if (_IsMain()) {
    if (!FuncOpen(kFuncArena)) {
      if (btn) btn->SetIsEnabled(false);
      FormKit::SetText(txtFightBadgeOpen, TextFormat::FormatData(GameLang::GetText(908), FuncLevel(kFuncArena)));
      FormKit::SetText(txtFightBadgeLvl, "");
      return;
    }
    if (btn) btn->SetIsEnabled(true);
    FormKit::SetText(txtFightBadgeOpen, "");
    if (!badge) {
      FormKit::SetText(txtFightBadgeLvl, "");
      FormKit::SetText(txtFightBadgeOpen, GameLang::GetText(909));
      return;
    }
    // The label counts steps above level 1: level 3 reads "+2" and level 1 stays blank. For
    // another role, below, level 1 reads "+0".
    FormKit::SetText(txtFightBadgeLvl, badge->src.lvl() >= 2 ? "+" + std::to_string(badge->src.lvl() - 1) : "");
    const auto* eq = dynamic_cast<const EquipItem*>(badge.get());
    // An item that is not an EquipItem fails the cast and gets no mark.
    FormKit::Show(picFightBadgeNotif, eq && PlayerItemUtils::EquipCanStrengthen(eq));
    return;
  }
  if (btn) btn->SetIsEnabled(true);
  FormKit::SetText(txtFightBadgeOpen, "");
  FormKit::SetText(txtFightBadgeLvl, badge && badge->src.lvl() >= 1 ? "+" + std::to_string(badge->src.lvl() - 1) : "");
  FormKit::Show(picFightBadgeNotif, false);
}

void UIRoleView::_RefreshOtherEquipBtns() {
  const bool main = _IsMain();
  FormKit::Show(dressButton, main);
  FormKit::Show(wingButtton, main);
  FormKit::Show(packageButtton, main);
  // The three buttons above are set before this check, so a template without the weapon lock still
  // gets them right.
  if (!btnWeaponLock || !txtWeaponLock) return;
  const LobbyFunctionOpenMgr* m = LobbyFunctionOpenMgr::Cur();
  // The lock is shown only on the main role and only while the manager reports the function
  // hidden; without a manager it stays off.
  const bool locked = main && m && m->IsFuctionHided(kFuncWeapon);
  FormKit::Show(btnWeaponLock, locked);
  if (locked) FormKit::SetText(txtWeaponLock, TextFormat::FormatData(GameLang::GetText(910), FuncLevel(kFuncWeapon)));
}

void UIRoleView::_ShowModel() {
  // Released before the checks, so a missing target leaves an empty display rather than the
  // previous role.
  _ReleaseModel();
  UIPlayer3D* view = uiPlayer3D.Get();
  Player* pl = mTargetPlayer();
  if (!view || !pl) return;
  // The display goes without its mount; the role's own flag stays, or a form closed by the hub
  // (not by its close button) would leave the main role in the town without its mount.
  view->ShowPlayerDirect(pl, false, true);
  // The angle is a member, so a rotation made by dragging carries over to the next model.
  view->SetRotation(fLastRoleRotate);
}

void UIRoleView::_ReleaseModel() {
  if (UIPlayer3D* view = uiPlayer3D.Get()) view->ReleasePlayer();
}

// The model goes first, because the display may still be showing the Player that the assignment to
// mOther destroys. A record with class 0 stops there: the display is emptied while target and
// panels stay as they were.
void UIRoleView::ShowOtherPlayer(const Def::Role& role) {
  _ReleaseModel();
  if (role.cls() == 0) return;
  // Dropped before the target changes, so that main role events no longer redraw panels that now
  // show somebody else.
  _JoinMainRole(false);
  nMainId = 0;
  // Must be set before the calls below, which find their player through mTargetPlayer(). The form
  // owns this Player until the next ShowOtherPlayer or SetTargetPlayer.
  mOther = std::make_unique<Player>(role);
  LogMgr::Log(LogMgr::LOG_UI, "UIRoleView: shows role " + std::to_string(role.id()) + " " + role.name());
  _ShowModel();
  SwitchToAttrPl();
  if (UIRoleEquipPl* slots = mUIRoleEquip.Get()) {
    slots->goParentForm = gameObject();
    slots->Refresh(mOther.get(), UIRoleEquipPl::EQUIP);
  }
  if (UIRoleViewAttr* attr = mUIRoleAttr.Get()) attr->Refresh(mOther.get());
  _RefreshFightBadge();
  _RefreshOtherEquipBtns();
  FormKit::Show(btnChangeName, false);
}

void UIRoleView::SwitchToAttrPl() {
  eViewType = eRoleViewType::PersonalAttr;
  _RefreshBaseUI(mTargetPlayer());
  // Panels are swapped only when both sides exist, so a template with one of them keeps it
  // visible; the view type and the titles change regardless.
  if (mUIRoleAttr && uiPackage) {
    FormKit::Show(UIRoleViewPanel, true);
    FormKit::Show(uiPackage, false);
  }
  FormKit::Show(picTitleAttr, true);
  FormKit::Show(picTitlePackage, false);
}

void UIRoleView::SwitchToPackagePl() {
  eViewType = eRoleViewType::Package;
  if (mUIRoleAttr && uiPackage) {
    FormKit::Show(UIRoleViewPanel, false);
    FormKit::Show(uiPackage, true);
  }
  FormKit::Show(picTitleAttr, false);
  FormKit::Show(picTitlePackage, true);
}

void UIRoleView::SwitchByViewType() {
  if (!mUIRoleAttr || !uiPackage) return;
  if (eViewType == eRoleViewType::PersonalAttr) SwitchToAttrPl();
  else SwitchToPackagePl();
}

void UIRoleView::OnBtnSwitchPl() {
  if (!mUIRoleAttr || !uiPackage) return;
  // Goes by what is visible rather than by eViewType, since _OnShow may have chosen the panel from
  // enterType without updating it.
  if (uiPackage->gameObject()->activeSelf()) SwitchToAttrPl();
  else SwitchToPackagePl();
}

// Finishes a flip by leaving just the named side visible. It switches the attribute component's
// own object, not UIRoleViewPanel, and ignores other names.
void UIRoleView::OnFlipDone(const std::string& param) {
  if (param == "attr") {
    FormKit::Show(mUIRoleAttr, true);
    FormKit::Show(uiPackage, false);
    _RefreshBaseUI(mTargetPlayer());
  } else if (param == "package") {
    FormKit::Show(uiPackage, true);
    FormKit::Show(mUIRoleAttr, false);
  }
}

// A drag across the full screen width is one turn: 250 pixels on a width of 1000 add 90 degrees.
// The width is at least 1 to avoid dividing by zero, and the angle accumulates even while no model
// is shown.
void UIRoleView::OnRoleDrag(engine::Vector2 voffset) {
  const int width = std::max(1, engine().app().screenWidth);
  fLastRoleRotate += voffset.x / static_cast<float>(width) * 360.0f;
  if (UIPlayer3D* view = uiPlayer3D.Get(); view && view->IsShowing()) view->SetRotation(fLastRoleRotate);
}

void UIRoleView::InvokeViewItem(UIItemButton* btn) {
  UILobby* hub = Hub();
  if (!btn || !hub) return;
  const MainRole* me = PlayerManager::CurMainRole();
  const Player* pl = mTargetPlayer();
  // Compared by id, unlike _IsMain(), so the main role's own record shown through ShowOtherPlayer
  // still counts as the viewer's.
  const bool mine = me && pl && me->mRoleInfo.id() == pl->mRoleInfo.id();
  hub->InvokeViewItem(btn->mItem, btn->transform(), mine ? 1 : 4);
}

void UIRoleView::InvokeViewPetItem(UIItemButton* btn) {
  UILobby* hub = Hub();
  if (!btn || !hub) return;
  hub->InvokeViewItem(btn->mItem, btn->transform(), 7);
}

// Unlike OnBack, this also marks the main role dirty before hiding, whichever role was on display,
// provided there is a target.
void UIRoleView::OnClose() {
  if (mTargetPlayer())
    if (MainRole* me = PlayerManager::CurMainRole()) me->SetDirty();
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

void UIRoleView::OnBack() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

void UIRoleView::OnBtnViewEquip() {
  if (UILobby* hub = Hub()) hub->InvokeUIEquipStr(nullptr);
}
void UIRoleView::OnBuyYB() {
  if (UILobby* hub = Hub()) hub->InvokeUICharge();
}
void UIRoleView::OnDecorate() {
  if (UILobby* hub = Hub()) hub->InvokeUIEquipDecorate();
}
void UIRoleView::OnShowWind() {
  if (UILobby* hub = Hub()) hub->InvokeUIEquipWind();
}
void UIRoleView::OnFlowerJournal() {
  if (UILobby* hub = Hub()) hub->InvokeMyFlower();
}
void UIRoleView::OnTitleView() {
  if (UILobby* hub = Hub()) hub->InvokeTitleView();
}
void UIRoleView::OnPet() {
  UILobby* hub = Hub();
  if (hub && _IsMain()) hub->CallLuaMember("InvokeUIEquipPet");
}

// Takes one step per press, the first that applies: tell the required level, open the
// strengthening of a worn badge, arm one from the bag, or buy one from the shop. A purchase is not
// armed here; that request is sent only when a press finds a badge in the bag.
void UIRoleView::OnBtnFightBadge() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !_IsMain()) return;
  if (!FuncOpen(kFuncArena)) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(902), FuncLevel(kFuncArena)));
    return;
  }
  if (me->mEquipList && me->mEquipList->GetEquipByField(kFieldFightBadge)) {
    if (UILobby* hub = Hub()) hub->InvokeUIFightBadgeStr();
    return;
  }
  NetworkManager* net = NetworkManager::Cur();
  const ItemPackage* bag = ItemPackage::Cur();
  if (ItemPtr held = bag ? bag->GetAItemOfSubClass(kFieldFightBadge) : nullptr) {
    // Without a network nothing is sent and no wait block appears, so the player is not left
    // behind a block for a request that never went out.
    if (!net) return;
    Msg::OperItems::Req req;
    req.set_id(held->src.id());
    req.set_field(kFieldFightBadge);
    req.set_oper(kEventItemArm);
    req.set_num(1);
    net->SendPack("Msg.OperItems.Req", req);
    LogMgr::Log(LogMgr::LOG_UI, "UIRoleView: arms the fight badge " + std::to_string(held->src.id()));
    UIWaitBlock::ShowUI(GameLang::GetText(903));
    return;
  }
  std::shared_ptr<ShopItemList> shop = ShopMgr::Instance().Get();
  ShopItemList::Item entry = shop ? shop->GetByItemIdx(kMallFixInvisible, kItemFightBadge) : nullptr;
  // Checked before the network, so a shop that is not loaded or does not sell the badge gives a
  // message even without a connection.
  if (!entry || !entry->src) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(904));
    return;
  }
  if (!net) return;
  Msg::GetItems::Req req;
  req.set_oper(kEventMallBuy);
  req.set_type(kMallFixInvisible);
  // The request names the shop place, not the item, so the entry is looked up afresh for each
  // purchase.
  req.set_index(entry->src->pos());
  req.set_num(1);
  net->SendPack("Msg.GetItems.Req", req);
  LogMgr::Log(LogMgr::LOG_UI, "UIRoleView: buys the fight badge at shop place " + std::to_string(entry->src->pos()));
  UIWaitBlock::ShowUI(GameLang::GetText(905));
}

void UIRoleView::OnBtnChangeName() {
  const MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  // Once the counter reaches 1 the dialog no longer opens and the message is shown instead. If the
  // script hook is unassigned, the press does nothing.
  if (me->GetCounterNum(kCounterRename, 0) < 1) {
    if (ScriptInterface::MainRoleScriptInterface::fnInvokeChangeNameUI) ScriptInterface::MainRoleScriptInterface::fnInvokeChangeNameUI(kEventRename);
    return;
  }
  HUDInfo::ShowErrorMsg(GameLang::GetText(906));
}

void UIRoleView::OnBtnWeaponLock() {
  HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(907), FuncLevel(kFuncWeapon)));
}

void UIRoleView::OnLevelChange(int32_t, int32_t) { _RefreshBaseUI(mTargetPlayer()); }

void UIRoleView::OnAttrChanged(const Def::RoleAttr&, const Def::RoleAttr&, int32_t, int32_t) {
  if (UIRoleViewAttr* attr = mUIRoleAttr.Get()) attr->Refresh(mTargetPlayer());
}

void UIRoleView::OnSetEvent(const Msg::SetEvent::Res& result) {
  // Events of other kinds and failed renames leave the name as shown.
  if (result.code() == 0 && result.evt() == kEventRename) _RefreshBaseUI(mTargetPlayer());
}

void UIRoleView::OnEquipUpdate(const ItemPtr&, const ItemPtr&) { _RefreshFightBadge(); }

void UIRoleView::_BagChanged() {
  if (UIPackage* pkg = uiPackage.Get()) pkg->RefreshItemList();
}

// Returns true for a known name even if the argument has the wrong type and the handler is
// skipped; false means the name is unknown here.
bool UIRoleView::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // Accepts the pressed object or one of its components. Anything else gives null, which both item
  // handlers ignore.
  auto button = [&]() -> UIItemButton* {
    if (const auto* go = std::get_if<engine::GameObject*>(&arg); go && *go) return (*go)->GetComponent<UIItemButton>();
    if (const auto* c = std::get_if<engine::Component*>(&arg); c && *c)
      return (*c)->gameObject()->GetComponent<UIItemButton>();
    return nullptr;
  };
  if (name == "SwitchToAttrPl") SwitchToAttrPl();
  else if (name == "SwitchToPackagePl") SwitchToPackagePl();
  else if (name == "OnBtnSwitchPl") OnBtnSwitchPl();
  else if (name == "OnClose") OnClose();
  else if (name == "OnBack") OnBack();
  else if (name == "InvokeViewItem") InvokeViewItem(button());
  else if (name == "InvokeViewPetItem") InvokeViewPetItem(button());
  else if (name == "OnBtnViewEquip") OnBtnViewEquip();
  else if (name == "OnBuyYB") OnBuyYB();
  else if (name == "OnDecorate") OnDecorate();
  else if (name == "OnShowWind") OnShowWind();
  else if (name == "OnFlowerJournal") OnFlowerJournal();
  else if (name == "OnTitleView") OnTitleView();
  else if (name == "OnPet") OnPet();
  else if (name == "OnBtnFightBadge") OnBtnFightBadge();
  else if (name == "OnBtnChangeName") OnBtnChangeName();
  else if (name == "OnBtnWeaponLock") OnBtnWeaponLock();
  else if (name == "OnRoleDrag") {
    if (const auto* v = std::get_if<engine::Vector2>(&arg)) OnRoleDrag(*v);
  } else if (name == "OnFlipDone") {
    // The branch after this one takes OnSelectTab without acting, so that it counts as handled.
    if (const auto* s = std::get_if<std::string>(&arg)) OnFlipDone(*s);
  } else if (name == "OnSelectTab") {
  } else return false;
  return true;
}
