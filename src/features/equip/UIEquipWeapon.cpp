/*
 * Runs the weapon form from show to hide: _OnShow joins the equipment, bag and operation events,
 * reads the worn weapon into mEquippedWeapon and repaints each part, and _OnHide leaves the events
 * and destroys the model. The listener callbacks rerun the same _Refresh methods, which rebuild
 * whole lists instead of patching single cells. mEquippedWeapon is the state they share, so
 * _ReadWornWeapon has to run before whatever paints the name, the model or the develop dot. The
 * bag list and the fragment list take turns, and filling one empties the other. Widget clicks and
 * drags come in by name through ReceiveMessage.
 */
#include "features/equip/UIEquipWeapon.h"

#include <algorithm>

#include "Msg/CombineItem.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerResMgr.h"
#include "actor/RoleUtils.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/equip/UIJewelryItemButton.h"
#include "features/equip/WeaponDevelopCosts.h"
#include "features/equip/WeaponFormSupport.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/EquipItem.h"
#include "item/EquipItemProMgr.h"
#include "item/ItemLuaBinding.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "script/ScriptObject.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIMessageBox.h"

using namespace weaponform;

namespace {
// These three read 0 for an item without a configuration record, so such an item sorts behind
// those of positive rank instead of crashing the comparison.
int32_t Rank(const Item& it) { return it.pro ? it.pro->rank() : 0; }
int32_t Subclass(const Item& it) { return it.pro ? it.pro->subclass() : 0; }
int32_t Level(const Item& it) { return it.pro ? it.pro->level() : 0; }
// Without a main role the level is 0, so an empty add-on slot with any positive opening level is
// drawn as locked.
int32_t RoleLevel() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->mRoleInfo.lvl() : 0;
}
void PlayUiSound(const char* name) {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound(name, 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}
}  // namespace

// The strings are keys of their own: renaming a member leaves its key as it is, odd spellings such
// as m_fightSOulList included.
void UIEquipWeapon::RegisterFields(engine::ComponentTypeBuilder<UIEquipWeapon>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("nMinItemBtn", &UIEquipWeapon::nMinItemBtn)
      .Field("uilstPackItem", &UIEquipWeapon::uilstPackItem)
      .Field("grPackItem", &UIEquipWeapon::grPackItem)
      .Field("svPackItem", &UIEquipWeapon::svPackItem)
      .Field("txtName", &UIEquipWeapon::txtName)
      .Field("uilstMtrl", &UIEquipWeapon::uilstMtrl)
      .Field("grMtrl", &UIEquipWeapon::grMtrl)
      .Field("plViewRules", &UIEquipWeapon::plViewRules)
      .Field("trWeaponModelRoot", &UIEquipWeapon::trWeaponModelRoot)
      .Field("mMiniSceneCam", &UIEquipWeapon::mMiniSceneCam)
      .Field("plStr", &UIEquipWeapon::plStr)
      .Field("plStrEx", &UIEquipWeapon::plStrEx)
      .Field("plRecycle", &UIEquipWeapon::plRecycle)
      .Field("btnFightSoul", &UIEquipWeapon::btnFightSoul)
      .Field("picFightSoulLock", &UIEquipWeapon::picFightSoulLock)
      .Field("txtFightSoulOpenLvl", &UIEquipWeapon::txtFightSoulOpenLvl)
      .Field("effFightSoulLv10", &UIEquipWeapon::effFightSoulLv10)
      .Field("m_fightSoulGrid", &UIEquipWeapon::m_fightSoulGrid)
      .Field("m_fightSOulList", &UIEquipWeapon::m_fightSOulList)
      .Field("btnInDefence", &UIEquipWeapon::btnInDefence)
      .Field("picInDefenceLock", &UIEquipWeapon::picInDefenceLock)
      .Field("txtInDefenceOpenLvl", &UIEquipWeapon::txtInDefenceOpenLvl)
      .Field("effInDefenceLv10", &UIEquipWeapon::effInDefenceLv10)
      .Field("m_defenceGrid", &UIEquipWeapon::m_defenceGrid)
      .Field("m_defenceList", &UIEquipWeapon::m_defenceList)
      .Field("goNotifDevelop", &UIEquipWeapon::goNotifDevelop)
      .Field("m_NotifyDefence", &UIEquipWeapon::m_NotifyDefence)
      .Field("m_NotifyFightSoul", &UIEquipWeapon::m_NotifyFightSoul)
      .Field("m_NotifyMtr", &UIEquipWeapon::m_NotifyMtr)
      .Field("m_TgAll", &UIEquipWeapon::m_TgAll)
      .Field("m_cbWeapon", &UIEquipWeapon::m_cbWeapon)
      .Field("m_cbWeaponMtr", &UIEquipWeapon::m_cbWeaponMtr)
      .Field("m_ListMtr", &UIEquipWeapon::m_ListMtr)
      .Field("m_GridMtr", &UIEquipWeapon::m_GridMtr)
      .Field("m_ScrollView", &UIEquipWeapon::m_ScrollView);
}

