// What scripts and machines reach in a running fight of the real client: each Lua binding's
// list of names walked against the client's own Lua state (every name a callable or a
// readable member), and the game function map's operations called on the fight's live
// objects, which go stale with their objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../app/ClientFixture.h"
#include "../scene/MapModelSupport.h"
#include "FightTestSupport.h"
#include "actor/CharacterSessionSupport.h"
#include "actor/CharacterTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "actor/PlayerMain.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "battle/Battle.h"
#include "battle/ShootConf.h"
#include "battle/ShootMgr.h"
#include "combat/BattleDamage.h"
#include "data/ConfigMgr.h"
#include "data/SceneResMgr.h"
#include "lobby/LoadLevel.h"
#include "mode/GameMode.h"
#include "mode/SceneScriptInterface.h"
#include "platform/engine/Template.h"
#include "platform/lua/LuaClass.h"
#include "platform/widgets/Sprite.h"
#include "scene/GameFunctionMap.h"
#include "scene/SceneConfMgr.h"
#include "script/ScriptMgr.h"
#include "ui/UICountDown.h"
#include "ui/UILuaBinding.h"
#include "ui/UIProgressBars.h"
#include "ui/UIScrollCentring.h"
#include "ui/UISmallWidgets.h"
#include "ui/UISwitchWidgets.h"
#include "ui/UIUtils.h"

namespace clienttest {
namespace {

namespace AN = ActionNode;
using AN::MachineValue;
using engine::Vector3;

// Kind 1 is the one kind the catalogue holds in these tests, so any other number, such as 99, is
// unknown. Its Motion names no type and is read as a curve; both keys hold the same position, so
// the curve itself moves the projectile nowhere between frame 0 and frame 1000.
constexpr const char* kShootConf = R"(<ShootConf>
<Shoot id="1"><State id="0"><Motion><pt pos="0,0,0" f="0"/><pt pos="0,0,0" f="1000"/></Motion></State></Shoot>
</ShootConf>)";
// The object a projectile is made from. The ref to "Box" ties the attack box manager's mAttBox to
// the child of that name, so renaming the child means changing the ref as well.
constexpr const char* kShootTemplate = R"({"name": "Shoot", "components": [
  {"type": "ShootObj"}, {"type": "ShootAttackBoxMgr", "fields": {"mAttBox": {"ref": "Box"}}},
  {"type": "SphereCollider", "fields": {"radius": 0.25}}],
  "children": [{"name": "Box", "components": [{"type": "ShootAttackBox"}]}]})";

