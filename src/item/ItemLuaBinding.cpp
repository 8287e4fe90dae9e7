/*
 * Describes the item classes, the item cells and the item rules to the Lua layer, mostly through
 * small lambdas that forward to C++ and reshape arguments and results. Publish calls
 * DescribeClasses, whose body runs once per process: the UI classes first, then Item, the cells,
 * the item kinds and the static rules of PlayerItemUtils. An item given to a cell or to
 * MainRoleUpdateItem passes through ItemOf and so arrives with shared ownership, while the other
 * rules that take an item get a plain pointer. Results with no direct Lua form become tables, item
 * lists or several results.
 */
#include "item/ItemLuaBinding.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"
#include "item/EquipItem.h"
#include "item/GemItem.h"
#include "item/ItemContainer.h"
#include "item/ItemProMgr.h"
#include "item/JewelryItem.h"
#include "item/WeaponItem.h"
#include "item/Item.h"
#include "item/PlayerItemUtils.h"
#include "item/SkillItem.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfRowLua.h"
#include "ui/UILuaBinding.h"
#include "ui/UILuaNode.h"

// Needs both views of the value: the object reference, for its owner, and the typed pointer, which
// tells whether the object is an Item at all. Callers must expect null, as a nil, a value of
// another type and an object held without an owner all end there.
ItemPtr ItemLuaBinding::ItemOf(const lua::LuaValue& v) {
  const lua::ObjectRef* o = v.AsObject();
  Item* it = v.ToObject<Item>();
  // Without keep there is nothing to share ownership with, and a fresh shared pointer around the
  // bare Item would delete an object that belongs to someone else.
  if (!o || !it || !o->keep) return nullptr;
  // The aliasing constructor joins the owner count of keep but points at the Item, so the object
  // lives as long as the returned pointer does and no second owner count is started.
  return ItemPtr(o->keep, it);
}

