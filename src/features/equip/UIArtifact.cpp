/*
 * Drives the artifact form from two linked selections: mItmBase, the configured row picked in the
 * list, and mItem, the role's own copy, worn or in the bag, or null. InitArtifact rebuilds the
 * list and the worn artifacts in mlstActive; _RefreshArtifact derives mItem from them and
 * ShowCurrentArtifact draws the panels. Buttons arrive by name in ReceiveMessage, and those that
 * change an item send a request through _Send. The item records are not edited here: answers and
 * bag notices run the refresh again.
 */
#include "features/equip/UIArtifact.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <cmath>

#include "Msg/CombineItem.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerMainForGUI.h"
#include "actor/PlayerManager.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/skill/SkillConfMgr.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/ArtifactConf.h"
#include "item/ItemGroupConfMgr.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "item/UIAttrLines.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {

// Reads back the object's own active flag, with a missing object counting as hidden.
// ShowCurrentArtifact uses this and its component twin to learn what was switched on earlier in
// the same refresh.
bool ArtShown(const engine::Handle<engine::GameObject>& h) { return h.Get() && h.Get()->activeSelf(); }
template <class C>
bool ArtShownC(const engine::Handle<C>& h) {
  return h.Get() && h.Get()->gameObject()->activeSelf();
}

// The order of these rows is shared by the list cells, nArtifactIndex and the worn field numbers,
// so index i must mean the same artifact in all three.
std::vector<ItemProMgr::Row> ArtRows() { return ItemProMgr::Instance().GetItemsOfTypeAndSubClass(1, UIArtifact::kSubclass); }

ItemPtr ArtWornIn(int64_t field) {
  EquipmentList* worn = PlayerItemUtils::MainRoleEquipList();
  // Callers add offsets in 64 bits; the range test comes before the cast so that a too large field
  // finds nothing instead of wrapping to another slot.
  if (!worn || field < INT32_MIN || field > INT32_MAX) return nullptr;
  return worn->GetEquipByField(static_cast<int32_t>(field));
}

ItemPtr ArtBagItemOf(const std::vector<ItemPtr>& bag, int32_t idx) {
  for (const ItemPtr& it : bag)
    if (it && it->src.idx() == idx) return it;
  return nullptr;
}
ItemPtr ArtActiveOf(const std::vector<ItemPtr>& active, int32_t idx) {
  for (const ItemPtr& it : active)
    if (it && it->src.idx() == idx) return it;
  return nullptr;
}

int32_t ArtBagCount(int32_t idx) {
  ItemPackage* bag = ItemPackage::Cur();
  return bag ? bag->GetItemNum(idx) : 0;
}

// Position carries meaning: the entry at index 0 belongs to rune field 1, the one at index 5 to
// field 6. An index of 0 stands for no rune there.
std::vector<int32_t> ArtRunePairs(const Config::ArtifactBase::Item& r) {
  return {r.runes_idx_1(), r.runes_idx_2(), r.runes_idx_3(), r.runes_idx_4(), r.runes_idx_5(), r.runes_idx_6()};
}

// Halves away from zero; a table's NaN reads 0 and a value past the range its end.
int ArtRoundPercent(float dam) { return engine::Mathf::ToIntSaturated(std::round(static_cast<double>(dam) * 100.0)); }

}  // namespace

void UIArtifact::RegisterFields(engine::ComponentTypeBuilder<UIArtifact>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("uilstArtifacts", &UIArtifact::uilstArtifacts)
      .Field("grArtifacts", &UIArtifact::grArtifacts)
      .Field("szArtifact", &UIArtifact::szArtifact)
      .Field("uilstStars", &UIArtifact::uilstStars)
      .Field("grStars", &UIArtifact::grStars)
      .Field("plStars", &UIArtifact::plStars)
      .Field("uilstAttrs", &UIArtifact::uilstAttrs)
      .Field("grAttrs", &UIArtifact::grAttrs)
      .Field("transArtiAttrs", &UIArtifact::transArtiAttrs)
      .Field("uilstRunes", &UIArtifact::uilstRunes)
      .Field("grRunes", &UIArtifact::grRunes)
      .Field("transRunes", &UIArtifact::transRunes)
      .Field("transLevelUp", &UIArtifact::transLevelUp)
      .Field("transOneKeyAdd", &UIArtifact::transOneKeyAdd)
      .Field("btnLevelUp", &UIArtifact::btnLevelUp)
      .Field("picLevelUpNotif", &UIArtifact::picLevelUpNotif)
      .Field("maxLevelTxt", &UIArtifact::maxLevelTxt)
      .Field("btnActive", &UIArtifact::btnActive)
      .Field("transUpstar", &UIArtifact::transUpstar)
      .Field("btnUpStar", &UIArtifact::btnUpStar)
      .Field("btnGetRunes", &UIArtifact::btnGetRunes)
      .Field("txtItemName", &UIArtifact::txtItemName)
      .Field("txtItemNum", &UIArtifact::txtItemNum)
      .Field("proUpStarBar", &UIArtifact::proUpStarBar)
      .Field("plUpStar", &UIArtifact::plUpStar)
      .Field("picArtifact", &UIArtifact::picArtifact)
      .Field("picUpstarArtifact", &UIArtifact::picUpstarArtifact)
      .Field("txtBeforeArtifactName", &UIArtifact::txtBeforeArtifactName)
      .Field("txtAfterArtifactName", &UIArtifact::txtAfterArtifactName)
      .Field("txtItemName2", &UIArtifact::txtItemName2)
      .Field("txtItemNum2", &UIArtifact::txtItemNum2)
      .Field("proUpStarBar2", &UIArtifact::proUpStarBar2)
      .Field("uilstCoupleAttrs", &UIArtifact::uilstCoupleAttrs)
      .Field("grCoupleAttrs", &UIArtifact::grCoupleAttrs)
      .Field("txtSkillDam1", &UIArtifact::txtSkillDam1)
      .Field("txtSkillDam2", &UIArtifact::txtSkillDam2)
      .Field("mbox", &UIArtifact::mbox)
      .Field("txtArtifactName", &UIArtifact::txtArtifactName)
      .Field("picSkillIcon", &UIArtifact::picSkillIcon)
      .Field("txtSkillName", &UIArtifact::txtSkillName)
      .Field("txtSkillLevel", &UIArtifact::txtSkillLevel)
      .Field("txtSkillDesc", &UIArtifact::txtSkillDesc)
      .Field("picSkillNotif", &UIArtifact::picSkillNotif)
      .Field("transUnlockTip", &UIArtifact::transUnlockTip)
      .Field("txtOpenArtifact", &UIArtifact::txtOpenArtifact)
      .Field("uiQuestlst", &UIArtifact::uiQuestlst)
      .Field("mPlayer3D", &UIArtifact::mPlayer3D)
      .Field("trPlayerParent", &UIArtifact::trPlayerParent)
      .Field("GoArtifactUp", &UIArtifact::GoArtifactUp)
      .Field("goDetailPanel", &UIArtifact::goDetailPanel);
}

