/*
 * Runs the jewelry form from show to hide: it fills the bag list for the current tab, turns clicks
 * into operation requests and plays the effects that follow a reply. Most paths meet in
 * ShowPackageJewelry, which reads the current toggle, refreshes the notice dots and refills the
 * matching list; showing, changing tab, bag events and operation replies all call it. A stone
 * chosen in one click is kept in mChoseStone and spent by a later click on a worn piece. A base is
 * found from its piece by adding DIFF_SUBCLASS to the subclass. Handles are resolved at each use
 * and checked for null, above all after a wait in a coroutine.
 */
#include "features/equip/UIEquipJewelry.h"

#include <algorithm>

#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemDef.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "script/ScriptObject.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
// The range includes both ends, 231 and 236; an item without a config entry does not count as
// material.
bool IsRefineMaterial(const Item& it) { return it.pro && it.pro->subclass() >= 231 && it.pro->subclass() <= 236; }
// Zero stands in for a missing config entry here and in the next two helpers, so the comparators
// below can order such items without a null test of their own.
int32_t Sub(const Item& it) { return it.pro ? it.pro->subclass() : 0; }
int32_t Level(const Item& it) { return it.pro ? it.pro->level() : 0; }
int32_t Rank(const Item& it) { return it.pro ? it.pro->rank() : 0; }
}  // namespace

// The name strings are separate from the members they bind, so renaming a member does not rename
// its field. The two list limits are registered as well, so their defaults in the class are not
// necessarily the values in use.
void UIEquipJewelry::RegisterFields(engine::ComponentTypeBuilder<UIEquipJewelry>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("nMaxShowJewPackage", &UIEquipJewelry::nMaxShowJewPackage)
      .Field("nMinItemBtn", &UIEquipJewelry::nMinItemBtn)
      .Field("mUIRoleEquip", &UIEquipJewelry::mUIRoleEquip)
      .Field("uilstJew", &UIEquipJewelry::uilstJew)
      .Field("grJew", &UIEquipJewelry::grJew)
      .Field("szAll", &UIEquipJewelry::szAll)
      .Field("uiStuff", &UIEquipJewelry::uiStuff)
      .Field("grStuff", &UIEquipJewelry::grStuff)
      .Field("szStuff", &UIEquipJewelry::szStuff)
      .Field("uiGrail", &UIEquipJewelry::uiGrail)
      .Field("txtName", &UIEquipJewelry::txtName)
      .Field("tggAllType", &UIEquipJewelry::tggAllType)
      .Field("tgJewerly", &UIEquipJewelry::tgJewerly)
      .Field("tgJewStuff", &UIEquipJewelry::tgJewStuff)
      .Field("tgStrengthenStone", &UIEquipJewelry::tgStrengthenStone)
      .Field("plOneKeySell", &UIEquipJewelry::plOneKeySell)
      .Field("uilstRanks", &UIEquipJewelry::uilstRanks)
      .Field("grRanks", &UIEquipJewelry::grRanks)
      .Field("tggJewelry", &UIEquipJewelry::tggJewelry)
      .Field("txtOneKeyTitle", &UIEquipJewelry::txtOneKeyTitle)
      .Field("txtOneKey", &UIEquipJewelry::txtOneKey)
      .Field("txtOneKeyTip", &UIEquipJewelry::txtOneKeyTip)
      .Field("picCost", &UIEquipJewelry::picCost)
      .Field("txtCost", &UIEquipJewelry::txtCost)
      .Field("uilstEffFly", &UIEquipJewelry::uilstEffFly)
      .Field("btnClose", &UIEquipJewelry::btnClose)
      .Field("trOneKeySell", &UIEquipJewelry::trOneKeySell)
      .Field("trOneKeyStrength", &UIEquipJewelry::trOneKeyStrength)
      .Field("objJewelry", &UIEquipJewelry::objJewelry)
      .Field("objJewPart", &UIEquipJewelry::objJewPart)
      .Field("objStrengthStone", &UIEquipJewelry::objStrengthStone)
      .Field("objGrail", &UIEquipJewelry::objGrail)
      .Field("objOneKeyStrength", &UIEquipJewelry::objOneKeyStrength)
      .Field("effStr", &UIEquipJewelry::effStr)
      .Field("plViewRules", &UIEquipJewelry::plViewRules)
      .Field("btnGrail", &UIEquipJewelry::btnGrail)
      .Field("txtGrailOpenLvl", &UIEquipJewelry::txtGrailOpenLvl);
}

