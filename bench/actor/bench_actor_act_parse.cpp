// The first lookup of an act group that was not preloaded: the whole document is read into
// acts inside that frame. Beside it, pugixml reading the same document alone, so the figure
// is what the act readers add over the XML parse itself.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>

#include "actor/act/PlayerActConfMgr.h"
#include "data/ConfigMgr.h"

namespace {

// The number also serves as the asset name: the document is registered under "2001", and the
// lookup asks for group 2001.
constexpr int kGroup = 2001;

// A large NPC group: 300 acts of two sub-acts and twenty events each.
std::string LargeGroup() {
  std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<AnmType>\n";
  for (int id = 1; id <= 300; ++id) {
    // Ids are the loop index times ten, so they run 10, 20 and on to 3000. Subject asks for 3000,
    // the last act in the document; changing the count or the factor means changing that lookup
    // too.
    doc += "  <Anm id=\"" + std::to_string(id * 10) + "\">\n";
    // The same body goes into all 300 acts. It holds two AttackBox elements, and the check at the
    // end of Subject relies on that number.
    doc +=
        R"(    <SubAct id="0" TimeRange="0,12" AnmClip="atk_a" AnmFrame="0,24" AnmSpeed="2"><Motion Type="EaseOut" Move="2,0,0" Duration="10" /></SubAct>
    <SubAct id="1" TimeRange="12,30" AnmClip="atk_b" MoveMode="fly" FallSpeed="0,3,1" />
    <StateSwitch TimeRange="8,30" DestStateParam="201"><Input Key="1" SkillKeyState="1" /></StateSwitch>
    <AttackBox TimeRange="4,8" FramePerHit="2" Tag="1"><Box HitPro="9001" Min="-1,0,0" Max="1.5,2,3" /><HitLag DurationFrame="4" TimeScale="0.1" /></AttackBox>
    <AttackBox TimeRange="14,18"><Box HitPro="9002" Min="-1,0,0" Max="2,2,3" /><HitShake DurationFrame="5" x="0.2" /></AttackBox>
    <Shoot frame="6" ShootID="77" EmitBoneTag="Hand" Offset="0,1,2" Dir="0,0,1" TargetType="select" TargetIndex="1" />
    <Effect frame="2" Effect="Eff/Slash_a" BindBone="RootEff" Offset="0,1,0" HitStop="1" />
    <Effect frame="14" Effect="Eff/Slash_b" Offset="0,1,0" />
    <Ustate frame="4" id="3001" Duration="2" Strength="1.5" />
    <CamShake frame="5" Dir="0.1,0.2,0" Duration="0.3" />
    <SlowMotion frame="6" Duration="0.2" SlowRate="0.3" Smooth="1" />
    <Audio frame="2" channel="1" file="Audio/swing_a" file2="Audio/swing_b" prob="0.5" volume="0.8,1" pitch="0.9,1.1" />
    <Invincipal TimeRange="0,6" />
    <Bati TimeRange="0,30" />
    <CheckPlayerCollide TimeRange="0,30" />
    <TargetSelect frame="1" MaxNum="2" RangeCenter="2,0" RangeExtend="4,2" Order="Nearest" />
    <ScriptCall frame="10" function="OnHit" param="a" />
    <FreeMove TimeRange="12,30" SpeedMul="0.5,0.3" />
    <Ghost frame="3" Style="alphacolor" ColorStart="80FF0000" ColorEnd="00FF0000" LifeTime="0.3" />
    <Blur Mode="radial_in" frame="5" BlurRange="1.5" TimeIn="0.1" TimeOut="0.2" />
    <ExitConf TimeRange="0,30" DestState="100,110"><ScriptCall frame="1" function="OnExit" /></ExitConf>
    <BoundsPush frame="1" x="1" z="0.5" />
)";
    doc += "  </Anm>\n";
  }
  return doc + "</AnmType>\n";
}

void Subject(benchmark::State& state) {
  const std::string doc = LargeGroup();
  // The asset list has to hold the document before the first lookup, as the store is given no
  // other source for the group here.
  ConfAMgr::Instance().SetAssetList({std::make_shared<TextAsset>(TextAsset{std::to_string(kGroup), doc})});
  PlayerActConfMgr& store = PlayerActConfMgr::Instance();
  // Declared outside the loop so that the last act read is still there for the check after it.
  PlayerActConfPtr act;
  for (auto _ : state) {
    state.PauseTiming();
    // Dropping the stored groups makes the next lookup a first lookup again; otherwise the passes
    // after the first would time a map hit. The clearing, which frees the previous pass's acts,
    // stays out of the timing.
    store.m_mapActGroup.clear();
    state.ResumeTiming();
    act = store.GetActConf(kGroup, 3000);
    benchmark::DoNotOptimize(act);
  }
  // An empty or half-read act would give a flattering time, so the run is marked as failed unless
  // act 3000 came back with both attack boxes.
  if (!act || act->m_arAttackBox.size() != 2) state.SkipWithError("the act was not read");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}
BENCHMARK(Subject)->Name("target/act_xml_parse/subject")->Unit(benchmark::kMillisecond);

void Anchor(benchmark::State& state) {
  const std::string doc = LargeGroup();
  bool ok = true;
  for (auto _ : state) {
    // A fresh document per pass puts building and freeing the node tree inside the timing.
    pugi::xml_document xml;
    // load_buffer parses a private copy and leaves doc untouched, so the same string serves all
    // passes. Because of the short circuit, one failed parse keeps ok false and stops further
    // parsing.
    ok = ok && xml.load_buffer(doc.data(), doc.size());
    benchmark::DoNotOptimize(xml.first_child());
  }
  if (!ok) state.SkipWithError("the document did not parse");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(doc.size()));
}
BENCHMARK(Anchor)->Name("target/act_xml_parse/anchor")->Unit(benchmark::kMillisecond);

}  // namespace
