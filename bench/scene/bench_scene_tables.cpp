// The scene tables as one delivery applies them (a scene table of 54 fields per row and an NPC
// placement table of 12,000 rows regrouped by scene), the scene lookup under load, the NPC
// attribute calculation and the forbidden-word test of chat lines, each beside an anchor.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "Cfg/RoleAttr.pb.h"
#include "Cfg/RoleAttrCalc.pb.h"
#include "Cfg/RoleDamage.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneNPC.pb.h"
#include "Cfg/WordFilter.pb.h"
#include "actor/tables/ActorConfRegistry.h"
#include "actor/tables/BattleParamMgr.h"
#include "actor/npc/NPCRoleConf.h"
#include "data/ServerConfigMgr.h"
#include "data/WordFilterMgr.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneConfRegistry.h"
#include "scene/SceneNpcConf.h"
#include "../support/FrameBudget.h"

namespace {

// Scene ids run from 100000 to 101999. The scene rows, the NPC rows and the lookup keys all derive
// from this count, so each id they use exists.
constexpr int kScenes = 2000;
constexpr int kNpcRows = 12000;

// The table is built and serialised once, and the entries share the same bytes by reference.
const std::string& SceneBaseBytes() {
  static const std::string b = [] {
    Config::SceneBase t;
    const auto* d = Config::SceneBase::Item::descriptor();
    const auto* refl = Config::SceneBase::Item::GetReflection();
    for (int i = 0; i < kScenes; ++i) {
      auto* r = t.add_item();
      // Every one of the 54 fields set.
      for (int f = 0; f < d->field_count(); ++f) {
        const auto* fd = d->field(f);
        // Fields that are not strings go through SetInt32, which protobuf refuses with a fatal
        // error for another field type, so a new kind of column needs its own branch here.
        if (fd->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_STRING)
          refl->SetString(r, fd, fd->name() + std::to_string(i));
        else
          refl->SetInt32(r, fd, 100000 + i * 7 + f);
      }
      // Must follow the loop, which has also written a number into idx. This one makes the ids
      // consecutive and unique.
      r->set_idx(100000 + i);
    }
    return t.SerializeAsString();
  }();
  return b;
}

const std::string& SceneNPCBytes() {
  static const std::string b = [] {
    Config::SceneNPC t;
    for (int i = 0; i < kNpcRows; ++i) {
      auto* r = t.add_item();
      r->set_idx(i);
      // Since 37 and 2000 share no factor, 2,000 rows in a row visit each scene once, so the
      // 12,000 rows give every scene six. Row 1 goes to 100037 and row 55 to 100035.
      r->set_scene(100000 + (i * 37) % kScenes);  // a scene's rows are scattered
      r->set_serial(i % 40);
      r->set_group_id(i % 5);
      r->set_npcidx(9000 + i % 300);
      // Both forms of level text occur: rows 0, 3, 6 and so on hold a plain number, the others the
      // form with "pl".
      r->set_level(i % 3 ? "pl+2" : "35");
      r->set_postype("gr");
      r->set_cellx(0.25f);
      r->set_cellz(0.5f);
      r->set_borneff("born_smoke");
      r->set_ai("melee");
      r->set_attrref(1.5f);
      r->set_ustate("1001,1;1002,2");
    }
    return t.SerializeAsString();
  }();
  return b;
}

void ApplySubject(benchmark::State& st) {
  // Comes before the first delivery, so that tables 500 and 503 have holders to go to.
  RegisterSceneConfHolders();
  for (auto _ : st) {
    ServerConfigMgr::SetConfigFromBuffer(500, SceneBaseBytes());
    ServerConfigMgr::SetConfigFromBuffer(503, SceneNPCBytes());
    benchmark::DoNotOptimize(SceneNpcConf::Instance().mNpcBySceneId.size());
  }
  // Each of the 2,000 scenes has rows, so a smaller number here means that rows were lost in the
  // regrouping.
  st.counters["scenes"] = double(SceneNpcConf::Instance().mNpcBySceneId.size());
  st.SetBytesProcessed(st.iterations() * int64_t(SceneBaseBytes().size() + SceneNPCBytes().size()));
}

// The anchor: the library's own parse of the same bytes into plain messages.
void ApplyAnchor(benchmark::State& st) {
  for (auto _ : st) {
    // The messages are new in each pass, so their allocation and release count as part of the
    // parse.
    Config::SceneBase a;
    Config::SceneNPC b;
    a.ParseFromString(SceneBaseBytes());
    b.ParseFromString(SceneNPCBytes());
    benchmark::DoNotOptimize(b.item_size());
  }
  st.SetBytesProcessed(st.iterations() * int64_t(SceneBaseBytes().size() + SceneNPCBytes().size()));
}

// The fixed seed gives the subject and the anchor the same keys in the same order. The length is a
// power of two, so that callers can wrap their index with & 1023.
std::vector<int32_t> LookupKeys() {
  std::mt19937 rng(5);
  std::vector<int32_t> keys(1024);
  for (auto& k : keys) k = 100000 + int32_t(rng() % kScenes);
  return keys;
}

void LookupSubject(benchmark::State& st) {
  RegisterSceneConfHolders();
  ServerConfigMgr::SetConfigFromBuffer(500, SceneBaseBytes());
  const auto keys = LookupKeys();
  size_t i = 0;
  for (auto _ : st) benchmark::DoNotOptimize(SceneConfMgr::Instance().GetSceneConf(keys[i++ & 1023]));
}

// The anchor: a linear search of the same keys in a plain array.
void LookupAnchor(benchmark::State& st) {
  std::vector<int32_t> idx(kScenes);
  // The ids lie in rising order, so finding 100000 + k looks at k + 1 elements, about a thousand
  // on average for random keys.
  for (int i = 0; i < kScenes; ++i) idx[size_t(i)] = 100000 + i;
  const auto keys = LookupKeys();
  size_t i = 0;
  for (auto _ : st) {
    const int32_t k = keys[i++ & 1023];
    benchmark::DoNotOptimize(std::find(idx.begin(), idx.end(), k));
  }
}

// The static initialiser loads the tables once per process, so either attribute entry can run
// first or alone.
void NpcTables() {
  static bool done = [] {
    RegisterActorConfHolders();
    Config::RoleAttr st;
    // Twenty refs by 40 levels (1, 6, up to 196) make 800 rows. The gaps matter, as most levels
    // asked for in GetAttrSubject lie between two rows.
    for (int ref = 1; ref <= 20; ++ref)
      for (int lvl = 1; lvl <= 200; lvl += 5) {
        auto* r = st.add_item();
        r->set_idx(ref);
        r->set_level(lvl);
        r->set_hp(1000 * lvl);
        r->set_atk(100 * lvl);
        r->set_def(50 * lvl);
        r->set_crir(5 * lvl);
        r->set_criv(15000);
        r->set_des(3 * lvl);
      }
    Config::RoleAttrCalc calc;
    // Fifty types by 20 levels (1, 11, up to 191) make 1,000 rows, again with gaps between levels.
    for (int type = 1; type <= 50; ++type)
      for (int lvl = 1; lvl <= 200; lvl += 10) {
        auto* r = calc.add_item();
        r->set_idx(type);
        r->set_level(lvl);
        r->set_killc(10);
        r->set_behitc(5);
        r->set_skdam(1.2f);
      }
    Config::RoleDamage dam;
    // This table has a row for every level from 0 to 200.
    for (int lvl = 0; lvl <= 200; ++lvl) {
      auto* r = dam.add_item();
      r->set_lvl(lvl);
      r->set_crir_param(1000);
      r->set_criv_param(1000);
      r->set_penetrate_param(1000);
    }
    ServerConfigMgr::SetConfigFromBuffer(400, st.SerializeAsString());
    ServerConfigMgr::SetConfigFromBuffer(403, calc.SerializeAsString());
    ServerConfigMgr::SetConfigFromBuffer(418, dam.SerializeAsString());
    return true;
  }();
  (void)done;
}

void GetAttrSubject(benchmark::State& st) {
  NpcTables();
  int i = 0;
  for (auto _ : st) {
    ++i;
    // The arguments vary but stay within the ranges loaded above: types 1 to 50, refs from 1.5 to
    // 10.5 in whole steps, levels 1 to 190. The first call, with i = 1, asks for type 2, ref 2.5
    // and level 2.
    benchmark::DoNotOptimize(NPCRoleConf::Instance().GetAttr(1 + i % 50, 1.5f + float(i % 10), float(1 + i % 190)));
  }
}

// The anchor: copying one standard row, the allocation every result makes.
void GetAttrAnchor(benchmark::State& st) {
  NpcTables();
  // The row is taken once before the loop, so only the copy is timed. NpcTables must have run, or
  // there would be no row 7.
  const auto& row = NPCRoleConf::Instance().mRoleAttr->item(7);
  for (auto _ : st) benchmark::DoNotOptimize(NPCRoleConf::RoleAttrClone(row));
}

// Makes 64 lines, so that & 63 wraps the index, with 0 to 32 characters of padding. None contains
// a forbidden word, so a search cannot stop early on a match.
std::vector<std::string> ChatLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 64; ++i)
    lines.push_back("line " + std::to_string(i) + ": meet me at the gate after the guild fight, bring potions " +
                    std::string(size_t(i % 5) * 8, 'x'));
  return lines;
}