// Ships the data of a small fight before the client starts, brings the hero into it on request,
// and offers two ways in: Lua and Unreached go through the script state, Fn and Call through the
// game function map. A test that needs no fight calls LoginOnly instead of EnterFight.
class ScriptReachTest : public chartest::HeroClientTest {
 protected:
  // The character and act files are written into the data directory before the client is set up,
  // so they are there when it starts to read. The model and the section follow once the client's
  // set-up has run.
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {});
    ClientTest::SetUp();
    // The act groups sit in a singleton that outlives a test, so groups left by an earlier one are
    // dropped here, and dropped again in TearDown.
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    chartest::ShipModel1011();
    // Section 122 is the one EnterFight changes to. Its scene model is a Door with a child Leaf,
    // which gives the tests the path "Door/Leaf" to look up.
    fighttest::ShipSectionFight(h, {122}, R"({"name": "Door", "children": [{"name": "Leaf"}]})");
  }
  // Empties the singletons and statics a fight fills, since they live on into the next test. This
  // comes before ClientTest::TearDown, so the projectiles are cleared while the client still runs.
  // ShootMgr::Cur() is checked for null because some tests never enter a fight.
  void TearDown() override {
    if (ShootMgr* m = ShootMgr::Cur()) m->Clear();
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneResMgr::Instance().mapCachedModel.clear();
    LoadLevel::sLevelName.clear();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ClientTest::TearDown();
  }

  // The hero in a running PVE fight, with projectiles of kind 1 at hand.
  void EnterFight() {
    // The order matters: login, then the acts, then the hero's data, then the player root, and
    // only then the change of scene. A fatal failure in a helper returns from that helper alone,
    // so the wrapped steps stop this method too, and the tests wrap EnterFight for the same
    // reason.
    LoginOnly();
    ASSERT_NO_FATAL_FAILURE(chartest::LoadShippedActs());
    ASSERT_NO_FATAL_FAILURE(DeliverClassAndHero(3));
    MakePlayerRoot();
    ChangeScene(122, 122);
    ASSERT_EQ(ModeName(), "Battle_PVE");
    // Four things must hold at once: the fight exists with its scene built, its state is run, the
    // hero's component exists, and that component has started. The null checks stand first in each
    // chain because the condition can be evaluated before the fight or the hero is there.
    ASSERT_TRUE(PumpUntil([&] {
      Battle* b = Battle::Cur();
      return b && b->GetScene()->buildComplete && b->mState == Battle::State::run && Comp() && Comp()->bStarted;
    }));
    // Puts the hero in a known state before a test acts on it.
    Comp()->mStateMgr->SetStateByType(ePlayerState::stand);
    std::string err;
    // A template that does not parse gives null and fills err, which the assertion prints;
    // registering comes only after that check.
    auto t = engine::Template::FromJson(kShootTemplate, &err);
    ASSERT_TRUE(t) << err;
    eng->resources().RegisterTemplate("Prefab/Battle/Shoot", t);
    // The text has to be set before Reload, which is what makes the catalogue read it. Without the
    // reload, kind 1 would not be known to CreateShoot.
    ConfigMgr::Instance().SetConfigText("ShootConf", kShootConf);
    ShootConfMgr::Instance().Reload();
  }
  // Looks the hero up by name on each call instead of keeping a pointer, so it answers null before
  // the hero exists and the present component afterwards.
  PlayerMain* Comp() const {
    engine::GameObject* go = eng->Find("PlayerSelf");
    return go ? go->GetComponent<PlayerMain>() : nullptr;
  }

  // Runs one chunk and hands back what it returns. A chunk that fails records a test failure with
  // its text, and the caller goes on with a default value. Each call is a chunk of its own, so
  // whatever a later call needs must be a Lua global, not a local.
  static lua::LuaValue Lua(const std::string& chunk) {
    lua::LuaValue v;
    EXPECT_TRUE(ScriptMgr::Instance().ScriptDoString(chunk, &v)) << chunk;
    return v;
  }
  // The names of `list` that the Lua expression `obj` does not answer with a value: a nil
  // read is accepted only from a member the class describes (a property that reads nil here).
  template <class T>
  static std::vector<std::string> Unreached(const std::string& obj, const std::vector<std::string>& list) {
    // Takes the class description from the C++ type; the overload below does the work and also
    // serves callers that know the class only at run time.
    return Unreached(lua::ClassInfoOf<T>(), obj, list);
  }
  static std::vector<std::string> Unreached(const lua::ClassInfo& cls, const std::string& obj,
                                            const std::vector<std::string>& list) {
    // The table is made anew on each call, so names from an earlier list cannot leak into this
    // one.
    ScriptMgr::Instance().ScriptDoString("reach_names = {}");
    // Names are pasted between single quotes here and joined with commas below, so a name may
    // contain neither a quote nor a comma.
    for (const std::string& n : list) Lua("reach_names[#reach_names + 1] = '" + n + "'");
    // Each read runs in its own pcall, so a member whose read raises an error is listed and the
    // walk goes on. Only nil counts as missing: a member that reads false is reached. With names
    // a, b and c, where a and c read nil, the chunk returns "a,c".
    lua::LuaValue v = Lua("local o = " + obj +
                          " local out = {}"
                          " for _, n in ipairs(reach_names) do"
                          "   local ok, val = pcall(function() return o[n] end)"
                          "   if not ok or val == nil then out[#out + 1] = n end"
                          " end"
                          " return table.concat(out, ',')");
    std::vector<std::string> out;
    const std::string nils = v.ToString();
    // Splits the joined names. For "mTarget,Foo" the first comma is at 7, which gives "mTarget"
    // and moves b to 8; no comma follows, so e becomes 11, "Foo" is taken, and b at 12 ends the
    // loop. An empty text never enters it, so nothing is reported.
    size_t b = 0;
    while (b < nils.size()) {
      size_t e = nils.find(',', b);
      if (e == std::string::npos) e = nils.size();
      const std::string n = nils.substr(b, e - b);
      bool described = false;
      // Walks from the class up through its bases, so a nil property described by a base class is
      // accepted too. Methods are not looked up here, so a method that reads nil is reported as
      // missing.
      for (const lua::ClassInfo* c = &cls; c && !described; c = c->base)
        described = c->props.contains(n) || c->staticProps.contains(n);
      if (!described) out.push_back(n);
      b = e + 1;
    }
    return out;
  }

  // An unknown name records a failure and still returns null, so the caller has to check the
  // result before using it.
  static std::shared_ptr<AN::FuncBind> Fn(const std::string& name) {
    auto f = AN::GameFunctionMap::Instance().GetFuncByName(name);
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  // For an unknown name this returns a default value instead of dereferencing null. Fn has
  // recorded the failure by then, so a test that expects no result cannot pass on a misspelt name.
  static MachineValue Call(const std::string& name, const AN::Args& args = {}) {
    auto f = Fn(name);
    return f ? f->Call(args) : MachineValue();
  }
};

