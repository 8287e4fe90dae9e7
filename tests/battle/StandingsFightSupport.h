#pragma once
// The fights whose result forms read the server's rank lists, reward mails and guild
// counters, in the running client: the world boss (category 51), the break-through (53), the
// guild boss (42) and a plain level (10), each on a one-section map, the category rows naming
// the forms of the result bundle, the HUD template with the world boss's damage panel, and
// the server's rank lists, mails, variables and tables as it delivers them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "Cfg/CounterBase.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Cfg/RankReward.pb.h"
#include "Cfg/SceneAttr.pb.h"
#include "Msg/GetMails.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Msg/GetVariables.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Msg/SyncTime.pb.h"
#include "battle/Battle.h"
#include "battle/UIBattle.h"
#include "item/UIItemButton.h"
#include "platform/widgets/Label.h"
#include "scene/CamSlowMotionMgr.h"
#include "ui/UIList.h"

namespace clienttest {
namespace standingstest {

constexpr int32_t kWorldBoss = 112, kBreakThrough = 120, kGuildBoss = 115, kLevel = 122;
constexpr int32_t kGold = 501001, kStone = 101002;
constexpr float kFrame = 0.025f;

inline std::string Node(const std::string& name, const std::string& comps = "", bool active = true,
                        const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "layer": 5, "active": )" + (active ? "true" : "false") +
         R"(, "components": [)" + comps + R"(], "children": [)" + children + "]}";
}
inline const std::string kLabel = R"({"type": "widgets.Label"})";
inline const std::string kSprite = R"({"type": "widgets.Sprite", "fields": {"width": 20, "height": 20}})";
inline std::string Labels(std::initializer_list<const char*> names) {
  std::string out;
  for (const char* n : names) out += (out.empty() ? "" : ", ") + Node(n, kLabel);
  return out;
}
inline std::string Objects(std::initializer_list<const char*> names) {
  std::string out;
  for (const char* n : names) out += (out.empty() ? "" : ", ") + Node(n);
  return out;
}
// A list at `path` whose rows clone its inactive child "Cell" of the given components.
inline std::string List(const std::string& name, const std::string& path, const std::string& cell,
                        const std::string& cellChildren = "") {
  return Node(name, R"({"type": "UIList", "fields": {"mDuplicateFrom": {"ref": ")" + path + R"(/Cell"}}},
                      {"type": "widgets.Grid", "fields": {"cellWidth": 40, "cellHeight": 40}})",
              true, Node("Cell", cell, false, cellChildren));
}
// The gains list "Awards": item cells with a name-and-count label.
inline std::string AwardList() {
  return List("Awards", "Awards", R"({"type": "UIItemButton", "fields": {"txtNameNum": {"ref": "Awards/Cell/Num"}}})",
              Node("Num", kLabel));
}
inline std::string Back() {
  return Node("Back", kSprite + R"(, {"type": "widgets.Button", "fields": {"onClickTarget": {"ref": ""}, "onClickMethod": "OnBattleExit"}})");
}
inline std::string Refs(std::initializer_list<const char*> names) {
  std::string out;
  for (const char* n : names) out += std::string(", \"") + n + R"(": {"ref": ")" + n + R"("})";
  return out;
}
inline std::string Form(const std::string& type, const std::string& refs, const std::string& children) {
  return R"({"name": ")" + type + R"(", "layer": 5, "components": [{"type": ")" + type +
         R"(", "fields": {"btnBack": {"ref": "Back"}, "uilstAwardItem": {"ref": "Awards"}, "grAwardItem": {"ref": "Awards"})" +
         refs + "}}], \"children\": [" + AwardList() + ", " + Back() + (children.empty() ? "" : ", " + children) + "]}";
}

