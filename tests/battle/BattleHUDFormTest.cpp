// The battle HUD view through the real process root and Client, with the view templates the
// build ships: the view picked by fight type and its set-up, hits of no damage, speech over
// characters and the NPC dialog, auto battle, the wake button, the form toggles, the PVP clock
// and count-down, war points, the arena's rank entries, the rival panels, the knock-out effect,
// the combo tip and the sync-wait form with its quit.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../combat/ai/AIFightSupport.h"
#include "../item/ItemTestSupport.h"
#include "../scene/MapModelSupport.h"
#include "Cfg/SceneAttr.pb.h"
#include "Msg/PassLevel.pb.h"
#include "Def/Counter.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/GetRanks.pb.h"
#include "Def/Common.pb.h"
#include "Msg/OperTeam.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "actor/CharacterSessionSupport.h"
#include "actor/CharacterTestSupport.h"
#include "actor/act/PlayerActConfMgr.h"
#include "app/GameSystem.h"
#include "battle/BSNetwork.h"
#include "battle/Battle_Duel.h"
#include "battle/FrameSync.h"
#include "battle/UIBattleDuelEffect.h"
#include "data/SceneResMgr.h"
#include "lobby/LoadLevel.h"
#include "support/BattleSyncRelay.h"
#include "FightTestSupport.h"
#include "Msg/SetEvent.pb.h"
#include "actor/MainRole.h"
#include "actor/MainRoleNotifier.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/PlayerHitResult.h"
#include "battle/ArenaRival.h"
#include "battle/BattleFunctionOpenMgr.h"
#include "battle/Battle_Dragon.h"
#include "battle/Battle_PVE.h"
#include "battle/PlayerCombo.h"
#include "battle/UIBattle.h"
#include "data/ConfigMgr.h"
#include "data/NPCDialogConf.h"
#include "battle/Battle_Arena.h"
#include "battle/UIBattleArena.h"
#include "battle/UIBattleArenaEffect.h"
#include "battle/UIBattlePVP.h"
#include "battle/UIBattleSyncWait.h"
#include "battle/UINPCDialog.h"
#include "combat/BattleDamage.h"
#include "core/Joystick5.h"
#include "core/SceneInput.h"
#include "data/GameLang.h"
#include "features/quest/RankListMgr.h"
#include "mode/StoryPlayer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptMgr.h"
#include "ui/UIFormEventNotifier.h"
#include "ui/UIList.h"
#include "ui/UILuaNode.h"
#include "script/ScriptObject.h"
#include "battle/BattleUISkillTip.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/PlayerSkillChain.h"
#include "battle/UIBattleWin.h"
#include "battle/UIPlayerHPPanels.h"
#include "data/BundleUtils.h"
#include "data/EffectResourceMgr.h"
#include "fx/EfUIObj.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "platform/engine/Template.h"