// The fight's members that the fight scripts use, by name.
TEST_F(ScriptReachTest, FightScriptsReachEveryMemberOfTheFight) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  const std::vector<std::string> members = {
      "ConstructScene", "OnSceneComplete", "Release", "OnPlayerComplete", "BattleStart", "OnUpdate", "OnLateUpdate",
      "OnBattleResult", "PostProcPlayerDead", "NotifyPlayerDeadOver", "NotifyPlayerWake", "SetHoldLogicForPlayers",
      "InstantKill", "InstantKillQuiet", "InstantKillAEnemy", "ReturnToLobby", "ReturnToViceLobby",
      "DirectGoToNextBattle", "CanMoveDistance", "CheckCollideWithPlayer", "OnDisconnect", "OnReconnectSucc",
      "DrawGizmos", "SetCountDownKillEvent", "SetKillGroupCountEvent", "ShowDialog", "GetSelfPlayer", "GetAllPlayers",
      "GetAllNPCs", "GetBoss", "GetAllEnemys", "GetAllAllys", "GetPlayerByID", "InvokeSceneEvent",
      "InvokeSceneEventForce", "GetNPCBySerial", "GetNPCListByGroup", "GetPlayerListBySummoner",
      "GetPlayerCountBySummoner", "GetNPCGroupRemain", "GetSceneObjBySerial", "GetSceneObjWithTag",
      "GetSceneObjListWithTag", "RemoveASceneObj", "SpawnPubEffect", "SpawnPubEffect_Sync", "GetTotalSectionCount",
      "SetBlockerZone", "SpawnNPC", "SpawnNPCSummon", "SpawnNPCAndSend", "RecvSpawnNPC", "SpawnSceneObjAndSend",
      "SpawnNPCPAndSend", "RecvUstate", "RecvSyncAttr", "RecvSpawnSO", "RecvSpawnNPCP", "SpawnAndSendSync",
      "SpawnNPCInSceneNPC", "CutScene", "OnCutSceneBuilding", "DestroyAllEnemyQuiet", "SetPauseAll", "CreateShoot",
      "GetBattleTimeScale", "CreateHiddenNPC", "CreateHiddenNPC_Imp", "GetLastDeadNPC", "ScanOneTarget",
      "NegativeTeam", "RepositionCameraRef", "EmitAurora", "OnRecvBattleSyncStart", "PlayerForceBehit",
      "PlayerForceBehit_Sync", "mUIBattle", "mSync", "mSyncRecv", "mFrameSync", "mShootMgr", "mForceFieldMgr",
      "mHitEffMgr", "mBattleTimeEllaps", "mState", "mLuaClass", "RankListMgr", "NPCSpawner", "MultiplayerMode",
      "mStatistics", "mHoldBattleLogic", "bStopBattleTime", "bPauseEverything", "mEventAndContidion", "mScrObj",
      "bAutoStartBattle", "bAllowPause", "bNoSlowMotionAtResult", "lstHiddenNPC", "nShootIDGen"};
  // Comparing with an empty list, not just testing for emptiness, makes a failure print the names
  // that were not reached.
  EXPECT_EQ(Unreached<Battle>("Battle.GetCur()", members), std::vector<std::string>{});
  // These are read from the class table itself, not from a fight, because they belong to the
  // class.
  const std::vector<std::string> statics = {"GetCur", "Cur", "UI", "bAlwayseShowBattledialog"};
  EXPECT_EQ(Unreached<Battle>("Battle", statics), std::vector<std::string>{});
  // The parts the fight hands out are its own.
  EXPECT_TRUE(Lua("return Battle.GetCur().mShootMgr == ShootMgr.Cur()").ToBool());
  EXPECT_EQ(Lua("return Battle.GetCur().NPCSpawner:GetPlayerCount()").ToInt64(-1), 0);
  // The comparison is made inside Lua, where nil == 0 is false, so a missing count cannot pass for
  // zero.
  EXPECT_TRUE(Lua("return Battle.GetCur().mStatistics.m_nMaxCombo == 0").ToBool());
  // The call returns two values, joined into one text so that a single chunk can hand both back.
  // Lua writes a whole float with ".0", so "99999.0" also shows that the distance arrives as a
  // float.
  lua::LuaValue hit = Lua("local ok, d = Battle.GetCur():CheckCollideWithPlayer(Battle.GetCur():GetSelfPlayer(), 1, 1, 0)"
                          " return tostring(ok) .. ' ' .. d");
  EXPECT_EQ(hit.ToString(), "false 99999.0") << "a move of 0 never collides";
}

