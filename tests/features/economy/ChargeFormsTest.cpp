// The first-charge forms and the hub's first-charge button in the running town: the shipped
// form shows the gift's rewards from its item-usage rows and one action button that uses the
// gift or opens the charge form; the form hides when the gift is used; the hub button goes
// once the role has charged and holds no gift. Gacha and charge answers over the link reach
// the gacha script and change nothing on a charge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../app/ClientFixture.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/ItemUsage.pb.h"
#include "Msg/Charge.pb.h"
#include "Msg/Gacha.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/OperItems.pb.h"
#include "features/economy/UIFirstCharge.h"
#include "features/economy/UILobbyFirstChargeBtn.h"
#include "features/economy/UIMonthCardCharge.h"
#include "item/ItemPackage.h"
#include "lobby/LoadLevel.h"
#include "lobby/UILobby.h"
#include "platform/widgets/Label.h"

namespace clienttest {
namespace {

constexpr int32_t kTown = 991000;
constexpr int32_t kGift = UIFirstCharge::kGiftItem;
constexpr int64_t kGiftId = 777;
constexpr int32_t kSword = 101001, kPotion = 301001;

constexpr const char* kShippedForm = "data-src/ui/Resources/Prefab/GUI/Forms/UI1stCharge.json";

std::string Shipped(const char* path) {
  std::ifstream in(std::filesystem::path(CLIENT_SOURCE_DIR) / path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The hub with its Lua companion (which records the charge form's opening) and the
// first-charge button.
constexpr const char* kChargeHub = R"({"name": "UILobby", "components": [
    {"type": "UILobby", "fields": {"trAnchorForm": {"ref": "Forms"}, "trAnchorFormModal": {"ref": "Modal"},
      "mLuaUILobby": {"ref": "Lua"}}}],
  "children": [{"name": "Forms"}, {"name": "Modal"},
    {"name": "Lua", "components": [{"type": "UILuaNode", "fields": {"sClassName": "ChargeHub"}}]},
    {"name": "FirstCharge", "components": [{"type": "UILobbyFirstChargeBtn"}]}]})";

// The month-card form: the same layout on its own class.
std::string MonthCardForm() {
  std::string t = Shipped(kShippedForm);
  const std::string from = "\"UIFirstCharge\"";
  t.replace(t.find(from), from.size(), "\"UIMonthCardCharge\"");
  return t;
}

Def::Item Gift(int32_t stack) {
  Def::Item it;
  it.set_id(kGiftId);
  it.set_idx(kGift);
  it.set_role(kHero);
  it.set_stack(stack);
  return it;
}

class ChargeFormsTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    eng->physics().SetLayerName(5, "GUI");
    for (int n : {833, 834, 835}) GameLang::SetText(n, "T" + std::to_string(n));
    h.WriteScene("LoadLevel", 5, R"({"objects": [{"name": "LoadLevel", "components": [{"type": "LoadLevel"}]}]})");
    h.WriteScene("Lobby", 6, kTownScene);
    h.WriteTemplateBundle("UILobby", {{"UILobby", kChargeHub}});
    UseForm(Shipped(kShippedForm));
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    auto* row = table->add_item();
    row->set_idx(kTown);
    row->set_cate(93);
    SceneConfMgr::Instance().mSceneBaseConf = table;
    Config::ItemBase items;
    for (auto [idx, name] : {std::pair{kGift, "Gift"}, std::pair{kSword, "Sword"}, std::pair{kPotion, "Potion"}}) {
      auto* r = items.add_item();
      r->set_idx(idx);
      r->set_name(name);
      r->set_type(idx == kSword ? 3 : 2);
    }
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(220, items.SerializeAsString()));
    // Three rewards, one of an item without a row.
    Config::ItemUsage usage;
    for (auto [idx, num] : {std::pair{kSword, 1}, std::pair{kPotion, 5}, std::pair{999999, 2}}) {
      auto* r = usage.add_item();
      r->set_idx(kGift);
      r->set_arg_a(idx);
      r->set_arg_b(num);
    }
    ASSERT_TRUE(ServerConfigMgr::SetConfigFromBuffer(225, usage.SerializeAsString()));
  }
  void UseForm(const std::string& json) {
    std::string err;
    auto t = engine::Template::FromJson(json, &err);
    ASSERT_TRUE(t) << err;
    eng->resources().RegisterTemplate("Prefab/GUI/Forms/UI1stCharge", t);
  }
  void TearDown() override {
    LoadLevel::sLevelName.clear();
    ClientTest::TearDown();
  }

  // In the town as the hero, holding `gift` gifts (none for 0), having charged `total`.
  UILobby* EnterTown(int32_t gift, int32_t total) {
    LoginOnly();
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(
        "ChargeHub = {opened = ''} ChargeHub.__index = ChargeHub"
        " function ChargeHub.new(node) return setmetatable({mt = ChargeHub}, ChargeHub) end"
        " function ChargeHub:InvokeUICharge(fps) ChargeHub.opened = ChargeHub.opened .. 'charge;' end"
        " function ChargeHub:InvokeViewItem(it, at, t) ChargeHub.opened = ChargeHub.opened .. 'view' .. t .. ';' end"));
    Msg::SetCurrentRole::Res cur;
    cur.set_id(kHero);
    cur.mutable_role()->set_id(kHero);
    cur.mutable_role()->set_name("Hero");
    cur.mutable_role()->set_lvl(10);
    if (total > 0) {
      auto* c = cur.mutable_role()->add_counter();
      c->set_type(UILobbyFirstChargeBtn::COUNTER_CHARGE_TOTAL);
      c->set_num(total);
    }
    if (gift > 0) *cur.mutable_role()->add_item() = Gift(gift);
    Send("Msg.SetCurrentRole.Res", cur);
    Sync();
    ChangeScene(kTown, 5001);
    EXPECT_TRUE(PumpUntil([&] { return Lobby::UI() && eng->scenes().GetActiveScene().name == "Lobby"; }));
    Frames(3);
    return Lobby::UI();
  }
  UIFirstCharge* ShowForm(UILobby* hub) {
    hub->InvokeUIFirstCharge();
    Frames(10);
    for (UIFirstCharge* f : eng->FindObjectsOfType<UIFirstCharge>()) return f;
    return nullptr;
  }
  static std::string OpLabel(UIFirstCharge* f) { return f->txtOP ? f->txtOP->text() : "<none>"; }
  std::string HubOpened() { return ScriptMgr::Instance().GetByPath("ChargeHub.opened").ToString(); }
  bool ButtonShown() {
    engine::GameObject* b = eng->Find("FirstCharge");
    return b && b->activeSelf();
  }
};