// ---------------------------------------------------------------- show and hide

void UIArtifact::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  strUpgradeTip = GameLang::GetText(kTextUpgradeTip);
  strUpgrading = GameLang::GetText(kTextUpgrading);
  strPromoting = GameLang::GetText(kTextPromoting);
  strStarInfo = GameLang::GetText(kTextStarInfo);
  AddTag("FullScreen");
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) anim->Play("FadeIn", 0, 0);
  // A second show without a hide in between finds the subscriptions still held, and the test keeps
  // the form from joining the lists twice.
  if (mShown.Empty()) {
    mShown.JoinInstance<ItemOPNotifier>(this);
    mShown.Join(&ItemPackage::Cur, this);
  }
  // The selection is cleared before InitArtifact, which then falls back to index 0, so the form
  // opens on the first artifact each time it is shown.
  mlstActive.clear();
  mItem.reset();
  mItmBase.reset();
  nArtifactIndex = 0;
  InitArtifact();
  ArtifactNotif();
  StartCoroutine(crShow());
}

// The form is already filled by InitArtifact when this starts; the main panel's rebuild follows
// half a second later.
engine::Routine UIArtifact::crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UIArtifact::_OnHide() {
  UIForm::_OnHide();
  // A level-up still waiting for its answer is forgotten here, so an answer seen in a later
  // showing cannot bring up the tip for it.
  mItemUpGrading.reset();
  mShown.LeaveAll();
}

engine::Routine UIArtifact::crHide() {
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) anim->Play("FadeOut", 0, 0);
  // The fade-out needs the object active, so the status change and the deactivation wait until the
  // fade time has passed.
  co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UIArtifact::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

