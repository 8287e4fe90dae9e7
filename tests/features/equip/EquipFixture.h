/*
 * Brings a hero into the hub scene and lets a test drive the equipment forms the way a server
 * would, by sending messages. SetUp prepares bundles, scenes and texts. EnterTown then logs in,
 * defines the Lua stubs, delivers the tables, sets the role, sends the items and changes the
 * scene, in that order, because later steps use what earlier ones set up. Open raises the form
 * through the hub and stores it in form, which Panel dereferences, so a test calls EnterTown, then
 * Open, then the helpers that read the panel. Helpers that send a message also call Sync before
 * they return.
 */
#pragma once
// The hero in the town with five worn body pieces, materials in the bag and the equipment
// tables, the hub with a Lua companion that records what the forms ask of it, and the
// shipped strengthen form, mini scene and display character.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../app/ClientFixture.h"
#include "../../battle/HUDTemplatesSupport.h"
#include "../../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemFieldLimit.pb.h"
#include "Cfg/ItemUpgrade.pb.h"
#include "Msg/Echo.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/PlayerResMgr.h"
#include "features/equip/UIEquipStrengthen.h"
#include "features/equip/UIRoleEquipPl.h"
#include "lobby/LoadLevel.h"
#include "lobby/UILobby.h"
#include "platform/engine/Template.h"
#include "script/ScriptMgr.h"

namespace clienttest::equiptest {

using namespace itemtest;

inline constexpr int32_t kTown = 991000;
// The five worn pieces (field 11 + i) and their record ids.
inline constexpr int kHelm = 111001, kArmour = 112001, kGloves = 113001, kTrousers = 114001, kBoots = 115001;
// Record ids identify a stack or piece in messages, while the constants above are table indices.
// Two records may share an index but not an id.
inline constexpr int64_t kHelmId = 811, kArmourId = 812, kGlovesId = 813, kTrousersId = 814, kBootsId = 815;
inline constexpr int kStoneA = 201101, kStoneB = 201102, kStoneC = 201103, kGold = 501001, kPremium = 501002;
inline constexpr int kEnergy = 502002;
inline constexpr int64_t kStoneAId = 901, kStoneBId = 902, kStoneCId = 903, kGoldId = 904, kPremiumId = 905;
// Upgrade groups: one stone of each kind a level; a dear one (3 A, 1 B, 1 C); gold; out of
// reach (role level 99); a promotion at level 10.
inline constexpr int kGroupPlain = 7001, kGroupDear = 7002, kGroupGold = 7003, kGroupHigh = 7004, kGroupPromo = 7005;
// Shared by the five body pieces.
inline constexpr int kAttr = 7101;
// DeliverTables derives the field limits from this level: field 13 opens exactly at it and field
// 14 ten levels higher. The lock checks rest on that boundary.
inline constexpr int kRoleLevel = 20;

// A path that cannot be opened yields an empty string and no error, so callers must check the
// template they parse from the result.
inline std::string ShippedFile(const std::string& path) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<ClientFrame> Named(const std::vector<ClientFrame>& frames, const std::string& name) {
  std::vector<ClientFrame> out;
  for (const ClientFrame& f : frames)
    if (f.name == name) out.push_back(f);
  return out;
}

class EquipTest : public ClientTest {
 protected:
  void SetUp() override {
    h.WriteTemplateBundle("UIEquip", hudtest::ShippedBundleTemplates("UIEquip"));
    h.WriteTemplateBundle("UIBuymoney", hudtest::ShippedBundleTemplates("UIBuymoney"));
    ClientTest::SetUp();
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    // The Lua node names the class EquipHub, which EnterTown defines by script. That script has to
    // run before the lobby scene loads this template.
    h.WriteTemplateBundle("UILobby", {{"UILobby", R"({"name": "UILobby", "components": [
        {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
          "mLuaUILobby": {"ref": "Lua"}}}],
        "children": [{"name": "Forms"}, {"name": "Modal"},
          {"name": "Lua", "components": [{"type": "UILuaNode", "fields": {"sClassName": "EquipHub"}}]},
          {"name": "MiniSceneRoot", "components": [{"type": "UI3DMiniSceneRoot"}]}]})"}});
    // The town row goes into a copy, and the pointer is swapped afterwards. Rows already loaded
    // are kept, and holders of the old table see no change.
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    std::string err;
    auto mini = engine::Template::FromJson(ShippedFile("data-src/ui/Resources/Prefab/GUI/MiniScene/UIMiniSceneEquip.json"), &err);
    ASSERT_TRUE(mini) << err;
    eng->resources().RegisterTemplate("Prefab/GUI/MiniScene/UIMiniSceneEquip", mini);
    for (int n : {603, 604, 605, 606, 607, 608, 609, 611, 612, 613, 614, 615, 616, 617, 618, 1246, 8618})
      GameLang::SetText(n, "T" + std::to_string(n));
    // Replaces the plain "T604" the loop has just set, so it must come after the loop. The
    // placeholder lets a test see the argument put into the text.
    GameLang::SetText(604, "T604 {0}");
    GameLang::SetText(108, "Needs level {0}");
    GameLang::SetText(477, "Atk");
    GameLang::SetText(479, "Def");
  }
  void TearDown() override {
    // A static string outlives the test, so it is emptied here to keep one test's level name out
    // of the next.
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }

  // Adds one row for a group and level. Each pair is an item index and a count, and {0, 0} leaves
  // that cost place without a material. Currency uses the same places as stones, as in {kGold,
  // 100}.
  static void Upgrade(Config::ItemUpgrade& t, int group, int lvl, int roleLvl, std::pair<int, int> a,
                      std::pair<int, int> b, std::pair<int, int> c, bool promoted = false) {
    auto* r = t.add_item();
    r->set_idx(group);
    r->set_lvl(lvl);
    r->set_role_lvl(roleLvl);
    r->set_cost_a(a.first);
    r->set_num_a(a.second);
    r->set_cost_b(b.first);
    r->set_num_b(b.second);
    r->set_cost_c(c.first);
    r->set_num_c(c.second);
    r->set_promoted(promoted);
  }

  void DeliverTables() {
    Config::ItemBase items;
    const std::pair<int, int> pieces[] = {{kHelm, kGroupPlain}, {kArmour, kGroupPromo}, {kGloves, kGroupGold},
                                          {kTrousers, kGroupHigh}, {kBoots, kGroupDear}};
    // The subclass is taken from the index and equals the field the piece is worn in: 111001 /
    // 1000 - 100 = 11 for the helm, and 15 for the boots. A new piece has to follow this
    // numbering.
    for (auto [idx, group] : pieces) BaseRow(items, idx, "Piece", 1, idx / 1000 - 100, 1, kAttr, group);
    BaseRow(items, kStoneA, "Stone A", 2, 200, 999);
    // Prices the row just appended, so it must directly follow its BaseRow call. Stone C is left
    // without a price.
    items.mutable_item(items.item_size() - 1)->set_buy_price(10);
    BaseRow(items, kStoneB, "Stone B", 2, 200, 999);
    items.mutable_item(items.item_size() - 1)->set_buy_price(20);
    BaseRow(items, kStoneC, "Stone C", 2, 200, 999);
    BaseRow(items, kGold, "Gold", 5, 0);
    BaseRow(items, kPremium, "Gem", 5, 0);
    BaseRow(items, kEnergy, "Energy", 5, 0);
    Config::ItemAttr attrs;
    // Rows exist for levels 1 and 10: attack 100 and 1000, defence 10 and 100.
    for (int lvl : {1, 10}) {
      auto* r = attrs.add_item();
      r->set_idx(kAttr);
      r->set_lvl(lvl);
      r->set_atk(100 * lvl);
      r->set_def(10 * lvl);
    }
    Config::ItemUpgrade up;
    // Costs stay the same from level 1 to 10. The promoted flag is set on the last row of
    // kGroupPromo alone, and the armour, which uses that group, is worn at level 10 by default.
    for (int lvl = 1; lvl <= 10; ++lvl) {
      Upgrade(up, kGroupPlain, lvl, 1, {kStoneA, 1}, {kStoneB, 1}, {kStoneC, 1});
      Upgrade(up, kGroupDear, lvl, 1, {kStoneA, 3}, {kStoneB, 1}, {kStoneC, 1});
      Upgrade(up, kGroupGold, lvl, 1, {kGold, 100}, {kStoneC, 1}, {0, 0});
      Upgrade(up, kGroupHigh, lvl, 99, {kStoneA, 1}, {0, 0}, {0, 0});
      Upgrade(up, kGroupPromo, lvl, 1, {kStoneA, 1}, {kStoneB, 1}, {kStoneC, 1}, lvl == 10);
    }
    Config::ItemFieldLimit limit;
    // Gives field 13 a limit of 20 and field 14 one of 30. Fields 11, 12 and 15 get no row, which
    // stands for no requirement.
    for (auto [field, lvl] : {std::pair{13, kRoleLevel}, {14, kRoleLevel + 10}}) {
      auto* l = limit.add_item();
      l->set_field(field);
      l->set_lvl(lvl);
    }
    // The numbers tie each table to its kind and must match the message type beside them. A later
    // delivery under the same number replaces that table.
    Send("Msg.GetConfig.Res", Delivery({{220, &items}, {222, &attrs}, {227, &up}, {230, &limit}}));
    Sync();
  }