// Projectiles made, listed and inspected from a script.
TEST_F(ScriptReachTest, FightScriptsMakeListAndInspectProjectiles) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  Lua("shot = Battle.GetCur().mShootMgr:CreateShoot(Battle.GetCur():GetSelfPlayer(), 1, Vector3.New(1, 0, 0),"
      " Vector3.New(1, 0, 0), nil)");
  // A fatal check, because the chunks that follow index shot and would only add errors if it were
  // nil.
  ASSERT_TRUE(Lua("return shot ~= nil").ToBool());
  EXPECT_EQ(Lua("return #ShootMgr.Cur().lstShoot").ToInt64(), 1);
  EXPECT_EQ(Lua("return shot.mShootConf.id").ToInt64(), 1);
  // A new projectile begins in state 0, and the script sees the same state record through the
  // projectile as through its kind.
  EXPECT_TRUE(Lua("return shot.mCurStateConf == shot.mShootConf:GetState(0)").ToBool());
  EXPECT_TRUE(Lua("return ShootMgr.Cur():CreateShoot(nil, 99, Vector3.New(0, 0, 0), Vector3.New(1, 0, 0), nil) == nil")
                  .ToBool())
      << "an unknown kind makes nothing";
  const std::vector<std::string> mgr = {"CreateShoot", "SyncCreateShoot", "OnUpdate", "DestroyShoot", "Clear",
                                        "NotifyShootDeactivate", "RecvShootDie", "GetShootByPlayerAndID", "lstShoot"};
  EXPECT_EQ(Unreached<ShootMgr>("ShootMgr.Cur()", mgr), std::vector<std::string>{});
  const std::vector<std::string> shoot = {
      "OnUpdate", "Init", "ChangeState", "HitDirect", "TriggerHitPlayer", "PostProcHitPlayer", "HandelHitSceneObj",
      "ExecuteActionList", "CheckBoxCanHitPlayer", "CheckCanHitPlayer", "SelectTargetExcept", "SelectTarget",
      "DeactivateWaitDestroy", "DeactivateWaitDestroy_Imp", "GetTarget", "GetPos", "GetDir", "GetAttackDir",
      "GetLastHit", "EmitEffect", "_DirToFaceDir", "GetTimeScale", "SetTeam", "mShootConf", "mAttBoxMgr", "mPlayer",
      "mMotion", "mHitHist", "mTarget", "mSkill", "vTargetPos", "mCurStateConf", "fCurFrame", "lstGoFlyEff",
      "mvLastPos", "vStartDir", "nTeam", "nUniqueIDByPlayer"};
  EXPECT_EQ(Unreached<ShootObj>("shot", shoot), std::vector<std::string>{});
}