void UIArtifact::_PlaySound(std::string_view clip) const {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound(clip, 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}

// A field or times of 0 is left unset in the request. Embedding a rune passes its slot as field,
// and a promotion whose missing material is paid for passes times = 1. Without a network manager
// nothing is sent or logged.
void UIArtifact::_Send(int32_t oper, int64_t id, int32_t field, int32_t times) const {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::OperItems::Req req;
  req.set_oper(oper);
  req.set_id(id);
  if (field != 0) req.set_field(field);
  if (times != 0) req.set_times(times);
  LogMgr::Log(LogMgr::LOG_UI, "UIArtifact: request " + std::to_string(oper) + " for item " + std::to_string(id) +
                                  (field ? " slot " + std::to_string(field) : std::string()) +
                                  (times ? " paid" : std::string()));
  net->SendPack("Msg.OperItems.Req", req);
}

// ---------------------------------------------------------------- list and selection

UIArtifactItemButton* UIArtifact::ArtifactEntry(int i) const {
  UIList* list = uilstArtifacts.Get();
  UIListItem* cell = list && i >= 0 && i < list->ActiveCount() ? list->At(i) : nullptr;
  return cell ? dynamic_cast<UIArtifactItemButton*>(cell) : nullptr;
}

// Counts cells from 0 while runes are numbered from 1, so rune k sits in RuneCell(k - 1).
UIArtifactItemButton* UIArtifact::RuneCell(int i) const {
  UIList* list = uilstRunes.Get();
  UIListItem* cell = list && i >= 0 && i < list->ActiveCount() ? list->At(i) : nullptr;
  return cell ? dynamic_cast<UIArtifactItemButton*>(cell) : nullptr;
}

// Rebuilds the list and mlstActive from the configured rows and the worn list, keeping the
// selection by its index. It returns before clearing mlstActive when the list, the grid or the
// main role is missing, so the earlier state then stays.
void UIArtifact::InitArtifact() {
  UIList* list = uilstArtifacts.Get();
  if (!list || !grArtifacts.Get()) return;
  if (!mItem && !mItmBase) nArtifactIndex = 0;
  if (!PlayerManager::CurMainRole()) return;
  const std::vector<ItemProMgr::Row> rows = ArtRows();
  const std::vector<ItemPtr> bag = PlayerItemUtils::GetItemListOfSubclass(kSubclass);
  mlstActive.clear();
  auto rowAt = [&](int i) { return i >= 0 && i < static_cast<int>(rows.size()) ? rows[size_t(i)] : nullptr; };
  mItmBase = rowAt(nArtifactIndex);
  list->Duplicate(static_cast<int>(rows.size()));
  grArtifacts.Get()->Reposition();
  for (size_t p = 0; p < rows.size(); ++p) {
    // Artifacts are worn nTen fields apart: the row at p = 2 sits in kFirstField + 2 * nTen. The
    // fields just above an artifact's own hold its runes, so this step must match the field + k
    // lookups further down.
    const ItemPtr active = ArtWornIn(kFirstField + int64_t(p) * nTen);
    // Only worn artifacts are collected, without gaps, so positions in mlstActive do not match row
    // positions; it is searched by item index instead.
    if (active) mlstActive.push_back(active);
    UIArtifactItemButton* entry = ArtifactEntry(static_cast<int>(p));
    if (!entry) continue;
    if (active && active->src.field() != 0) entry->ShowItemContent(active);
    else entry->ShowArtifactContent(rows[p]);
    entry->ShowSelected(static_cast<int>(p) == nArtifactIndex);
  }
  // With no artifact worn or in the bag this block is skipped, and the last _RefreshArtifact alone
  // clears mItem and draws the locked view.
  if (!mlstActive.empty() || !bag.empty()) {
    if (mItmBase)
      if (ItemPtr a = ArtActiveOf(mlstActive, mItmBase->idx())) {
        mItem = a;
        ShowCurrentArtifactStars(a->src);
      }
    mItmBase = rowAt(nArtifactIndex);
    _RefreshArtifact();
    ShowCurrentArtifact();
  }
  _RefreshArtifact();
}

// Sets mItem from the selected row and switches the controls among three states: not owned, owned
// but not activated, and worn.
void UIArtifact::_RefreshArtifact() {
  const std::vector<ItemPtr> bag = PlayerItemUtils::GetItemListOfSubclass(kSubclass);
  ItemPtr cand = mItmBase ? ArtBagItemOf(bag, mItmBase->idx()) : nullptr;
  // A worn copy replaces a bag copy of the same index, so the panels show the level and star of
  // the one in use.
  if (mItmBase)
    if (ItemPtr a = ArtActiveOf(mlstActive, mItmBase->idx())) cand = a;
  // Not owned: mItem must be emptied too, or the panels would go on showing the previously
  // selected artifact.
  if (!cand) {
    mItem.reset();
    FormKit::Show(btnActive, false);
    FormKit::Show(plStars, false);
    FormKit::Show(transUpstar, false);
  } else if (cand->src.field() != 0) {
    mItem = cand;
    FormKit::Show(btnActive, false);
    FormKit::Show(plStars, true);
    FormKit::Show(transUpstar, true);
    ShowCurrentArtifactStars(mItem->src);
  } else {
    // A field of 0 means the copy still lies in the bag, so activation is offered while stars and
    // promotion stay hidden.
    mItem = cand;
    FormKit::Show(btnActive, true);
    FormKit::Show(plStars, false);
    FormKit::Show(transUpstar, false);
  }
  // This has to come after the switches above, because ShowCurrentArtifact reads btnActive's
  // visibility to tell an unactivated artifact from a worn one.
  ShowCurrentArtifact();
}

// Brings everything into line with mItmBase: the index, the highlight, mItem and the notification
// marks. Code that changes the selection sets mItmBase and then calls this.
void UIArtifact::_ShowSelItem() {
  const int at = _GetIndex(mItmBase);
  // A row that is not found leaves the old index in place, so nArtifactIndex does not turn into
  // -1.
  if (at >= 0) nArtifactIndex = at;
  UIList* list = uilstArtifacts.Get();
  for (int i = 0; list && i < list->ActiveCount(); ++i)
    if (UIArtifactItemButton* e = ArtifactEntry(i)) e->ShowSelected(mItmBase && e->mItemBase == mItmBase);
  _RefreshArtifact();
  ArtifactNotif();
}

void UIArtifact::OnSelItem(UIArtifactItemButton* btn) {
  if (!btn) return;
  mItmBase = btn->mItemBase;
  _ShowSelItem();
  ShowCurrentArtifact();
}

// Moves one entry back and stops at the first. nArtifactIndex is not written here; _ShowSelItem
// works it out from the new row.
void UIArtifact::OnClickLeftArrow() {
  UIList* list = uilstArtifacts.Get();
  if (!list || list->ActiveCount() == 0 || nArtifactIndex <= 0) return;
  const int to = nArtifactIndex - 1;
  // The neighbour is scrolled into view before it is selected, so the highlight does not land on
  // an entry outside the panel.
  if (widgets::ScrollView* sv = szArtifact.Get())
    if (UIArtifactItemButton* e = ArtifactEntry(to)) UIUtils::DraggablePanelShowChild(sv, e);
  const auto rows = ArtRows();
  if (to >= static_cast<int>(rows.size())) return;
  mItmBase = rows[size_t(to)];
  _ShowSelItem();
}

void UIArtifact::OnClickRightArrow() {
  UIList* list = uilstArtifacts.Get();
  // With 5 entries the last step goes from 3 to 4, and at 4 this returns. An empty list gives 0 >=
  // -1 and returns as well.
  if (!list || nArtifactIndex >= list->ActiveCount() - 1) return;
  const int to = nArtifactIndex + 1;
  if (widgets::ScrollView* sv = szArtifact.Get())
    if (UIArtifactItemButton* e = ArtifactEntry(to)) UIUtils::DraggablePanelShowChild(sv, e);
  const auto rows = ArtRows();
  if (to >= static_cast<int>(rows.size())) return;
  mItmBase = rows[size_t(to)];
  _ShowSelItem();
}

int UIArtifact::_GetIndex(const ItemBaseRow& row) const {
  if (!row) return -1;
  const auto rows = ArtRows();
  // Equal item indexes count as a match even when the row pointers differ.
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i] == row || (rows[i] && rows[i]->idx() == row->idx())) return static_cast<int>(i);
  return -1;
}

int UIArtifact::_CompareItemId(const ItemPtr& a, const ItemPtr& b) {
  if (!a || !b || a == b) return 0;
  return a->src.idx() > b->src.idx() ? 1 : -1;
}

// ---------------------------------------------------------------- the selected artifact