// ---- show and hide ----

void UIEquipJewelry::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // The texts are loaded before anything below can use them: _RefreshGrailButton, called further
  // down, already formats sOpenGrail.
  sSell = GameLang::GetText(588);
  sStrength = GameLang::GetText(589);
  sCost = GameLang::GetText(590);
  sOnKeyBtn = GameLang::GetText(591);
  sNoJewelry = GameLang::GetText(592);
  sNoStone = GameLang::GetText(593);
  sToOpen = GameLang::GetText(594);
  sCantStrengthen = GameLang::GetText(596);
  sStrengthenLimit = GameLang::GetText(597);
  sStrengthening = GameLang::GetText(598);
  sOpenGrail = GameLang::GetText(599);
  sMaxLevel = GameLang::GetText(600);
  AddTag("FullScreen");
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) anim->Play("FadeIn", 0, 0);

  MainRole* me = PlayerManager::CurMainRole();
  // Joins only when nothing is subscribed, so a second show without a hide between does not
  // register this form twice and refill the list twice per event.
  if (mShown.Empty()) {
    mShown.Join(&PlayerItemUtils::MainRoleEquipList, this);
    mShown.Join(&ItemPackage::Cur, this);
    mShown.JoinInstance<ItemOPNotifier>(this);
  }
  FormKit::Show(plViewRules, false);
  UIRoleEquipPl* panel = mUIRoleEquip.Get();
  if (me && panel) {
    panel->goParentForm = gameObject();
    mShown.Join(&PlayerItemUtils::MainRoleEquipList, mUIRoleEquip);
    panel->Refresh(me, UIRoleEquipPl::JEWELRY);
  }
  // The old choice is dropped and the wearable tab selected before the first fill, because
  // ShowPackageJewelry picks its list from the group's current toggle.
  mChoseStone.Reset();
  if (UIToggleGroup* tabs = tggAllType.Get()) tabs->SetSelection(tgJewerly.Get(), false);
  ShowPackageJewelry();
  _RefreshGrailButton();
  if (UIGrail* grail = uiGrail.Get(); grail && me) grail->ShowGrail(me);
  if (widgets::Label* name = txtName.Get(); name && me)
    name->SetText(TextFormat::FormatData("Lv{0:d}. {1}", me->mRoleInfo.lvl(), me->mRoleInfo.name()));
  StartCoroutine(crShow());
}

// Delays the main panel's rebuild by half a second; the rest of _OnShow does not wait for it.
engine::Routine UIEquipJewelry::crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UIEquipJewelry::_OnHide() {
  UIForm::_OnHide();
  if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) root->ClearMiniScene();
  // Leaving empties the subscriptions, which is what lets the Empty() test in _OnShow join them
  // again next time.
  mShown.LeaveAll();
}