// The hit entry points and every field of the shared hit record.
TEST_F(ScriptReachTest, FightScriptsReachTheHitEntryPointsAndTheRecordsFields) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  // The entry points are members of the class table, so no object is needed; hitres_default among
  // them is the record whose fields are walked next.
  const std::vector<std::string> entries = {"PlayerHitPlayer", "PlayerHitPlayer_ProcResult", "PlayerHitByShoot",
                                            "PlayerHitByShoot_ProcResult", "PlayerHitSceneObj", "ShootHitSceneObj",
                                            "PostProcPlayerDamage_Sync", "hitres_default"};
  EXPECT_EQ(Unreached<BattleDamage>("BattleDamage", entries), std::vector<std::string>{});
  const std::vector<std::string> fields = {
      "eBeHitType", "HitPro", "HitProSub", "eDamageType", "eDamageModifyType", "fDamage", "vHitPos", "trHit",
      "nDestStateParam", "nHurtStateParamOverride", "skit", "bIsDead", "bHitWhenFly", "bHitWhenAttacking",
      "sUstateTip", "plAttacker", "plTarget", "vTargSlip", "nTargSlipF", "vAttSlip", "nAttSlipF", "bNoHitEffect",
      "fAttHitLagRate", "fAttHitLagDur", "fTargHitLagRate", "fTargHitLagDur", "fAttackerAddMP", "fTargetAddMP", "Reset"};
  EXPECT_EQ(Unreached<PlayerHitResult>("BattleDamage.hitres_default", fields), std::vector<std::string>{});
  // A script replaces the shared record whole.
  Lua("local r = BattleDamage.hitres_default r.fDamage = 12 BattleDamage.hitres_default = r");
  // Read from the C++ side, so the 12 shows that the assignment in Lua reached the static record
  // and did not stay in a copy held by the script.
  EXPECT_FLOAT_EQ(BattleDamage::hitres_default.fDamage, 12);
  // The record is static and outlives this test; without the reset its damage of 12 would be left
  // for later users.
  BattleDamage::hitres_default.Reset();
  EXPECT_TRUE(Lua("return BattleDamage.PlayerHitPlayer(nil, nil, 1, nil) == nil").ToBool()) << "no characters, no hit";
}

// The current mode's logics and machines, by name from Lua.
TEST_F(ScriptReachTest, ScriptsStartAndStopTheModesLogics) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  const std::vector<std::string> names = {"StartLogic", "StopLogic", "StartMachine", "StartMachineWithParams",
                                          "NPCExist", "SpawnNPCBySerial", "SceneIdx", "EnterSection"};
  EXPECT_EQ(Unreached<GameMode>("GameMode.GetCur()", names), std::vector<std::string>{});
  // A logic is a global Lua table with a new function. This one stores its parameter in the global
  // tl_a, where the test can read it, and falls back to 0 if the parameter is missing.
  Lua("TL = {} TL.new = function(node, fps) tl_a = fps:GetI('a', 0) return {mt = TL} end");
  Lua("GameMode.GetCur():StartLogic('TL', 'a=3')");
  // The 3 comes from the text 'a=3'; the fallback would have given 0, so this shows that the
  // parameters were parsed and passed on.
  EXPECT_EQ(Lua("return tl_a").ToInt64(), 3);
  // The runner is checked before its list is read, since a null here would crash the test instead
  // of failing it.
  ASSERT_NE(Battle::Cur()->mSceneLogicRun, nullptr);
  EXPECT_EQ(Battle::Cur()->mSceneLogicRun->lstRun.size(), 1u);
  Lua("GameMode.GetCur():StopLogic('TL')");
  EXPECT_TRUE(Battle::Cur()->mSceneLogicRun->lstRun.empty());
  EXPECT_EQ(Lua("return GameMode.GetCur().SceneIdx").ToInt64(), 122);
  // The mode's scene model, ground and camera shake.
  const std::vector<std::string> scene = {"ModelGetChild", "ModelPlayAnm",    "ModelShowChild", "ModelHideChild",
                                          "ModelSetTexture", "PlayEffect",    "GroundY",        "GroundPos",
                                          "CamShake",        "ChangeSceneLightPower"};
  EXPECT_EQ(Unreached<ScriptInterface::SceneScriptInterface>("ScriptInterface.SceneScriptInterface", scene),
            std::vector<std::string>{});
  // The path starts at the Door of the model shipped in SetUp and steps down to its child.
  EXPECT_EQ(Lua("return ScriptInterface.SceneScriptInterface.ModelGetChild('Door/Leaf').name").ToString(), "Leaf");
}

