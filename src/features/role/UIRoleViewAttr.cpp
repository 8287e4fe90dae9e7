/*
 * Fills the attribute panel in one run of Refresh, which pushes a role's record, computed battle
 * attributes and worn items into whatever widgets are bound. Refresh first settles whether the
 * role is the current main role, because pets, skills and guild come from live data for it and
 * from the record for another role. It then sets each system's share bar and hands the matching
 * list to a _Show helper. Some helpers use their list unchecked and rely on Refresh having tested
 * the handles. The static functions hold the arithmetic and the pet choice, and touch no widget.
 */
#include "features/role/UIRoleViewAttr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "actor/tables/SystemCombatMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "features/equip/UIArtifactItemButton.h"
#include "features/equip/UIRoleEquipPl.h"
#include "features/equip/UITitleIcon.h"
#include "item/ItemPackage.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"

// The equipment field of each jewelry cell, in display order. arJewelryBG below is read with the
// same index, so the two lists must keep equal length and order: cell 1 pairs field 22 with
// "Necklace".
const std::vector<int32_t> UIRoleViewAttr::arRoleEquipJewelrys = {21, 22, 23, 24, 25, 26, 90};
const std::vector<std::string> UIRoleViewAttr::arJewelryBG = {"Ring",     "Necklace", "Earrings", "Bracelet",
                                                              "Dimensity", "Talisman", ""};

namespace {
constexpr int32_t kPetField = 8001, kPetSubclass = 83, kPetBaseField = 84, kArtifactField = 2000;
constexpr int32_t kGrailField = 90;

// Cell i's component of a type: on the cell or below it.
template <class T>
T* CellPart(UIList* list, int i) {
  // Null when the list, the cell or the component is absent, so callers test the result and skip
  // that cell.
  UIListItem* cell = list ? list->At(i) : nullptr;
  if (!cell) return nullptr;
  if (T* t = cell->gameObject()->GetComponent<T>()) return t;
  return cell->gameObject()->GetComponentInChildren<T>(true);
}
void Lay(UIGrid* grid) {
  if (grid) grid->Reposition();
}
}  // namespace

// Each key repeats its member's spelling, odd ones such as skilText and atifactList included, so
// rename neither side alone. Refresh skips a system's bar while its sprite or label handle is
// empty.
void UIRoleViewAttr::RegisterFields(engine::ComponentTypeBuilder<UIRoleViewAttr>& b) {
  using A = UIRoleViewAttr;
  b.Field("txtShortID", &A::txtShortID)
      .Field("txtProfession", &A::txtProfession)
      .Field("txtAtt", &A::txtAtt)
      .Field("txtDef", &A::txtDef)
      .Field("txtHP", &A::txtHP)
      .Field("txtCriR", &A::txtCriR)
      .Field("txtCriV", &A::txtCriV)
      .Field("txtMiss", &A::txtMiss)
      .Field("txtPenetrate", &A::txtPenetrate)
      .Field("txtDamAddr", &A::txtDamAddr)
      .Field("txtDamResist", &A::txtDamResist)
      .Field("txtCombat", &A::txtCombat)
      .Field("fightVal", &A::fightVal)
      .Field("txtTotalTime", &A::txtTotalTime)
      .Field("btnFlower", &A::btnFlower)
      .Field("btnTitle", &A::btnTitle)
      .Field("plNoTitle", &A::plNoTitle)
      .Field("titleIcon", &A::titleIcon)
      .Field("flowerNum", &A::flowerNum)
      .Field("groupName", &A::groupName)
      .Field("skillExp", &A::skillExp)
      .Field("skilText", &A::skilText)
      .Field("jewelryExp", &A::jewelryExp)
      .Field("jewelryText", &A::jewelryText)
      .Field("petExp", &A::petExp)
      .Field("petText", &A::petText)
      .Field("artifactExp", &A::artifactExp)
      .Field("artifactText", &A::artifactText)
      .Field("strengthExp", &A::strengthExp)
      .Field("strengthText", &A::strengthText)
      .Field("gemExp", &A::gemExp)
      .Field("gemText", &A::gemText)
      .Field("weaponExp", &A::weaponExp)
      .Field("weaponText", &A::weaponText)
      .Field("dungeonExp", &A::dungeonExp)
      .Field("dungeonText", &A::dungeonText)
      .Field("rideExp", &A::rideExp)
      .Field("rideText", &A::rideText)
      .Field("skillList1", &A::skillList1)
      .Field("skillGrid1", &A::skillGrid1)
      .Field("skillList2", &A::skillList2)
      .Field("skillGrid2", &A::skillGrid2)
      .Field("uilstJerryList", &A::uilstJerryList)
      .Field("grJerryGrid", &A::grJerryGrid)
      .Field("svJew", &A::svJew)
      .Field("petList", &A::petList)
      .Field("petGrid", &A::petGrid)
      .Field("atifactList", &A::atifactList)
      .Field("atifactGrid", &A::atifactGrid);
}