// ---------------------------------------------------------------- show and hide

void UIEquipWeapon::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  _instance = engine::Handle<UIEquipWeapon>(this);
  AddTag("FullScreen");
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) anim->Play("FadeIn", 0, 0);
  // Joined only when nothing is joined yet, so a second show without a hide between does not
  // register the form twice and double each refresh.
  if (mShown.Empty()) {
    mShown.Join(&PlayerItemUtils::MainRoleEquipList, this);
    mShown.Join(&ItemPackage::Cur, this);
    mShown.JoinInstance<ItemOPNotifier>(this);
  }
  // The rules and the three sub-panels are closed on each show, so a panel left open last time
  // does not cover the form.
  FormKit::Show(plViewRules, false);
  FormKit::Show(plStr, false);
  FormKit::Show(plStrEx, false);
  FormKit::Show(plRecycle, false);
  if (UIEquipWeaponRecycle* r = plRecycle.Get()) r->mParent = engine::Handle<UIEquipWeapon>(this);
  if (engine::Camera* cam = mMiniSceneCam.Get()) {
    // Class 103 gets its own offset, at z -8.52 instead of -19.56 and shifted sideways by -0.69.
    // With no main role the default offset is used.
    const MainRole* me = PlayerManager::CurMainRole();
    cam->transform()->SetLocalPosition(me && me->mRoleInfo.cls() == 103 ? v103CamOffset : vDefaultCamOffset);
  }
  // Has to come before the refreshes below, because the name, the model and the develop dot are
  // all drawn from mEquippedWeapon.
  _ReadWornWeapon();
  _RefreshPackItems();
  _RefreshMtrlItem();
  _RefreshEquippedWeapon();
  _RefreshAddOnEquip();
  _RefreshNotif();
  _SelectBagTabSilently();
}

// LeaveAll pairs with the joins in _OnShow: it stops callbacks to the hidden form and lets the
// next show join afresh. The static handle is emptied first, so code that looks the form up no
// longer finds it during the rest of the teardown.
void UIEquipWeapon::_OnHide() {
  _instance.Reset();
  UIForm::_OnHide();
  if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) root->ClearMiniScene();
  mShown.LeaveAll();
  _DestroyWeaponModel();
}

