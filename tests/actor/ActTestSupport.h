/*
 * Carries act documents from plain text to loaded assets and gives tests the means to look at the
 * result. ShipActs packs the texts into a bundle, enciphers it, writes it under the harness data
 * folder, then reads that file back through BundleUtils and hands it to ConfAMgr. Tests ask
 * Store() for the acts and LinesWith for what was logged meanwhile. The act store, the asset list
 * and the language texts are reached through global access points and outlive a test, so the
 * fixture has to reset them itself.
 */
#pragma once
// An act group document of the first player class written the way authors write them, and a
// fixture that ships act documents in an enciphered act bundle under a temporary packaged
// folder and loads it as the login view does (ConfAMgr), with the console captured. The act
// store and the bundle's text set are emptied around each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "actor/act/PlayerActConfMgr.h"
#include "core/LogMgr.h"
#include "data/BundleUtils.h"
#include "data/ConfigMgr.h"
#include "data/EncryptUtil.h"
#include "data/GameLang.h"
#include "platform/engine/AssetBundle.h"
#include "support/EngineHarness.h"

namespace acttest {

// Stand 100, an attack 200 with most event kinds, a grab 300, a bare act 103, and a second act
// 200 that must not replace the first.
inline constexpr const char* kGroup101 = R"(<?xml version="1.0" encoding="utf-8"?>
<AnmType>
  <Anm id="100">
    <SubAct id="7" TimeRange="0,30" AnmClip="stand" AnmLoop="1" />
    <StateSwitch TimeRange="0,30" DestStateParam="110"><Input MoveKey="any" /></StateSwitch>
  </Anm>
  <Anm id="200">
    <SubAct TimeRange="0,20" AnmClip="atk1" AnmFrame="5" AnmSpeed="1.5" MoveMode="fly" FallSpeed="1,2,3" WarningBar="1">
      <Motion Type="EaseOut" Move="3,0,0" Duration="10" />
      <TrackMove Speed="4" />
      <ScriptCallStart function="OnAtkStart" />
    </SubAct>
    <SubAct TimeRange="10,20," AnmClip="atk2" MoveMode="Fly" IsLie="true" AnmFrame="2,40" />
    <StateSwitch TimeRange="12,18" DestStateParam="201">
      <Input Key="1" SkillKeyState="1" />
      <Hit TimeRange="3" />
      <Grab Count="2" />
      <ScriptCall frame="14" function="OnSwitch" param="p" />
    </StateSwitch>
    <AttackBox TimeRange="5,8" FramePerHit="2" Tag="3">
      <Box HitPro="9001" Min="-1,0,0" Max="1,2,3" />
      <HitLag DurationFrame="4" TimeScale="0.1" TargetEnable="2" />
      <HitShake DurationFrame="6" x="0.2" />
    </AttackBox>
    <AttackBox TimeRange="9,11" />
    <Shoot frame="6" ShootID="77" EmitBoneTag="Hand" Offset="0,1,2" Dir="0,0,1" TargetType="select" TargetIndex="2" />
    <ForceField frame="0" id="5" duration="1.5" target="enemy">
      <Area offset="1,2" extends="3,4" />
      <Force type="direction" x="2" z="-1" />
    </ForceField>
    <Effect frame="0" Effect="Eff/Slash" HitStop="1" Offset="0,1,0" />
    <ScreenEffect frame="3" Effect="Screen/Flash" HideFromOther="1" />
    <UIEffect Effect="UI/Combo" />
    <Ustate frame="4" id="3001" Duration="2" />
    <SkillUstate id="1" />
    <CamShake frame="5" Dir="0.1,0.2,0" Duration="0.3" HideFromOther="1" />
    <SlowMotion frame="5" Duration="0.5" SlowRate="0.2" Smooth="3" />
    <Audio frame="2" pubchannel="1" channel="4" loop="1" file="Audio/swing" prob="0.5" volume="0.5,0.8" />
    <Invincipal TimeRange="0,5" />
    <Invincipal TimeRange="10,20," />
    <Bati TimeRange="1,2" />
    <HideBody TimeRange="3" />
    <ChangeShadow TimeRange="0,4" Show="0" />
    <CheckPlayerCollide TimeRange="0,20" Margin="0.25" />
    <TargetSelect frame="1" MaxNum="3" RangeCenter="1,0" RangeExtend="4,2" Order="Nearest" />
    <BehitOverride TimeRange="0,20" function="OnBehit" />
    <ScriptCall frame="0" function="OnZero" />
    <KillSelf frame="0" />
    <KillSelf frame="19" />
    <SetFace turn="1" abs="2" />
    <Dialog idx="4" />
    <HidePart TimeRange="2,6" part="weapon" />
    <FreeMove TimeRange="0,20" SpeedMul="0.5" AutoTurn="1" />
    <FreeMove TimeRange="0,20,30" SpeedMul="0.5,0.6" />
    <Ghost frame="2" Style="AlphaColor" HidePart="WEAPON" ColorStart="80FF0000" ColorEnd="FF0000" LifeTime="0.4" ScaleEnd="1.2" FollowMove="1" />
    <Blur Mode="RADIAL_OUT" frame="0" BlurRange="2" TimeIn="0.1" IsFollow="1" />
    <Wing TimeRange="10,20," State="2" />
    <ExitConf TimeRange="0,20" DestState="110,120" NoDestState="330">
      <ScriptCall frame="1" function="OnExit" />
      <Effect frame="1" Effect="Eff/Exit" />
    </ExitConf>
    <BoundsPush frame="0" x="1.5" facetype="1" />
  </Anm>
  <Anm id="300">
    <StateSwitch TimeRange="0,5"><Grab Count="1" /></StateSwitch>
    <Grab TimeRange="0,40">
      <GrabControl frame="10" Act="341" SubAct="1" Frame="3" Offset="0,0,1" InvertFace="1" />
      <GrabControl frame="20" Act="342" Offset="0,0,3" />
      <GrabDamage frame="15" HitPro="9100" />
      <GrabEnd HitPro="9200" InvertFace="1" />
      <GrabEnd HitPro="9300" />
    </Grab>
    <ModelEffect name="glow" TimeRange="1,2,3" />
  </Anm>
  <Anm id="103" />
  <Anm id="200"><SubAct TimeRange="0,99" AnmClip="second" /></Anm>
  <Other id="400" />
</AnmType>
)";