// Negative input counts as 0. Minutes are reduced modulo 60 but hours are not, so 90061 seconds
// gives 25:01:01.
std::string UIRoleViewAttr::FormatTotalTime(int32_t totaltime) {
  const int32_t t = std::max(totaltime, 0);
  return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", t / 3600, t / 60 % 60, t % 60);
}

// Scales combat20 / coef by a factor that grows with every second level and stays flat from level
// 80, where lvl / 2 reaches the cap of 40. Level 60 gives steps 29, 29 / 14.5 + 1 = 3 and a factor
// of 1, so combat20 1000 with coef 2 yields 500. Level 2 gives steps 0 and a factor of one third.
int32_t UIRoleViewAttr::SkillFullCombat(int32_t lvl, int32_t combat20, int32_t coef) {
  // The coefficient divides: 0 (its default) would give an infinite full value.
  if (coef <= 0) return 0;
  const float steps = static_cast<float>(std::min(lvl / 2, 40) - 1);
  const float v = ((steps / 14.5f + 1.0f) / 3.0f) * static_cast<float>(combat20) / static_cast<float>(coef);
  // Casting a float outside the int32 range is undefined, so the bound is tested first; 2147483520
  // is the largest float below 2^31. The nearbyint call then rounds to nearest, with halves going
  // to the even number in the default rounding mode.
  if (!std::isfinite(v) || std::fabs(v) >= 2147483520.0f) return 0;
  return static_cast<int32_t>(std::nearbyint(v));
}

// Testing full first also keeps the division away from zero. The ratio is not capped here: 150
// over 100 returns 1.5.
float UIRoleViewAttr::ShareFill(int32_t cur, int32_t full) {
  if (full < 1 || cur < 1) return 0.0f;
  return static_cast<float>(cur) / static_cast<float>(full);
}

// For the main role, joins the pet worn in kPetField with the items of kPetSubclass. For another
// role the pets are unpacked from the random attributes of the one item in kPetBaseField, each
// entry with idx of at least 1 becoming a temporary item. A null role or missing worn list is
// tolerated.
std::vector<ItemPtr> UIRoleViewAttr::PetsOf(Player* pl, bool isMe) {
  std::vector<ItemPtr> pets;
  if (!pl) return pets;
  EquipmentList* worn = pl->mEquipList.get();
  if (isMe) {
    if (ItemPtr pet = worn ? worn->GetEquipByField(kPetField) : nullptr) pets.push_back(pet);
    for (const ItemPtr& it : PlayerItemUtils::GetItemListOfSubclass(kPetSubclass)) pets.push_back(it);
  } else if (ItemPtr base = worn ? worn->GetEquipByField(kPetBaseField) : nullptr) {
    for (const Def::ItemAttr& a : base->src.rnd_attr().item())
      if (a.idx() >= 1)
        if (ItemPtr it = Item::CreateTempItem(a.idx(), a.val(), a.lvl(), a.rank())) pets.push_back(it);
  }
  // Ascending sort plus reverse gives descending idx, but it also flips ties: A(5), B(7), C(5)
  // sorts to A, C, B and ends as B, C, A. A descending stable sort would leave A before C.
  std::stable_sort(pets.begin(), pets.end(), [](const ItemPtr& a, const ItemPtr& b) { return a->src.idx() < b->src.idx(); });
  std::reverse(pets.begin(), pets.end());
  return pets;
}

