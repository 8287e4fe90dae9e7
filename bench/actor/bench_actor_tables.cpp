// Decoding, parsing and applying a skill attribute table (800 skills, 10 star and 20 level rows
// each) and a standard attribute table (20 references of 200 levels) as one delivery does,
// beside zlib's own inflate of the same bytes. The frame budget of the pair is 25 ms.
#include <benchmark/benchmark.h>
#include <lzf.h>
#include <zlib.h>

#include <string>

#include "Cfg/AbilityAttr.pb.h"
#include "Cfg/RoleAttr.pb.h"
#include "actor/tables/ActorConfRegistry.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/skill/SkillConfMgr.h"
#include "data/ServerConfigMgr.h"

namespace {

// One table in three forms: the serialized message and the two compressed versions of it.
struct Payload {
  std::string raw, zlib, lzf;
};

Payload Make(const google::protobuf::Message& t) {
  Payload p;
  p.raw = t.SerializeAsString();
  // compressBound gives the largest size zlib can need for this input. compress2 takes n as the
  // room available and returns the written length in it, so the second resize cuts the string to
  // the real payload.
  uLongf n = compressBound(p.raw.size());
  p.zlib.resize(n);
  compress2(reinterpret_cast<Bytef*>(p.zlib.data()), &n, reinterpret_cast<const Bytef*>(p.raw.data()), p.raw.size(), 6);
  p.zlib.resize(n);
  // Twice the input plus 64 bytes leaves room even for data that does not shrink. lzf_compress
  // returns the written length, or 0 if the output did not fit, and that value becomes the
  // string's size.
  p.lzf.resize(p.raw.size() * 2 + 64);
  p.lzf.resize(lzf_compress(p.raw.data(), unsigned(p.raw.size()), p.lzf.data(), unsigned(p.lzf.size())));
  return p;
}

const Payload& Skills() {
  static const Payload p = [] {
    Config::AbilityAttr t;
    for (int idx = 0; idx < 800; ++idx)
      for (int k = 0; k < 30; ++k) {
        // The 30 rows of a skill are 10 star rows followed by 20 level rows. For k = 9 the row has
        // star 9 and level 0; k = 10 gives star 0 and level 1; k = 29 gives level 20. That makes
        // 24000 rows in all.
        auto* r = t.add_item();
        r->set_idx(300000 + idx);
        r->set_star(k < 10 ? k : 0);
        r->set_lvl(k < 10 ? 0 : k - 9);
        r->set_dam(0.5f + 0.1f * float(k));
        r->set_dammul(0.02f);
        r->set_atk(10 * k);
        r->set_crir(0.01f * float(k));
        r->set_cddec(0.005f);
        r->set_ustatehit("1001,2.5,1,0.3;1002,1,0.5,1");
        r->set_upstardesc("Damage +" + std::to_string(k * 10) + "%");
      }
    return Make(t);
  }();
  return p;
}

const Payload& Standard() {
  static const Payload p = [] {
    Config::RoleAttr t;
    for (int ref = 1; ref <= 20; ++ref)
      for (int lvl = 1; lvl <= 200; ++lvl) {
        // 20 references times 200 levels make 4000 rows. Of the values only hp depends on the
        // reference: reference 3 at level 10 gets 10003, while atk is 1000 at level 10 for all
        // references.
        auto* r = t.add_item();
        r->set_idx(ref);
        r->set_level(lvl);
        r->set_hp(1000 * lvl + ref);
        r->set_atk(100 * lvl);
        r->set_def(50 * lvl);
        r->set_crir(5 * lvl);
        r->set_criv(15000 + lvl);
        r->set_des(3 * lvl);
        r->set_damaddr(lvl);
        r->set_damresist(2 * lvl);
      }
    return Make(t);
  }();
  return p;
}

void Apply(benchmark::State& st, int serialize_type) {
  // Runs before any table is applied.
  RegisterActorConfHolders();
  // The same serialize_type picks the payload here and is passed to DecodePayload below, so the
  // bytes and the decoder match: 0 takes the zlib form, 1 the LZF form.
  auto pick = [&](const Payload& p) -> const std::string& { return serialize_type == 0 ? p.zlib : p.lzf; };
  for (auto _ : st) {
    ServerConfigMgr::SetConfigFromBuffer(100, ServerConfigMgr::DecodePayload(pick(Skills()), serialize_type));
    ServerConfigMgr::SetConfigFromBuffer(400, ServerConfigMgr::DecodePayload(pick(Standard()), serialize_type));
    benchmark::DoNotOptimize(SkillConfMgr::Instance().mapAttr.size());
    benchmark::DoNotOptimize(NPCRoleConf::Instance().mapStAttr.size());
  }
  // Shown beside the time so that a table that was not applied stands out; the input has 800 skill
  // idx values and 20 references.
  st.counters["skills"] = double(SkillConfMgr::Instance().mapAttr.size());
  st.counters["standard_sets"] = double(NPCRoleConf::Instance().mapStAttr.size());
  // Counts the uncompressed bytes, so the zlib and LZF runs and the anchor report throughput on
  // the same scale although their compressed inputs differ in size.
  st.SetBytesProcessed(st.iterations() * int64_t(Skills().raw.size() + Standard().raw.size()));
}

void BM_SkillAndStandardApply_Zlib(benchmark::State& st) { Apply(st, 0); }
void BM_SkillAndStandardApply_LZF(benchmark::State& st) { Apply(st, 1); }

// The anchor: zlib's inflate of the same two payloads.
void BM_ZlibUncompress(benchmark::State& st) {
  // The output buffers are sized once from the raw messages and reused, which keeps allocation out
  // of the loop. Asking for the sizes also builds both payloads before timing starts.
  std::string a(Skills().raw.size(), '\0'), b(Standard().raw.size(), '\0');
  for (auto _ : st) {
    // uncompress reads n as the room in the buffer and overwrites it with the length produced, so
    // it is set again before both calls.
    uLongf n = a.size();
    uncompress(reinterpret_cast<Bytef*>(a.data()), &n, reinterpret_cast<const Bytef*>(Skills().zlib.data()),
               Skills().zlib.size());
    n = b.size();
    uncompress(reinterpret_cast<Bytef*>(b.data()), &n, reinterpret_cast<const Bytef*>(Standard().zlib.data()),
               Standard().zlib.size());
    benchmark::DoNotOptimize(a.data());
    benchmark::DoNotOptimize(b.data());
  }
  st.SetBytesProcessed(st.iterations() * int64_t(a.size() + b.size()));
}

BENCHMARK(BM_SkillAndStandardApply_Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkillAndStandardApply_LZF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->Unit(benchmark::kMillisecond);

}  // namespace