  // The hero at level 20 in the town, wearing the five pieces at the given levels, with the
  // given stacks of the stones A, B and C.
  // The hero of class 101 at the road's level becomes the current role.
  void SendHero() {
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    Def::Role* role = cur.mutable_role();
    role->set_id(kHero);
    role->set_name("Hero");
    role->set_cls(101);
    role->set_lvl(kRoleLevel);
    role->mutable_attr()->set_hp(1000);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
  }
  // Levels follow the fields 11 to 15, and stones the order A, B, C. A failed ASSERT leaves this
  // function but not the test, so callers wrap the call in ASSERT_NO_FATAL_FAILURE.
  void EnterTown(std::array<int, 5> levels = {1, 10, 1, 1, 1}, std::array<int, 3> stones = {1, 1, 1}) {
    LoginOnly();
    // The stubs append to strings on the class tables, not on the instance, so HubAsked can read
    // them by path. A charge request followed by an item source request of type 2 reads
    // "charge;source2;".
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "EquipHub = {asked = ''} EquipHub.__index = EquipHub"
        " function EquipHub.new(node) return setmetatable({mt = EquipHub}, EquipHub) end"
        " function EquipHub:InvokeUICharge(fps) EquipHub.asked = EquipHub.asked .. 'charge;' end"
        " function EquipHub:InvokeItemGetMethod(it, t) EquipHub.asked = EquipHub.asked .. 'source' .. t .. ';' end"
        " function EquipHub:InvokeViewItem(it, at, t) EquipHub.asked = EquipHub.asked .. 'view' .. it.idx .. '/' .. t .. ';' end"
        " EquipPage = {said = ''} EquipPage.__index = EquipPage"
        " function EquipPage.new(node) return setmetatable({mt = EquipPage}, EquipPage) end"
        " function EquipPage:OnShow(form, it) EquipPage.said = EquipPage.said .. 'show' .. (it and it.id or 0) .. ';' end"
        " function EquipPage:OnHide() EquipPage.said = EquipPage.said .. 'hide;' end"));
    DeliverTables();
    SendHero();
    ASSERT_NE(me(), nullptr);
    Msg::OperItems::Res bag;
    const int64_t ids[] = {kHelmId, kArmourId, kGlovesId, kTrousersId, kBootsId};
    const int idxs[] = {kHelm, kArmour, kGloves, kTrousers, kBoots};
    for (int i = 0; i < 5; ++i) *bag.add_item() = ItemRecord(ids[i], idxs[i], 11 + i, levels[static_cast<size_t>(i)]);
    *bag.add_item() = ItemRecord(kStoneAId, kStoneA, 0, 0, stones[0]);
    *bag.add_item() = ItemRecord(kStoneBId, kStoneB, 0, 0, stones[1]);
    *bag.add_item() = ItemRecord(kStoneCId, kStoneC, 0, 0, stones[2]);
    // A stone count of 0 is still sent, as a record with stack 0. Pieces carry their field, while
    // stones carry field 0 and so lie in the bag.
    Send("Msg.OperItems.Res", bag);
    Sync();
    ChangeScene(kTown, 5001);
    // Open goes through Lobby::UI(), so the hub must exist and its scene be active before a test
    // continues.
    ASSERT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    std::string err;
    PlayerResMgr::Cur()->pfUIPlayer = engine::Template::FromJson(ShippedFile("data-src/ui/Resources/Prefab/Player/PlayerGUI.json"), &err);
    ASSERT_TRUE(PlayerResMgr::Cur()->pfUIPlayer) << err;
  }

  // The form opened by the hub, with the piece of a field preselected (none: no parameter).
  UIEquipStrengthen* Open(int field = 0) {
    FunctionParamSet fps;
    // std::any gives its value back only for the exact type stored, so the reader must ask for the
    // pointer type GetEquipByField returns.
    if (field) fps.Set("Item", FunctionParam::ObjectRef{std::any(me()->mEquipList->GetEquipByField(field))});
    Lobby::UI()->InvokeUIEquipStr(field ? &fps : nullptr);
    Frames(30);
    auto forms = eng->FindObjectsOfType<UIEquipStrengthen>();
    // Null when no form came up. Each call replaces the pointer, so check the result before using
    // Panel.
    form = forms.empty() ? nullptr : forms.front();
    Sync();
    return form;
  }

  // A stack the server sets in the bag (0 removes it).
  void SetStack(int64_t id, int idx, int stack) {
    // Sends the whole record with field 0 and level 0, so use it for bag stacks, not for worn
    // pieces.
    Msg::OperItems::Res res;
    *res.add_item() = ItemRecord(id, idx, 0, 0, stack);
    Send("Msg.OperItems.Res", res);
    Sync();
  }

  // Collects every item request among the frames, whatever its operation. A body that fails to
  // parse marks the test failed but still adds an entry, so the count matches the frames.
  std::vector<Msg::OperItems::Req> Upgrades(const std::vector<ClientFrame>& frames) {
    std::vector<Msg::OperItems::Req> out;
    for (const ClientFrame& f : Named(frames, "Msg.OperItems.Req")) {
      Msg::OperItems::Req r;
      EXPECT_TRUE(r.ParseFromString(f.body));
      out.push_back(r);
    }
    return out;
  }

  UIRoleEquipPl* Panel() const { return form->mUIRoleEquip.Get(); }
  static std::string Text(const engine::Handle<widgets::Label>& l) { return l ? l->text() : "<none>"; }
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  static bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }
  static std::string HubAsked() { return ScriptMgr::Instance().GetByPath("EquipHub.asked").ToString(); }
  // False also covers a cell without a button or without a dot sprite.
  bool Dot(int field) const {
    UIRoleEquipSlot* cell = Panel()->GetSlotByField(field);
    return cell && cell->btnEquip && Shown(cell->btnEquip->picNotif.Get());
  }

  // Null until Open finds a form. The fixture does not own it.
  UIEquipStrengthen* form = nullptr;
};

}  // namespace clienttest::equiptest