void UIRoleViewAttr::Refresh(Player* pl) {
  if (!pl) return;
  const Def::Role& rec = pl->mRoleInfo;
  const MainRole* me = PlayerManager::CurMainRole();
  // Compared by role id, not by pointer, so a separate Player carrying the main role's id also
  // takes the main role's branches. Without a main role this is false.
  const bool isMe = me && me->mRoleInfo.id() == rec.id();

  FormKit::SetText(txtShortID, "ID: " + std::to_string(rec.sid()));
  // A class without a row leaves the label with its earlier text.
  if (const RoleInfo* cls = RoleInfoMgr::Instance().Find(rec.cls())) FormKit::SetText(txtProfession, cls->name);
  FormKit::Show(btnFlower, isMe);
  FormKit::Show(btnTitle, isMe);

  // These values are calculated from the player object, while both combat figures below are read
  // from the record as stored.
  const ItemBattleAttr a = pl->CalculatePlayerBattleAttr();
  FormKit::SetText(txtAtt, TextFormat::Format("{0:d}", a.atk));
  FormKit::SetText(txtDef, TextFormat::Format("{0:d}", a.def));
  FormKit::SetText(txtHP, TextFormat::Format("{0:d}", a.hp));
  FormKit::SetText(txtCriR, TextFormat::Format("{0:d}", a.crir));
  FormKit::SetText(txtCriV, TextFormat::Format("{0:d}", a.criv));
  FormKit::SetText(txtMiss, TextFormat::Format("{0:d}", a.dodge));
  FormKit::SetText(txtPenetrate, TextFormat::Format("{0:d}", a.des));
  FormKit::SetText(txtCombat, TextFormat::FormatData(GameLang::GetText(912), rec.combat()));
  // The attribute is in hundredths of a percent: 1250 is shown as 12.5%.
  FormKit::SetText(txtDamAddr, TextFormat::Format("{0:f1}%", static_cast<float>(a.damaddr) * 0.01f));
  FormKit::SetText(txtDamResist, TextFormat::Format("{0:d}", a.damresist));
  FormKit::SetText(txtTotalTime, FormatTotalTime(rec.totaltime()));

  _ShowTitle(pl);

  if (isMe) {
    // Three outcomes are kept apart: no value, also the result when the callback is unassigned,
    // shows text 913; an empty name shows text 914; otherwise the name itself. Another role's
    // record holds a plain string, so it can only tell empty from named.
    const std::optional<std::string> g = fnCurGuildName ? fnCurGuildName() : std::nullopt;
    FormKit::SetText(groupName, !g ? GameLang::GetText(913) : g->empty() ? GameLang::GetText(914) : *g);
  } else {
    FormKit::SetText(groupName, rec.guild().empty() ? GameLang::GetText(914) : rec.guild());
  }
  int32_t flowers = 0;
  // The first counter of this type wins; a record without one shows 0.
  for (const Def::Counter& c : rec.counter())
    if (c.type() == kCounterFlower) {
      flowers = c.num();
      break;
    }
  FormKit::SetText(flowerNum, std::to_string(flowers));
  FormKit::SetText(fightVal, std::to_string(rec.combat()));

  const int32_t lvl = rec.lvl();
  // The combat entries are read by position, and a record may hold fewer than the panel asks for.
  // A position past the end counts as 0 and gives an empty bar.
  auto cur = [&](int k) { return k < rec.attr_solo_size() ? rec.attr_solo(k).combat() : 0; };
  auto full = [&](int k) { return SystemCombatMgr::Instance().GetCurrentSystemCombat(k, lvl); };
  auto bar = [](widgets::Sprite* s, widgets::Label* l, int32_t c, int32_t f) {
    s->SetFillAmount(ShareFill(c, f));
    l->SetText(std::to_string(c));
  };

  if (skillExp && skilText) {
    int32_t skillCur = 0, skillFull = 0;
    // Needs 21 entries because position 20 feeds the full value. With a shorter list both numbers
    // stay 0, even if position 6 exists.
    if (rec.attr_solo_size() >= 21) {
      skillCur = cur(6);
      skillFull = SkillFullCombat(lvl, cur(20), CounterConf::Instance().GetCounterValue(kConstCombatCoef, 0));
    }
    bar(skillExp.Get(), skilText.Get(), skillCur, skillFull);
    // Each list shows three consecutive fields from its base: 6311 to 6313 here, 6321 to 6323 in
    // the second.
    _ShowSkills(pl, isMe, skillList1.Get(), skillGrid1.Get(), 6311);
    _ShowSkills(pl, isMe, skillList2.Get(), skillGrid2.Get(), 6321);
  }
  // The list handle is part of this test because _ShowJewelry uses it without checking; the pet
  // block below does the same for _ShowPets. Skills and artifacts check their own lists instead.
  if (jewelryExp && jewelryText && grJerryGrid && uilstJerryList) {
    bar(jewelryExp.Get(), jewelryText.Get(), cur(7), full(7));
    _ShowJewelry(pl);
  }
  if (petExp && petText && petGrid && petList) {
    bar(petExp.Get(), petText.Get(), cur(13), full(13));
    _ShowPets(pl, isMe);
  }
  if (artifactExp && artifactText) {
    bar(artifactExp.Get(), artifactText.Get(), cur(1), full(1));
    _ShowArtifacts(pl);
  }
  const std::pair<engine::Handle<widgets::Sprite>*, engine::Handle<widgets::Label>*> rest[] = {
      {&strengthExp, &strengthText}, {&gemExp, &gemText}, {&weaponExp, &weaponText},
      {&dungeonExp, &dungeonText}, {&rideExp, &rideText}};
  // Position i belongs to pair i of rest, and serves both the role's own combat and the full
  // value: gem, at index 1, reads position 4. Reorder both arrays together.
  const int restPos[] = {3, 4, 8, 2, 14};
  for (size_t i = 0; i < std::size(rest); ++i)
    if (*rest[i].first && *rest[i].second) bar(rest[i].first->Get(), rest[i].second->Get(), cur(restPos[i]), full(restPos[i]));
}