// Derive from this to get a started harness and an empty act store. Nothing is loaded by SetUp: a
// test either calls ShipActs or puts TextAsset objects into ConfAMgr directly, and then asks the
// store for a group.
class ActTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hooked up before Start so that lines written during start-up are recorded too. The lambda
    // captures this fixture, so it must be taken out again before the fixture goes.
    h.console.onLine = [this](const ConsoleLine& l) { lines.push_back(l.text); };
    h.Start();
    GameLang::SetText(869, " is no act document: ");
    // {0} stands for the act id and {1} for the group, so a test can search the captured console
    // for the finished sentence.
    GameLang::SetText(871, "act {0} twice in group {1}");
    Store().m_mapActGroup.clear();
  }
  void TearDown() override {
    // Groups go before the asset list, and both before Stop, while the harness is still running.
    Store().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({});
    LanguageManager::codesTxtDic.clear();
    h.Stop();
    // Removed only after Stop, so shutdown lines are still captured. It can't be left in place:
    // lines is declared after h and is therefore destroyed first, and a line written while h is
    // torn down would reach a dead vector.
    h.console.onLine = nullptr;
  }

  static PlayerActConfMgr& Store() { return PlayerActConfMgr::Instance(); }

  // Writes the act bundle as shipped (enciphered) and loads it the way the login view does.
  void ShipActs(const std::map<std::string, std::string>& docs) {
    // The map hands its entries over sorted by name, so the order of assets in the bundle does not
    // depend on how the test listed them.
    engine::AssetBundleWriter w;
    for (const auto& [name, text] : docs) w.Add(name, engine::AssetKind::Text, text);
    std::string bytes = *EncryptUtil::Instance().EncryptStringToBytes_Aes(w.Finish());
    std::filesystem::path p = h.DataDir() / "Resources" / "Bundles" / "android" / "cona.bytes";
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary, closed at the end of this statement. That flushes the bytes to
    // disk before BundleFromFile opens the same file below; a named stream would need an explicit
    // close here.
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
    auto asb = BundleUtils::BundleFromFile("cona.bytes", true);
    // A failed ASSERT returns from ShipActs only, not from the test that called it. Wrap the call
    // in ASSERT_NO_FATAL_FAILURE when the rest of the test needs the acts.
    ASSERT_TRUE(asb);
    ConfAMgr::Instance().LoadAssetList(asb.get());
  }
  // Counts lines, not occurrences: a line that holds the text twice adds one.
  int LinesWith(std::string_view s) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(s) != std::string::npos;
    return n;
  }

  EngineHarness h{"act_test"};
  std::vector<std::string> lines;
};

}  // namespace acttest