// The object stays active during the wait, since the fade could not be seen on an inactive one;
// status and deactivation come after it. Without an animator there is no wait and the form goes at
// once.
engine::Routine UIEquipWeapon::crHide() {
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) {
    anim->Play("FadeOut", 0, 0);
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UIEquipWeapon::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

// The result is null when there is no equipment list, the slot is empty or the item in it is not a
// WeaponItem, so users of mEquippedWeapon have to check it.
void UIEquipWeapon::_ReadWornWeapon() {
  EquipmentList* worn = PlayerItemUtils::MainRoleEquipList();
  mEquippedWeapon = worn ? std::dynamic_pointer_cast<WeaponItem>(worn->GetEquipByField(kFieldWeapon)) : nullptr;
}

// Callers have already filled the bag list themselves, so this only has to bring the tab into line
// with it; the false argument sets it apart from a tab the player picks.
void UIEquipWeapon::_SelectBagTabSilently() {
  if (UIToggleGroup* g = m_TgAll.Get()) g->SetSelection(m_cbWeapon.Get(), false);
}

// ---------------------------------------------------------------- bag list

bool UIEquipWeapon::_CompareRank(const Item& a, const Item& b) {
  // Higher rank first, then lower subclass, then higher level: rank 5 at level 1 comes before rank
  // 4 at level 60. Two items equal in all three give false both ways, which the sort requires of
  // its comparison.
  if (Rank(a) != Rank(b)) return Rank(a) > Rank(b);
  if (Subclass(a) != Subclass(b)) return Subclass(a) < Subclass(b);
  return Level(a) > Level(b);
}

// Sorting happens inside each group and the groups are then joined in a fixed order, so a top-rank
// defence still follows the lowest weapon. The two add-on field numbers serve here as subclass
// numbers too. The stable sort keeps bag order among equals, so cells do not swap places between
// refreshes. The comparison dereferences each entry, so the groups must hold no null items.
std::vector<ItemPtr> UIEquipWeapon::SortedPackItems() {
  std::vector<ItemPtr> out;
  const ItemPackage* bag = ItemPackage::Cur();
  if (!bag) return out;
  for (int32_t sub : {kSubclassWeapon, kFieldFightSoul, kFieldDefence}) {
    std::vector<ItemPtr> group = bag->GetItemsOfSubClass(sub);
    std::stable_sort(group.begin(), group.end(), [](const ItemPtr& a, const ItemPtr& b) { return _CompareRank(*a, *b); });
    out.insert(out.end(), group.begin(), group.end());
  }
  return out;
}

// Results other than those tested give an empty string, and the caller writes that as well, which
// wipes the tag a reused cell carried for its previous item.
std::string UIEquipWeapon::RecommendTag(const Item& it) {
  if (const auto* w = dynamic_cast<const WeaponItem*>(&it)) {
    const int32_t r = PlayerItemUtils::GetWeaponRecommand(w);
    return r == 1 ? GameLang::GetText(619) : r == 2 ? GameLang::GetText(620) : std::string();
  }
  if (const auto* a = dynamic_cast<const WeaponAddOnItem*>(&it))
    return PlayerItemUtils::GetWeaponAddOnRecommand(a) == 1 ? GameLang::GetText(621) : std::string();
  return {};
}

void UIEquipWeapon::_RefreshPackItems() {
  // Empties the fragment cells first, since the two lists are shown in turn. This happens even
  // when the bag list is missing and the method returns below.
  if (UIList* frag = m_ListMtr.Get()) {
    frag->Duplicate(0);
    if (UIGrid* g = m_GridMtr.Get()) g->Reposition();
  }
  UIList* lst = uilstPackItem.Get();
  UIGrid* grid = grPackItem.Get();
  if (!lst || !grid) return;
  const std::vector<ItemPtr> items = SortedPackItems();
  // Pads the grid to a minimum number of cells: with the default of 25, 7 items give 25 cells of
  // which 18 are empty, and 30 items give 30.
  lst->Duplicate(std::max(nMinItemBtn, int32_t(items.size())));
  grid->Reposition();
  // Walks the cells, not the items, so the padding cells are reached and cleared of what they
  // showed before.
  for (int i = 0; i < lst->ActiveCount(); ++i) {
    auto* cell = dynamic_cast<UIItemButton*>(lst->At(i));
    if (!cell) continue;
    if (i < int(items.size())) {
      cell->ShowItemContent(items[size_t(i)]);
      if (widgets::Label* tag = cell->txtNameNum2.Get()) tag->SetText(RecommendTag(*items[size_t(i)]));
    } else {
      cell->ShowNullItem();
    }
  }
}

void UIEquipWeapon::_RefreshMtrlItem() { weapondevelop::ShowHeldCells(grMtrl.Get(), uilstMtrl.Get(), arMtrlIdx); }

// ---------------------------------------------------------------- the worn weapon

void UIEquipWeapon::_DestroyWeaponModel() {
  // Destroyed immediately, so the old model is gone before _RefreshEquippedWeapon puts a new one
  // under the same root.
  if (engine::GameObject* go = goWeaponModel.Get()) engine().DestroyImmediate(go);
  goWeaponModel.Reset();
}

void UIEquipWeapon::_RefreshEquippedWeapon() {
  if (widgets::Label* name = txtName.Get()) {
    if (mEquippedWeapon) {
      // The suffix appears only above zero: base level 3 reads as the name followed by +3, and
      // level 0 as the bare name.
      const int32_t n = mEquippedWeapon->GetWeaponAttr().nAttrBaseLvl;
      name->SetText(n > 0 ? TextFormat::FormatData("{0} +{1}", mEquippedWeapon->name(), n) : mEquippedWeapon->name());
      name->SetColor(mEquippedWeapon->DisplayColor());
    } else {
      name->SetText("");
    }
  }
  // Runs before the checks below, so taking the weapon off also clears its model and a failed load
  // does not leave the previous one standing.
  _DestroyWeaponModel();
  engine::GameObject* root = trWeaponModelRoot.Get();
  if (!root || !mEquippedWeapon || !mEquippedWeapon->pro) return;
  const std::string& model = mEquippedWeapon->pro->model();
  // The resource group is the model name without its first two characters, so "ab123" gives "123";
  // a name of two characters or fewer gives an empty group.
  const std::string group = model.size() > 2 ? model.substr(2) : std::string();
  std::string res = model;
  const MainRole* me = PlayerManager::CurMainRole();
  const int32_t cls = me ? me->mRoleInfo.cls() : 0;
  // The suffix depends on the class and on the record's level, not on the base level shown in the
  // name. Without a matching row the plain model name is loaded.
  if (const WeaponItemLevelConf* lv = EquipItemProMgr::Instance().GetWeaponModelConfByLevel(cls, mEquippedWeapon->src.lvl()))
    res += lv->model_surfix;
  PlayerResMgr* loader = PlayerResMgr::Cur();
  auto req = loader ? loader->LoadRes(PlayerResMgr::eLoadType::weapon, group, res) : std::nullopt;
  // A failed load is only logged: the name label is already set, and the form goes on without a
  // model.
  if (!req || !req->oResult) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, GameLang::GetText(623) + res);
    return;
  }
  engine::GameObject* go = engine().Instantiate(req->oResult, root->transform());
  if (!go) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, GameLang::GetText(623) + res);
    return;
  }
  goWeaponModel = engine::Handle<engine::GameObject>(go);
  go->transform()->SetLocalPosition({0, 0, 0});
  auto* anim = go->AddComponent<engine::Animator>();
  if (auto ctrl = engine().resources().LoadAnimatorController(kWeaponAnimController)) anim->SetController(ctrl);
  // The animation state is named by the class number, so class 103 plays the state "103" and a
  // missing main role asks for "0".
  anim->Play(std::to_string(cls));
  // The new object and its children take the root's layer, so that cameras which draw the root's
  // layer draw the whole model too.
  GameUtils::SetLayerRecursive(go, root->layer());
  for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(true))
    for (const auto& m : r->materials()) RoleUtils::ValidateMaterialShader(m.get());
}