// The form stays active until the fade has had its time, since deactivating it first would cut the
// animation off. Without an animator it is hidden at once.
engine::Routine UIEquipJewelry::crHide() {
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) {
    anim->Play("FadeOut", 0, 0);
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UIEquipJewelry::OnClose() {
  // Takes the mark off the chosen cell while the handle still points at it; _OnShow resets the
  // handle itself.
  _SetJewStoneActive(false);
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

void UIEquipJewelry::OnBtnViewRules() { FormKit::Show(plViewRules, true); }
void UIEquipJewelry::OnBtnHideRules() { FormKit::Show(plViewRules, false); }

// ---- rules shared with the one-key actions ----

bool UIEquipJewelry::CanTakeExp(const Item* base, int32_t roleLevel) {
  if (!base || !base->pro) return false;
  // The upgrade table is asked for the level after the current one. No such entry means there is
  // nothing to grow into, so a base at the top of its table is refused whatever its experience.
  const auto* next = EquipItemProMgr::Instance().GetUpgradeConf(base->pro->up_idx(), base->src.lvl() + 1);
  if (!next) return false;
  if (base->src.lvl() < roleLevel) return true;
  // At the role's own level a base may fill up but not pass. With role and base both at 30 and 500
  // needed for the next level, 499 experience is accepted and 500 refused; a base at 31 is refused
  // outright.
  return base->src.lvl() == roleLevel && base->src.exp_lvl() < next->exp();
}

// Walks the worn pieces and collects the base behind each one that can still take experience. A
// base whose piece is not worn is left out, even if it could grow. The result is empty without a
// role or an equipment list.
std::vector<ItemPtr> UIEquipJewelry::_GetCanStrengthenHoles() const {
  std::vector<ItemPtr> out;
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !me->mEquipList) return out;
  for (int32_t field : ItemDef::arRoleEquipJewelrys) {
    const ItemPtr piece = me->mEquipList->GetEquipByField(field);
    if (!piece || !piece->pro) continue;
    // The base sits in the equipment field 50 above the piece's subclass: a piece of subclass 201
    // would look in field 251.
    const ItemPtr base = me->mEquipList->GetEquipByField(piece->pro->subclass() + DIFF_SUBCLASS);
    if (base && CanTakeExp(base.get(), me->mRoleInfo.lvl())) out.push_back(base);
  }
  return out;
}

// Higher type, then higher level, then higher rank come first, and the lower subclass breaks a
// tie. Full ties give false both ways, as a strict weak ordering needs, so stable_sort leaves them
// in their incoming order.
bool UIEquipJewelry::_CompareRank(const JewelryItem& a, const JewelryItem& b) {
  if (&a == &b) return false;
  if (a.jewelryType != b.jewelryType) return a.jewelryType > b.jewelryType;
  if (Level(a) != Level(b)) return Level(a) > Level(b);
  if (Rank(a) != Rank(b)) return Rank(a) > Rank(b);
  return Sub(a) < Sub(b);
}

bool UIEquipJewelry::_CompareTypeAndRank(const JewelryItem& a, const JewelryItem& b) {
  if (&a == &b) return false;
  // Pieces for which CanEquip() is false sort ahead of the others; _CompareRank orders the pieces
  // within each of the two groups.
  if (a.CanEquip() != b.CanEquip()) return !a.CanEquip();
  return _CompareRank(a, b);
}

// Rank rises here, the opposite direction to _CompareRank.
bool UIEquipJewelry::_CompareStone(const JewelryItem& a, const JewelryItem& b) {
  if (&a == &b) return false;
  if (Rank(a) != Rank(b)) return Rank(a) < Rank(b);
  return Sub(a) < Sub(b);
}

// Puts the lowest base level first, with the lower subclass deciding between equal levels.
bool UIEquipJewelry::_CompareHole(const Item& a, const Item& b) {
  if (&a == &b) return false;
  if (a.src.lvl() != b.src.lvl()) return a.src.lvl() < b.src.lvl();
  return Sub(a) < Sub(b);
}

std::vector<UIEquipJewelry::JewelryPtr> UIEquipJewelry::SortedJewelryList() {
  auto list = PlayerItemUtils::GetJewelryList();
  std::stable_sort(list.begin(), list.end(),
                   [](const JewelryPtr& a, const JewelryPtr& b) { return _CompareTypeAndRank(*a, *b); });
  return list;
}

// Compares each rolled attribute of the worn grail with the last entry of its attribute group. One
// attribute below that level is enough for false: with a last level of 10, levels 10, 10 and 9 are
// not the maximum.
bool UIEquipJewelry::_IsGralMaxLevel() const {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !me->mEquipList) return false;
  const ItemPtr grail = me->mEquipList->GetEquipByField(UIGrail::kFieldGrail);
  // A missing grail, or one without attributes, counts as not at maximum, so it does not suppress
  // the grail dot in _CheckNotif.
  if (!grail || !grail->pro || grail->src.rnd_attr().item_size() == 0) return false;
  const auto* group = EquipItemProMgr::Instance().GetEqAttrGroup(grail->pro->attr_idx());
  if (!group) return false;
  const auto* last = EquipItemProMgr::AttrGroupForEq::GetConfigLastAttr(&group->lstLvlAttr);
  // With no last entry there is no level left to reach, so the grail is treated as finished.
  if (!last) return true;
  for (const Def::ItemAttr& a : grail->src.rnd_attr().item())
    if (a.lvl() < last->lvl()) return false;
  return true;
}