// The common widgets' operations that Lua forms call, on components of the running client.
TEST_F(ScriptReachTest, LuaFormsReachTheCommonWidgetsOperations) {
  LoginOnly();
  engine::GameObject* go = eng->CreateGameObject("Widgets");
  // One widget to check: the Lua global it is published under, the component itself, and the names
  // forms use on it.
  struct Case {
    const char* global;
    engine::Component* comp;
    std::vector<std::string> names;
  };
  // The components all sit on one object. The count-down has to stay first, because a later check
  // casts cases[0] to UICountDown.
  const std::vector<Case> cases = {
      {"w_cd", go->AddComponent<UICountDown>(), {"SetCountDownSecond", "stopTime", "fSec"}},
      {"w_cdex", go->AddComponent<UICountDownEx>(), {"SetCountDownSecond", "SetMode", "UseBattleTimeScale"}},
      {"w_rank", go->AddComponent<UIRankNum>(), {"ShowRank"}},
      {"w_vip", go->AddComponent<UIVipNumber>(), {"ShowVip"}},
      {"w_tw", go->AddComponent<UILabelTypeWriter>(), {"ShowText", "FastForward", "IsDoing"}},
      {"w_centre", go->AddComponent<UICenterOnChild_Modify>(), {"Recenter", "RecenterToObject", "centeredObject"}},
      {"w_page", go->AddComponent<UIDragPageNum>(), {"SetPage"}},
      {"w_sw", go->AddComponent<UIChildrenSwitcher>(), {"SetChildState"}},
      {"w_lr", go->AddComponent<UISwitchLR>(), {"SetSel", "OnBtnL", "OnBtnR"}},
      {"w_swap", go->AddComponent<UISwapPl>(), {"SwapToState"}},
      {"w_round", go->AddComponent<UIRoundProgressBar>(), {"Set"}},
      {"w_ext", go->AddComponent<UIExtensionProgressBar>(), {"bIncrement", "fDes", "fRef", "nRound"}},
      {"w_exp", go->AddComponent<UIExpBar>(), {"SetValue"}},
      {"w_mix", go->AddComponent<UIMixtureControl>(), {"SetText", "SetProgressBar", "SetSprite", "Play"}},
  };
  lua::LuaState* ls = ScriptMgr::Instance().env();
  ASSERT_NE(ls, nullptr);
  for (const Case& c : cases) {
    ls->SetGlobal(c.global, UILuaBinding::AnyComponent(c.comp));
    // typeid on the dereferenced pointer gives the widget's actual class, although the case holds
    // it as a plain Component. A widget class that was never described to Lua is found as null and
    // stops the test here.
    const lua::ClassInfo* cls = lua::detail::FindClass(typeid(*c.comp));
    ASSERT_NE(cls, nullptr) << c.global;
    EXPECT_EQ(Unreached(*cls, c.global, c.names), std::vector<std::string>{}) << c.global;
  }
  const std::vector<std::string> utils = {
      "SetAtlasAndSprite", "SetAtlasAndSpriteSize", "SetTexture", "DraggablePanelShowChild",
      "DraggablePanelShowChildWithAlign", "GetWidgetBoundsWorldSpace", "GetWidgetBounds", "StandardPix2ActualPix",
      "SetCombatTxtColor", "AlignUI", "ClamPositionWithinPanel", "ClampXWithinScreen", "BeginTweenPosition",
      "BeginTweenPositionPara", "BeginTweenTransform", "BeginTweenAlpha", "FitWidgetToContain", "FitWidgetCollider",
      "PlayAnimation", "ALIGN_LEFT", "ALIGN_CENTER", "sAtlasResDir"};
  EXPECT_EQ(Unreached<UIUtils>("UIUtils", utils), std::vector<std::string>{});
  // Calls land on the components.
  Lua("w_cd:SetCountDownSecond(65)");
  // Reads the field through the C++ pointer, so the 65 proves that the Lua global stands for this
  // very component.
  EXPECT_FLOAT_EQ(static_cast<UICountDown*>(cases[0].comp)->fSec, 65);
  auto* sprite = go->AddComponent<widgets::Sprite>();
  ls->SetGlobal("w_sprite", UILuaBinding::AnyComponent(sprite));
  EXPECT_TRUE(Lua("return UIUtils.SetAtlasAndSpriteSize(w_sprite, 30, 40)").ToBool());
  EXPECT_EQ(sprite->width(), 30);
  EXPECT_EQ(sprite->height(), 40);
  // A nil sprite is answered with false and raises no error; Lua() would otherwise record a failed
  // chunk.
  EXPECT_FALSE(Lua("return UIUtils.SetAtlasAndSpriteSize(nil, 30, 40)").ToBool());
  // Each component given to Lua through AnyComponent is taken back with Forget while its object
  // still exists. A widget added to this test by hand, as the sprite is, needs its own Forget.
  for (const Case& c : cases) UILuaBinding::Forget(c.comp);
  UILuaBinding::Forget(sprite);
}