// ---------------------------------------------------------------- add-ons

int32_t UIEquipWeapon::AwakenLevel(const Item& it) {
  // The search stops at the first matching dimension, so a later one of the same type is ignored.
  // The caller uses the result directly as a number of stars.
  if (!it.src.has_rnd_attr()) return 0;
  for (const Def::ItemDimension& d : it.src.rnd_attr().dim())
    if (d.type() == 10001) return d.lvl();
  return 0;
}

// Both slots run through one routine and differ only in field number, lock text and widgets, so a
// change of rule in _RefreshAddOn applies to both.
void UIEquipWeapon::_RefreshAddOnEquip() {
  _RefreshAddOn(kFieldFightSoul, 624, btnFightSoul.Get(), picFightSoulLock.Get(), txtFightSoulOpenLvl.Get(),
                effFightSoulLv10.Get(), m_fightSOulList.Get(), m_fightSoulGrid.Get());
  _RefreshAddOn(kFieldDefence, 625, btnInDefence.Get(), picInDefenceLock.Get(), txtInDefenceOpenLvl.Get(),
                effInDefenceLv10.Get(), m_defenceList.Get(), m_defenceGrid.Get());
}

// Only the button is required; the other widgets may be missing. A worn add-on hides the lock
// without looking at the role's level; the opening level counts only for an empty slot.
void UIEquipWeapon::_RefreshAddOn(int32_t field, int32_t lockText, UIItemButton* btn, widgets::Sprite* lock,
                                  widgets::Label* openLvl, UIEffectObjSpawn* eff, UIList* stars, UIGrid* starGrid) {
  if (!btn) return;
  EquipmentList* worn = PlayerItemUtils::MainRoleEquipList();
  const ItemPtr it = worn ? worn->GetEquipByField(field) : nullptr;
  if (it) {
    btn->ShowItemContent(it);
    if (lock && openLvl) {
      FormKit::Show(lock, false);
      openLvl->SetText("");
    }
    FormKit::Show(eff, it->src.lvl() > 10);
    if (stars) stars->Duplicate(AwakenLevel(*it));
    if (starGrid) starGrid->Reposition();
    return;
  }
  btn->ShowNullItem();
  if (lock && openLvl) {
    const int32_t open = ItemFieldLimitConf::Instance().Find(field);
    // The opening level itself is enough: with a limit of 40, a role at 39 sees the lock and the
    // level text, and at 40 both are gone.
    const bool locked = RoleLevel() < open;
    FormKit::Show(lock, locked);
    openLvl->SetText(locked ? TextFormat::FormatData(GameLang::GetText(lockText), open) : std::string());
  }
  FormKit::Show(eff, false);
}