TEST_F(ChargeFormsTest, ARoleThatNeverChargedSeesTheButtonAndTheFormOpensTheChargeForm) {
  UILobby* hub = EnterTown(0, 0);
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(ButtonShown());
  UIFirstCharge* form = ShowForm(hub);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(OpLabel(form), "T834");
  // Row k shows in cell k; a row without an item row and a cell without a row stay empty.
  ASSERT_EQ(form->arRewards.size(), 4u);
  std::vector<int32_t> shown;
  for (auto& cell : form->arRewards) shown.push_back(cell && cell->mItem ? cell->mItem->src.idx() : 0);
  EXPECT_EQ(shown, (std::vector<int32_t>{kSword, kPotion, 0, 0}));
  EXPECT_EQ(form->arRewards[1]->mItem->src.stack(), 5);
  Sync();
  form->OnCharge();
  EXPECT_EQ(HubOpened(), "charge;");
  EXPECT_TRUE(Names(Sync()).empty()) << "no item request without the gift";
  form->arRewards[0]->OnClick();
  EXPECT_EQ(HubOpened(), "charge;view5;");
  // A charge total of exactly 1 is a charge: the next refresh takes the button.
  Def::Counter charged;
  charged.set_type(UILobbyFirstChargeBtn::COUNTER_CHARGE_TOTAL);
  charged.set_num(1);
  me()->UpdateCounter(charged);
  eng->Find("FirstCharge")->GetComponent<UILobbyFirstChargeBtn>()->Refresh();
  EXPECT_FALSE(ButtonShown());
}