// Every game operation of the registry has a body in the running client; the gained-item icon
// of a machine reaches the HUD's icon row.
TEST_F(ScriptReachTest, EveryGameOperationHasABodyAndTheGainIconReachesTheHUD) {
  MakeScreenRoot();
  // The HUD template is registered before login, so it is already there when the client asks for
  // it. It carries the gain icon row that the last part of the test drives.
  eng->resources().RegisterTemplate("Prefab/GUI/UIHudMsg", engine::Template::FromJson(R"({"name": "Hud", "components": [
      {"type": "UIHUDNotifyText", "fields": {"goPrefab": {"ref": "Line"}, "trListParent": {"ref": ""}}},
      {"type": "UIHUDGainIcon"}],
    "children": [{"name": "Line", "components": [{"type": "widgets.Label"}]}]})", nullptr));
  LoginOnly();
  int reflected = 0;
  std::vector<std::string> bodiless;
  // Only operations bound by reflection are counted and checked for a body; other kinds of binding
  // in the registry are passed over.
  for (const auto& [name, f] : AN::GameFunctionMap::Instance().mapGameFuncBind)
    if (auto* r = dynamic_cast<AN::FuncBind_Reflection*>(f.get())) {
      ++reflected;
      if (!r->meth) bodiless.push_back(name);
    }
  // The exact count guards the check below, which an empty registry would pass as well. Adding or
  // removing a reflected operation means changing this number.
  EXPECT_EQ(reflected, 203);
  EXPECT_EQ(bodiless, std::vector<std::string>{});
  // Item 501 with a count of 2 goes in, and the HUD's log line shows them as "501x2" after two
  // frames have run.
  EXPECT_TRUE(Call("UIScriptInterface.ShowItemGainIconSingle", {int32_t{501}, int32_t{2}}).IsNone());
  Frames(2);
  EXPECT_TRUE(Logged("hud: gain icons 501x2"));
  EXPECT_FALSE(Logged("is a seam"));
}