namespace {

using B = UIItemButton;

// Turns a list of one item kind, such as jewelry or artifact skills, into a list of the base
// pointer, so that Lua gets these results in one form. The new pointers share ownership with the
// old ones, and an empty list stays empty.
template <class T>
std::vector<ItemPtr> Items(const std::vector<std::shared_ptr<T>>& v) {
  // Two iterators in braces choose the range constructor here, because an iterator cannot itself
  // become an ItemPtr; each element is converted on the way.
  return {v.begin(), v.end()};
}

// Reads the array part of a Lua table into 32-bit integers, in order. GetJewelryByRank and
// HasDupJewelryInItems use it for their list arguments.
std::vector<int32_t> Ints(const lua::LuaTable& t) {
  std::vector<int32_t> out;
  // An invalid table counts as an empty list, and must be caught before its length is asked.
  if (!t.IsValid()) return out;
  // Lua arrays start at 1 and include their length: a table of three entries is read at 1, 2 and
  // 3. The length is taken once, before the first read.
  for (int64_t i = 1, n = t.Length(); i <= n; ++i) out.push_back(int32_t(t.Get(i).ToInt64()));
  return out;
}

// Builds the getter for one child widget from a pointer to the cell's handle member, which saves
// writing the same lambda for each widget of the cell.
template <class W>
auto Widget(engine::Handle<W> B::*h) {
  // Captures which member to read, not the widget, so every read from Lua asks the handle of the
  // cell at hand again and sees what it holds at that moment.
  return [h](B& b) { return (b.*h).Get(); };
}

// Describes the cell and its three marker kinds. DescribeClasses calls it after the UI classes,
// since the cell names engine::Component as its base and hands out widgets and Lua nodes.
void DescribeCell() {
  // Settings are writable and child widgets are read-only. Plain fields are bound by member
  // pointer, but goEvent and nodeEvent are handles, so their lambdas give Lua the object itself
  // and store an assigned one back into the handle. ShowItemContent converts its argument with
  // ItemOf, so a value without shared ownership reaches the cell as null instead of as a borrowed
  // pointer.
  lua::Class<B>("UIItemButton")
      .Base<engine::Component>()
      .ReadOnly("mItem", [](B& b) { return b.mItem; })
      .Property("goEvent", [](B& b) { return b.goEvent.Get(); }, [](B& b, engine::GameObject* go) { b.goEvent = go; })
      .Property("nodeEvent", [](B& b) { return b.nodeEvent.Get(); }, [](B& b, UILuaNode* n) { b.nodeEvent = n; })
      .Property("sEvent", &B::sEvent)
      .Property("sPressEvent", &B::sPressEvent)
      .Property("sNullItemEvent", &B::sNullItemEvent)
      .Property("sTxtFormat", &B::sTxtFormat)
      .Property("sTxtFormat2", &B::sTxtFormat2)
      .Property("bPressed", &B::bPressed)
      .Property("curType", &B::curType)
      .Property("bDontAutoSetTextColor", &B::bDontAutoSetTextColor)
      .Property("mShowNumMode", &B::mShowNumMode)
      .ReadOnly("nOriStarW", [](B& b) { return b.nOriStarW; })
      .Property("autoView", &B::autoView)
      .ReadOnly("picIcon", Widget(&B::picIcon))
      .ReadOnly("txtNameNum", Widget(&B::txtNameNum))
      .ReadOnly("txtNameNum2", Widget(&B::txtNameNum2))
      .ReadOnly("picStar", Widget(&B::picStar))
      .ReadOnly("picNotif", Widget(&B::picNotif))
      .ReadOnly("picFrame", Widget(&B::picFrame))
      .ReadOnly("txtLv", Widget(&B::txtLv))
      .ReadOnly("txtExp", Widget(&B::txtExp))
      .ReadOnly("txtUseLv", Widget(&B::txtUseLv))
      .ReadOnly("txtRank", Widget(&B::txtRank))
      .ReadOnly("picEquipped", Widget(&B::picEquipped))
      .ReadOnly("effEquipped", [](B& b) { return b.effEquipped.Get(); })
      .ReadOnly("uiGrail", [](B& b) { return b.uiGrail.Get(); })
      .Method("ShowNullItem", [](B& b) { b.ShowNullItem(); })
      .Method("ShowItemContent", [](B& b, lua::LuaValue it) { b.ShowItemContent(ItemLuaBinding::ItemOf(it)); })
      .Method("OnClick", [](B& b) { b.OnClick(); })
      .Method("OnPress", &B::OnPress)
      .Method("ShowContent", [](B& b, std::string info) { b.ShowContent(info); })
      .Method("ShowAsEquipped", &B::ShowAsEquipped)
      .Method("ShowEffEquipped", &B::ShowEffEquipped)
      .Method("_ShowStar", &B::_ShowStar)
      .Method("_ShowEquipStar", &B::_ShowEquipStar);
  // The marker kinds name the cell as their base, so its settings and operations need no second
  // listing; only what each kind adds is described. The cell must therefore stay described above
  // them.
  lua::Class<UIPackageItemButton>("UIPackageItemButton")
      .Base<B>()
      .ReadOnly("picRecomm", [](UIPackageItemButton& b) { return b.picRecomm.Get(); });
  lua::Class<UIRewardItemButton>("UIRewardItemButton")
      .Base<B>()
      .ReadOnly("goFirstPass", [](UIRewardItemButton& b) { return b.goFirstPass.Get(); })
      .ReadOnly("picGot", [](UIRewardItemButton& b) { return b.picGot.Get(); })
      .Method("ShowItem", [](UIRewardItemButton& b, lua::LuaValue it, bool first, bool got) {
        // The item goes through ItemOf as in the plain cell, and the two flags are passed on
        // unchanged even when the item comes out null.
        b.ShowItem(ItemLuaBinding::ItemOf(it), first, got);
      });
  // Lua can read bToggle but not assign it; it changes the state by calling SetToggle. Only
  // bToggleByClick is a free setting here.
  lua::Class<UIToggleItemButton>("UIToggleItemButton")
      .Base<B>()
      .ReadOnly("bToggle", [](UIToggleItemButton& b) { return b.bToggle; })
      .Property("bToggleByClick", &UIToggleItemButton::bToggleByClick)
      .ReadOnly("goToggle", [](UIToggleItemButton& b) { return b.goToggle.Get(); })
      .ReadOnly("btnTwin", [](UIToggleItemButton& b) { return b.btnTwin.Get(); })
      .Method("SetToggle", &UIToggleItemButton::SetToggle);
}

}  // namespace