void UIArtifact::ShowCurrentArtifact() {
  if (!mItmBase && !mItem) return;
  const int32_t idx = mItem ? mItem->src.idx() : mItmBase->idx();
  const int32_t lvl = mItem ? mItem->src.lvl() : 1;
  FormKit::SetText(txtArtifactName, mItem ? mItem->name() : mItmBase->name());
  // No row for this level is taken as the top level: the runes are hidden, the level-up button is
  // disabled and the caption changes to the maximum text.
  const Config::ArtifactBase::Item* levelRow = ArtifactConf::Instance().GetArtifactBaseByIdx(idx, lvl);
  FormKit::SetText(maxLevelTxt, GameLang::GetText(kTextLevelCaption));
  // Both controls start hidden, and the branches below turn on at most one of them.
  FormKit::Show(transOneKeyAdd, false);
  FormKit::Show(transLevelUp, false);
  if (mItem) {
    FormKit::Show(transRunes, true);
    FormKit::Show(transArtiAttrs, true);
    FormKit::Show(transUnlockTip, false);
    // The runes are handled before ShowArtifactAttr because ShowArtifactRunes fills
    // mlstEquipedRunes, whose bonuses the attribute lines add in.
    if (levelRow) {
      ShowArtifactRunes(*levelRow);
    } else {
      FormKit::Show(transRunes, false);
      if (widgets::Button* b = btnLevelUp.Get()) b->SetIsEnabled(false);
      FormKit::SetText(maxLevelTxt, GameLang::GetText(kTextMaxLevel));
    }
    ShowArtifactAttr();
    // The activate button is visible just for a bag copy; such an artifact has no worn field to
    // hang runes on, so the rune row and both controls are hidden.
    if (ArtShownC(btnActive)) {
      FormKit::Show(transLevelUp, false);
      FormKit::Show(transOneKeyAdd, false);
      FormKit::Show(transRunes, false);
    } else if (!levelRow) {
      FormKit::Show(transRunes, false);
      FormKit::Show(transOneKeyAdd, false);
    } else {
      FormKit::Show(transRunes, true);
      // A full set of runes offers the level-up; with a rune still missing the add-all button
      // takes its place.
      if (CanArtifactLevelUp()) {
        FormKit::Show(transLevelUp, true);
        FormKit::Show(transOneKeyAdd, false);
      } else {
        FormKit::Show(transLevelUp, false);
        FormKit::Show(transOneKeyAdd, ArtShown(transRunes));
      }
    }
  } else {
    FormKit::Show(transRunes, false);
    FormKit::Show(transArtiAttrs, false);
    FormKit::Show(transUnlockTip, true);
    _ShowAltarInfo();
  }
  // A model text that is not a positive number parses to 0 and leaves the 3D view as it was.
  if (mItmBase)
    if (const int32_t npc = ParseModelIndex(mItmBase->model()); npc > 0) _ShowNPCRole(npc);

  const ItemBaseRow skillRow = _GetSkillItemBase(idx, lvl);
  MainRole* me = PlayerManager::CurMainRole();
  if (!skillRow || !me) return;
  // An owned skill gives its real level and its own damage text. Otherwise the text is built for
  // level 1 from the skill's star-0 row, and it stays empty if that row is missing.
  const auto owned = me->mSkills ? me->mSkills->FindByIndex(skillRow->idx()) : nullptr;
  std::string desc;
  if (owned && txtSkillLevel.Get()) {
    FormKit::SetText(txtSkillLevel, "Lv." + std::to_string(owned->src.lvl()));
    desc = owned->GetDescWithDamage();
  } else {
    FormKit::SetText(txtSkillLevel, "Lv.1");
    if (const auto* star = SkillConfMgr::Instance().GetStarAttr(skillRow->idx(), 0))
      desc = _GetDescWithDamage(skillRow->brief(), star->dam());
  }
  FormKit::SetText(txtSkillDesc, std::move(desc));
  FormKit::SetText(txtSkillName, skillRow->name());
  if (widgets::Sprite* pic = picSkillIcon.Get()) UIUtils::SetAtlasAndSprite(pic, skillRow->icon());
}

// Turns '|' into line breaks and each #dam# mark into a percentage: with dam 0.25, "Deals #dam#
// damage" becomes "Deals 25% damage".
std::string UIArtifact::_GetDescWithDamage(std::string desc, float dam) {
  for (char& c : desc)
    if (c == '|') c = '\n';
  const std::string pct = TextFormat::FormatData("{0}%", ArtRoundPercent(dam));
  // The search goes on behind the inserted text, so what was just written is not scanned again; 5
  // is the length of the mark.
  for (size_t at = desc.find("#dam#"); at != std::string::npos; at = desc.find("#dam#", at + pct.size()))
    desc.replace(at, 5, pct);
  return desc;
}

// The artifact's ability id names an item group, and the first entry for the role's class gives
// the skill's item row. The level argument has no influence. Null means no role or no entry for
// that class.
ItemBaseRow UIArtifact::_GetSkillItemBase(int32_t idx, int32_t) const {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return nullptr;
  const Config::ArtifactBase::Item& first = ArtifactConf::Instance().GetArtifactBase(idx);
  for (const auto* g : ItemGroupConfMgr::Instance().GetGroupConfList(first.ability_id()))
    if (g && g->cls() == me->mRoleInfo.cls()) return ItemProMgr::Instance().Find(g->fix_a());
  return nullptr;
}

// Draws the star row and the promotion cost for the given record; mStuffBase is left pointing at
// the material that OnGetRunesClick later looks up.
void UIArtifact::ShowCurrentArtifactStars(const Def::Item& record) {
  UIList* list = uilstStars.Get();
  if (!list || !grStars.Get()) return;
  list->Duplicate(nTen);
  grStars.Get()->Reposition();
  const int32_t s = record.star();
  // The tier picks the star picture and changes after each ten stars: 0 gives 0, 1 to 10 give 1,
  // 11 to 20 give 2.
  const int tier = s <= 0 ? 0 : (s + 9) / 10;
  for (int i = 0; i < nTen; ++i) {
    UIListItem* cell = list->At(i);
    engine::Transform* tr = cell ? cell->transform() : nullptr;
    if (!tr) continue;
    // The cell's children are found by position, the star at 0 and the effect at 2; a template
    // with fewer children simply lacks that part.
    engine::GameObject* star = tr->childCount() > 0 ? tr->GetChild(0)->gameObject() : nullptr;
    engine::GameObject* eff = tr->childCount() > 2 ? tr->GetChild(2)->gameObject() : nullptr;
    if (auto* pic = star ? star->GetComponent<widgets::Sprite>() : nullptr) {
      // Without the UI atlas the sprite keeps its full name, as the other forms' sprites do.
      const std::string name = "Ui/Star" + std::to_string(tier);
      if (!UIUtils::SetAtlasAndSprite(pic, name)) pic->SetSpriteName(name);
    }
    FormKit::Show(eff, false);
    // Stars are lit within the current ten. At s = 13 the first 3 cells are lit with tier 2
    // pictures; at s = 20 the remainder is 0 and all ten are lit.
    const bool on = s >= 1 && (s % 10 == 0 || i + 1 <= s % 10);
    FormKit::Show(star, on);
    if (on && eventUpStar != -1 && i + 1 == s && eventUpStar == s) {
      FormKit::Show(eff, true);
      eventUpStar = -1;
    }
  }
  // The promotion row for the current star holds the cost of the next one. Without a row there is
  // nothing to promote to, so both buttons go and the maximum text is shown.
  const Config::ItemPromote::Item* row = EquipItemProMgr::Instance().GetPromoteConf(record.idx(), s);
  FormKit::Show(btnGetRunes, row != nullptr);
  FormKit::Show(btnUpStar, row != nullptr);
  if (!row) {
    FormKit::SetText(txtItemNum, GameLang::GetText(kTextMaxStar));
    return;
  }
  mStuffBase = ItemProMgr::Instance().Find(row->cost_a());
  if (!mStuffBase) return;
  FormKit::SetText(txtItemName, mStuffBase->name());
  if (txtItemNum.Get() && proUpStarBar.Get()) {
    const int32_t have = ArtBagCount(row->cost_a());
    FormKit::SetText(txtItemNum, TextFormat::FormatData("{0}/{1}", have, row->num_a()));
    // Holding 3 of 4 needed shows "3/4" and a bar at 0.75. A need of 0 gives a full bar, which
    // also avoids a division by zero.
    proUpStarBar.Get()->SetValue(row->num_a() > 0 ? float(have) / float(row->num_a()) : 1.0f);
  }
}