// The result forms as the result bundle ships them.
inline std::map<std::string, std::string> ResultTemplates() {
  std::map<std::string, std::string> t;
  t["UIBattleResultBreakThrough"] = Form(
      "UIBattleResultBreakThrough",
      Refs({"goCommonAwards", "goDamagePanel", "goFlipCards", "costTime", "PlCostTime", "plSuc", "plFail"}),
      Objects({"goCommonAwards", "goDamagePanel", "goFlipCards", "PlCostTime", "plSuc", "plFail"}) + ", " +
          Labels({"costTime"}));
  t["UIBattleResultWorldBoss"] = Form(
      "UIBattleResultWorldBoss",
      Refs({"txtRank", "txtDamage", "GoRank1", "GoRank2", "GoRank3", "GoLastBlood", "txtDam1", "txtDam2", "txtDam3",
            "txtName1", "txtName2", "txtName3", "txtNameLB"}),
      Objects({"GoRank1", "GoRank2", "GoRank3", "GoLastBlood"}) + ", " +
          Labels({"txtRank", "txtDamage", "txtDam1", "txtDam2", "txtDam3", "txtName1", "txtName2", "txtName3", "txtNameLB"}));
  t["UIBattleResultGuild"] = Form("UIBattleResultGuild", Refs({"pbExp", "txtExp", "txtDamage"}),
                                  Node("pbExp", R"({"type": "widgets.ProgressBar"})") + ", " + Labels({"txtExp", "txtDamage"}));
  t["UIBattleResultDomanation"] = Form(
      "UIBattleResultDomanation",
      Refs({"txtRank", "txtPoint", "GoRank1", "GoRank2", "GoRank3", "GoFirstBlood", "txtPoint1", "txtPoint2", "txtPoint3",
            "txtName1", "txtName2", "txtName3", "txtNameFB"}),
      Objects({"GoRank1", "GoRank2", "GoRank3", "GoFirstBlood"}) + ", " +
          Labels({"txtRank", "txtPoint", "txtPoint1", "txtPoint2", "txtPoint3", "txtName1", "txtName2", "txtName3", "txtNameFB"}));
  return t;
}

// The HUD view with its form anchor and, hidden until the fight starts, the world boss's
// damage panel: its rows, the count-down and its label, the fold icon and the panel's animator.
inline std::string HUDTemplate() {
  const std::string panel = Node(
      "Dps", R"({"type": "UIWorldBossDamage", "fields": {"uilstPlayers": {"ref": "Dps/Rows"}, "grPlayers": {"ref": "Dps/Rows"},
          "antPanel": {"ref": "Dps"}, "endTime": {"ref": "Dps/End"}, "cd": {"ref": "Dps/Cd"}, "BtnIcon": {"ref": "Dps/Icon"}}},
          {"type": "widgets.Animator"})",
      false,
      List("Rows", "Dps/Rows",
           R"({"type": "UIWorldBossDamageInfo", "fields": {"txtName": {"ref": "Dps/Rows/Cell/Name"},
               "txtDamage": {"ref": "Dps/Rows/Cell/Dam"}, "picDamage": {"ref": "Dps/Rows/Cell/Bar"}}})",
           Node("Name", kLabel) + ", " + Node("Dam", kLabel) + ", " + Node("Bar", kSprite)) +
          ", " + Node("End", kLabel) + ", " + Node("Cd", R"({"type": "UICountDown"})") + ", " + Node("Icon", kSprite));
  return R"({"name": "UIBattle", "layer": 5, "components": [{"type": "UIBattle", "fields": {"trAnchorForm": {"ref": "Forms"},
      "trAnchorFormModal": {"ref": "Modal"}, "plWorLdBossDps": {"ref": "Dps"}}}], "children": [)" +
         Node("Forms") + ", " + Node("Modal") + ", " + panel + "]}";
}

class StandingsFightTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    CamSlowMotionMgr::Instance().Reset();
    auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
    for (auto& row : *table->mutable_item())
      if (row.idx() == kWorldBoss || row.idx() == kBreakThrough || row.idx() == kGuildBoss) row.set_model("Map/Wide");
    SceneConfMgr::Instance().mSceneBaseConf = table;
    h.WriteTemplateBundle("UIBattleResult", ResultTemplates());
    h.WriteTemplateBundle("UIBattle", {{"UIBattle", HUDTemplate()}});
  }
  void TearDown() override {
    CamSlowMotionMgr::Instance().Reset();
    AIFightTest::TearDown();
  }

  // Logged in, in the fight of the scene, started; the category rows name the forms.
  Battle* Enter(int32_t scene, const std::map<int32_t, std::string>& forms) {
    LoginAsHero();
    Config::SceneAttr attr;
    for (const auto& [cate, name] : forms) {
      auto* row = attr.add_item();
      row->set_cate(cate);
      row->set_res_pass(name);
      row->set_res_fail("UIBattleResultFail");
    }
    Config::ItemBase items;
    itemtest::BaseRow(items, kGold, "Gold", 1, 0);
    itemtest::BaseRow(items, kStone, "Stone", 3, 0);
    Send("Msg.GetConfig.Res", itemtest::Delivery({{505, &attr}, {220, &items}}));
    Sync();
    ChangeScene(scene, 9001);
    Battle* b = Battle::Cur();
    EXPECT_NE(b, nullptr);
    if (!b) return nullptr;
    EXPECT_TRUE(PumpUntil([&] { return b->GetScene()->buildComplete && me()->PlayerComponent(); }));
    // The team fights wait for the battle link's start; none comes on this stage.
    if (b->mState != Battle::State::run) b->OnRecvBattleSyncStart();
    EXPECT_TRUE(PumpUntil([&] { return b->mState == Battle::State::run; }));
    hero = me()->PlayerComponent();
    if (hero) hero->mPlayerAttr->OverrideBattleAttr(10, 1000, 10, 0, 0, 0, 0);
    Frames(1);
    return b;
  }

  // A level result as the server sends it; frames until the battle has taken it.
  void SendResult(int32_t status) {
    Msg::PassLevel::Res res;
    res.set_status(status);
    Battle* b = Battle::Cur();
    const uint64_t before = b ? b->nWon + b->nLost : 0;
    Send("Msg.PassLevel.Res", res);
    ASSERT_TRUE(PumpUntil([&] { return Battle::Cur() && Battle::Cur()->nWon + Battle::Cur()->nLost > before; }, kFrame));
  }
  UIBattle* HUD() {
    Battle* b = Battle::Cur();
    return b ? b->mUIBattle.Get() : nullptr;
  }
  template <class F>
  F* Form() {
    UIBattle* ui = HUD();
    return ui ? ui->gameObject()->GetComponentInChildren<F>(true) : nullptr;
  }
  template <class F>
  F* AwaitForm() {
    EXPECT_TRUE(PumpUntil([&] { return Form<F>() != nullptr; }, kFrame));
    F* f = Form<F>();
    Frames(1, kFrame);  // its start step
    return f;
  }

  // The shown cells of a gains list as (item index, count, label).
  static std::vector<std::tuple<int32_t, int32_t, std::string>> Cells(UIList* list) {
    std::vector<std::tuple<int32_t, int32_t, std::string>> out;
    for (int i = 0; list && i < list->ActiveCount(); ++i) {
      auto* cell = dynamic_cast<UIItemButton*>(list->At(i));
      if (!cell || !cell->mItem) continue;
      out.emplace_back(cell->mItem->src.idx(), cell->mItem->src.stack(), cell->txtNameNum ? cell->txtNameNum->text() : "");
    }
    return out;
  }

  // Server data as it arrives.
  // A rank list of a type (8192: the own records, each of `recordType`) as (role, name, place, value).
  void Ranks(int32_t type, const std::vector<std::tuple<int64_t, std::string, int32_t, int32_t>>& rows,
             int32_t recordType = -1) {
    Msg::GetRanks::Res res;
    res.set_type(type);
    for (auto [rid, name, rank, val] : rows) {
      Def::Rank* r = res.add_rank();
      r->set_rid(rid);
      r->mutable_role()->set_id(rid);
      r->mutable_role()->set_name(name);
      r->set_type(recordType >= 0 ? recordType : type & ~16384);
      r->set_cur_rank(rank);
      r->set_cur_val(val);
    }
    Send("Msg.GetRanks.Res", res);
    Sync();
  }
  // The server's clock, as its time answer sets it.
  void ServerTime(int32_t t) {
    Msg::SyncTime::Res res;
    res.set_time(t);
    Send("Msg.SyncTime.Res", res);
    Sync();
  }
  void Variable(int32_t idx, int32_t val, const std::string& name = "") {
    Msg::GetVariables::Res res;
    Def::Variable* v = res.add_var();
    v->set_idx(idx);
    v->set_val_i(val);
    v->set_name(name);
    Send("Msg.GetVariables.Res", res);
    Sync();
  }
  void Counters(const std::vector<std::pair<int32_t, int32_t>>& rows) {
    Config::CounterBase base;
    for (auto [idx, val] : rows) {
      auto* r = base.add_item();
      r->set_idx(idx);
      r->set_val(val);
    }
    Send("Msg.GetConfig.Res", itemtest::Delivery({{901, &base}}));
    Sync();
  }
  // Mails (id, type, gold, item b, count b).
  void Mails(const std::vector<std::tuple<int64_t, int32_t, int32_t, int32_t, int32_t>>& mails) {
    Msg::GetMails::Res res;
    for (auto [id, type, gold, idxB, numB] : mails) {
      Def::Mail* m = res.add_mail();
      m->set_id(id);
      m->set_type(type);
      m->set_item_idx_a(kGold);
      m->set_item_stack_a(gold);
      m->set_item_idx_b(idxB);
      m->set_item_stack_b(numB);
    }
    Send("Msg.GetMails.Res", res);
    Sync();
  }
};

}  // namespace standingstest
}  // namespace clienttest