void Words() {
  static bool done = [] {
    auto t = std::make_shared<Config::WordFilter>();
    // The words run from "forbidden0" to "forbidden38987" in steps of 13 and share a long prefix.
    // The second is the one the anchor looks for.
    for (int i = 0; i < 3000; ++i) t->add_item()->set_word("forbidden" + std::to_string(i * 13));
    WordFilterMgr::Instance().SetConf(t);
    return true;
  }();
  (void)done;
}

void FilterSubject(benchmark::State& st) {
  Words();
  const auto lines = ChatLines();
  size_t i = 0;
  for (auto _ : st) benchmark::DoNotOptimize(WordFilterMgr::Instance().IsFilted(lines[i++ & 63]));
}

// The anchor: one search of a single word in the same lines.
void FilterAnchor(benchmark::State& st) {
  const auto lines = ChatLines();
  size_t i = 0;
  for (auto _ : st) benchmark::DoNotOptimize(lines[i++ & 63].find("forbidden13"));
}

BENCHMARK(ApplySubject)->Name("target/scene_tables_apply/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(ApplyAnchor)->Name("target/scene_tables_apply/anchor")->Unit(benchmark::kMillisecond);
// The same subject is registered a second time, to be read against the frame anchor from the
// shared support header instead of the parse.
BENCHMARK(ApplySubject)->Name("target/scene_tables_frame/subject")->Unit(benchmark::kMillisecond);
BENCHMARK(benchsupport::Frame25ms)->Name("target/scene_tables_frame/anchor")->Unit(benchmark::kMillisecond);
BENCHMARK(LookupSubject)->Name("target/scene_conf_lookup/subject");
BENCHMARK(LookupAnchor)->Name("target/scene_conf_lookup/anchor");
BENCHMARK(GetAttrSubject)->Name("target/npc_get_attr/subject");
BENCHMARK(GetAttrAnchor)->Name("target/npc_get_attr/anchor");
BENCHMARK(FilterSubject)->Name("target/word_filter/subject");
BENCHMARK(FilterAnchor)->Name("target/word_filter/anchor");

}  // namespace