// Lists the base and star attributes with the worn runes' bonuses added; without an owned copy it
// uses level 1 and star 0.
void UIArtifact::ShowArtifactAttr() {
  UIList* list = uilstAttrs.Get();
  if (!list || !grAttrs.Get()) return;
  const ItemBaseRow row = mItem ? mItem->pro : mItmBase;
  if (!row) return;
  const int32_t lvl = mItem ? mItem->src.lvl() : 1;
  const int32_t star = mItem ? mItem->src.star() : 0;
  const EquipItemProMgr& conf = EquipItemProMgr::Instance();
  const auto attr = conf.GetItemAttr(row->attr_idx(), lvl);
  if (!attr) return;
  std::vector<EquipItemAttrValue> values =
      PlayerItemUtils::GetStarAndAttrValueList(attr.get(), conf.GetItemAttrByStar(row->attr_idx(), star));
  // The bonuses change values in place without adding entries, so the line count taken next stays
  // right.
  _EquipedRunesAttr(values);
  list->Duplicate(static_cast<int>(values.size()));
  grAttrs.Get()->Reposition();
  for (size_t i = 0; i < values.size(); ++i)
    if (auto* line = dynamic_cast<UIAttrLine*>(list->At(static_cast<int>(i)))) line->Show(values[i].t, values[i].v);
}

// Rests on mItem, so it is called after the selection or the item data has been refreshed.
void UIArtifact::ArtifactNotif() {
  const bool can = CanArtifactLevelUp();
  if (widgets::Button* b = btnLevelUp.Get()) b->SetIsEnabled(can);
  FormKit::Show(picLevelUpNotif, can);
  FormKit::Show(picSkillNotif, PlayerItemUtils::CanEquipArtifactSkill());
}

// The whole text must be a positive number that fits 32 bits: "1203" gives 1203, while "", "12a",
// "-5" and a number too large give 0, which the caller reads as no model.
int32_t UIArtifact::ParseModelIndex(std::string_view model) {
  int32_t v = 0;
  const char* end = model.data() + model.size();
  auto [p, ec] = std::from_chars(model.data(), end, v);
  if (ec != std::errc() || p != end || v <= 0) return 0;
  return v;
}

// Scales a model to a height of 2: height 4 gives 0.5 and height 1.6 gives 1.25. Zero, negative or
// non-finite heights, and ones so small that the division overflows, give 1.
float UIArtifact::ModelScale(float height) {
  if (!std::isfinite(height) || height <= 0.0f) return 1.0f;
  const float s = 2.0f / height;
  return std::isfinite(s) ? s : 1.0f;
}

void UIArtifact::_ShowNPCRole(int32_t npcIndex) {
  const Config::RoleNPC::Item* row = NPCRoleConf::Instance().Find(npcIndex);
  UIPlayer3D* view = mPlayer3D.Get();
  if (!row || !view) return;
  // The model on view is released before the next is loaded; an unknown NPC has already returned
  // above and keeps the old one.
  view->ReleasePlayer();
  view->ShowNPC(row);
  PlayerMainForGUI* shown = view->mPlayerObj.Get();
  // The height can be read only after ShowNPC has put a model in place; with none, 0 leads to a
  // scale of 1.
  const float height = shown ? shown->RoleHeight() : 0.0f;
  if (engine::GameObject* parent = trPlayerParent.Get()) {
    const float s = ModelScale(height);
    engine::Transform* tr = parent->transform();
    tr->SetLocalScale({s, s, s});
    tr->SetLocalPosition({0, 0, 0});
    tr->SetLocalRotation(engine::Quaternion::Identity());
  }
}

// ---------------------------------------------------------------- activation and promotion

void UIArtifact::OnActiveArtifact() {
  // Just asks the server; the button and the star row change when the answer runs OnItemOper.
  if (mItem) _Send(kEventActive, mItem->src.id(), 0, 0);
}

void UIArtifact::OnUpStarClick() {
  if (!mItem || !mItem->pro) return;
  const Config::ItemPromote::Item* row = EquipItemProMgr::Instance().GetPromoteConf(mItem->pro->idx(), mItem->src.star());
  if (!row) return;
  // With too little material no request goes out; the price of the missing part is worked out and
  // offered in the message box instead.
  if (!PlayerItemUtils::ArtifactCanPromote(mItem->src)) {
    _EquipStrengthCostInfo({row->cost_a()}, *row);
    return;
  }
  UIWaitBlock::ShowUI(strPromoting);
  _Send(kEventPromote, mItem->src.id(), 0, 0);
  eventUpStar = mItem->src.star() + 1;
}