// ---------------------------------------------------------------- dots and fragments

void UIEquipWeapon::_RefreshNotif() {
  // One dot stands for two possible steps, refining or awakening. With nothing worn, both checks
  // are handed a null pointer.
  FormKit::Show(goNotifDevelop, PlayerItemUtils::WeaponCanRefine(mEquippedWeapon.get()) ||
                                      PlayerItemUtils::WeaponCanAwaken(mEquippedWeapon.get()));
  EquipmentList* worn = PlayerItemUtils::MainRoleEquipList();
  FormKit::Show(m_NotifyDefence,
                PlayerItemUtils::ItemDefenceCanAwaken(worn ? worn->GetEquipByField(kFieldDefence).get() : nullptr));
  FormKit::Show(m_NotifyFightSoul,
            PlayerItemUtils::ItemFightSoulCanAwaken(worn ? worn->GetEquipByField(kFieldFightSoul).get() : nullptr));
  bool fragment = false;
  if (const ItemPackage* bag = ItemPackage::Cur())
    for (const ItemPtr& it : bag->GetItemsOfSubClass(kSubclassFragment)) {
      const auto* rule = ItemCombineConfMgr::Instance().GetConfBySrcItem(it->src.idx());
      // Each stack is measured alone against the amount its rule needs: for 10, a stack of 9
      // leaves the dot off and one of 10 lights it, while two stacks of 6 are not added up. One
      // match is enough, so the loop ends there.
      if (rule && it->src.stack() >= rule->num_a()) {
        fragment = true;
        break;
      }
    }
  FormKit::Show(m_NotifyMtr, fragment);
}