void ItemLuaBinding::DescribeClasses() {
  // The flag is shared by all callers, so Publish may run for several Lua states while the classes
  // are described a single time.
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call that arrives while the classes are still being described
  // returns at once instead of describing them again.
  done = true;
  UILuaBinding::DescribeClasses();  // components, widgets and Lua nodes come first
  // The four values are read from the item's record on each access, so a script sees the record as
  // it is then. None has a setter, which leaves MainRoleUpdateItem and the other rules as the way
  // to change things.
  lua::Class<Item>("Item")
      .ReadOnly("id", [](Item& it) { return it.src.id(); })
      .ReadOnly("idx", [](Item& it) { return it.src.idx(); })
      .ReadOnly("lvl", [](Item& it) { return it.src.lvl(); })
      .ReadOnly("stack", [](Item& it) { return it.src.stack(); });
  // From here on the order follows inheritance: a class is described after the one it names in
  // Base.
  DescribeCell();
  lua::Class<EquipItem>("EquipItem").Base<Item>();
  lua::Class<SkillItem>("SkillItem").Base<Item>();
  // GetRelatedCardListByAtlasIdx below returns two of these containers, and this description is
  // what lets a script read their items and counts.
  lua::Class<ItemContainer>("ItemContainer")
      .ReadOnly("lstItem", [](ItemContainer& c) { return c.lstItem; })
      .Method("Count", [](ItemContainer& c) { return c.Count(); });
  lua::Class<WeaponItem>("WeaponItem").Base<Item>();
  // The only kind here that builds on EquipItem instead of directly on Item, so EquipItem has to
  // be described before it.
  lua::Class<WeaponAddOnItem>("WeaponAddOnItem").Base<EquipItem>();
  lua::Class<JewelryItem>("JewelryItem")
      .Base<Item>()
      .ReadOnly("jewelryType", [](JewelryItem& j) { return j.jewelryType; })
      .ReadOnly("jewelryTip", [](JewelryItem& j) { return j.jewelryTip; });
  // The status is passed as a plain number, the same form in which GetGemItemStatus returns it, so
  // a script can compare the two.
  lua::Class<GemItem>("GemItem")
      .Base<Item>()
      .ReadOnly("gemStatus", [](GemItem& g) { return int(g.gemStatus); })
      .ReadOnly("gemTip", [](GemItem& g) { return g.gemTip; });
  // The rules the item forms and the hub ask, under their own names. The skill steps answer
  // their reason text ("" when the step passes).
  using U = PlayerItemUtils;
  // Most entries only forward. Lua picks a function by name alone, so the C++ overload of
  // CheckEquipGemCanMount that also takes a gem is published as CheckEquipGemCanMountWith. Lambdas
  // state the argument types Lua must supply and convert results where needed; adding a rule means
  // adding an entry here, as nothing is picked up by itself.
  lua::Class<U>("PlayerItemUtils")
      .Static("GetItemNum", [](int idx, bool bIncludeEquip) { return U::GetItemNum(idx, bIncludeEquip); })
      .Static("CheckHaveItem", [](int idx, int num) { return U::CheckHaveItem(idx, num); })
      .Static("IsFieldEquipAddStar", [](int field) { return U::IsFieldEquipAddStar(field); })
      // The operation code is optional, as the two-argument form routes with 0.
      .Static("MainRoleUpdateItem",
              [](lua::LuaValue it, bool bNotify, lua::LuaValue oper) {
                // A missing code means 0. The 0.5 is the fallback for a value that is not a
                // number: it fails the whole-number test below, because floor(0.5) is 0, so a
                // table passed by mistake is refused and not routed as 0.
                const double op = oper.IsNil() ? 0 : oper.ToNumber(0.5);
                // The whole condition is negated so that NaN is refused too, as each comparison
                // with it is false. 3.0 passes, 3.5 fails the floor test, and 2147483648 and
                // infinity fail the upper bound.
                if (!(op == std::floor(op) && op >= INT32_MIN && op <= INT32_MAX))
                  throw std::invalid_argument("the operation code is not a 32-bit integer");
                // The cast relies on the test above, since converting a double outside the 32-bit
                // range is undefined. A refused code has thrown by now, so the update is not
                // started.
                U::MainRoleUpdateItem(ItemLuaBinding::ItemOf(it), bNotify, int32_t(op));
              })
      .Static("CanAwakenStrength", [](Item* it) { return U::CanAwakenStrength(it); })
      .Static("SkillGetUpgradeStatus",
              [](int skidx, int sklvl) -> lua::LuaValue {
                // Lua has no view of the C++ struct, so its four fields are copied into a new
                // table under the same names.
                const SkillUpgradeStatus st = U::SkillGetUpgradeStatus(skidx, sklvl);
                lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
                // When no table can be made the script gets an empty value, so it has to test the
                // result before indexing it.
                if (!t.IsValid()) return {};
                // Configuration rows are not described as classes here; ConfRowLua turns each into
                // a value that Lua can read.
                t.Set("upconf", ConfRowLua::Row(st.upconf));
                t.Set("upcostconf", ConfRowLua::Row(st.upcostconf));
                t.Set("nMaxSkLvl", st.nMaxSkLvl);
                t.Set("nReqRoleLvlForNextUpgrade", st.nReqRoleLvlForNextUpgrade);
                return t;
              })
      .Static("MainRoleDelItem", [](int64_t id, bool bNotify, int oper) { U::MainRoleDelItem(id, bNotify, oper); })
      .Static("GetItemListOfSubclass", [](int subclass) { return U::GetItemListOfSubclass(subclass); })
      .Static("GetItemListOfSubclassGift", [](int subclass) { return U::GetItemListOfSubclassGift(subclass); })
      .Static("GetStuffListOfSubclass", [](int subclass) { return U::GetStuffListOfSubclass(subclass); })
      .Static("GetItemPart", [](int subClass, int idx) { return U::GetItemPart(subClass, idx); })
      .Static("getPercent", [](int a, int b) { return U::getPercent(a, b); })
      .Static("getStatusGuideThreeStarReward", [] { return U::getStatusGuideThreeStarReward(); })
      .Static("CheckItemGetMethodIgnorePVE", [](int idx) { return U::CheckItemGetMethodIgnorePVE(idx); })
      .Static("EquipCanStrengthen", [](EquipItem* it) { return U::EquipCanStrengthen(it); })
      .Static("EquipItemGetFirstUpgradeLevel", [](EquipItem* it) { return U::EquipItemGetFirstUpgradeLevel(it); })
      .Static("EquipCanPromote", [](EquipItem* it, bool bIgnoreCost) { return U::EquipCanPromote(it, bIgnoreCost); })
      .Static("EquipCanUpQuality", [](EquipItem* it) { return U::EquipCanUpQuality(it); })
      .Static("EquipCanUpStar", [](EquipItem* it) { return U::EquipCanUpStar(it); })
      .Static("GetCanStrengthTimes",
              [](EquipItem* it) {
                // The rule wants a place for its reason text, but only its return value goes to
                // Lua.
                std::string reason;
                return U::GetCanStrengthTimes(it, reason);
              })
      .Static("CheckEquipRecommanded", [](EquipItem* it) { return U::CheckEquipRecommanded(it); })
      .Static("CheckAnyEquipRecommanded", [] { return U::CheckAnyEquipRecommanded(); })
      .Static("EquipItemGetCombat", [](EquipItem* it) { return U::EquipItemGetCombat(it); })
      .Static("EquipItemRankAddAttrR", [](int rank) { return U::EquipItemRankAddAttrR(rank); })
      .Static("SkillCanLvlUp",
              [](SkillItem* sk) {
                // Starts empty and is what Lua receives; the rule's own return value is dropped. A
                // script therefore tests for "" to learn that the skill can level up, and can show
                // any other text as it is.
                std::string reason;
                U::SkillCanLvlUp(sk, reason);
                return reason;
              })
      .Static("SkillCanUpStar",
              [](SkillItem* sk) {
                // Same contract as SkillCanLvlUp: the text is the answer, and an empty one means
                // yes.
                std::string reason;
                U::SkillCanUpStar(sk, reason);
                return reason;
              })
      .Static("SkillCanActivate", [](int idx) { return U::SkillCanActivate(idx); })
      .Static("GetSkillIndexBySkMtrl", [](int idx) { return U::GetSkillIndexBySkMtrl(idx); })
      .Static("GetSkillIdxReadyToActivate", [] { return U::GetSkillIdxReadyToActivate(); })
      .Static("GetSkillsReadyToUpstar", [] { return U::GetSkillsReadyToUpstar(); })
      .Static("GetSkillsReadyToLvlUp", [] { return U::GetSkillsReadyToLvlUp(); })
      .Static("HasComboSkillToEquip", [] { return U::HasComboSkillToEquip(); })
      .Static("GetSkillMtrlMaxNumForCombineOrUpStar",
              [](int idx) { return U::GetSkillMtrlMaxNumForCombineOrUpStar(idx); })
      .Static("GetFirstInactiveHighRankSkill", [] { return U::GetFirstInactiveHighRankSkill(); })
      .Static("GetGemEqipFiled", [](int f, int s) { return U::GetGemEqipFiled(f, s); })
      .Static("GetGemUnlockField", [](int f, int s) { return U::GetGemUnlockField(f, s); })
      .Static("GetGemItemStatus", [](GemItem* g, int f, int s) { return int(U::GetGemItemStatus(g, f, s)); })
      .Static("UpdateGemItemStatus", [](GemItem* g, int equipIdx) { U::UpdateGemItemStatus(g, equipIdx); })
      .Static("CheckEquipedGemIsCanLevelUp", [](Item* it) { return U::CheckEquipedGemIsCanLevelUp(it); })
      .Static("CheckGemItemCanCombine", [](Item* it) { return U::CheckGemItemCanCombine(it); })
      .Static("CheckEquipGemCanMount", [](int f, int pos) { return U::CheckEquipGemCanMount(f, pos); })
      .Static("CheckEquipGemCanMountWith", [](GemItem* g, int f, int pos) { return U::CheckEquipGemCanMount(g, f, pos); })
      .Static("CheckEquipGemSlotCanOpen", [](int f, int s) { return U::CheckEquipGemSlotCanOpen(f, s); })
      .Static("EquipGemCanOper", [](int f) { return U::EquipGemCanOper(f); })
      .Static("GetGemItemInPackage", [](int t) { return U::GetGemItemInPackage(t); })
      .Static("CanMount",
              [](EquipItem* eq, int socketField) {
                // The rule is kept in a local because CanMount takes its address, which must stay
                // valid for the whole call.
                const auto rule = U::GemEmbedRuleOf(socketField);
                // A socket field without a rule answers false, and the short circuit keeps the
                // empty rule from being dereferenced.
                return rule && U::CanMount(eq, &*rule);
              })
      .Static("GetJewelryList", [] { return Items(U::GetJewelryList()); })
      .Static("GetJewelryStuffList", [](int scl) { return Items(U::GetJewelryStuffList(scl)); })
      .Static("GetJewelryStuffListFightSoul", [](int scl) { return Items(U::GetJewelryStuffListFightSoul(scl)); })
      .Static("GetJewelryByRank", [](const lua::LuaTable& ranks) { return Items(U::GetJewelryByRank(Ints(ranks))); })
      .Static("HaveJewerlyCanEquipOrWash", [] { return U::HaveJewerlyCanEquipOrWash(); })
      .Static("HaveJewerlyPartCanCombine", [] { return U::HaveJewerlyPartCanCombine(); })
      .Static("GetCanStrongJewelryList", [](Item* it) { return Items(U::GetCanStrongJewelryList(it)); })
      .Static("GetRefreshJewelryItem", [](Item* it) -> ItemPtr { return U::GetRefreshJewelryItem(it); })
      .Static("GetJewelryNum", [](int idx) { return U::GetJewelryNum(idx); })
      .Static("HasDupJewelryInItems",
              [](int idx, const lua::LuaTable& idxs) {
                // Lua names the rows by item index.
                std::vector<ItemBaseRow> keep;
                // The rule takes bare pointers, so keep holds the owning handles beside them until
                // the call has returned. Both lists grow together, and a growing keep moves only
                // the handles, not the rows, so the pointers stay good.
                std::vector<const Config::ItemBase::Item*> rows;
                for (int32_t i : Ints(idxs))
                  if (ItemBaseRow r = ItemProMgr::Instance().Find(i)) {
                    // The pointer must be taken before the handle is moved into keep, because a
                    // moved-from handle no longer has the row. An index with no row is skipped: of
                    // three indices with one unknown, two rows are passed.
                    rows.push_back(r.get());
                    keep.push_back(std::move(r));
                  }
                // Held in a local for the same reason as the list. An index without a row gives
                // null, which is passed on to the rule.
                const ItemBaseRow pro = ItemProMgr::Instance().Find(idx);
                return U::HasDupJewelryInItems(pro.get(), rows);
              })
      .Static("CreateJewelryItem", [](int idx, int level) -> ItemPtr { return U::CreateJewelryItem(idx, level); })
      .Static("GetJewelryBy64Id", [](Item* old) { return U::GetJewelryBy64Id(old); })
      .Static("GetWeaponRecommand", [](WeaponItem* w) { return U::GetWeaponRecommand(w); })
      .Static("GetAWeaponRecommand",
              [] {
                // The recommendation, then the weapon (nil when none).
                std::shared_ptr<WeaponItem> w;
                // The call fills w, so it has to finish before the result list below looks at it.
                const int32_t r = U::GetAWeaponRecommand(w);
                // Lua always gets two results, so a script can write "r, w = ..." and test only
                // the second for nil. The weapon is converted to the base pointer, the form in
                // which the item lists are handed over too.
                return lua::LuaValues{lua::LuaValue(r), w ? lua::LuaValue::Object(ItemPtr(w)) : lua::LuaValue()};
              })
      .Static("GetWeaponAddOnRecommand", [](WeaponAddOnItem* w) { return U::GetWeaponAddOnRecommand(w); })
      .Static("WeaponCanRefine", [](WeaponItem* w) { return U::WeaponCanRefine(w); })
      .Static("WeaponCanAwaken", [](WeaponItem* w) { return U::WeaponCanAwaken(w); })
      .Static("ItemDefenceCanAwaken", [](Item* it) { return U::ItemDefenceCanAwaken(it); })
      .Static("ItemFightSoulCanAwaken", [](Item* it) { return U::ItemFightSoulCanAwaken(it); })
      .Static("WeaponItemGetCombat", [](WeaponItem* w) { return U::WeaponItemGetCombat(w); })
      .Static("GetPetRecommand", [] { return U::GetPetRecommand(); })
      .Static("IsComposedPet", [] { return U::IsComposedPet(); })
      .Static("IsStarUpPet", [] { return U::IsStarUpPet(); })
      .Static("GetActiveArtifact", [] { return U::GetActiveArtifact(); })
      .Static("GetUnActiveButUnlockArtifact", [] { return U::GetUnActiveButUnlockArtifact(); })
      .Static("ArtifactCanPromote", [](Item* it) { return it && U::ArtifactCanPromote(it->src); })
      .Static("CheckAllArtifactCanPromote", [] { return U::CheckAllArtifactCanPromote(); })
      .Static("CanEquipArtifactSkill", [] { return U::CanEquipArtifactSkill(); })
      .Static("GetActiveArtifactSkill",
              [] {
                // Lua gets an empty list for none.
                const auto skills = U::GetActiveArtifactSkill();
                // A script can loop over the result without a nil test, but cannot tell an absent
                // list from an empty one.
                return skills ? Items(*skills) : std::vector<ItemPtr>{};
              })
      .Static("GetAllArtifactSkillIdx", [] { return U::GetAllArtifactSkillIdx(); })
      .Static("CanUnlockArtifact", [] { return U::CanUnlockArtifact(); })
      .Static("GetErrorOfArtifact", [] { return U::GetErrorOfArtifact(); })
      .Static("checkArtifactQuest",
              [](int questIdx, int artifactIdx) {
                // Lua names the quest and the artifact row by index.
                const auto& h = U::hooks;
                // The quest lookup is a hook that may be unset; the rule then gets a null quest
                // row, just as for an index the hook finds nothing for.
                const U::QuestRow q = h.fnGetQuestDetailConf ? h.fnGetQuestDetailConf(questIdx) : nullptr;
                const ItemBaseRow art = ItemProMgr::Instance().Find(artifactIdx);
                // The locals q and art own the rows, so the bare pointers given to the rule hold
                // for the whole call.
                return U::checkArtifactQuest(q.get(), art.get());
              })
      .Static("CheckRunesCombine",
              [](int runeIdx) { return U::CheckRunesCombine(ItemCombineConfMgr::Instance().GetConfByDestItem(runeIdx)); })
      .Static("CanAllArtifactLevelUp", [] { return U::CanAllArtifactLevelUp(); })
      .Static("CanArtifactLevelUp", [](Item* it) { return U::CanArtifactLevelUp(it); })
      .Static("HaveRunesInPackage", [](Item* it, int idx, int index) { return U::HaveRunesInPackage(it, idx, index); })
      .Static("HaveAndCanEquipRunesFromAllArtifact", [] { return U::HaveAndCanEquipRunesFromAllArtifact(); })
      .Static("HaveAndCanEquipRunesFromOneArtifact", [](Item* it) { return U::HaveAndCanEquipRunesFromOneArtifact(it); })
      .Static("HaveAndCanCombineRunesFromAllArtifact", [] { return U::HaveAndCanCombineRunesFromAllArtifact(); })
      .Static("HaveAndCanCombineRunesFromOneArtifact",
              [](Item* it) { return U::HaveAndCanCombineRunesFromOneArtifact(it); })
      .Static("HaveAndCanEquipRunesFromFirstArtifact", [] { return U::HaveAndCanEquipRunesFromFirstArtifact(); })
      .Static("HaveAndCanEquipFirstRunesFromOneArtifact",
              [](Item* it) { return U::HaveAndCanEquipFirstRunesFromOneArtifact(it); })
      .Static("HaveAndCanEquipSecondRunesFromFirstArtifact",
              [] { return U::HaveAndCanEquipSecondRunesFromFirstArtifact(); })
      .Static("HaveAndCanEquipSecondRunesFromOneArtifact",
              [](Item* it) { return U::HaveAndCanEquipSecondRunesFromOneArtifact(it); })
      .Static("GetUnlockAtlas", [] { return U::GetUnlockAtlas(); })
      .Static("GetAtlasUnlockStatus", [](int a) { return U::GetAtlasUnlockStatus(a); })
      .Static("GetAtlasNameByIdx", [](int a) { return U::GetAtlasNameByIdx(a); })
      .Static("GetAtlasRefreshCost", [] { return U::GetAtlasRefreshCost(); })
      .Static("GetAtlasFreeRefreshNum", [] { return U::GetAtlasFreeRefreshNum(); })
      .Static("GetAtlasCurRefreshNum", [] { return U::GetAtlasCurRefreshNum(); })
      .Static("GetAtlasGroupActiveNum", [](int a) { return U::GetAtlasGroupActiveNum(a); })
      .Static("GetCurAtlasSceneID", [](int a) { return U::GetCurAtlasSceneID(a); })
      .Static("CheckAtlasGroupItemCanActive", [](int a, int g) { return U::CheckAtlasGroupItemCanActive(a, g); })
      .Static("GetAtlasGroupUnlockStatus", [](int a, int g) { return U::GetAtlasGroupUnlockStatus(a, g); })
      .Static("GetRelatedCardListByAtlasIdx",
              [](int a) {
                // Lua gets the two containers as results: total, then already active.
                auto total = std::make_shared<ItemContainer>(), already = std::make_shared<ItemContainer>();
                // The rule fills containers it is given by reference, so they are created empty
                // here and start fresh on each call.
                U::GetRelatedCardListByAtlasIdx(a, *total, *already);
                // Passed as shared objects, the containers live on for as long as the script keeps
                // them, after the locals here are gone.
                return lua::LuaValues{lua::LuaValue::Object(total), lua::LuaValue::Object(already)};
              })
      .Static("GetNeededCardListByAtlasIdx", [](int a) { return U::GetNeededCardListByAtlasIdx(a); })
      .Static("GetNeedAtlasCardNum",
              [](int idx) {
                // The struct is spread into three results, and scripts take them by position:
                // totalneed, used, have. Changing the order would break them without an error.
                const AtlasCardNum n = U::GetNeedAtlasCardNum(idx);
                return lua::LuaValues{lua::LuaValue(n.totalneed), lua::LuaValue(n.used), lua::LuaValue(n.have)};
              })
      .Static("EquipCanMount",
              [](int status) {
                // Unlike the skill steps, this one answers with the rule's return value, and the
                // reason text is dropped.
                std::string reason;
                return U::EquipCanMount(status, reason);
              });
}

// May be called once for each Lua environment: the description is shared, while the global table
// is set in the state given.
void ItemLuaBinding::Publish(lua::LuaState* ls) {
  // Must come first, so that the class info handed over below already carries the static rules.
  DescribeClasses();
  // Only the rules become a global here, as scripts call them by name; the other classes serve
  // objects that C++ hands over.
  if (ls) ls->PublishClass(lua::ClassInfoOf<PlayerItemUtils>());
}