namespace clienttest {
namespace {

constexpr int kHUDFormGuiLayer = 5;
constexpr int32_t kHUDFormDragon = 134, kHUDFormArena = 210001;

// The view bundles as the build packs them from data-src/ui/bundles.
void ShipViewBundles(const std::filesystem::path& dataDir) {
  const std::filesystem::path from = std::filesystem::path(CLIENT_BINARY_DIR) / "data/Resources/Bundles/android";
  const std::filesystem::path to = dataDir / "Resources" / "Bundles" / "android";
  std::filesystem::create_directories(to);
  for (const char* b : {"uibattle", "uibattlepvp", "uibattlearena", "uibattleupdate", "uibattlesyncwait",
                        "uibattledueleffect", "uibattlearenaeffect", "uibattlecomponents", "uibattleresult", "effui",
                        "effbase"})
    std::filesystem::copy_file(from / (std::string(b) + ".bytes"), to / (std::string(b) + ".bytes"),
                               std::filesystem::copy_options::overwrite_existing);
}

class BattleHUDFormTest : public AIFightTest {
 protected:
  void SetUp() override {
    AIFightTest::SetUp();
    eng->physics().SetLayerName(kHUDFormGuiLayer, "GUI");
    fighttest::ShipRivalFightScene(h, kHUDFormGuiLayer, {kHUDFormDragon});
    ShipViewBundles(h.DataDir());
    h.WriteTemplateBundle("UINPCDialog", {{"UINPCDialog", R"({"name": "UINPCDialog", "layer": 5,
        "components": [{"type": "UINPCDialog"}]})"}});
    // The companion's class, counting what the view tells it.
    ASSERT_TRUE(ScriptMgr::Instance().ScriptDoString(R"(
      UIBattleUpdate = {}
      UIBattleUpdate.__index = UIBattleUpdate
      function UIBattleUpdate.new(node) return setmetatable({mt = UIBattleUpdate, starts = 0, pauses = ""}, UIBattleUpdate) end
      function UIBattleUpdate:OnBattleStart() self.starts = self.starts + 1 end
      function UIBattleUpdate:OnBattlePause(b) self.pauses = self.pauses .. (b and "P" or "R") end)"));
    for (auto [code, text] : {std::pair{1230, "T1230"}, std::pair{1321, "T1321"}}) GameLang::SetText(code, text);
  }
  void TearDown() override {
    UIBattle::fnGetBattleDialog = mWiredBattleDialog;
    ConfigMgr::Instance().RemoveConfigText("Dialog");
    NPCDialogConf::DestroyInstance();
    Battle::bAlwayseShowBattledialog = false;
    ArenaRival::mCurRival.reset();
    BattleFunctionOpenMgr::Instance().LoadText("");
    ScriptMgr::Instance().ScriptDoString("UIBattleUpdate = nil");
    EffectResourceMgr& effects = EffectResourceMgr::Instance();
    effects.mapResIndex.clear();
    effects.mapBundleCache.clear();
    effects.mapEffectPrefabs.clear();
    AIFightTest::TearDown();
  }

  decltype(UIBattle::fnGetBattleDialog) mWiredBattleDialog = UIBattle::fnGetBattleDialog;
  static UIBattle* View() { return UIBattle::Instance(); }
  // The companion's Lua field, as text.
  static std::string Companion(const char* field) {
    UILuaNode* node = View() ? View()->mLuaClass() : nullptr;
    if (!node || !node->mScrObj) return "none";
    return node->mScrObj->GetTable().Get(field).ToString();
  }
  std::vector<Msg::SetEvent::Req> SentEvents() {
    std::vector<Msg::SetEvent::Req> out;
    for (const ClientFrame& f : Sync())
      if (f.name == "Msg.SetEvent.Req") out.emplace_back().ParseFromString(f.body);
      else if (f.name == "Msg.ChangeScene.Req") ++nSceneRequests;
    return out;
  }
  int nSceneRequests = 0;
  // Logged in, then the dragon fight against the champion, built with both fighters.
  void EnterDragon(int64_t seed) {
    Def::Role rival;
    rival.set_id(9002);
    rival.set_name("champion");
    rival.mutable_attr()->set_hp(4321);
    ArenaRival::mCurRival = rival;
    SetAIParams({Row("PVP0", "PVP", 0.02f)});
    LoginAsHero();
    dragonShown0 = console.lines.size();
    ChangeScene(kHUDFormDragon, seed);
    ASSERT_TRUE(PumpUntil([&] {
      Battle* d = Battle_Dragon::Cur();
      return d && d->GetScene() && d->GetScene()->buildComplete && client().mPlayerManager->GetPlayerCount() > 1;
    }));
  }
  size_t dragonShown0 = 0;  // the log's length when the dragon was asked for
  // Seconds of frames of 0.1 s, the game link served every second as a long wait keeps its heartbeat.
  void Wait(float seconds) {
    for (float t = 0; t + 0.05f < seconds; t += 1) {
      const float step = std::min(1.0f, seconds - t);
      Frames(int(step * 10 + 0.5f), 0.1f);
      SentEvents();
    }
  }
};

// The PVE fight's view: its template's widgets bound, the joystick the scene input's, the
// frame rate of a fight without frame sync, and the companion told of the start.
TEST_F(BattleHUDFormTest, ThePVEFightGetsThePlainViewFromItsTemplateSetUpForTheFight) {
  EnterFight();
  UIBattle* ui = View();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(Battle::Cur()->mUIBattle.Get(), ui);
  EXPECT_EQ(dynamic_cast<UIBattlePVP*>(ui), nullptr);
  EXPECT_EQ(eng->time().targetFrameRate, 40);
  ASSERT_NE(ui->mJs5.Get(), nullptr) << "the view's joystick";
  EXPECT_EQ(SceneInput::Instance().mCurJoystick, ui->mJs5.Get());
  ASSERT_NE(ui->trAnchorForm, nullptr);
  ASSERT_NE(ui->trAnchorFormModal, nullptr);
  ASSERT_NE(ui->picAutoBattle.Get(), nullptr);
  EXPECT_FALSE(ui->picAutoBattle->gameObject()->activeSelf());
  ASSERT_NE(ui->goExceptAll.Get(), nullptr);
  EXPECT_FALSE(ui->goExceptAll->activeSelf()) << "only the world boss shows it";
  EXPECT_EQ(Companion("starts"), "1");
  // A hit of no damage shows nothing and leaves the combo alone.
  PlayerMain* foe = Fighter(2, 3);
  ASSERT_NE(foe, nullptr);
  PlayerHitResult hit;
  hit.plAttacker = hero;
  hit.plTarget = foe;
  hit.fDamage = 5;
  BattleDamage::PostProcPlayerDamage(hit);
  ASSERT_NE(ui->mPlayerCombo, nullptr);
  EXPECT_EQ(ui->mPlayerCombo->GetCombo(), 1);
  for (float d : {0.0f, -3.0f}) {
    hit.fDamage = d;
    ui->ShowHitResult(hero, foe, hit);
    ui->ShowHitResult(foe, hero, hit);
  }
  EXPECT_EQ(ui->mPlayerCombo->GetCombo(), 1);
}

// A draw picks the first line whose running sum of odds is not below it; odds that add up to
// less than the draw show nothing.
TEST_F(BattleHUDFormTest, SpeechPicksTheLineByRunningOddsAndShowsNothingWhenTheyFallShort) {
  using N = UIBattle::DialogNode;
  const auto line = [](float prob, const char* text) {
    N n;
    n.prob = prob;
    n.text = text;
    n.texttime = 2;
    return n;
  };
  const std::vector<N> three = {line(0.2f, "a"), line(0.3f, "b"), line(0.5f, "c")};
  const std::vector<N> shortOdds = {line(0.1f, "a"), line(0.2f, "b")};
  const std::vector<N> zeroFirst = {line(0, "z"), line(0.4f, "y")};
  struct Case {
    const std::vector<N>* nodes;
    float r;
    const char* want;  // null: none
  };
  const std::vector<N> none;
  const Case cases[] = {{&three, 0, "a"},    {&three, 0.2f, "a"},    {&three, 0.21f, "b"},   {&three, 0.5f, "b"},
                        {&three, 0.51f, "c"}, {&three, 1, "c"},      {&shortOdds, 0.3f, "b"}, {&shortOdds, 0.31f, nullptr},
                        {&shortOdds, 1, nullptr}, {&zeroFirst, 0, "z"}, {&zeroFirst, 0.01f, "y"}, {&none, 0, nullptr}};
  for (const Case& c : cases) {
    const N* got = UIBattle::PickDialogNode(*c.nodes, c.r);
    EXPECT_EQ(got ? got->text : std::string("none"), c.want ? std::string(c.want) : std::string("none")) << c.r;
  }
  // Over a character in the fight: a sure line always, odds of nothing never.
  EnterFight();
  UIBattle::fnGetBattleDialog = [line](int32_t id) -> UIBattle::DialogGroup {
    if (id == 1) return std::make_shared<std::vector<N>>(std::vector<N>{line(1, "Stand fast!")});
    if (id == 2) return std::make_shared<std::vector<N>>(std::vector<N>{line(0, "never")});
    return nullptr;
  };
  UIBattle* ui = View();
  ASSERT_NE(ui, nullptr);
  for (int i = 0; i < 3; ++i) {
    ui->ShowPlayerDialog(hero, 2);
    ui->ShowPlayerDialog(hero, 3);
    ui->ShowPlayerDialog(nullptr, 1);
    ui->ShowNPCDialogSn(999, 1);
  }
  EXPECT_EQ(ui->nDialogTexts, 0);
  ui->ShowPlayerDialog(hero, 1);
  EXPECT_EQ(ui->nDialogTexts, 1);
  EXPECT_TRUE(Logged("say: Stand fast!"));
}

// A replayed PVE level skips its story dialogs unless they are marked to show always; a shown
// dialog pauses the fight until it finishes, through the story's hooks too.
TEST_F(BattleHUDFormTest, AReplayedLevelSkipsItsStoryDialogsUnlessMarkedAndADialogPausesTheFight) {
  EnterFight();
  // One node under each story id the cases open; 5 has none.
  std::string dialogs = "id\tnpc\ttext\tscript\n";
  for (int32_t id : {20000001, 29999999, 19999999, 30000000, 7}) dialogs += std::to_string(id) + "\t0\tline\t\n";
  ConfigMgr::Instance().SetConfigText("Dialog", dialogs);
  NPCDialogConf::DestroyInstance();
  auto* pve = dynamic_cast<Battle_PVE*>(Battle::Cur());
  ASSERT_NE(pve, nullptr);
  UIBattle* ui = View();
  ASSERT_NE(ui, nullptr);
  struct Case {
    int32_t id;
    const char* limit;
    bool firstTime;
    bool always;
    bool shown;
  };
  const Case cases[] = {
      {20000001, "", false, false, false}, {29999999, "", false, false, false}, {20000001, "alwayse", false, false, true},
      {20000001, "", true, false, true},   {20000001, "", false, true, true},   {19999999, "", false, false, true},
      {30000000, "", false, false, true},  {5, "alwayse", true, true, false},
  };
  for (const Case& c : cases) {
    pve->bFirstTimeForCurPVE = c.firstTime;
    Battle::bAlwayseShowBattledialog = c.always;
    ui->InvokeUINPCDlg(c.id, c.limit);
    const UINPCDialog* dlg = ui->mUINPCDlg.Get();
    const bool open = dlg && dlg->gameObject()->activeInHierarchy() && dlg->nDialogId == c.id;
    EXPECT_EQ(open, c.shown) << c.id << " " << c.limit;
    EXPECT_EQ(pve->bPauseEverything, c.shown) << c.id;
    if (!open) continue;
    EXPECT_FALSE(ui->mJs5->gameObject()->activeSelf());
    EXPECT_FALSE(StoryPlayer::hooks.fnHUDDialogFinished().value_or(true));
    ui->mUINPCDlg->OnClose();
    EXPECT_FALSE(pve->bPauseEverything);
    EXPECT_TRUE(ui->mJs5->gameObject()->activeSelf());
    EXPECT_TRUE(StoryPlayer::hooks.fnHUDDialogFinished().value_or(false));
  }
  // Five shown dialogs; dialog 5 has no nodes, so nothing opened and nothing paused.
  EXPECT_EQ(Companion("pauses"), "PRPRPRPRPR");
  EXPECT_TRUE(Logged("UIBattle: dialog 5 has no lines"));
  // The story opens one through the view and hides its widgets around a cut-scene.
  pve->bFirstTimeForCurPVE = true;
  ASSERT_TRUE(StoryPlayer::hooks.fnHUDInvokeDlg(7));
  EXPECT_EQ(ui->mUINPCDlg->nDialogId, 7);
  ui->mUINPCDlg->OnClose();
  ASSERT_TRUE(StoryPlayer::hooks.fnHUDHideComponents(true));
  EXPECT_FALSE(ui->mJs5->gameObject()->activeSelf());
  ASSERT_TRUE(StoryPlayer::hooks.fnHUDHideComponents(false));
  EXPECT_TRUE(ui->mJs5->gameObject()->activeSelf());
}

// Auto battle cannot be switched on before in-battle function 1 opens, but always off; the
// template's button reaches it.
TEST_F(BattleHUDFormTest, AutoBattleIsRefusedBeforeItsFunctionOpensButCanAlwaysBeSwitchedOff) {
  EnterFight();
  UIBattle* ui = View();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->btnAutoBattle.Get(), nullptr);
  BattleFunctionOpenMgr& open = BattleFunctionOpenMgr::Instance();
  const std::string locked = "type\tname\tscene\nkey\tname\tscene\n1\tauto\t100100\n";
  open.LoadText(locked);
  widgets::Click(ui->btnAutoBattle->gameObject());
  EXPECT_FALSE(ui->bDoingAutoBattle);
  EXPECT_FALSE(ui->picAutoBattle->gameObject()->activeSelf());
  EXPECT_TRUE(Logged("T1230"));
  open.LoadText("");
  widgets::Click(ui->btnAutoBattle->gameObject());
  EXPECT_TRUE(ui->bDoingAutoBattle);
  EXPECT_TRUE(ui->picAutoBattle->gameObject()->activeSelf());
  EXPECT_TRUE(ui->goAutoBattleTip->activeSelf());
  open.LoadText(locked);
  widgets::Click(ui->btnAutoBattle->gameObject());
  EXPECT_FALSE(ui->bDoingAutoBattle) << "switching off needs no function";
  EXPECT_FALSE(ui->goAutoBattleTip->activeSelf());
  ui->OnBtnAutoBattle_AutoRun();
  EXPECT_TRUE(ui->bDoingAutoBattle) << "the driver switches it on without the check";
  // Any active form hides the form-toggled widgets; none shows them again.
  UIForm* form = eng->CreateGameObject("SomeForm")->AddComponent<UIForm>();
  UIFormEventNotifier::Instance().NotifyFormChange(false, nullptr, form);
  EXPECT_FALSE(ui->mJs5->gameObject()->activeSelf());
  UIFormEventNotifier::Instance().NotifyFormChange(false, form, nullptr);
  EXPECT_TRUE(ui->mJs5->gameObject()->activeSelf());
}

// The wake button: the main role enters its fifth skill state with every skill chain muted
// for 1.2 s; pressed again inside that state it neither re-mutes nor restarts the state.
TEST_F(BattleHUDFormTest, TheWakeButtonMutesEveryChainAndEntersTheWakeStateOnlyOutsideIt) {
  EnterFight();
  UIBattle* ui = View();
  ASSERT_NE(ui, nullptr);
  constexpr int kWakeGroup = 101;
  pugi::xml_document acts;
  ASSERT_TRUE(acts.load_string(R"(<AnmType>
    <Anm id="100"><SubAct TimeRange="0,100"/></Anm>
    <Anm id="230"><SubAct TimeRange="0,100"/></Anm>
    <Anm id="240"><SubAct TimeRange="0,100"/></Anm>
    <Anm id="241"><SubAct TimeRange="0,100"/></Anm>
  </AnmType>)"));
  PlayerActConfMgr::Instance().m_mapActGroup[kWakeGroup] =
      PlayerActConfMgr::_ParseAnmType(acts.child("AnmType"), kWakeGroup);
  hero->mStateMgr->nActType = kWakeGroup;
  ASSERT_TRUE(hero->mStateMgr->SetStateByType(ePlayerState::stand));
  PlayerBattleSkillMgr& skills = *hero->mBattleSkills;
  skills.m_arSkillChain.clear();
  for (int i = 0; i < 3; ++i) {
    auto ch = std::make_unique<PlayerSkillChain>();
    ch->Init(&skills, {chartest::ActSkill(7200 + i, 200 + i, kWakeGroup)}, i, i, 0, false);
    skills.m_arSkillChain.push_back(std::move(ch));
  }
  auto mutes = [&] {
    std::vector<float> out;
    for (auto& ch : skills.m_arSkillChain) out.push_back(ch->m_fMuteRemain);
    return out;
  };

  ASSERT_EQ(widgets::SendMessage(ui->gameObject(), "OnBtnWake"), 1);
  EXPECT_EQ(hero->mStateMgr->GetCurState(), ePlayerState::skill5);
  EXPECT_EQ(hero->mStateMgr->m_curStateParam, 240);
  EXPECT_EQ(mutes(), std::vector<float>(3, 1.2f));

  // Inside the wake state: a second press changes nothing, even on a state entered with
  // another act of the state.
  for (auto& ch : skills.m_arSkillChain) ch->ClearMute();
  ASSERT_TRUE(hero->mStateMgr->SetStateByTypeParam(ePlayerState::skill5, 241));
  widgets::SendMessage(ui->gameObject(), "OnBtnWake");
  EXPECT_EQ(hero->mStateMgr->m_curStateParam, 241) << "the state is not entered again";
  EXPECT_EQ(mutes(), std::vector<float>(3, 0.0f));

  // From a neighbouring skill state it wakes.
  ASSERT_TRUE(hero->mStateMgr->SetStateByTypeParam(ePlayerState::skill4, 230));
  widgets::SendMessage(ui->gameObject(), "OnBtnWake");
  EXPECT_EQ(hero->mStateMgr->GetCurState(), ePlayerState::skill5);
  EXPECT_EQ(mutes(), std::vector<float>(3, 1.2f));
}

// The sync wait: a head per character, grey until ready or playing; the quit button hidden for
// the first 10 s after each StartShow; one extra ready report per form object; quitting
// reports event 102 with -1 and leaves after 1.5 s.
TEST_F(BattleHUDFormTest, TheSyncWaitGreysUnreadyHeadsOffersQuitAfterTenSecondsAndQuitReportsTheGiveUp) {
  EnterFight();
  PlayerMain* mate = Fighter(1, 3);
  ASSERT_NE(mate, nullptr);
  UIBattle* ui = View();
  ASSERT_NE(ui, nullptr);
  ui->ShowUISyncStatus();
  UIBattleSyncWait* wait = ui->mUISyncWait.Get();
  ASSERT_NE(wait, nullptr);
  ASSERT_NE(wait->uilstPlayers.Get(), nullptr);
  EXPECT_EQ(wait->uilstPlayers->ActiveCount(), client().mPlayerManager->GetPlayerCount());
  auto headOf = [&](PlayerMain* pl) -> UIBattleSyncWaitHead* {
    for (int i = 0; i < wait->uilstPlayers->ActiveCount(); ++i)
      if (auto* hd = dynamic_cast<UIBattleSyncWaitHead*>(wait->uilstPlayers->At(i)); hd && hd->mPlayer == pl->mOwner->i64ID())
        return hd;
    return nullptr;
  };
  using St = PlayerBattleSyncStatus::eReadyStatus;
  ASSERT_NE(hero->mSync, nullptr);
  ASSERT_NE(mate->mSync, nullptr);
  for (auto [st, synced] : {std::pair{St::none, false}, {St::ready, true}, {St::wait_play, false}, {St::play, true}}) {
    mate->mSync->mStatus = st;
    Frames(1);
    UIBattleSyncWaitHead* hd = headOf(mate);
    ASSERT_NE(hd, nullptr);
    EXPECT_EQ(hd->IsShownSynced(), synced) << int(st);
    EXPECT_EQ(hd->goUnSync->activeSelf(), !synced) << int(st);
    const engine::Color want = synced ? engine::Color{1, 1, 1, 1} : engine::Color{0.4f, 0.4f, 0.4f, 1};
    EXPECT_EQ(hd->txtName->color(), want) << int(st);
  }
  EXPECT_EQ(headOf(mate)->txtName->text(), mate->mOwner->mRoleInfo.name());

  // The button shows exactly while more than 10 s passed since the last StartShow.
  const auto watch = [&](UIBattleSyncWait* w, const std::function<bool()>& until) {
    for (int i = 1; i < 400 && !until(); ++i) {
      Frames(1, 0.1f);
      ASSERT_EQ(w->btnQuit->gameObject()->activeSelf(), w->fTime > 10) << w->fTime;
      if (i % 10 == 0) SentEvents();  // the game link served each second
    }
    ASSERT_TRUE(until());
  };
  ASSERT_NE(wait->btnQuit.Get(), nullptr);
  watch(wait, [&] { return wait->fTime >= 9.5f; });
  EXPECT_FALSE(wait->isSendReady);
  ui->ShowUISyncStatus();  // the wait starts again
  EXPECT_EQ(ui->mUISyncWait.Get(), wait) << "the same form object";
  EXPECT_EQ(wait->fTime, 0);
  watch(wait, [&] { return wait->btnQuit->gameObject()->activeSelf(); });
  EXPECT_TRUE(wait->isSendReady);
  ui->ShowUISyncStatus();
  EXPECT_FALSE(wait->btnQuit->gameObject()->activeSelf());
  EXPECT_TRUE(wait->isSendReady) << "sent once per form object";
  // A form made again starts its report anew.
  ui->HideUISyncWait();
  Frames(1);
  EXPECT_EQ(ui->mUISyncWait.Get(), nullptr);
  ui->ShowUISyncStatus();
  wait = ui->mUISyncWait.Get();
  ASSERT_NE(wait, nullptr);
  EXPECT_FALSE(wait->isSendReady);
  watch(wait, [&] { return wait->btnQuit->gameObject()->activeSelf(); });
  EXPECT_TRUE(wait->isSendReady);

  SentEvents();
  nSceneRequests = 0;
  widgets::Click(wait->btnQuit->gameObject());
  const std::vector<Msg::SetEvent::Req> sent = SentEvents();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].evt(), 102);
  EXPECT_EQ(sent[0].arg_a(), -1);
  EXPECT_TRUE(Logged("T1321"));
  Frames(12, 0.1f);
  SentEvents();
  EXPECT_EQ(nSceneRequests, 0) << "not before 1.5 s";
  Frames(4, 0.1f);
  SentEvents();
  EXPECT_EQ(nSceneRequests, 1);
}

// The PVP view of a timed fight: 3, 2, 1 a second apart, the start in the first frame after the
// wait, then the clock at 120 s minus the battle time, 00:00 past the end; the larger war-point
// gain kept.
TEST_F(BattleHUDFormTest, ThePVPViewCountsDownStartsTheFightRunsItsClockAndKeepsTheLargerGain) {
  EnterDragon(0x5EED0001);
  const size_t shown0 = dragonShown0;
  Battle* b = Battle::Cur();
  auto* pvp = dynamic_cast<UIBattlePVP*>(View());
  ASSERT_NE(pvp, nullptr) << "the dragon's own view";
  ASSERT_NE(pvp->txtCountDown.Get(), nullptr);
  EXPECT_EQ(eng->time().targetFrameRate, 40);
  ASSERT_TRUE(pvp->bCountDownEnable) << "the dragon asks for its 3 s";
  const float left = pvp->fTimeToWait;
  Frames(int((left - 0.5f) / 0.25f), 0.25f);
  EXPECT_EQ(b->mState, Battle::State::not_start);
  ASSERT_TRUE(PumpUntil([&] { return b->mState != Battle::State::not_start; }, 0.25f));
  std::vector<std::string> counts;
  for (size_t i = shown0; i < console.lines.size(); ++i)
    if (console.lines[i].text.find("countdown: ") != std::string::npos) counts.push_back(console.lines[i].text);
  ASSERT_EQ(counts.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_NE(counts[size_t(i)].find("countdown: " + std::to_string(3 - i) + " s"), std::string::npos) << counts[size_t(i)];
  EXPECT_LE(pvp->fTimeToWait, 0);
  b->mBattleTimeEllaps = 45.4f;
  Frames(1, 0.0f);
  EXPECT_EQ(pvp->txtCountDown->text(), "01:15") << "120 - 45";
  b->mBattleTimeEllaps = 130;
  Frames(1, 0.0f);
  EXPECT_EQ(pvp->txtCountDown->text(), "00:00");
  for (auto [left, text] : {std::pair{120.0f, "02:00"}, {59.5f, "01:00"}, {0.4f, "00:00"}, {-7.0f, "00:00"}})
    EXPECT_EQ(UIBattlePVP::ClockText(left), text) << left;

  Def::Counter oldC, newC;
  oldC.set_type(9980);
  oldC.set_num(10);
  newC.set_type(9980);
  newC.set_num(25);
  MainRoleNotifier::Instance().NotifyCounterUpdate(nullptr, newC);
  EXPECT_EQ(pvp->Addpoint, 25) << "no old counter: its value";
  newC.set_num(30);
  MainRoleNotifier::Instance().NotifyCounterUpdate(&oldC, newC);  // a gain of 20
  EXPECT_EQ(pvp->Addpoint, 25);
  newC.set_num(50);
  MainRoleNotifier::Instance().NotifyCounterUpdate(&oldC, newC);  // 40
  EXPECT_EQ(pvp->Addpoint, 40);
  newC.set_type(9981);
  newC.set_num(500);
  MainRoleNotifier::Instance().NotifyCounterUpdate(&oldC, newC);
  EXPECT_EQ(pvp->Addpoint, 40) << "other counters are not war points";
}

// The arena view: its start effect shows both sides and starts the fight when its animation
// ends; the rank before the fight is kept at the begin, a new one only once an own-rank
// answer arrived; the rival stands in its panel until the fight's end.
TEST_F(BattleHUDFormTest, TheArenaStartsAtItsEffectsEndAndHoldsANewRankOnlyAfterAnOwnRankAnswer) {
  h.WriteScene("Arena", 7, std::string(R"({"objects": [
      {"name": "Scene", "tag": "SceneRoot", "children": [{"name": "PlayerRoot"}]},
      {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
      {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]},
      {"name": "GUICamera", "components": [{"type": "Camera", "fields": {"cullingMask": )") +
                                std::to_string(1 << kHUDFormGuiLayer) + "}}]}]}");
  auto table = std::make_shared<Config::SceneBase>(*SceneConfMgr::Instance().mSceneBaseConf);
  auto* row = table->add_item();
  row->set_idx(kHUDFormArena);
  row->set_type(2);
  row->set_cate(20);
  row->set_model("Map/Wide");
  SceneConfMgr::Instance().mSceneBaseConf = table;
  SetAIParams({Row("PVP0", "probe", 0)});
  GameLang::SetText(123, "rank ");
  LoginAsHero();
  auto ownRank = [&](int32_t rank) {
    Msg::GetRanks::Res res;
    res.set_type(RankListMgr::RANK_SELF | Battle_Arena::RANK_ARENA);
    Def::Rank* r = res.add_rank();
    r->set_type(Battle_Arena::RANK_ARENA);
    r->set_rid(kHero);
    r->set_cur_rank(rank);
    Send("Msg.GetRanks.Res", res);
    Sync();
  };
  ownRank(321);
  Def::Role rival;
  rival.set_id(9003);
  rival.set_name("copy");
  rival.mutable_attr()->set_hp(1000);
  ArenaRival::mCurRival = rival;
  ChangeScene(kHUDFormArena, 0x5EED0002);
  Battle_Arena* a = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    a = Battle_Arena::Cur();
    return a && a->plEnemy() && a->plEnemy()->PlayerComponent() && me()->PlayerComponent();
  }));
  auto* view = dynamic_cast<UIBattleArena*>(View());
  ASSERT_NE(view, nullptr) << "the arena's own view";
  ASSERT_NE(view->mUIRivalHP.Get(), nullptr) << "the template's rival panel";
  EXPECT_EQ(view->mUIRivalHP->m_Player.Get(), a->plEnemy()->PlayerComponent());
  UIBattleArenaEffect* eff = view->mArenaEff.Get();
  ASSERT_NE(eff, nullptr);
  EXPECT_EQ(eff->txtTargName->text(), "copy");
  EXPECT_EQ(eff->txtSelfRank->text(), "rank 321");
  ASSERT_TRUE(view->mOldRank.has_value());
  EXPECT_EQ(view->mOldRank->cur_rank(), 321);
  EXPECT_EQ(a->mState, Battle::State::not_start) << "held until the effect has played";
  ASSERT_TRUE(PumpUntil([&] { return a->mState == Battle::State::run; }));
  EXPECT_FALSE(eff->gameObject()->activeSelf());
  Frames(1);
  EXPECT_EQ(view->txtCountDown->text(), UIBattlePVP::ClockText(a->TOTAL_TIME - a->mBattleTimeEllaps));

  EXPECT_FALSE(view->mNewRank.has_value());
  Def::Event ev;
  ev.set_id(77);
  view->OnEventLogUpdate(ev);
  EXPECT_FALSE(view->mNewRank.has_value()) << "an event-log record is no rank update";
  ASSERT_TRUE(view->mRankChangeEv.has_value());
  ownRank(300);
  ASSERT_TRUE(view->mNewRank.has_value());
  EXPECT_EQ(view->mNewRank->cur_rank(), 300);
  EXPECT_EQ(view->mOldRank->cur_rank(), 321);
  // The fight's end hides the rival's panel with the view's own.
  EXPECT_TRUE(view->mUIRivalHP->gameObject()->activeSelf());
  view->DisplayWin(Msg::PassLevel::Res(), ItemContainer());
  EXPECT_FALSE(view->mUIRivalHP->gameObject()->activeSelf());
}

// The shipped effect index, read as the login's resource step reads it.
void LoadShippedEffectIndex() {
  EffectResourceMgr& effects = EffectResourceMgr::Instance();
  effects.mapResIndex.clear();
  effects.mapBundleCache.clear();
  effects.mapEffectPrefabs.clear();
  effects.LoadBaseBundle(BundleUtils::BundleFromFile("EffBase.bytes", false));
}

// The combo tip comes from the resources only while the view has none, and is kept; the scene
// title opens under the modal anchor.
TEST_F(BattleHUDFormTest, TheComboSkillTipIsMadeOnlyWhenThereIsNoneAndKeptAndTheSceneTitleOpens) {
  eng->resources().RegisterTemplate("Prefab/GUI/Forms/UIBattleSkillTip",
                                    engine::Template::FromJson(R"({"name": "Tip", "layer": 5,
                                        "components": [{"type": "BattleUISkillTip"}]})", nullptr));
  EnterFight();
  UIBattle* ui = View();
  ASSERT_NE(ui, nullptr);
  ASSERT_NE(ui->mSkillTip.Get(), nullptr) << "the components bundle's tip";
  auto madeTips = [&] {
    int n = 0;
    for (engine::Transform* ch : ui->trAnchorForm->Children()) n += ch->gameObject()->name() == "UIBattleSkillTip";
    return n;
  };
  ui->ShowComboSkillTipUI();
  EXPECT_EQ(madeTips(), 0);
  eng->DestroyImmediate(ui->mSkillTip->gameObject());
  ui->ShowComboSkillTipUI();
  ASSERT_EQ(madeTips(), 1);
  ASSERT_NE(ui->mSkillTip.Get(), nullptr);
  EXPECT_EQ(ui->mSkillTip->transform()->parent(), ui->trAnchorForm);
  ui->ShowComboSkillTipUI();
  EXPECT_EQ(madeTips(), 1);
  // The scene title opens over the fight from its resource, under the modal anchor.
  eng->resources().RegisterTemplate("Prefab/GUI/UISceneTitle",
                                    engine::Template::FromJson(R"({"name": "Title", "layer": 5})", nullptr));
  ui->ShowSceneTitle();
  ASSERT_NE(ui->trAnchorFormModal->Find("UISceneTitle"), nullptr);
}

// The dragon's rival stands in the view's rival panel; the knock-out effect plays on the view's
// spawner 0.2 s after the call; the fight's end hides the rival panel with the view's own.
TEST_F(BattleHUDFormTest, ThePVPViewPlaysItsKnockOutAndItsEndHidesTheRivalPanel) {
  EnterDragon(0x5EED0003);
  LoadShippedEffectIndex();
  auto* pvp = dynamic_cast<UIBattlePVP*>(View());
  ASSERT_NE(pvp, nullptr);
  ASSERT_NE(pvp->mUIRivalHP.Get(), nullptr) << "the template's rival panel";
  ASSERT_TRUE(PumpUntil([&] { return pvp->mUIRivalHP->m_Player.Get() != nullptr; }));
  EXPECT_NE(pvp->mUIRivalHP->m_Player.Get(), me()->PlayerComponent());
  EXPECT_TRUE(pvp->mUIRivalHP->gameObject()->activeInHierarchy());

  UIEffectObjSpawn* spawn = pvp->mEfObjSpawn.Get();
  ASSERT_NE(spawn, nullptr) << "the template's screen-effect spawner";
  pvp->ShowKillEffect();
  Frames(9, 0.02f);
  EXPECT_FALSE(spawn->IsPlaying()) << "not before 0.2 s";
  Frames(3, 0.02f);
  ASSERT_TRUE(spawn->IsPlaying());
  EXPECT_EQ(spawn->mEfObj->gameObject()->name(), UIBattlePVP::kKillEffect);
  EXPECT_EQ(spawn->mEfObj->transform()->parent(), spawn->transform());
  EXPECT_TRUE(Logged("hud: effect Prefab/Effect/Ui/UI_KO plays"));

  pvp->DisplayWin(Msg::PassLevel::Res(), ItemContainer());
  EXPECT_FALSE(pvp->mUIRivalHP->gameObject()->activeSelf());
  EXPECT_FALSE(pvp->SelfHP->gameObject()->activeSelf());
}

// ---- the duel ----------------------------------------------------------------------------

constexpr int64_t kHUDFormRival = 99;

class BattleHUDDuelFormTest : public chartest::HeroClientTest {
 protected:
  void SetUp() override {
    chartest::ShipCharacterAndActs(h.DataDir(), {{"3", R"(<AnmType>
      <Anm id="100"><SubAct TimeRange="0,100000" AnmClip="stand" /></Anm>
      <Anm id="110"><SubAct TimeRange="0,100000" AnmClip="move" /></Anm></AnmType>)"}});
    ClientTest::SetUp();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    chartest::ShipModel1011();
    fighttest::ShipSectionFight(h, {131}, R"({"name": "Entrance2", "transform": {"position": [6, 0, 0]}})");
    h.WriteScene("PVP", 7, R"({"objects": [{"name": "Scene", "tag": "SceneRoot"},
        {"name": "Ground", "tag": "Ground", "components": [{"type": "Ground"}]},
        {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "MainCamDirector"}]}]})");
    ShipViewBundles(h.DataDir());
    Duel_Match::ClearSavedValues();
  }
  void TearDown() override {
    Duel_Match::ClearSavedValues();
    if (BSNetwork* net = BSNetwork::Cur()) net->DoEndAndDisconnect();
    SceneResMgr::Instance().mapRes.clear();
    SceneResMgr::Instance().arMapBase.reset();
    SceneResMgr::Instance().mapCachedModel.clear();
    LoadLevel::sLevelName.clear();
    PlayerActConfMgr::Instance().m_mapActGroup.clear();
    ClientTest::TearDown();
  }
  // The matched duel against the rival, its roles arrived, the link registered with the relay.
  Battle_Duel* EnterDuel(bstest::BattleSyncRelay& r, int64_t dsid) {
    LoginOnly();
    chartest::LoadShippedActs();
    DeliverClassAndHero(3);
    MakePlayerRoot();
    Send("Msg.OperTeam.Res", fighttest::DuelTeams(kHero, kHUDFormRival));
    Sync();
    Msg::SetEvent::Res match;
    match.set_evt(Duel_Match::EVENT_MATCH_SUCCESS);
    match.set_arg_str("127.0.0.1:" + std::to_string(r.Port()));
    match.mutable_event()->set_arg_64(dsid);
    match.mutable_event()->set_role_a(kHero);
    match.mutable_event()->set_role_b(kHUDFormRival);
    EXPECT_TRUE(Duel_Match::FillFromEvent(match));
    for (int64_t role : {kHero, kHUDFormRival}) r.Admit(dsid, role);
    ChangeScene(131, dsid);
    EXPECT_TRUE(PumpUntil([&] {
      Battle* b = Battle::Cur();
      return b && b->GetScene() && b->GetScene()->buildComplete;
    }));
    Msg::SyncRoles::Res res;
    *res.add_role() = chartest::HeroRole(kHUDFormRival);
    res.mutable_role(0)->set_name("Rival");
    Send("Msg.SyncRoles.Res", res);
    Sync();
    EXPECT_TRUE(PumpUntil([&] { return client().mPlayerManager->GetPlayerCount() > 1; }));
    return Battle_Duel::Cur();
  }
};

// The duel's view: the frame rate of frame sync, the 15-key model with the player's own kept,
// the sync wait with both heads, and the start effect counting the frames to the start.
TEST_F(BattleHUDDuelFormTest, TheDuelsViewRunsAtTheFrameSyncRateWithTheFifteenKeysAndCountsDownItsStart) {
  eng->prefs().SetInt("BattleBtnModel", 1);
  bstest::BattleSyncRelay relay;
  Battle_Duel* d = EnterDuel(relay, 880101);
  ASSERT_NE(d, nullptr);
  auto* pvp = dynamic_cast<UIBattlePVP*>(UIBattle::Instance());
  ASSERT_NE(pvp, nullptr) << "the duel's own view";
  EXPECT_EQ(d->mUIBattle.Get(), pvp);
  EXPECT_EQ(eng->time().targetFrameRate, 80);
  EXPECT_EQ(eng->prefs().GetInt("BattleBtnModel", 0), 2);
  EXPECT_EQ(GameSystem::Instance().oldModel, 1) << "the player's own model kept";
  UIBattleSyncWait* wait = pvp->mUISyncWait.Get();
  ASSERT_NE(wait, nullptr) << "the roles' arrival shows the wait";
  EXPECT_EQ(wait->uilstPlayers->ActiveCount(), 2);

  pvp->ShowDuelStartEffect();
  EXPECT_EQ(pvp->mUISyncWait.Get(), nullptr) << "the start hides the wait";
  UIBattleDuelEffect* eff = pvp->mStartEff.Get();
  ASSERT_NE(eff, nullptr);
  EXPECT_EQ(eff->txtSelfName->text(), me()->mRoleInfo.name());
  EXPECT_EQ(eff->txtTargName->text(), "Rival");
  struct Case {
    int32_t frame;
    const char* shown;
  };
  for (const Case& c : {Case{-150, "3.0"}, Case{-149, "3.0"}, Case{-101, "2.0"}, Case{-1, "0.0"}}) {
    d->mFrameSync->nClientSyncFrame = c.frame;
    Frames(1);
    EXPECT_EQ(eff->txtCountDown->text(), c.shown) << c.frame;
  }
  EXPECT_FALSE(eff->bCountDownFinish);
  // The start animation plays the spark between the sides and clears it again.
  LoadShippedEffectIndex();
  UIEffectObjSpawn* vs = eff->effVS.Get();
  ASSERT_NE(vs, nullptr) << "the template's spark spawner";
  vs->sEffectPath = UIBattlePVP::kKillEffect;
  widgets::SendMessage(eff->gameObject(), "OnVSSmash");
  EXPECT_TRUE(vs->IsPlaying());
  widgets::SendMessage(eff->gameObject(), "OnVSLeave");
  EXPECT_EQ(vs->mEfObj.Get(), nullptr);
  EffectResourceMgr::Instance().mapEffectPrefabs.clear();
  EffectResourceMgr::Instance().mapResIndex.clear();
  EffectResourceMgr::Instance().mapBundleCache.clear();

  // The win form, once up, takes away the start effect and a sync wait shown in its delay.
  Config::SceneAttr attr;
  auto* row = attr.add_item();
  row->set_cate(d->SceneConf()->cate());
  row->set_res_pass("UIBattleArenaSucc");
  Send("Msg.GetConfig.Res", itemtest::Delivery({{505, &attr}}));
  Sync();
  pvp->DisplayWin(Msg::PassLevel::Res(), ItemContainer());
  EXPECT_NE(pvp->mStartEff.Get(), nullptr) << "kept through the delay";
  pvp->ShowUISyncStatus();
  ASSERT_NE(pvp->mUISyncWait.Get(), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return pvp->mUIWin.Get() != nullptr; }));
  EXPECT_EQ(pvp->mStartEff.Get(), nullptr);
  EXPECT_EQ(pvp->mUISyncWait.Get(), nullptr);
  EXPECT_FALSE(pvp->mUIRivalHP->gameObject()->activeSelf());
}

}  // namespace
}  // namespace clienttest