void UIEquipWeapon::_RefreshMtrItem() {
  // The counterpart of _RefreshPackItems: the bag cells, padding included, are removed before the
  // fragments are laid out.
  if (UIList* lst = uilstPackItem.Get()) {
    lst->Duplicate(0);
    if (UIGrid* g = grPackItem.Get()) g->Reposition();
  }
  const ItemPackage* bag = ItemPackage::Cur();
  const std::vector<ItemPtr> frags = bag ? bag->GetItemsOfSubClass(kSubclassFragment) : std::vector<ItemPtr>{};
  UIList* lst = m_ListMtr.Get();
  if (frags.empty() || !lst) return;
  FormKit::Show(m_ScrollView, true);
  lst->Duplicate(int(frags.size()));
  // The grid is laid out before the scroll position is reset, so the reset works with the new set
  // of cells and not the old one.
  if (UIGrid* g = m_GridMtr.Get()) g->Reposition();
  if (widgets::ScrollView* sv = m_ScrollView.Get()) sv->ResetPosition();
  for (int i = 0; i < lst->ActiveCount() && i < int(frags.size()); ++i)
    if (auto* cell = dynamic_cast<UIJewelryItemButton*>(lst->At(i))) cell->ShowItemContentFightSoul(frags[size_t(i)]);
}

// A toggle that is being switched off is ignored, as is one the group does not hold as its
// selection, so one change of tab does not fill both lists. A toggle other than m_cbWeapon leads
// to the fragments.
void UIEquipWeapon::OnSelectTab(widgets::Toggle* tg) {
  UIToggleGroup* g = m_TgAll.Get();
  if (!tg || !tg->value()) return;
  if (g && g->GetSelection() != tg) return;
  LogMgr::Log(LogMgr::LOG_UI, "UIEquipWeapon: tab " + tg->gameObject()->name());
  if (tg == m_cbWeapon.Get()) _RefreshPackItems();
  else _RefreshMtrItem();
}

// ---------------------------------------------------------------- controls

void UIEquipWeapon::InvokeViewItem(UIItemButton* btn) {
  UILobby* hub = Lobby::UI();
  if (!btn || !hub) return;
  // The same cell message means two things: on the fragment tab a click asks how to get the item,
  // elsewhere it opens the item view next to the clicked cell.
  if (m_cbWeaponMtr && m_cbWeaponMtr->value()) {
    if (btn->mItem) hub->InvokeItemGetMethod(btn->mItem, 5);
    return;
  }
  hub->InvokeViewItem(btn->mItem, btn->transform(), static_cast<int32_t>(UIItemViewType::equip));
}

// The temporary item exists only to name what is asked about, so the bag need not hold one.
// InvokeViewRightItem works the same way.
void UIEquipWeapon::InvokeViewLeftItem() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeItemGetMethod(Item::CreateTempItem(135001, 1), 2);
}

void UIEquipWeapon::InvokeViewRightItem() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeItemGetMethod(Item::CreateTempItem(136001, 1), 2);
}

void UIEquipWeapon::OnViewItem(UIItemButton* btn) {
  if (!btn) return;
  UILobby* hub = Lobby::UI();
  UILuaNode* node = hub ? hub->mLuaUILobby.Get() : nullptr;
  // The view is opened by a Lua member, so until the hub's script object exists the click is
  // dropped without a message.
  if (!node || !node->mScrObj) return;
  node->mScrObj->CallMember("InvokeItemJewelry", {lua::LuaValue::Object(btn->mItem), lua::LuaValue(0)});
}

void UIEquipWeapon::OnBtnCurWeapon() {
  if (UILobby* hub = Lobby::UI(); hub && mEquippedWeapon) hub->InvokeViewItem(mEquippedWeapon, nullptr, 2);
}

void UIEquipWeapon::OnBtnStrLvl() {
  if (!mEquippedWeapon) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(626));
    return;
  }
  InvokeUIStrLvl(mEquippedWeapon);
}

void UIEquipWeapon::InvokeUIStrLvl(const ItemPtr& it) {
  // Calls ShowItem alone, without the FormKit::Show that OnBtnStrExtra makes first; showUIStrlvl
  // is the separate message that shows this panel.
  if (UIEquipWeaponStr* p = plStr.Get(); p && it) p->ShowItem(it);
}

void UIEquipWeapon::showUIStrlvl() { FormKit::Show(plStr, true); }