// Prices the missing material into nTotalPrice, which OnConfirmEquipStrength later compares with
// the premium currency held.
void UIArtifact::_EquipStrengthCostInfo(const std::vector<int32_t>& costs, const Config::ItemPromote::Item& row) {
  nTotalPrice = 0;
  for (int32_t id : costs) {
    const ItemBaseRow item = ItemProMgr::Instance().Find(id);
    if (!item) continue;
    // Gold as a cost is not priced; the hub's gold purchase is opened and the message box is left
    // alone.
    if (id == kGold) {
      if (UILobby* hub = Lobby::UI()) hub->InvokeBuyGold();
      return;
    }
    if (id == row.cost_a()) {
      // Needing 10 and holding 4 at a price of 5 gives 6 * 5 = 30. Holding more than needed counts
      // as 0 missing, not as a credit.
      const int64_t missing = std::max<int64_t>(0, int64_t{row.num_a()} - ArtBagCount(id));
      const int64_t total = int64_t{nTotalPrice} + missing * item->buy_price();
      // The sum is made in 64 bits and then clamped, so a large price cannot wrap into a negative
      // total that would pass for affordable.
      nTotalPrice = static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX));
    }
  }
  UIMessageBox* box = mbox.Get();
  // A total of 0, from nothing missing or an item without a price, opens no box.
  if (nTotalPrice > 0 && box) {
    box->gameObject()->SetActive(true);
    const std::string msg = TextFormat::FormatData("[00ccff]{0}[-]", nTotalPrice);
    if (widgets::Label* l = box->txtMsg.Get()) l->SetText(msg);
    LogMgr::Log(LogMgr::LOG_UI, "UIArtifact: promote material short, buy for " + msg);
  }
}

// Confirms the offer made with the box. The bag is read again now, since the currency may have
// changed while the box was open; too little, or no bag, leads to the charge form.
void UIArtifact::OnConfirmEquipStrength() {
  if (UIMessageBox* box = mbox.Get()) box->gameObject()->SetActive(false);
  ItemPackage* bag = ItemPackage::Cur();
  if (!mItem) return;
  if (bag && bag->GetYBNum() >= nTotalPrice) {
    _Send(kEventPromote, mItem->src.id(), 0, 1);
    UIWaitBlock::ShowUI(GameLang::GetText(kTextBuyPromote));
  } else if (UILobby* hub = Lobby::UI()) {
    hub->InvokeUICharge();
  }
}

void UIArtifact::OnQuitEquipStrength() {
  if (UIMessageBox* box = mbox.Get()) box->gameObject()->SetActive(false);
}

// Fills the comparison of the current star with the next. It also runs after a promotion's answer,
// so the panel moves on to the following pair.
void UIArtifact::OnUpStarPanel() {
  if (!mItem || !mItem->pro) return;
  UIList* list = uilstCoupleAttrs.Get();
  if (!list || !grCoupleAttrs.Get()) return;
  FormKit::Show(plUpStar, true);
  if (widgets::Sprite* p = picArtifact.Get()) UIUtils::SetAtlasAndSprite(p, mItem->pro->icon());
  if (widgets::Sprite* p = picUpstarArtifact.Get()) UIUtils::SetAtlasAndSprite(p, mItem->pro->icon());
  const int32_t star = mItem->src.star();
  // The cost part is skipped when the current star has no promotion row; the names below are still
  // written.
  if (txtItemNum2.Get() && proUpStarBar2.Get())
    if (const auto* row = EquipItemProMgr::Instance().GetPromoteConf(mItem->pro->idx(), star)) {
      const int32_t have = ArtBagCount(row->cost_a());
      FormKit::SetText(txtItemNum2, TextFormat::FormatData("{0}/{1}", have, row->num_a()));
      proUpStarBar2.Get()->SetValue(row->num_a() > 0 ? float(have) / float(row->num_a()) : 1.0f);
      mStuffBase = ItemProMgr::Instance().Find(row->cost_a());
      if (mStuffBase) FormKit::SetText(txtItemName2, mStuffBase->name());
    }
  FormKit::SetText(txtBeforeArtifactName, TextFormat::FormatData(strStarInfo, mItem->name(), star));
  FormKit::SetText(txtAfterArtifactName, TextFormat::FormatData(strStarInfo, mItem->name(), star + 1));
  const EquipItemProMgr& conf = EquipItemProMgr::Instance();
  const auto* before = conf.GetItemAttrByStar(mItem->pro->attr_idx(), star);
  const auto* after = conf.GetItemAttrByStar(mItem->pro->attr_idx(), star + 1);
  // Without an attribute row for either star there is nothing to compare, so the lines and the
  // skill texts are not touched.
  if (!before || !after) return;
  const auto olds = PlayerItemUtils::GetAttrValueList(before);
  const auto news = PlayerItemUtils::GetAttrValueList(after);
  list->Duplicate(static_cast<int>(news.size()));
  grCoupleAttrs.Get()->Reposition();
  for (size_t i = 0; i < news.size(); ++i) {
    UIListItem* cell = list->At(static_cast<int>(i));
    engine::Transform* tr = cell ? cell->transform() : nullptr;
    if (!tr) continue;
    // Each cell holds two upgrade lines, child 0 for the old value and child 1 for the new; a
    // missing child or component gives null and is skipped.
    auto line = [&](int child) -> UIEquipAttrUpgradeLine* {
      return tr->childCount() > child ? tr->GetChild(child)->gameObject()->GetComponent<UIEquipAttrUpgradeLine>()
                                      : nullptr;
    };
    if (UIEquipAttrUpgradeLine* left = line(0)) {
      // If the current star's row yields no values, the left side shows 0 of the same attribute
      // type, so the gain is seen from zero.
      if (olds.empty()) {
        const EquipItemAttrValue zero(news[i].t, 0);
        left->ShowAttr(&zero);
      } else if (i < olds.size() && olds[i].v < news[i].v) {
        left->ShowAttr(&olds[i]);
      }
    }
    if (UIEquipAttrUpgradeLine* right = line(1)) right->ShowAttr(&news[i]);
  }
  if (news.empty()) return;
  const ItemBaseRow skillRow = _GetSkillItemBase(mItem->src.idx(), mItem->src.lvl());
  MainRole* me = PlayerManager::CurMainRole();
  // A role that does not have the skill gets no damage comparison; otherwise the skill's own level
  // is set against the level above it.
  const auto sk = skillRow && me && me->mSkills ? me->mSkills->FindByIndex(skillRow->idx()) : nullptr;
  if (!sk) return;
  const auto now = SkillConfMgr::Instance().GetSkillAttr(skillRow->idx(), sk->src.lvl(), 0);
  const auto next = SkillConfMgr::Instance().GetSkillAttr(skillRow->idx(), sk->src.lvl() + 1, 0);
  if (now)
    FormKit::SetText(txtSkillDam1,
                     TextFormat::FormatData(GameLang::GetText(kTextSkillDam), ArtRoundPercent(now->dam())));
  if (next)
    FormKit::SetText(txtSkillDam2,
                     TextFormat::FormatData(GameLang::GetText(kTextSkillDamNext), ArtRoundPercent(next->dam())));
}