void UIRoleViewAttr::_ShowTitle(Player* pl) {
  widgets::Sprite* icon = titleIcon.Get();
  if (!icon) return;
  // Starts from the "no title" state, so each early return below leaves a correct panel instead of
  // the previous role's title.
  FormKit::Show(icon, false);
  FormKit::Show(plNoTitle, true);
  const int32_t idx = pl->GetCounterNum(kCounterTitle, 0);
  if (idx < 1) return;
  ItemProMgr::Row row = ItemProMgr::Instance().Find(idx);
  // Only subclasses 4200 to 4299 are accepted as titles; a counter naming another kind of item
  // shows none.
  if (!row || row->subclass() < 4200 || row->subclass() > 4299) return;
  FormKit::Show(plNoTitle, false);
  FormKit::Show(icon, true);
  UITitleIcon::Show(icon, row, row->subclass() == UITitleIcon::kAnimatedKind);
}

void UIRoleViewAttr::_ShowSkills(Player* pl, bool isMe, UIList* list, UIGrid* grid, int32_t field0) {
  if (!list) return;
  list->Duplicate(3);
  Lay(grid);
  for (int i = 0; i < 3; ++i) {
    UIListItem* cell = list->At(i);
    if (!cell || !fnShowSkillCell) continue;
    const int32_t field = field0 + i;
    std::shared_ptr<SkillItem> sk;
    // The main role's skills come from its live skill set, another role's from the first record
    // item with that field. A parsed item that is not a SkillItem casts to null.
    if (isMe) {
      if (pl->mSkills) sk = pl->mSkills->FindByField(field);
    } else {
      for (const Def::Item& it : pl->mRoleInfo.item())
        if (it.field() == field) {
          sk = std::dynamic_pointer_cast<SkillItem>(Item::ParsePB(it));
          break;
        }
    }
    // Called with null as well, since that is how the callback hides the button of an empty cell.
    fnShowSkillCell(cell, sk);
  }
}