void UIEquipWeapon::OnBtnStrExtra() {
  if (!mEquippedWeapon) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(627));
    return;
  }
  const int32_t v = CounterConf::Instance().GetCounterValue(kCounterExtraOpen, 0);
  const WeaponItem::WeaponAttr a = mEquippedWeapon->GetWeaponAttr();
  // Tested before the level, so a weapon without extra attributes gets this message whatever its
  // level. Both messages carry the required level v.
  if (a.lstExAttr.empty()) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(628), v));
    return;
  }
  // Reaching the threshold is enough: with v at 20, base level 19 is refused and 20 opens the
  // panel.
  if (a.nAttrBaseLvl < v) {
    HUDInfo::ShowErrorMsg(TextFormat::FormatData(GameLang::GetText(629), v));
    return;
  }
  if (UIEquipWeaponStrEx* p = plStrEx.Get()) {
    FormKit::Show(p, true);
    p->ShowItem(mEquippedWeapon);
  }
}

void UIEquipWeapon::OnBtnShowRecycle() {
  UIEquipWeaponRecycle* p = plRecycle.Get();
  if (!p) return;
  FormKit::Show(p, true);
  p->Show();
}

void UIEquipWeapon::OnBtnFuse() {
  if (!mEquippedWeapon) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(630));
    return;
  }
  // The std::any holds a std::shared_ptr<WeaponItem>, and any_cast matches the exact type, so the
  // receiver has to ask for that type and not for ItemPtr.
  if (UILobby* hub = Lobby::UI()) hub->InvokeUIWeaponDevelop(std::any(mEquippedWeapon));
}

// The level in the text comes from the same table that _RefreshAddOn compares against, so the
// notice and the lock agree. OnBtnInDefenceLock does the same for the other slot.
void UIEquipWeapon::OnBtnFightSoulLock() {
  UIMessageBox::ShowMessage(GameLang::GetText(631),
                            TextFormat::FormatData(GameLang::GetText(1121), ItemFieldLimitConf::Instance().Find(kFieldFightSoul)));
  UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
}

void UIEquipWeapon::OnBtnInDefenceLock() {
  UIMessageBox::ShowMessage(GameLang::GetText(632),
                            TextFormat::FormatData(GameLang::GetText(1122), ItemFieldLimitConf::Instance().Find(kFieldDefence)));
  UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
}

void UIEquipWeapon::OnBtnViewRules() { FormKit::Show(plViewRules, true); }
void UIEquipWeapon::OnBtnHideRules() { FormKit::Show(plViewRules, false); }

void UIEquipWeapon::OnWeaponDrag(engine::Vector2 voffset) {
  // At least 1, so a screen width of zero cannot cause a division by zero.
  const float width = static_cast<float>(std::max(1, engine().app().screenWidth));
  // A drag across the full width is one whole turn: 480 pixels on a 1920 wide screen add 90
  // degrees, taking the starting 90 to 180. The angle adds up over drags and is not wrapped at
  // 360.
  fLastRoleRotate += voffset.x / width * 360.0f;
  // Turns the model's parent and not the model, so a weapon swapped in later under the same root
  // keeps the angle the player set.
  if (engine::GameObject* go = goWeaponModel.Get())
    if (engine::Transform* parent = go->transform()->parent()) parent->SetEulerAngles({0, fLastRoleRotate, 0});
}

// ---------------------------------------------------------------- listeners

void UIEquipWeapon::OnEquipUpdate(const ItemPtr& itold, const ItemPtr& it) {
  if (!it) {
    _RefreshAddOnEquip();
    _RefreshPackItems();
    _RefreshMtrlItem();
    return;
  }
  if (Subclass(*it) == kSubclassWeapon) {
    // The old pointer is kept to compare objects, not contents: the model is rebuilt only when a
    // different weapon object is worn, and the sound plays only if there is one now.
    const std::shared_ptr<WeaponItem> before = mEquippedWeapon;
    _ReadWornWeapon();
    if (mEquippedWeapon != before) {
      _RefreshEquippedWeapon();
      if (mEquippedWeapon) PlayUiSound("ui/weaponarm");
    }
    _RefreshAddOnEquip();
    _RefreshPackItems();
    _RefreshMtrlItem();
    _RefreshNotif();
    return;
  }
  _RefreshAddOnEquip();
  _RefreshPackItems();
  _RefreshMtrlItem();
  // The panel hears of the change only while it is visible and shows the item with this record id.
  // It gets both the old and the new record, to present the step between them. Items of the weapon
  // subclass have returned above.
  if (UIEquipWeaponStr* p = plStr.Get(); ActiveInHierarchy(p) && p->mItem && p->mItem->src.id() == it->src.id())
    p->ShowUpgradeRes(itold, it);
}