// Counts the pieces that are not refine material, are not above the role's level and have a worn
// piece in the field of their own subclass. With a role at level 40 and that field filled, pieces
// of level 30 and 45 give 1.
int32_t UIEquipJewelry::_GetCountByOneKeyStrength(const std::vector<JewelryPtr>& list) const {
  MainRole* me = PlayerManager::CurMainRole();
  if (list.empty() || !me || !me->mEquipList) return 0;
  int32_t n = 0;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const JewelryItem& j = **it;
    if (IsRefineMaterial(j) || me->mRoleInfo.lvl() < Level(j)) continue;
    if (me->mEquipList->GetEquipByField(Sub(j))) ++n;
  }
  return n;
}

// ---- the bag list ----

void UIEquipJewelry::_CheckNotif() {
  if (objJewelry) FormKit::Show(objJewelry, PlayerItemUtils::HaveJewerlyCanEquipOrWash());
  if (objJewPart) FormKit::Show(objJewPart, PlayerItemUtils::HaveJewerlyPartCanCombine());
  // Computed once because two dots depend on it: a stone is of use only when some base behind a
  // worn piece can take experience.
  const bool stoneFeed = !_GetCanStrengthenHoles().empty() && !PlayerItemUtils::GetJewelryStuffList(kSubclassStone).empty();
  if (objStrengthStone) FormKit::Show(objStrengthStone, stoneFeed);
  if (objGrail) FormKit::Show(objGrail, !PlayerItemUtils::GetJewelryByRank({5}).empty() && !_IsGralMaxLevel());
  if (engine::GameObject* dot = objOneKeyStrength.Get()) {
    // Hidden first so that the parts tab, which has no branch below, ends up without the dot.
    FormKit::Show(dot, false);
    UIToggleGroup* tabs = tggAllType.Get();
    const widgets::Toggle* cur = tabs ? tabs->tgCur.Get() : nullptr;
    if (cur && cur == tgJewerly.Get())
      FormKit::Show(dot, _GetCountByOneKeyStrength(PlayerItemUtils::GetJewelryByRank({1, 2, 3, 4})) > 0);
    else if (cur && cur == tgStrengthenStone.Get())
      FormKit::Show(dot, stoneFeed);
  }
}

// Rebuilds everything that depends on the current tab. The dots and the one-key buttons are
// updated before the list widgets are checked, so they stay right even when a list cannot be
// filled.
void UIEquipJewelry::ShowPackageJewelry() {
  _CheckNotif();
  UIToggleGroup* tabs = tggAllType.Get();
  if (!tabs) return;
  const widgets::Toggle* cur = tabs->tgCur.Get();
  const bool wearable = cur && cur == tgJewerly.Get();
  const bool parts = cur && cur == tgJewStuff.Get();
  const bool stones = cur && cur == tgStrengthenStone.Get();
  FormKit::Show(trOneKeySell, wearable);
  FormKit::Show(trOneKeyStrength, wearable || stones);
  std::vector<JewelryPtr> list;
  bool any = true;
  if (wearable) {
    _SetJewStoneActive(false);
    mChoseStone.Reset();
    list = SortedJewelryList();
  } else if (parts || stones) {
    // The stones tab keeps its chosen stone, as this method also runs after every bag event and
    // would otherwise drop the choice between two feeds.
    if (parts) {
      _SetJewStoneActive(false);
      mChoseStone.Reset();
    }
    list = PlayerItemUtils::GetJewelryStuffList(parts ? kSubclassPart : kSubclassStone);
    std::stable_sort(list.begin(), list.end(), [](const JewelryPtr& a, const JewelryPtr& b) { return _CompareRank(*a, *b); });
  } else {
    any = false;
  }
  UIRoleEquipPl* panel = mUIRoleEquip.Get();
  // Each refill switches the experience display off. A caller that wants it visible has to call
  // SetJewelryExp after this method, as OnItemOper does through _RefreshItemExp.
  if (panel) panel->SetJewelryExp(false, {}, 0);
  // All six list widgets are required, although a tab uses only three of them.
  if (!any || !uilstJew || !grJew || !szAll || !uiStuff || !grStuff || !szStuff) return;
  if (parts) {
    // Parts have their own scroll view; wearable pieces and stones share the other. The one not in
    // use is hidden before the other is filled.
    FormKit::Show(szAll, false);
    _ShowPackageContent(uiStuff.Get(), grStuff.Get(), szStuff.Get(), list);
  } else {
    FormKit::Show(szStuff, false);
    _ShowPackageContent(uilstJew.Get(), grJew.Get(), szAll.Get(), list);
  }
}

