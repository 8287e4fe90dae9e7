// The act store over a real enciphered act bundle: what a group document gives, how groups
// are loaded, kept, replaced and missed, and what bad documents do.
#include <functional>

#include "ActTestSupport.h"
#include "actor/npc/NPCRoleConf.h"
#include "core/ClientSettings.h"
#include "core/FormatError.h"
#include "support/FeedbackProbe.h"

namespace acttest {
namespace {

using V3 = engine::Vector3;

// The group is parsed on the first lookup, and the later ones read the same parsed acts. ASSERT
// stands where a later line would index or dereference the value, so a wrong count ends the test;
// EXPECT lets the remaining checks run.
TEST_F(ActTest, Group101ReadsThroughTheActBundle) {
  ShipActs({{"101", kGroup101}});
  PlayerActConfPtr stand = Store().GetActConf(101, 100);
  ASSERT_TRUE(stand);
  EXPECT_EQ(Store().GetActGroup(101)->m_nGroupID, 101);
  ASSERT_EQ(stand->m_arSubAct.size(), 1u);
  EXPECT_EQ(stand->m_arSubAct[0].m_nIndex, 7);
  EXPECT_EQ(stand->m_arSubAct[0].m_sAnmClip, "stand");
  EXPECT_TRUE(stand->m_arSubAct[0].m_bAnmLoop);
  ASSERT_EQ(stand->m_arPlayerStateSwitch.size(), 1u);
  EXPECT_EQ(stand->m_arPlayerStateSwitch[0].eMoveInput, ePlayerStateSwitchMoveKeyType::any);

  PlayerActConfPtr atk = Store().GetActConf(101, 200);
  ASSERT_TRUE(atk);
  const PlayerActConf& a = *atk;
  // Sub-acts: a window needs exactly two items; one AnmFrame item sets the start only.
  ASSERT_EQ(a.m_arSubAct.size(), 2u);
  const PlayerSubActConf& s0 = a.m_arSubAct[0];
  EXPECT_EQ(s0.m_sAnmClip, "atk1") << "the first act of an id stays";
  EXPECT_EQ(s0.fEndFrame, 20);
  EXPECT_EQ(s0.m_fAnmClipStartFrame, 5);
  // The single AnmFrame item left the end at this preset value. The second sub-act has both ends,
  // 2 and 40.
  EXPECT_EQ(s0.m_fAnmClipEndFrame, 99999);
  EXPECT_FLOAT_EQ(s0.m_fAnmClipSpeed, 1.5f);
  EXPECT_EQ(s0.m_eMoveMode, ePlayerSubActMoveMode::fly);
  EXPECT_EQ(s0.m_vFallInitSpeed, V3(1, 2, 3));
  EXPECT_TRUE(s0.m_bWarningBar);
  ASSERT_TRUE(s0.m_Motion);
  EXPECT_EQ(s0.m_Motion->m_eMotionType, PlayerStateActMotion::MotionType::eEaseOut);
  EXPECT_EQ(s0.m_Motion->m_fTotalFrame, 10);
  ASSERT_TRUE(s0.m_Track);
  EXPECT_EQ(s0.m_Track->fTrackSpeed, 4);
  ASSERT_TRUE(s0.m_ScriptCallStart);
  EXPECT_EQ(s0.m_ScriptCallStart->sFunction, "OnAtkStart");
  const PlayerSubActConf& s1 = a.m_arSubAct[1];
  EXPECT_EQ(s1.fStartFrame, 0);
  // A sub-act without a two-item window is still kept, with both ends at 0.
  EXPECT_EQ(s1.fEndFrame, 0);
  EXPECT_EQ(s1.m_eMoveMode, ePlayerSubActMoveMode::ground) << "keywords are case-sensitive";
  EXPECT_FALSE(s1.m_bIsLieState) << "a flag is only the text 1";
  EXPECT_EQ(s1.m_fAnmClipStartFrame, 2);
  EXPECT_EQ(s1.m_fAnmClipEndFrame, 40);
  // An optional nested record stays null when the act does not give it, so users must test Motion,
  // Track and the script call before reading them.
  EXPECT_FALSE(s1.m_Motion);

  ASSERT_EQ(a.m_arPlayerStateSwitch.size(), 1u);
  const PlayerStateSwitchConf& sw = a.m_arPlayerStateSwitch[0];
  EXPECT_EQ(sw.nDestStateParam, 201);
  EXPECT_EQ(sw.eSkillInput, 1);
  EXPECT_EQ(sw.nSkillKeyState, 1);
  EXPECT_EQ(sw.vrHitRange.v1, 3);
  EXPECT_EQ(sw.vrHitRange.v2, 3);
  EXPECT_EQ(sw.nGrabPlayerCount, 2);
  ASSERT_TRUE(sw.ScriptCall);
  EXPECT_EQ(sw.ScriptCall->sParam, "p");

  ASSERT_EQ(a.m_arAttackBox.size(), 2u);
  const PlayerActAttackBoxConf& box = a.m_arAttackBox[0];
  // The two ids are compared with each other because their absolute values depend on how many
  // boxes were read earlier.
  EXPECT_EQ(a.m_arAttackBox[1].nUniqueID, box.nUniqueID + 1);
  EXPECT_FLOAT_EQ(box.m_fHitPerFrame, 0.5f);
  EXPECT_EQ(box.nCollisionTag, 3);
  EXPECT_EQ(box.m_nMaxHitLimitTime, 999);
  EXPECT_EQ(box.m_Box.m_nHitProID, 9001);
  EXPECT_EQ(box.m_Box.m_v3Inf, V3(-1, 0, 0));
  EXPECT_EQ(box.m_Box.m_v3Sup, V3(1, 2, 3));
  ASSERT_TRUE(box.m_HitLagConf);
  EXPECT_FLOAT_EQ(box.m_HitLagConf->fTimeScale, 0.1f);
  EXPECT_EQ(box.m_HitLagConf->fForceToFrame, -1);
  EXPECT_EQ(box.m_HitLagConf->nTargetEnable, 2);
  ASSERT_TRUE(box.m_HitShakeConf);
  EXPECT_EQ(box.m_HitShakeConf->fDurationFrame, 6);
  EXPECT_FLOAT_EQ(a.m_arAttackBox[1].m_fHitPerFrame, 1000);
  EXPECT_FALSE(a.m_arAttackBox[1].m_HitLagConf);

  ASSERT_EQ(a.m_arShootConf.size(), 1u);
  EXPECT_EQ(a.m_arShootConf[0].eTargetType, eShootTargetTypeConf::target_select);
  EXPECT_EQ(a.m_arShootConf[0].nTargetSel, 2);
  EXPECT_EQ(a.m_arShootConf[0].sBindTag, "Hand");
  ASSERT_EQ(a.m_arFFieldConf.size(), 1u);
  const ForceFieldConf& ff = a.m_arFFieldConf[0].ffconf;
  EXPECT_EQ(a.m_arFFieldConf[0].frame, 0) << "no minimum frame for force fields";
  EXPECT_EQ(ff.id, 5);
  EXPECT_EQ(ff.eTarget, eForceFieldTargetType::enemy);
  EXPECT_EQ(ff.Area.vAttrCenter, engine::Vector2(1, 2)) << "the attract point defaults to the offset";
  EXPECT_EQ(ff.ForceConf.eType, eForceFieldForceType::direction);
  EXPECT_EQ(ff.ForceConf.fPushScaleZ, -1);

  // Point events at frame 0 that must fire on the first update are raised to 0.1.
  ASSERT_EQ(a.m_arEffectConf.size(), 2u) << "an effect inside an exit rule is an act event";
  EXPECT_FLOAT_EQ(a.m_arEffectConf[0].fFrame, 0.1f);
  EXPECT_TRUE(a.m_arEffectConf[0].m_bHitStop);
  EXPECT_EQ(a.m_arEffectConf[0].nBindPos, -1);
  EXPECT_EQ(a.m_arEffectConf[1].sEffectPrefab, "Eff/Exit");
  // From here on at(0) is used instead of a size check: on an empty list it throws, which fails
  // the test, where operator[] would read outside the vector.
  EXPECT_EQ(a.m_arScreenEffectConf.at(0).nHideFromOther, 1);
  EXPECT_FLOAT_EQ(a.m_arUIEffectConf.at(0).fFrame, 0.1f);
  EXPECT_EQ(a.m_arUstateConf.at(0).nID, 3001);
  EXPECT_EQ(a.m_arUstateConf.at(0).fStrength, 1);
  EXPECT_EQ(a.m_arSkUstateConf.at(0).nIndex, 1);
  EXPECT_EQ(a.m_arCamShake.at(0).conf.vShakeDir, V3(0.1f, 0.2f, 0));
  EXPECT_TRUE(a.m_arCamShake.at(0).conf.bHideFromOther);
  EXPECT_TRUE(a.m_arSlowMotion.at(0).conf.m_bSmoothFade);
  EXPECT_FLOAT_EQ(a.m_arSlowMotion.at(0).conf.m_fSlowRate, 0.2f);
  const PlayerActAudio& au = a.m_arAudio.at(0);
  EXPECT_TRUE(au.bPubChannel);
  EXPECT_EQ(au.nChannel, 4);
  EXPECT_TRUE(au.bLoop);
  EXPECT_FALSE(au.bCanInterupt);
  EXPECT_EQ(au.conf.sFile, "Audio/swing");
  EXPECT_FLOAT_EQ(au.conf.volume.v2, 0.8f);

  // Window records need exactly two numbers.
  ASSERT_EQ(a.m_arInvincipal.size(), 1u);
  EXPECT_EQ(a.m_arInvincipal[0].fEndFrame, 5);
  EXPECT_EQ(a.m_arBati.size(), 1u);
  // A bad window costs the whole record here, unlike a sub-act, which keeps its place in the list.
  EXPECT_TRUE(a.arHideBody.empty());
  ASSERT_EQ(a.arChangeShadow.size(), 1u);
  EXPECT_FALSE(a.arChangeShadow[0].bShow);
  ASSERT_EQ(a.m_arCheckCol.size(), 1u);
  // The width is compared with the client setting rather than a number, so tuning that setting
  // does not break the test.
  EXPECT_FLOAT_EQ(a.m_arCheckCol[0].fWidth, ClientSettings::fActCollideWidth);
  EXPECT_FLOAT_EQ(a.m_arCheckCol[0].fMargin, 0.25f);
  ASSERT_EQ(a.m_arFreeMove.size(), 1u);
  EXPECT_EQ(a.m_arFreeMove[0].fSpeedMulx, 0.5f);
  EXPECT_EQ(a.m_arFreeMove[0].fSpeedMulz, 0.5f);
  EXPECT_TRUE(a.m_arFreeMove[0].bAutoTurn);
  ASSERT_EQ(a.arWingConf.size(), 1u);
  EXPECT_EQ(a.arWingConf[0].fStartFrame, 10);
  EXPECT_EQ(a.arWingConf[0].fEndFrame, 20);
  EXPECT_EQ(a.arHidePart.at(0).sPart, "weapon");
  EXPECT_EQ(a.m_arBehitOverride.at(0).sFunc, "OnBehit");
  EXPECT_EQ(a.m_arTargetSel.at(0).nMaxNum, 3);
  EXPECT_EQ(a.m_arTargetSel.at(0).vRangeExtend, engine::Vector2(4, 2));

  // Script calls inside a switch and an exit rule are timed act calls too.
  std::vector<std::string> calls;
  for (const auto& c : a.m_arScriptCall) calls.push_back(c.sFunction);
  // Comparing the whole list checks the order as well, and catches a call that is missing or
  // collected twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"OnSwitch", "OnZero", "OnExit"}));
  EXPECT_FLOAT_EQ(a.m_arScriptCall[1].frame, 0.1f);
  ASSERT_TRUE(a.m_KillSelf);
  EXPECT_EQ(a.m_KillSelf->frame, 0) << "the first self-removal, no minimum frame";
  // The 0.1 minimum does not hold for every timed record. Self-removal, face changes, blur and
  // force fields keep frame 0, while effects, UI effects, script calls and bounds pushes are
  // raised.
  EXPECT_EQ(a.arSetFace.at(0).frame, 0);
  EXPECT_TRUE(a.arSetFace.at(0).bNegativeFace);
  EXPECT_EQ(a.arSetFace.at(0).nFaceAbs, 2);
  EXPECT_EQ(a.arDlg.at(0).idx, 4);
  const PlayerGhostStartParam& g = a.arGhostConf.at(0).gsp;
  EXPECT_EQ(g.eStyle, PlayerGhostStartParam::S_ALPHA_COLOR);
  EXPECT_EQ(g.eHide, PlayerGhostStartParam::HP_WEAPON);
  // Eight digits are read with alpha first: 80 is alpha 128 of 255, FF is full red, and green and
  // blue are 0, which gives a half-transparent red.
  EXPECT_EQ(g.cStart, engine::Color::FromArgb(0x80FF0000u));
  EXPECT_EQ(g.cEnd, (engine::Color{1, 1, 1, 1})) << "six digits give white";
  EXPECT_FLOAT_EQ(g.fLifeTime, 0.4f);
  EXPECT_TRUE(g.bFollowMove);
  const PlayerActBlurConf& blur = a.arBlurConf.at(0);
  EXPECT_EQ(blur.eMode, PlayerActBlurConf::eBlurMode::radial_out);
  EXPECT_EQ(blur.fFrame, 0);
  EXPECT_TRUE(blur.bIsFollow);
  ASSERT_TRUE(a.arExitConf);
  const PlayerActStateExitConf& ex = a.arExitConf->at(0);
  EXPECT_EQ(*ex.mapAllowStateParams, (std::set<int>{110, 120}));
  EXPECT_EQ(*ex.mapDisallowStateParams, (std::set<int>{330}));
  ASSERT_TRUE(ex.mScriptCall);
  EXPECT_EQ(ex.mScriptCall->sFunction, "OnExit");
  // The exit rule keeps its script call and also adds it to the act's list, but its effect goes to
  // the act's list alone. That is why Eff/Exit was found there and this field is empty.
  EXPECT_TRUE(ex.mEff.sEffectPrefab.empty());
  // This list is held by pointer and is null, not empty, when the act has no such record; act 300
  // below has one.
  EXPECT_FALSE(a.arModelEffectConf);
  EXPECT_FLOAT_EQ(a.arBoundsPush.at(0).fFrame, 0.1f);
  EXPECT_EQ(a.arBoundsPush.at(0).nPushXFaceType, 1);
  ASSERT_TRUE(a.mGrabConf) << "a switch's Grab is also the act's grab script";
  EXPECT_TRUE(a.mGrabConf->arFrame.empty());

  // A switch's Grab that comes first becomes the act's grab script.
  PlayerActConfPtr grab = Store().GetActConf(101, 300);
  ASSERT_TRUE(grab && grab->mGrabConf);
  EXPECT_EQ(grab->mGrabConf->fEndFrame, 0);
  EXPECT_TRUE(grab->mGrabConf->arFrame.empty());
  ASSERT_TRUE(grab->arModelEffectConf);
  EXPECT_EQ(grab->arModelEffectConf->at(0).fEndFrame, 2);

  // An act without children is still a valid act: its lists are empty and its optional parts null,
  // so a lookup succeeds.
  PlayerActConfPtr bare = Store().GetActConf(101, 103);
  ASSERT_TRUE(bare);
  EXPECT_TRUE(bare->m_arSubAct.empty() && bare->m_arAttackBox.empty() && bare->m_arScriptCall.empty());
  EXPECT_FALSE(bare->arModelEffectConf || bare->arExitConf || bare->mGrabConf || bare->m_KillSelf);
  EXPECT_FALSE(Store().GetActConf(101, 400)) << "only Anm elements are acts";
  // The repeated act is reported while the group is parsed. One line after all the lookups above
  // also shows that they shared a single parse.
  EXPECT_EQ(LinesWith("act 200 twice in group 101"), 1);
}

// Control frames work as keys. The offset is blended between two neighbouring keys, while the act
// and sub-act are held from the earlier key until the next one is reached.
TEST_F(ActTest, GrabScriptsReadTheirControlFramesInOrder) {
  ShipActs({{"101", R"(<AnmType><Anm id="300">
      <Grab TimeRange="0,40">
        <GrabControl frame="10" Act="341" SubAct="1" Frame="3" Offset="0,0,1" InvertFace="1" />
        <GrabControl frame="20" Act="342" Offset="0,0,3" />
        <GrabDamage frame="15" HitPro="9100" />
        <GrabEnd HitPro="9200" InvertFace="1" />
        <GrabEnd HitPro="9300" />
      </Grab></Anm></AnmType>)"}});
  PlayerActConfPtr act = Store().GetActConf(101, 300);
  ASSERT_TRUE(act && act->mGrabConf);
  const PlayerActGrabConf& gc = *act->mGrabConf;
  EXPECT_EQ(gc.fEndFrame, 40);
  // Only GrabControl elements become keys. The damage at frame 15 goes to its own list and has no
  // part in the blend.
  ASSERT_EQ(gc.arFrame.size(), 2u);
  EXPECT_EQ(gc.arDamage.at(0).nHitPro, 9100);
  ASSERT_TRUE(gc.mEndConf);
  EXPECT_EQ(gc.mEndConf->nHitPro, 9200) << "the first end rule";
  EXPECT_TRUE(gc.mEndConf->bInvertFace);
  EXPECT_FALSE(gc.mInterruptConf);

  struct Case {
    float frame;
    V3 offset;
    int state;
    int subAct;
  };
  // Frame 15 lies halfway between keys 10 and 20, so z is 1 + 0.5 * (3 - 1) = 2, with act 341
  // still held. Frame 5 takes the first key and 25 the last, without extrapolating. A frame equal
  // to a key takes that key's own act, and the SubAct missing from key 20 reads as 0.
  for (const Case& c : {Case{15, {0, 0, 2}, 341, 1}, Case{5, {0, 0, 1}, 341, 1}, Case{10, {0, 0, 1}, 341, 1},
                        Case{20, {0, 0, 3}, 342, 0}, Case{25, {0, 0, 3}, 342, 0}}) {
    V3 off;
    // The states start at -1, which no key holds, so an output that the call leaves unwritten is
    // noticed.
    int st = -1, sub = -1;
    float f = -1;
    bool inv = false;
    PlayerActGrabConf::GetPosAndStatesByFrame(gc.arFrame, c.frame, off, st, sub, f, inv);
    EXPECT_EQ(off, c.offset) << c.frame;
    EXPECT_EQ(st, c.state) << c.frame;
    EXPECT_EQ(sub, c.subAct) << c.frame;
  }
  // Starting from non-zero values shows that an empty list resets the offset, act, sub-act and
  // facing flag rather than leaving the caller's values in place.
  V3 off{9, 9, 9};
  int st = 1, sub = 1;
  float f = 1;
  bool inv = true;
  PlayerActGrabConf::GetPosAndStatesByFrame({}, 3, off, st, sub, f, inv);
  EXPECT_EQ(off, V3());
  EXPECT_EQ(st + sub, 0);
  EXPECT_FALSE(inv);
}

TEST_F(ActTest, GroupsLoadOnceAndAreReplacedOnlyWhenForced) {
  ShipActs({{"101", R"(<AnmType><Anm id="10"><AttackBox TimeRange="0,1" /></Anm></AnmType>)"},
            {"102", R"(<AnmType><Anm id="20" /></AnmType>)"},
            {"Sample", R"(<AnmType><Anm id="30" /></AnmType>)"}});
  Store().LoadMainRoles(false);
  EXPECT_TRUE(Store().GetActGroup(101));
  EXPECT_TRUE(Store().GetActGroup(102));
  EXPECT_FALSE(Store().GetActGroup(103)) << "a class without a document is simply absent";

  // Pointer identity tells a kept group from one parsed again. Holding the old act also keeps its
  // memory in use, so a new act cannot appear at the same address and pass for the old one.
  PlayerActConfPtr before = Store().GetActConf(101, 10);
  ASSERT_TRUE(before);
  Store().PreloadActConf("101", false);
  EXPECT_EQ(Store().GetActConf(101, 10), before) << "not parsed again";
  Store().PreloadActConf("101", true);
  PlayerActConfPtr after = Store().GetActConf(101, 10);
  ASSERT_TRUE(after);
  EXPECT_NE(after, before);
  EXPECT_GT(after->m_arAttackBox[0].nUniqueID, before->m_arAttackBox[0].nUniqueID) << "ids are never reused";

  // A reload drops the store's hold only: an act kept by a consumer stays readable.
  Store().Reload();
  EXPECT_NE(Store().GetActConf(101, 10), after);
  EXPECT_EQ(after->m_nID, 10);
  EXPECT_FALSE(Store().GetActGroup(0)) << "reload brings back the classes only";

  Store().PreloadActConf("Sample", false);
  EXPECT_TRUE(Store().GetActConf(0, 30)) << "a name that is no number is group 0";

  // A missing group is looked for and warned about on every lookup.
  lines.clear();
  EXPECT_FALSE(Store().GetActConf(555, 1));
  EXPECT_FALSE(Store().GetActConf(555, 1));
  EXPECT_EQ(LinesWith("Act Not exist:555"), 2);
  EXPECT_FALSE(Store().GetActConf(101, 11)) << "a missing act of a loaded group";
  // The warning is about groups only: a loaded group that lacks the act answers null without a log
  // line.
  EXPECT_EQ(LinesWith("Act Not exist:101"), 0);
}

// NPC groups come from the act ids of the NPC role table, once each.
TEST_F(ActTest, NPCGroupsFollowTheRoleTable) {
  ShipActs({{"5001", R"(<AnmType><Anm id="1" /></AnmType>)"}, {"5002", R"(<AnmType><Anm id="2" /></AnmType>)"}});
  auto& roles = NPCRoleConf::Instance();
  // The role table belongs to a shared instance that other tests can see, so it is emptied before
  // use and again at the end.
  roles.mNPCTypes.reset();
  Store().LoadAllRoles(false);
  EXPECT_TRUE(Store().m_mapActGroup.empty()) << "no role table, nothing to load";

  auto npc = std::make_shared<Config::RoleNPC>();
  // 5002 is listed twice to exercise the repeat, and 5009 has no document in the bundle.
  for (int act : {5002, 5001, 5002, 5009}) npc->add_item()->set_actid(act);
  roles.mNPCTypes = npc;
  Store().LoadAllRoles(false);
  EXPECT_TRUE(Store().GetActConf(5001, 1));
  EXPECT_TRUE(Store().GetActConf(5002, 2));
  EXPECT_FALSE(Store().GetActGroup(5009)) << "an act id without a document stays absent";

  PlayerActConfMgr::GroupPtr kept = Store().GetActGroup(5001);
  Store().LoadAllRoles(false);
  EXPECT_EQ(Store().GetActGroup(5001), kept) << "loaded groups are kept unless forced";
  // Reload goes through the role table again to find the NPC groups, so the table has to stay set
  // until after this call.
  Store().Reload();
  EXPECT_TRUE(Store().GetActGroup(5001)) << "a reload brings the NPC groups back";
  EXPECT_NE(Store().GetActGroup(5001), kept);
  roles.mNPCTypes.reset();
}

// Bad input falls into two kinds. Unreadable integers, act ids and eight-character colours raise
// FormatError and cost the whole group. Unreadable floats, colours and vectors of another length
// and empty integers fall back to a value, and the act is kept. PreloadActConf lets the error out,
// while GetActConf catches it and answers null.
TEST_F(ActTest, DocumentFailures) {
  FeedbackProbe::Reset();
  FeedbackProbe::MakeScreenRoot(*h.eng, false);
  auto act = [](std::string body, std::string attrs = "") {
    return "<AnmType><Anm id=\"1\" " + attrs + ">" + body + "</Anm></AnmType>";
  };
  struct Case {
    const char* what;
    std::string doc;
    bool fails;  // the document raises and keeps no group
    // Called only for documents that load, so the raising cases can pass nullptr; calling an empty
    // function would throw.
    std::function<void(const PlayerActConf&)> check;
  };
  // Fallbacks can combine: the frame text "soon" first reads as 0 like any bad float, and the
  // minimum for effects then lifts it to 0.1. AnmSpeed has no such minimum, so "fast" stays 0.
  const Case cases[] = {
      {"letter in Key", act(R"(<StateSwitch><Input Key="a" /></StateSwitch>)"), true, nullptr},
      {"missing act id", "<AnmType><Anm /></AnmType>", true, nullptr},
      {"letter in act id", "<AnmType><Anm id=\"1x\" /></AnmType>", true, nullptr},
      {"empty item of an integer list", act(R"(<ExitConf DestState="1,,2" />)"), true, nullptr},
      {"eight characters that are not hexadecimal", act(R"(<Ghost ColorStart="GG000000" />)"), true, nullptr},
      {"bad integer deep in a grab", act(R"(<Grab><GrabDamage HitPro="1.5" /></Grab>)"), true, nullptr},
      {"bad float reads 0", act(R"(<SubAct AnmSpeed="fast" />)"), false,
       [](const PlayerActConf& a) { EXPECT_EQ(a.m_arSubAct.at(0).m_fAnmClipSpeed, 0); }},
      {"bad frame is raised to 0.1", act(R"(<Effect frame="soon" />)"), false,
       [](const PlayerActConf& a) { EXPECT_FLOAT_EQ(a.m_arEffectConf.at(0).fFrame, 0.1f); }},
      {"6-digit colour gives white", act(R"(<Ghost ColorStart="FF0000" ColorEnd="" />)"), false,
       [](const PlayerActConf& a) {
         // Length is looked at before content: six digits or an empty text give white without an
         // error, while GG000000 above has the right length, is parsed and raises.
         EXPECT_EQ(a.arGhostConf.at(0).gsp.cStart, (engine::Color{1, 1, 1, 1}));
         EXPECT_EQ(a.arGhostConf.at(0).gsp.cEnd, (engine::Color{1, 1, 1, 1}));
       }},
      {"vector of the wrong length is zero", act(R"(<Shoot Offset="1,2" Dir="1,2,3,4" />)"), false,
       [](const PlayerActConf& a) {
         // Two items are not padded and four are not cut to three; either way the whole vector
         // becomes zero.
         EXPECT_EQ(a.m_arShootConf.at(0).vOffset, V3());
         EXPECT_EQ(a.m_arShootConf.at(0).vDir, V3());
       }},
      {"empty integer gives its default", act(R"(<AttackBox MaxHitLimitTime="" />)"), false,
       [](const PlayerActConf& a) { EXPECT_EQ(a.m_arAttackBox.at(0).m_nMaxHitLimitTime, 999); }},
      {"integers allow blanks and a sign", act(R"(<StateSwitch DestStateParam=" +12 " />)"), false,
       [](const PlayerActConf& a) { EXPECT_EQ(a.m_arPlayerStateSwitch.at(0).nDestStateParam, 12); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A group still held from the previous case would answer the lookup, and this case's document
    // would never be read.
    Store().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({std::make_shared<TextAsset>(TextAsset{"101", c.doc})});
    if (c.fails) {
      EXPECT_THROW(Store().PreloadActConf("101", false), FormatError);
      EXPECT_FALSE(Store().GetActGroup(101));
      // No group was kept, so the lookup below parses the bad document again. Clearing the log
      // first makes sure that only the warning of that lookup is counted.
      lines.clear();
      EXPECT_FALSE(Store().GetActConf(101, 1)) << "a lookup catches it";
      EXPECT_EQ(LinesWith("Act Not exist:101"), 1);
      continue;
    }
    PlayerActConfPtr a = Store().GetActConf(101, 1);
    // A missing act ends the whole test here, so the remaining cases do not run either.
    ASSERT_TRUE(a);
    c.check(*a);
  }

  // Not XML: a HUD line with the text's name, and later lookups try again.
  Store().m_mapActGroup.clear();
  // 101 never closes its elements and cannot be parsed as XML, while 102 is well-formed but has
  // the wrong root. The first is looked for among the HUD notices, the second in the log.
  ConfAMgr::Instance().SetAssetList(
      {std::make_shared<TextAsset>(TextAsset{"101", "<AnmType><Anm id=\"1\">"}),
       std::make_shared<TextAsset>(TextAsset{"102", "<ActGroup><Anm id=\"1\" /></ActGroup>"})});
  EXPECT_FALSE(Store().GetActConf(101, 1));
  EXPECT_FALSE(Store().GetActConf(101, 1));
  int hud = 0;
  // With position 0, rfind can match only at the start, so the text after the colon is free to
  // vary. Each match adds 1, and two failed lookups must give two notices.
  for (const auto& n : FeedbackProbe::Notices()) hud += n.sMsg.rfind("101 is no act document: ", 0) == 0;
  EXPECT_EQ(hud, 2);
  lines.clear();
  EXPECT_FALSE(Store().GetActConf(102, 1)) << "a root that is not AnmType gives no group";
  EXPECT_EQ(LinesWith("Act Not exist:102"), 1);
  // One bad class document does not keep the others from loading.
  ConfAMgr::Instance().SetAssetList(
      {std::make_shared<TextAsset>(TextAsset{"101", "<AnmType><Anm id=\"z\" /></AnmType>"}),
       std::make_shared<TextAsset>(TextAsset{"102", act("")})});
  // The act id "z" raises while 101 is parsed, as in the cases above, but the error must not leave
  // this call or stop 102 from being read.
  Store().LoadMainRoles(false);
  EXPECT_TRUE(Store().GetActGroup(102));
  FeedbackProbe::Reset();
}

// EaseOut follows 1 - (1 - t)^2: at frame 5 of 10 it has covered 3 * 0.75 = 2.25, which leaves
// 0.75 for frames 5 to 10. A step to frame 15 is cut at 10 and also gives 0.75. Steps that start
// before frame 0 or at the last frame do not move.
TEST(ActMotion, MovesBetweenTwoFramesOfTheMotion) {
  struct Case {
    const char* type;
    float s, e;
    bool moves;
    // The distance covered between the two frames, not a position; compared only when a move is
    // expected.
    float x;
  };
  // Displacement 3 along x over 10 frames.
  const Case cases[] = {
      {"EaseOut", 0, 5, true, 2.25f}, {"EaseOut", 5, 10, true, 0.75f}, {"EaseOut", 5, 15, true, 0.75f},
      {"EaseOut", 10, 12, false, 0},  {"EaseOut", -1, 2, false, 0},    {"Linear", 0, 5, true, 1.5f},
      {"Linear", 5, 10, false, 0},    {"Shake", 0, 1.5f, true, -3},    {"Shake", 1.5f, 2.2f, true, 6},
      {"Shake", 0, 0.5f, true, 0},    {"Shake", 9, 10, false, 0},
  };
  // The Shake numbers fit offsets of 0, -3 and 3 in whole frames 0, 1 and 2, so the step from 1.5
  // to 2.2 gives 3 - (-3) = 6. From 0 to 0.5 the whole frame is the same, which still counts as a
  // move, of length 0. Linear and Shake report no move for a step ending on the last frame, while
  // EaseOut does.
  for (const Case& c : cases) {
    auto m = PlayerStateActMotionCreator::CreateMotionByType(c.type);
    ASSERT_TRUE(m);
    m->SetVector({3, 0, 0});
    m->m_fTotalFrame = 10;
    V3 v;
    EXPECT_EQ(m->calcDeltaMove(c.s, c.e, v), c.moves) << c.type << " " << c.s << "-" << c.e;
    if (c.moves) {
      EXPECT_FLOAT_EQ(v.x, c.x) << c.type << " " << c.s << "-" << c.e;
    }
  }
  // Type names are matched with their case, and an unknown one gives null rather than a default
  // motion, so callers have to test the result.
  EXPECT_FALSE(PlayerStateActMotionCreator::CreateMotionByType("easeout"));
  EXPECT_FALSE(PlayerStateActMotionCreator::CreateMotionByType("Curve"));
}

}  // namespace
}  // namespace acttest