void UIEquipWeapon::OnItemAdd(const ItemPtr&, int32_t) {
  _RefreshPackItems();
  _RefreshMtrlItem();
  _RefreshNotif();
  // _RefreshPackItems has just emptied the fragment list, so the tab has to go back to the bag as
  // well; otherwise the fragment tab would stay selected over the bag's cells.
  _SelectBagTabSilently();
}

void UIEquipWeapon::OnItemDel(const ItemPtr&, int32_t) {
  _RefreshMtrlItem();
  _RefreshPackItems();
  _RefreshNotif();
  _SelectBagTabSilently();
}

void UIEquipWeapon::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {
  _RefreshPackItems();
  _RefreshMtrlItem();
  _RefreshNotif();
  _ReadWornWeapon();
  _SelectBagTabSilently();
}

void UIEquipWeapon::OnItemCombine(const Msg::CombineItem::Res&) { _RefreshNotif(); }

void UIEquipWeapon::OnGainItemList(const std::vector<ItemIdxNumPair>&, int32_t) { _RefreshPackItems(); }

void UIEquipWeapon::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  _RefreshPackItems();
  _RefreshMtrlItem();
  _RefreshNotif();
  // The log line and the sound belong to these two operations alone; the refreshes above run for
  // each reply, whatever its operation.
  if (res.oper() == kEventWeaponInherit || res.oper() == kEventItemFuse) {
    LogMgr::Log(LogMgr::LOG_UI, TextFormat::Format("UIEquipWeapon: {0} items recycled", res.item_size()));
    PlayUiSound("ui/weaponrecycle");
  }
  // An open strengthen panel is told last, after the form's own lists and dots are up to date.
  if (UIEquipWeaponStr* p = plStr.Get(); ActiveInHierarchy(p)) p->OnPackageUpdate();
}

bool UIEquipWeapon::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // The argument is unpacked once for all handlers. If it is not a component, or not an item
  // button, cell is null, and the handlers that take it check for that. A drag without a vector
  // counts as a zero offset and turns nothing.
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  auto* cell = c ? dynamic_cast<UIItemButton*>(c) : nullptr;
  if (name == "OnClose") OnClose();
  else if (name == "OnBtnStrLvl") OnBtnStrLvl();
  else if (name == "showUIStrlvl") showUIStrlvl();
  else if (name == "OnBtnStrExtra") OnBtnStrExtra();
  else if (name == "OnBtnFuse") OnBtnFuse();
  else if (name == "OnBtnShowRecycle") OnBtnShowRecycle();
  else if (name == "OnBtnCurWeapon") OnBtnCurWeapon();
  else if (name == "OnBtnFightSoulLock") OnBtnFightSoulLock();
  else if (name == "OnBtnInDefenceLock") OnBtnInDefenceLock();
  else if (name == "OnBtnViewRules") OnBtnViewRules();
  else if (name == "OnBtnHideRules") OnBtnHideRules();
  else if (name == "InvokeViewItem") InvokeViewItem(cell);
  else if (name == "InvokeViewLeftItem") InvokeViewLeftItem();
  else if (name == "InvokeViewRightItem") InvokeViewRightItem();
  else if (name == "OnViewItem") OnViewItem(cell);
  else if (name == "OnSelectTab") OnSelectTab(c ? dynamic_cast<widgets::Toggle*>(c) : nullptr);
  else if (name == "OnWeaponDrag") OnWeaponDrag(widgets::ArgOr<engine::Vector2>(arg, {}));
  else return false;
  // Reached only when a name matched; an unknown name returns false just above, which tells the
  // sender that the form did not handle it.
  return true;
}