void UIEquipJewelry::_ShowPackageContent(UIList* uilst, UIGrid* grItem, widgets::ScrollView* svItem,
                                         const std::vector<JewelryPtr>& lstJewsItem) {
  FormKit::Show(svItem, true);
  const int items = static_cast<int>(lstJewsItem.size());
  const bool parts = uilst == uiStuff.Get();
  // Parts get one cell per item up to the maximum, while the other lists are padded to the
  // minimum. With limits 20 and 100, 7 stones make 20 cells, 13 of them blank, and 130 stones show
  // the first 100. std::clamp requires the minimum not to exceed the maximum.
  const int cells = parts ? std::min(nMaxShowJewPackage, items) : std::clamp(items, nMinItemBtn, nMaxShowJewPackage);
  // Cells must exist before the grid places them and before the loop below fills them; the scroll
  // position is reset on each refill.
  uilst->Duplicate(cells);
  grItem->Reposition();
  svItem->ResetPosition();
  for (int i = 0; i < uilst->ActiveCount(); ++i) {
    auto* cell = dynamic_cast<UIJewelryItemButton*>(uilst->At(i));
    if (!cell) continue;
    if (i < items) cell->ShowItemContent(lstJewsItem[static_cast<size_t>(i)]);
    else cell->ShowNullItem();
  }
}

void UIEquipJewelry::OnSelectTab(widgets::Toggle* tg) {
  UIToggleGroup* tabs = tggAllType.Get();
  // Only the toggle that is now current causes a refill, so a message from any other toggle of the
  // group is ignored.
  if (!tg || !tabs || tabs->tgCur.Get() != tg) return;
  ShowPackageJewelry();
}

void UIEquipJewelry::_SetJewStoneActive(bool active) {
  if (UIJewelryItemButton* stone = mChoseStone.Get()) stone->ShowAsEquipped(active);
}

// ---- clicks ----

void UIEquipJewelry::InvokeViewItem(UIJewelryItemButton* btn) {
  if (!btn) return;
  UIToggleGroup* tabs = tggAllType.Get();
  const widgets::Toggle* cur = tabs ? tabs->tgCur.Get() : nullptr;
  if (cur && cur == tgStrengthenStone.Get()) {
    // The old mark is removed while mChoseStone still names the old cell; after the reassignment
    // below that cell could no longer be reached.
    _SetJewStoneActive(false);
    UIJewelryItemButton* chosen = mChoseStone.Get();
    // Items are compared, not cells, so pressing the stone that is already chosen takes the choice
    // back.
    if (!chosen || chosen->mItem != btn->mItem) {
      mChoseStone = btn;
      btn->ShowAsEquipped(true);
    } else {
      mChoseStone.Reset();
    }
    // The bases' experience is displayed only while a stone is chosen, so this has to follow the
    // change to mChoseStone.
    if (UIRoleEquipPl* panel = mUIRoleEquip.Get()) panel->SetJewelryExp(static_cast<bool>(mChoseStone), {}, 0);
  } else if (cur && cur == tgJewStuff.Get()) {
    UILobby* hub = Lobby::UI();
    if (hub && btn->mItem) hub->InvokeItemGetMethod(btn->mItem, 5);
  } else if (cur && cur == tgJewerly.Get()) {
    UILobby* hub = Lobby::UI();
    UILuaNode* node = hub ? hub->mLuaUILobby.Get() : nullptr;
    // An empty cell still reaches the script, with an empty value in place of the item.
    if (node && node->mScrObj)
      node->mScrObj->CallMember("InvokeItemJewelryed",
                                {btn->mItem ? lua::LuaValue::Object(btn->mItem) : lua::LuaValue(), lua::LuaValue(0)});
  }
}