void UIRoleViewAttr::_ShowJewelry(Player* pl) {
  UIList* list = uilstJerryList.Get();
  list->Duplicate(static_cast<int>(arRoleEquipJewelrys.size()));
  Lay(grJerryGrid.Get());
  if (widgets::ScrollView* sv = svJew.Get()) sv->ResetPosition();
  for (size_t i = 0; i < arRoleEquipJewelrys.size(); ++i) {
    const int ci = static_cast<int>(i);
    if (UIRoleEquipSlot* slot = CellPart<UIRoleEquipSlot>(list, ci))
      if (widgets::Sprite* bg = slot->picBG.Get()) bg->SetSpriteName(arJewelryBG[i]);
    UIItemButton* btn = CellPart<UIItemButton>(list, ci);
    if (!btn) continue;
    const int32_t field = arRoleEquipJewelrys[i];
    // This field is not looked up in the worn list. The cell is emptied first, then ShowGrail
    // draws from the player itself.
    if (field == kGrailField) {
      btn->ShowNullItem();
      btn->ShowGrail(pl);
      continue;
    }
    ItemPtr it = pl->mEquipList ? pl->mEquipList->GetEquipByField(field) : nullptr;
    if (it) btn->ShowItemContent(it);
    else btn->ShowNullItem();
  }
}

void UIRoleViewAttr::_ShowPets(Player* pl, bool isMe) {
  const std::vector<ItemPtr> pets = PetsOf(pl, isMe);
  UIList* list = petList.Get();
  list->Duplicate(static_cast<int>(pets.size()));
  Lay(petGrid.Get());
  for (size_t i = 0; i < pets.size(); ++i)
    if (UIItemButton* btn = CellPart<UIItemButton>(list, static_cast<int>(i))) btn->ShowItemContent(pets[i]);
}

void UIRoleViewAttr::_ShowArtifacts(Player* pl) {
  UIList* list = atifactList.Get();
  if (!list) return;
  // One cell per artifact row in the item table, worn or not. Cell i stands for field 2000 + 10 *
  // i, so cell 3 shows field 2030.
  const int n = static_cast<int>(ItemProMgr::Instance().GetItemsOfTypeAndSubClass(1, 31).size());
  list->Duplicate(n);
  Lay(atifactGrid.Get());
  for (int i = 0; i < list->ActiveCount(); ++i) {
    UIArtifactItemButton* btn = CellPart<UIArtifactItemButton>(list, i);
    if (!btn) continue;
    // Each cell is first set to "not owned" and switched over only when a worn item with a
    // non-zero field is found, which clears what an earlier role left in a reused cell.
    FormKit::Show(btn, false);
    FormKit::Show(btn->picNotHave.Get(), true);
    ItemPtr it = pl->mEquipList ? pl->mEquipList->GetEquipByField(kArtifactField + 10 * i) : nullptr;
    if (!it || it->src.field() == 0) continue;
    btn->ShowItemContent(it);
    FormKit::Show(btn, true);
    FormKit::Show(btn->picNotHave.Get(), false);
  }
}