TEST_F(ChargeFormsTest, AHeldGiftIsUsedWholeAndTheFormHidesWhenItIsGone) {
  UILobby* hub = EnterTown(3, 600);
  ASSERT_NE(hub, nullptr);
  EXPECT_TRUE(ButtonShown()) << "charged, but the gift is still held";
  UIFirstCharge* form = ShowForm(hub);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(OpLabel(form), "T833");
  Sync();
  form->OnCharge();
  const auto frames = Sync();
  ASSERT_EQ(Names(frames), (std::vector<std::string>{"Msg.OperItems.Req"}));
  Msg::OperItems::Req req;
  ASSERT_TRUE(req.ParseFromString(frames[0].body));
  EXPECT_EQ(req.oper(), UIFirstCharge::EVENT_ITEM_USE);
  EXPECT_EQ(req.id(), kGiftId);
  EXPECT_EQ(req.num(), 3);
  EXPECT_TRUE(WaitShown());
  EXPECT_EQ(WaitText(), "T835");
  EXPECT_EQ(HubOpened(), "");
  // The server takes the gift: the form goes, and the button with it at its next refresh.
  Msg::OperItems::Res used;
  used.set_oper(UIFirstCharge::EVENT_ITEM_USE);
  *used.add_item() = Gift(0);
  Send("Msg.OperItems.Res", used);
  Sync();
  Frames(10);
  EXPECT_NE(form->eStatus(), UIForm::show);
  eng->Find("FirstCharge")->GetComponent<UILobbyFirstChargeBtn>()->Refresh();
  EXPECT_FALSE(ButtonShown());
}

TEST_F(ChargeFormsTest, TheButtonGoesForAChargedRoleWithoutTheGift) {
  ASSERT_NE(EnterTown(0, 600), nullptr);
  EXPECT_FALSE(ButtonShown());
}

// The month-card form shows and uses the same gift the same way.
TEST_F(ChargeFormsTest, TheMonthCardFormBehavesLikeTheFirstChargeForm) {
  UseForm(MonthCardForm());
  UILobby* hub = EnterTown(2, 0);
  ASSERT_NE(hub, nullptr);
  UIFirstCharge* form = ShowForm(hub);
  ASSERT_NE(dynamic_cast<UIMonthCardCharge*>(form), nullptr);
  EXPECT_EQ(OpLabel(form), "T833");
  ASSERT_NE(form->arRewards[0]->mItem, nullptr);
  EXPECT_EQ(form->arRewards[0]->mItem->src.idx(), kSword);
  form->OnClose();
  Frames(10);
  EXPECT_NE(form->eStatus(), UIForm::show);
}

// A draw answered goes whole to the gacha script and drops the wait; a refused one only
// shows its code; a charge answer with orders changes no bag or counter.
TEST_F(ChargeFormsTest, GachaAnswersReachTheGachaScriptAndChargeAnswersChangeNothing) {
  ASSERT_NE(EnterTown(0, 0), nullptr);
  ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(
      "GachaMgr = {got = ''} function GachaMgr.RecvGacha(r) GachaMgr.got = GachaMgr.got .. r.oper .. ':' .."
      " r.card.item[1].idx .. 'x' .. r.card.item[1].num .. ';' end"));
  UIWaitBlock::ShowUI("drawing");
  Msg::Gacha::Res refused;
  refused.set_code(77);
  Send("Msg.Gacha.Res", refused);
  Sync();
  EXPECT_TRUE(WaitShown()) << "a refusal leaves the wait to its own limit";
  Msg::Gacha::Res drawn;
  drawn.set_oper(2);
  auto* e = drawn.mutable_card()->add_item();
  e->set_idx(kPotion);
  e->set_num(3);
  Send("Msg.Gacha.Res", drawn);
  Sync();
  // The overlay goes on the frame after the draw: the barrier may arrive in the draw's own frame.
  EXPECT_TRUE(PumpUntil([] { return !WaitShown(); })) << "the draw takes the overlay down";
  EXPECT_EQ(ScriptMgr::Instance().GetByPath("GachaMgr.got").ToString(), "2:301001x3;");
  const int32_t premium = client().mPackage->GetYBNum();
  Msg::Charge::Res charged;
  charged.add_order()->set_idx(1);
  Send("Msg.Charge.Res", charged);
  Sync();
  EXPECT_EQ(client().mPackage->GetYBNum(), premium);
  EXPECT_EQ(me()->GetCounterNum(UILobbyFirstChargeBtn::COUNTER_CHARGE_TOTAL, 0), 0);
}

}  // namespace
}  // namespace clienttest