void UIEquipJewelry::OnViewItem(UIItemButton* btn) {
  if (!btn || !btn->mItem) return;
  UILobby* hub = Lobby::UI();
  UILuaNode* node = hub ? hub->mLuaUILobby.Get() : nullptr;
  if (node && node->mScrObj) node->mScrObj->CallMember("InvokeItemJewelry", {lua::LuaValue::Object(btn->mItem), lua::LuaValue(0)});
}

// Builds and sends one operation request. Items are copied into the message, so the pointers need
// to last only for the call, but none may be null. An id of 0 is left unset, and without a network
// manager nothing is sent.
void UIEquipJewelry::_SendOper(int32_t oper, int64_t id, const std::vector<const Def::Item*>& items) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::OperItems::Req req;
  if (id) req.set_id(id);
  req.set_oper(oper);
  for (const Def::Item* it : items) *req.add_item() = *it;
  net->SendPack("Msg.OperItems.Req", req);
}

// Feeds the chosen stone into the base behind the pressed piece. The level rule is checked here
// first, so a base that cannot grow gives a message and no request.
void UIEquipJewelry::InvokeStrengthenJew(UIItemButton* btn) {
  if (!btn) return;
  UIJewelryItemButton* stone = mChoseStone.Get();
  if (!stone || !stone->mItem) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "EquipJewelry StrengthenStone's mChoseStone is null ");
    return;
  }
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !me->mEquipList || !btn->mItem || !btn->mItem->pro) return;
  const int32_t field = btn->mItem->pro->subclass() + DIFF_SUBCLASS;
  const ItemPtr base = me->mEquipList->GetEquipByField(field);
  if (!base) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, TextFormat::Format("the jewelry hole's subclass {0} is not equiped", field));
    return;
  }
  if (!CanTakeExp(base.get(), me->mRoleInfo.lvl())) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(sCantStrengthen, base->name()), ClientSettings::clErrorMsg);
    return;
  }
  // The base is the target, named by its id, and the stone is the item given to it. The wait block
  // goes up after the request, and the result arrives through OnItemOper.
  _SendOper(kEventBaseUpgrade, base->src.id(), {&stone->mItem->src});
  UIWaitBlock::ShowUI(sStrengthening);
}

void UIEquipJewelry::OnClickLock() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  const int32_t limit = ItemFieldLimitConf::Instance().Find(25);
  if (me->mRoleInfo.lvl() < limit) HUDInfo::ShowErrorMsg(TextFormat::FormatData(sToOpen, limit), ClientSettings::clErrorMsg);
}

// Reaching the required level is enough: with 40 required, 39 leaves the button disabled with the
// level text over it, and 40 enables it and hides the text.
void UIEquipJewelry::_RefreshGrailButton() {
  MainRole* me = PlayerManager::CurMainRole();
  widgets::Button* btn = btnGrail.Get();
  widgets::Label* label = txtGrailOpenLvl.Get();
  if (!me || !btn || !label) return;
  const int32_t level = CounterConf::Instance().GetCounterValue(kCounterGrailLevel, 15);
  const bool open = me->mRoleInfo.lvl() >= level;
  btn->SetIsEnabled(open);
  FormKit::Show(label, !open);
  if (!open) label->SetText(TextFormat::FormatData(sOpenGrail, level));
}