// Machines call the game on the fight's live objects: the fight, its characters, their
// targets and status, projectiles and the script interfaces.
TEST_F(ScriptReachTest, MachinesCallTheGameOnTheFightsLiveObjects) {
  ASSERT_NO_FATAL_FAILURE(EnterFight());
  // An operation on an object takes that object as its first argument, so the values fetched here
  // are passed back in by the calls below. Battle.GetCur needs none and is the way in.
  const MachineValue b = Call("Battle.GetCur");
  ASSERT_FALSE(b.IsNone());
  const MachineValue me = Call("Battle.GetSelfPlayer", {b});
  ASSERT_FALSE(me.IsNone());
  const MachineValue at = Call("PlayerMain.GetPos", {me});
  const Vector3* pos = at.As<Vector3>();
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(*pos, Comp()->GetPos());
  // Two routes to the hero, through the fight and through the script interface, must give equal
  // values, because machines compare the objects they hold.
  EXPECT_EQ(Call("MainRoleScriptInterface.GetSelf"), me);
  EXPECT_EQ(Call("MainRoleScriptInterface.GetSelfId"), MachineValue(kHero));
  EXPECT_EQ(Call("PlayerMain.GetID", {me}), MachineValue(kHero));
  // The mode operations answer under both names, for a fight held as any mode kind.
  const MachineValue asMode(AN::MachineObject{"GameMode", static_cast<GameMode*>(Battle::Cur()), nullptr});
  for (const char* name : {"Battle.NPCExist", "Lobby.NPCExist"}) {
    EXPECT_EQ(Call(name, {b}), MachineValue(false)) << name;
    EXPECT_EQ(Call(name, {asMode}), MachineValue(false)) << name;
  }
  // GetSelfPlayer belongs to Battle, yet the value is labelled GameMode, so the call has to find
  // the fight behind the base-class label.
  EXPECT_EQ(Call("Battle.GetSelfPlayer", {asMode}), me);
  // Fields the reflection operations reach.
  const MachineValue status = Call("PlayerMain.GetStatus", {me});
  EXPECT_EQ(Call("ReflectionUtils.ObjectGetMember", {status, "face"}), MachineValue(int32_t{Comp()->GetFace()}));
  // The write goes through the reflection operation and is read back from the live fight, which
  // shows that b refers to the fight and is no copy.
  Call("ReflectionUtils.ObjectSetMember", {b, "bAllowPause", false});
  EXPECT_FALSE(Battle::Cur()->bAllowPause);
  EXPECT_EQ(Call("ReflectionUtils.ObjectHasField", {me, "mTargetMgr"}), MachineValue(true));
  const MachineValue targets = Call("ReflectionUtils.ObjectGetMember", {me, "mTargetMgr"});
  ASSERT_FALSE(targets.IsNone());
  // The hero serves as its own target, which spares the test a second character. TargetExist then
  // answers with the integer 1, not with a bool.
  Call("PlayerTargetMgr.SetTarget", {targets, me});
  EXPECT_EQ(Call("PlayerTargetMgr.GetTarget", {targets}), me);
  EXPECT_EQ(Call("PlayerTargetMgr.TargetExist", {targets}), MachineValue(int32_t{1}));
  Call("PlayerTargetMgr.ClearTarget", {targets});
  EXPECT_EQ(Comp()->mTargetMgr->GetTarget(), nullptr);
  // A projectile held by a machine goes stale with it.
  const MachineValue shot = Call("Battle.CreateShoot", {b, me, int32_t{1}, Vector3{2, 0, 0}, Vector3{1, 0, 0}, MachineValue()});
  ASSERT_FALSE(shot.IsNone());
  Call("ShootObj.SetTeam", {shot, int32_t{2}});
  EXPECT_EQ(Call("ReflectionUtils.ObjectGetMember", {shot, "nTeam"}), MachineValue(int32_t{2}));
  // The position can be read while the projectile lives, so the empty answers after Clear are due
  // to its removal and not to a bad call.
  ASSERT_FALSE(Call("ShootObj.GetPos", {shot}).IsNone());
  ShootMgr::Cur()->Clear();
  EXPECT_TRUE(Call("ShootObj.GetPos", {shot}).IsNone()) << "the projectile is gone";
  // Field access follows the same rule as operations: a stale object gives no value, although the
  // machine still holds shot.
  EXPECT_TRUE(Call("ReflectionUtils.ObjectGetMember", {shot, "nTeam"}).IsNone());
  // The scene model's children by path.
  const MachineValue leaf = Call("SceneScriptInterface.ModelGetChild", {"Door/Leaf"});
  ASSERT_FALSE(leaf.IsNone());
  // Fetched once, before it is hidden; the checks below use this pointer and so do not depend on
  // Find returning an inactive object.
  engine::GameObject* door = eng->Find("Door");
  ASSERT_NE(door, nullptr);
  Call("SceneScriptInterface.ModelHideChild", {"Door"});
  EXPECT_FALSE(door->activeSelf());
  Call("SceneScriptInterface.ModelShowChild", {"Door"});
  EXPECT_TRUE(door->activeSelf());
  EXPECT_TRUE(Call("SceneScriptInterface.ModelGetChild", {""}).IsNone());
}

}  // namespace
}  // namespace clienttest