void UIArtifact::OnClosePlUpStar() { FormKit::Show(plUpStar, false); }

// Opens the ways to get the promotion material that the star view last stored. The temporary item
// carries the number held now, purely for display.
void UIArtifact::OnGetRunesClick() {
  UILobby* hub = Lobby::UI();
  if (!hub || !mStuffBase) return;
  ItemPtr shown = Item::CreateTempItem(mStuffBase->idx(), ArtBagCount(mStuffBase->idx()));
  hub->InvokeItemGetMethod(shown, 5);
}

void UIArtifact::OnSkillClick() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUIArtifactSkill();
}

void UIArtifact::OnClsseUpGradeEff() { FormKit::Show(GoArtifactUp, false); }
void UIArtifact::OnBtnDetailPanel() { FormKit::Show(goDetailPanel, true); }
void UIArtifact::OnBtnDetailHide() { FormKit::Show(goDetailPanel, false); }

// ---------------------------------------------------------------- runes and level-up

void UIArtifact::ShowArtifactRunes(const Config::ArtifactBase::Item& row) {
  std::vector<int32_t> list;
  for (int32_t idx : ArtRunePairs(row))
    if (idx != 0) list.push_back(idx);
  ShowArtifactRunesBase(list);
}

// Shows the rune cells for the given indexes and collects the runes already set into
// mlstEquipedRunes.
void UIArtifact::ShowArtifactRunesBase(const std::vector<int32_t>& list) {
  // Stored ahead of the checks because OneKeyAddRune takes its wanted runes from here.
  lstCurItems = list;
  UIList* cells = uilstRunes.Get();
  if (!PlayerManager::CurMainRole() || !cells || !grRunes.Get() || !mItem) return;
  mlstEquipedRunes.clear();
  cells->Duplicate(nRunesCount);
  grRunes.Get()->Reposition();
  // k is the rune number, from 1: it selects list[k - 1], the cell k - 1 and the worn field k
  // above the artifact's own. For an artifact in field f, rune 3 is looked up in f + 3.
  for (int k = 1; k <= nRunesCount && k <= static_cast<int>(list.size()); ++k) {
    UIArtifactItemButton* cell = RuneCell(k - 1);
    if (!cell) continue;
    const ItemBaseRow runeRow = ItemProMgr::Instance().Find(list[size_t(k - 1)]);
    const ItemPtr set = ArtWornIn(int64_t{mItem->src.field()} + k);
    cell->nRuneIndex = k;
    // A rune that is set shows its real item and counts for the attributes; otherwise the cell
    // shows the configured rune as not yet set.
    if (set && set->src.stack() > 0 && set->src.field() != 0) {
      cell->ShowExisting(set);
      mlstEquipedRunes.push_back(set);
    } else if (runeRow) {
      cell->ShowNothave(runeRow);
    }
  }
}

// The answer comes from the worn list, not the bag: true when the artifact's rune field k is
// occupied. The rune index passed in is not compared.
bool UIArtifact::HaveRunesInPackage(int32_t, int32_t k) const {
  return mItem && ArtWornIn(int64_t{mItem->src.field()} + k) != nullptr;
}

// True when each rune position the level row asks for is occupied. Positions with index 0 are
// skipped, and a missing level row, as at the top level, gives false.
bool UIArtifact::CanArtifactLevelUp() const {
  if (!mItem || !mItem->pro) return false;
  const auto* row = ArtifactConf::Instance().GetArtifactBaseByIdx(mItem->pro->idx(), mItem->src.lvl());
  if (!row) return false;
  const std::vector<int32_t> pairs = ArtRunePairs(*row);
  for (size_t k = 0; k < pairs.size(); ++k)
    if (pairs[k] != 0 && !HaveRunesInPackage(pairs[k], static_cast<int32_t>(k + 1))) return false;
  return true;
}

void UIArtifact::OnUpgradeArtifact() {
  // Checked again on the click, since the button's state dates from the last ArtifactNotif.
  if (!mItem || !CanArtifactLevelUp()) {
    HUDInfo::ShowErrorMsg(strUpgradeTip, ClientSettings::clErrorMsg);
    return;
  }
  UIWaitBlock::ShowUI(strUpgrading);
  // Kept until the answer comes, when OnItemOper hands it to the tip.
  mItemUpGrading = mItem;
  _Send(kEventUpgrade, mItem->src.id(), 0, 0);
}

// Sends one embed request per empty rune field whose rune is in the bag. The bag does not shrink
// while the loop runs, so the count in promised stands in for the runes already spoken for.
void UIArtifact::OneKeyAddRune() {
  if (!PlayerManager::CurMainRole() || !mItem) return;
  // Runes promised in this pass, by index. A plain count: a fresh bag object would take the
  // place of the role's own bag while it lives.
  std::map<int32_t, int64_t> promised;
  const std::vector<ItemPtr> bag = PlayerItemUtils::GetItemListOfSubclass(kRuneSubclass);
  const int64_t artId = mItem->src.id();
  const int64_t base = mItem->src.field();
  for (size_t i = 0; i < lstCurItems.size(); ++i) {
    const int32_t k = static_cast<int32_t>(i + 1);
    // An occupied field is passed over, so pressing the button does not replace a rune that is
    // set.
    if (ArtWornIn(base + k)) continue;
    const ItemPtr have = ArtBagItemOf(bag, lstCurItems[i]);
    if (!have) continue;
    // With a stack of 1 and two empty fields wanting the same rune, the first counts 1 and is
    // sent, the second counts 2 and is not.
    const int64_t count = ++promised[lstCurItems[i]];
    if (have->src.stack() >= count) _Send(kEventEmbed, artId, k, 0);
  }
}