void UIEquipJewelry::OnOpenGrail() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUIEquipGrail();
}

// ---- replies ----

void UIEquipJewelry::OnItemAdd(const ItemPtr&, int32_t) { ShowPackageJewelry(); }
void UIEquipJewelry::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) { ShowPackageJewelry(); }
void UIEquipJewelry::OnItemDel(const ItemPtr&, int32_t) { ShowPackageJewelry(); }
void UIEquipJewelry::OnGainItemList(const std::vector<ItemIdxNumPair>&, int32_t) { ShowPackageJewelry(); }

// Returns the first item in the reply with a field other than 0, or null if there is none. The
// pointer leads into the reply and is valid only as long as the reply is.
const Def::Item* UIEquipJewelry::FindOperItemSrc(const Msg::OperItems::Res& oper) {
  for (const Def::Item& it : oper.item())
    if (it.field() != 0) return &it;
  return nullptr;
}

void UIEquipJewelry::_ShowJewBaseUpgradeSucc(const Msg::OperItems::Res& oper) {
  const Def::Item* src = FindOperItemSrc(oper);
  UIRoleEquipPl* panel = mUIRoleEquip.Get();
  if (!src || !panel) return;
  // Reverses the step from piece to base, because the panel's slots go by the piece: a base in
  // field 251 plays its effect on slot 201.
  if (UIRoleEquipSlot* cell = panel->GetSlotByField(src->field() - DIFF_SUBCLASS))
    if (auto* eff = cell->gameObject()->GetComponent<UIEffectObjSpawn>()) eff->PlayEffect();
}

void UIEquipJewelry::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  const bool ok = res.code() == 0;
  const bool baseFeed = res.oper() == kEventBaseUpgrade || res.oper() == kEventBaseBatchUpgrade;
  if (ok) {
    PubAudioPlayer* audio = PubAudioPlayer::Cur();
    if (res.oper() == kEventItemArm && audio) audio->PlaySound("ui/jew_arm", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
    if (res.oper() == kEventJewelryRefine && audio) audio->PlaySound("ui/jew_str", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
    if (baseFeed) _ShowJewBaseUpgradeSucc(res);
  }
  // Runs for refused operations too. It must come before _RefreshItemExp, since the refill
  // switches off the experience display which that call turns on.
  ShowPackageJewelry();
  if (ok && baseFeed) _RefreshItemExp();
}

// Chooses what follows a successful feed. On the stones tab, a stone with some of its stack left
// keeps the display open for another feed, and a used-up one runs the bar animation. On the
// wearable tab the flying effect comes first and starts the bars itself.
void UIEquipJewelry::_RefreshItemExp() {
  UIToggleGroup* tabs = tggAllType.Get();
  const widgets::Toggle* cur = tabs ? tabs->tgCur.Get() : nullptr;
  if (cur && cur == tgStrengthenStone.Get()) {
    UIJewelryItemButton* stone = mChoseStone.Get();
    UIRoleEquipPl* panel = mUIRoleEquip.Get();
    if (stone && stone->mItem && stone->mItem->src.stack() > 0 && panel) {
      panel->SetJewelryExp(true, {}, 0);
      return;
    }
    StartCoroutine(crPlayExpProgBarAnim());
  } else if (cur && cur == tgJewerly.Get()) {
    StartCoroutine(crPlayEffet());
  }
}

void UIEquipJewelry::_PlayEffect(UIEffectObjSpawn* obj) {
  if (!obj) return;
  // An inactive object is activated instead of played.
  if (obj->gameObject()->activeInHierarchy()) obj->PlayEffect();
  else obj->gameObject()->SetActive(true);
}

// Plays the burst, sends one effect per entry of lstStrengthSubclass to its slot, then starts the
// bars.
engine::Routine UIEquipJewelry::crPlayEffet() {
  if (!uilstEffFly) co_return;
  _PlayEffect(effStr.Get());
  co_await engine::WaitForSeconds(0.85f);
  // The handles are resolved again after the wait, as the widgets may have been destroyed in the
  // meantime.
  UIList* fly = uilstEffFly.Get();
  if (!fly) co_return;
  fly->Duplicate(static_cast<int>(lstStrengthSubclass.size()));
  UIRoleEquipPl* panel = mUIRoleEquip.Get();
  for (int i = 0; i < fly->ActiveCount() && i < static_cast<int>(lstStrengthSubclass.size()); ++i) {
    UIListItem* cell = fly->At(i);
    if (!cell) continue;
    // Stays at the origin when the panel, the slot or its button is missing, so the effect still
    // has a target.
    engine::Vector3 target{};
    if (UIRoleEquipSlot* slot = panel ? panel->GetSlotByField(lstStrengthSubclass[static_cast<size_t>(i)]) : nullptr)
      if (UIItemButton* btn = slot->btnEquip.Get()) target = btn->gameObject()->transform()->position();
    cell->gameObject()->transform()->SetPosition({});
    if (auto* eff = cell->gameObject()->GetComponent<UIEffectObjSpawn>()) eff->PlayEffect();
    UIUtils::BeginTweenPositionPara(cell->gameObject(), 1.0f, target, {0.2f, 0, 0}, true);
  }
  // Matches the tween's one second, so the cells are removed only after they have arrived.
  co_await engine::WaitForSeconds(1.0f);
  StartCoroutine(crPlayExpProgBarAnim());
  if (UIList* still = uilstEffFly.Get()) still->Duplicate(0);
}

// Raises v in steps of 0.05 every 0.05 seconds, about one second in all, then switches the display
// off. The loop ends on v alone, so it finishes even if the panel disappears.
engine::Routine UIEquipJewelry::crPlayExpProgBarAnim() {
  float v = 0.05f;
  if (UIRoleEquipPl* panel = mUIRoleEquip.Get()) panel->SetJewelryExp(false, lstStrengthSubclass, v);
  while (true) {
    UIRoleEquipPl* panel = mUIRoleEquip.Get();
    // Tested before the increment, so the last value passed on is about 1 and stays visible for
    // one more wait before the display is cleared.
    if (v >= 1) {
      if (panel) panel->SetJewelryExp(false, {}, 0);
      co_return;
    }
    v += 0.05f;
    // The first turn gets here without waiting, so the 0.05 set before the loop is replaced by
    // 0.10 straight away.
    if (panel) panel->SetJewelryExp(false, lstStrengthSubclass, v);
    co_await engine::WaitForSeconds(0.05f);
  }
}

// Maps a widget message to its handler by exact name, so a handler renamed in code still answers
// to the string given here. An argument of the wrong component type becomes null, which the click
// handlers must accept. False means the name was not recognised.
bool UIEquipJewelry::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnClose") OnClose();
  else if (name == "OnSelectTab") OnSelectTab(c ? dynamic_cast<widgets::Toggle*>(c) : nullptr);
  else if (name == "InvokeViewItem") InvokeViewItem(c ? dynamic_cast<UIJewelryItemButton*>(c) : nullptr);
  else if (name == "OnViewItem") OnViewItem(c ? dynamic_cast<UIItemButton*>(c) : nullptr);
  else if (name == "InvokeStrengthenJew") InvokeStrengthenJew(c ? dynamic_cast<UIItemButton*>(c) : nullptr);
  else if (name == "OnClickLock") OnClickLock();
  else if (name == "OnBtnViewRules") OnBtnViewRules();
  else if (name == "OnBtnHideRules") OnBtnHideRules();
  else if (name == "OnOpenGrail") OnOpenGrail();
  else if (name == "OnOneKeyToSell") OnOneKeyToSell();
  else if (name == "OnOneKeyToStrength") OnOneKeyToStrength();
  else if (name == "OnSureToSell") OnSureToSell();
  else if (name == "OnCancelToSell") OnCancelToSell();
  else if (name == "OnSelTab") OnSelTab();
  else if (name == "OnSelRankTab") OnSelRankTab(c ? dynamic_cast<widgets::Toggle*>(c) : nullptr);
  else return false;
  return true;
}