void UIArtifact::OnSearchRune(UIArtifactItemButton* cell) {
  UILobby* hub = Lobby::UI();
  if (!cell || !mItem || !hub) return;
  // What a click opens depends on the cell's state: a set or addable rune goes to the rune form, a
  // missing one to the ways of getting it.
  switch (cell->mRuneType) {
    case UIArtifactItemButton::RuneType_HAVE:
    case UIArtifactItemButton::RuneType_ADD:
      hub->CallLuaMember("InvokeArtifactRune", {lua::LuaValue::Object(cell), lua::LuaValue::Object(mItem)});
      break;
    case UIArtifactItemButton::RuneType_SEARCH:
      // Ranks below 3 use the common item form; higher ranks, and runes without a configured row,
      // use the Lua form made for runes.
      if (cell->mRune && cell->mRune->pro && cell->mRune->pro->rank() < 3)
        hub->InvokeItemGetMethod(cell->mRune, 5);
      else
        hub->CallLuaMember("InvokeRunesGetMethod",
                           {lua::LuaValue::Object(cell), lua::LuaValue::Object(mItem), lua::LuaValue()});
      break;
    default:
      break;
  }
}

// Adds each set rune's attributes to the artifact values of the same type. A type the artifact
// lacks gains no line. Sums are made in 64 bits and clamped, so a large bonus stops at the limit
// instead of wrapping.
void UIArtifact::_EquipedRunesAttr(std::vector<EquipItemAttrValue>& values) const {
  const EquipItemProMgr& conf = EquipItemProMgr::Instance();
  for (const ItemPtr& rune : mlstEquipedRunes) {
    if (!rune || !rune->pro) continue;
    const auto attr = conf.GetItemAttr(rune->pro->attr_idx(), rune->src.lvl());
    for (const EquipItemAttrValue& v : PlayerItemUtils::GetAttrValueList(attr.get()))
      for (EquipItemAttrValue& to : values)
        if (to.t == v.t) to.v = static_cast<int32_t>(std::clamp<int64_t>(int64_t{to.v} + v.v, INT32_MIN, INT32_MAX));
  }
}

// ---------------------------------------------------------------- results

void UIArtifact::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  LogMgr::Log(LogMgr::LOG_UI, "UIArtifact: answer " + std::to_string(res.oper()) + " applied");
  // The list and mlstActive are rebuilt first because _ShowSelItem takes the worn copy from
  // mlstActive; in the other order it would pick from the old set.
  InitArtifact();
  ArtifactNotif();
  _ShowSelItem();
  if (res.oper() == kEventEmbed) _PlaySound("ui/artifactrune_arm");
  if (res.oper() == kEventActive) _PlaySound("ui/artifact_activate");
  // Only the level-up's own answer shows its tip: a refused level-up sends no result, and
  // another operation's answer must not show a stale artifact as levelled.
  if (res.oper() == kEventUpgrade && mItemUpGrading) {
    if (UIArtifactUpStarTip* tip = GoArtifactUp.Get()) {
      tip->gameObject()->SetActive(true);
      tip->ShowDetail(mItemUpGrading);
      _PlaySound("ui/starup");
    }
    // Dropped even when there is no tip to show, so a later upgrade answer does not find this
    // artifact again.
    mItemUpGrading.reset();
  }
  // Runs after the refresh, so mItem already comes from the rebuilt lists when the next star is
  // compared.
  if (res.oper() == kEventPromote) OnUpStarPanel();
}

void UIArtifact::OnItemCombine(const Msg::CombineItem::Res& res) {
  InitArtifact();
  ArtifactNotif();
  _ShowSelItem();
  // The view is refreshed for any result code; the sound is kept for success, code 0.
  if (res.code() == 0) _PlaySound("ui/itemcombine");
}

// The changed item is not filtered, because materials and runes also feed the counts and marks.
// The list itself is not rebuilt here; mlstActive waits for an operation's or a combine's answer.
void UIArtifact::OnItemAdd(const ItemPtr&, int32_t) { _ShowSelItem(); }
void UIArtifact::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) { _ShowSelItem(); }
void UIArtifact::OnItemDel(const ItemPtr&, int32_t) { _ShowSelItem(); }

bool UIArtifact::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  engine::Component* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  // A message without a component falls back to the button being clicked, so a cell can act as
  // sender without passing itself.
  if (!c) c = widgets::Button::current();
  // Any other sender becomes null, which OnSelItem and OnSearchRune ignore; the remaining handlers
  // take no cell.
  auto* cell = c ? dynamic_cast<UIArtifactItemButton*>(c) : nullptr;
  if (name == "OnClose") OnClose();
  else if (name == "OnSelItem") OnSelItem(cell);
  else if (name == "OnClickLeftArrow") OnClickLeftArrow();
  else if (name == "OnClickRightArrow") OnClickRightArrow();
  else if (name == "OnActiveArtifact") OnActiveArtifact();
  else if (name == "OnUpStarPanel") OnUpStarPanel();
  else if (name == "OnUpStarClick") OnUpStarClick();
  else if (name == "OnClosePlUpStar") OnClosePlUpStar();
  else if (name == "OnGetRunesClick") OnGetRunesClick();
  else if (name == "OnConfirmEquipStrength") OnConfirmEquipStrength();
  else if (name == "OnQuitEquipStrength") OnQuitEquipStrength();
  else if (name == "OnSkillClick") OnSkillClick();
  else if (name == "OnClsseUpGradeEff") OnClsseUpGradeEff();
  else if (name == "OnBtnDetailPanel") OnBtnDetailPanel();
  else if (name == "OnBtnDetailHide") OnBtnDetailHide();
  else if (name == "OneKeyAddRune") OneKeyAddRune();
  else if (name == "OnSearchRune") OnSearchRune(cell);
  else if (name == "OnUpgradeArtifact") OnUpgradeArtifact();
  else return false;
  return true;
}
