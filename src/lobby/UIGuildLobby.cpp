/*
 * Drives one hub form for three scenes: InitUILobby looks at the current scene index and fills the
 * dungeon, hall or war lobby part. State comes from guild and role counters and from the hooks of
 * GuildLobby, which may be unset and are tested before use. Count-downs and message boxes answer
 * later through a handle to the form, so they do nothing once it is destroyed. Leaving the war
 * lobby cancels the match and resets the war state before the scene changes. Button messages are
 * dispatched by name, and names not known here go on to the base hub.
 */
#include "lobby/UIGuildLobby.h"

#include <cstdio>

#include "Cfg/CounterInc.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/attachments/pet/PetMain.h"
#include "actor/npc/NPCRoleConf.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "data/GameLang.h"
#include "item/ItemPackage.h"
#include "lobby/GuildLobby.h"
#include "lobby/GuildLobbyScene.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "scene/SceneNpcConf.h"
#include "script/MainRoleScriptInterface.h"
#include "script/ScriptMgr.h"
#include "script/ScriptObject.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UICountDown.h"
#include "ui/UILuaNode.h"
#include "ui/UIMessageBox.h"
#include "ui/UIUtils.h"

namespace {
// Ids of texts looked up through GameLang.
constexpr int32_t kTextTitle = 225, kTextCanOpen = 584, kTextRunning = 736, kTextClosing = 1146;
constexpr int32_t kTextWarOpen = 737, kTextWarBefore = 1300, kTextNoMoney = 1125, kTextBlessLimit = 1141;
constexpr int32_t kTextBlessPrefix = 1142, kTextRageNext = 1143, kTextRageFull = 1144, kTextAskLeave = 1310;
constexpr int32_t kTextMatching = 1320;

GuildLobby::Hooks& HubHooks() { return GuildLobby::hooks; }
// The war lobby's scene index comes from the hook when it is set, so the scene tests in this form
// call this function instead of comparing with a constant.
int32_t HubWarScene() { return HubHooks().fnGuildWarSceneId ? HubHooks().fnGuildWarSceneId() : 961001; }
int32_t HubScene() { return GameMode::Cur() ? GameMode::Cur()->SceneIdx() : 0; }
MainRole* HubMainRole() { return PlayerManager::CurMainRole(); }

void Toggle(const engine::Handle<engine::GameObject>& go) {
  if (engine::GameObject* g = go.Get()) g->SetActive(!g->activeSelf());
}

int32_t GuildCounterNum(int32_t type) {
  // An unset hook and a counter the guild does not have both read as 0, so callers cannot tell
  // them from a real zero.
  const Def::Counter* c = HubHooks().fnGuildCounter ? HubHooks().fnGuildCounter(type) : nullptr;
  return c ? c->num() : 0;
}

int32_t BossAnger(int32_t type) {
  GameMode* mode = GameMode::Cur();
  GameScene* scene = mode ? mode->GetScene() : nullptr;
  // The rage at which a boss appears. Without a scene it is 0, and ShowBoss takes a 0 threshold to
  // mean that there is no such boss.
  return scene ? scene->GetGuildDungeonData("GuildDungeonCounter.GetBossAnger", type, 0) : 0;
}

void BackToHall() {
  SceneManager::Instance().ReqChangeSceneAndLine(GuildLobby::kGuildScene, HubHooks().fnGuildSid ? HubHooks().fnGuildSid() : 0);
}
}  // namespace

void UIGuildLobby::_Awake() {
  UILobby::_Awake();
  // Gives the mode a pointer to this form, so that code working with the mode can reach it.
  if (GuildLobby* mode = GuildLobby::Cur()) mode->uilobby = this;
}

void UIGuildLobby::InitUILobby() {
  const int32_t idx = HubScene();
  if (idx == GuildLobby::kGuildDungeonScene) {
    if (GuildLobby* mode = GuildLobby::Cur(); mode && mode->GuildScene()) mode->GuildScene()->CheckSpwanBoss();
    ShowEncourage();
    ShowBoss();
    HideOthers();
  } else if (idx == GuildLobby::kGuildScene) {
    ShowOpenTip();
    ShowGuildWarOpenTips();
    // Only a role whose last lobby was the war lobby gets the war form opened again. The counter
    // message and the reset below run on every entry to the hall, wherever the role came from.
    if (MainRole* me = HubMainRole(); me && me->m_lastLobbyScene == HubWarScene()) InvokeGuildWar();
    ScriptInterface::MainRoleScriptInterface::SendCounter(kCarriedHP, 0);
    if (HubHooks().fnResetGuildWar) HubHooks().fnResetGuildWar();
  } else if (idx == HubWarScene()) {
    ScriptMgr::Instance().ScriptStaticCall("PetMgr.EquipSuitPet", {});
    ShowStrongHold();
  }
}

void UIGuildLobby::OnMainRoleComplete() {
  // Without the HP object the whole step is skipped, including the restoring of the carried HP.
  if (!playerHP) return;
  MainRole* me = HubMainRole();
  if (!me) return;
  const int32_t hp = me->GetCounterNum(kCarriedHP, 0);
  // A carried value of 0 means nothing was saved and leaves the HP alone. The HP is set before the
  // bar is bound, so the role already has the carried value when the hook receives it.
  if (hp != 0 && HubScene() == HubWarScene())
    if (PlayerMain* comp = me->PlayerComponent(); comp && comp->mPlayerAttr) comp->mPlayerAttr->SetHP(float(hp));
  if (HubHooks().fnBindPlayerHP) HubHooks().fnBindPlayerHP(playerHP.Get(), me);
}

void UIGuildLobby::ShowEncourage() {
  const int32_t done = GuildCounterNum(kEncourage);
  // The row is chosen by the number of blessings already given, so bonus and cost can change with
  // each one. With 3 of 10 done and an evt_arg_a of 15, the first label ends in "+15%（3/10）".
  // Without a row the labels keep their text.
  const Config::CounterInc::Item* inc = CounterConf::Instance().GetCounterIncConf(kEncourage, done);
  const int32_t max = CounterConf::Instance().GetCounterValue(kEncourage, 0);
  if (!inc) return;
  FormKit::SetText(txtEncourage, GameLang::GetText(kTextBlessPrefix) +
                            TextFormat::Format("+{0}%（{1}/{2}）", inc->evt_arg_a(), done, max));
  FormKit::SetText(txtEncourageMb, TextFormat::Format("{0}%（{1}/{2}）", inc->evt_arg_a(), done, max));
  FormKit::SetText(txtCost, std::to_string(inc->cost_num()));
}

void UIGuildLobby::OnBless() {
  const int32_t done = GuildCounterNum(kEncourage);
  const Config::CounterInc::Item* inc = CounterConf::Instance().GetCounterIncConf(kEncourage, done);
  const int32_t max = CounterConf::Instance().GetCounterValue(kEncourage, 0);
  if (!inc) return;
  const ItemPackage* bag = ItemPackage::Cur();
  // A missing bag counts as no money. The purse is tested before the limit, so a player who is
  // short gets the charge prompt even when the count is full.
  if ((bag ? bag->GetYBNum() : 0) < inc->cost_num()) {
    engine::Handle<UIGuildLobby> self(this);
    UIMessageBox::ShowMessage(
        GameLang::GetText(kTextTitle), GameLang::GetText(kTextNoMoney),
        [self](UIMessageBox::Message& m) {
          if (m.result == UIMessageBox::RESULT_OK && self) self->InvokeUICharge();
        },
        {});
    return;
  }
  // Only the request goes out here. The labels change when ShowEncourage next reads the guild's
  // counter.
  if (done < max) ScriptInterface::MainRoleScriptInterface::SendCounter(kEncourage, 0);
  else HUDInfo::ShowErrorMsg(GameLang::GetText(kTextBlessLimit));
}

int32_t UIGuildLobby::GetPlayerRage() const { return GuildCounterNum(kRage); }

// Finds the boss that the rage is working towards. It walks the boss counters upwards, skips the
// beaten ones and stops at the first threshold above the rage. With thresholds of 100 and 300, a
// rage of 150 and no boss beaten, the first pass finds 100 already reached and 300 not, so the bar
// shows 150/300, half full, with 150 still missing and the second boss's name and rank.
void UIGuildLobby::ShowBoss() {
  if (!GameMode::Cur() || !HubHooks().fnHasGuild) return;
  const int32_t sec = HubHooks().fnDungeonCountDown ? HubHooks().fnDungeonCountDown() : 0;
  // With no time left the count-down is not started and no callback is set, so filling the form
  // does not by itself send the player out of the dungeon.
  if (UICountDown* cd = cdDungeonTime.Get(); cd && sec > 0) {
    cd->SetCountDownSecond(sec);
    engine::Handle<UIGuildLobby> self(this);
    cd->cbTimeZero = [self](UICountDown* c) {
      if (self) self->OnCountDownZero(c);
    };
  }
  MainRole* me = HubMainRole();
  for (int32_t type = GuildLobbyScene::kBossFirst; type <= GuildLobbyScene::kBossLast; ++type) {
    // A counter the role does not have counts as not beaten.
    if (const Def::Counter* beaten = me ? me->GetCounter(type) : nullptr; beaten && beaten->num() != 0) continue;
    // The threshold after this one is read too, because a reached but unbeaten boss makes the bar
    // aim at the next.
    const int32_t need = BossAnger(type), needNext = BossAnger(type + 1), rage = GetPlayerRage();
    widgets::Sprite* bar = picProcess.Get();
    if (!bar || !txtAngerValue || !txtAngerInfo) continue;
    auto show = [&](int32_t target, int32_t rank, int32_t boss) {
      // Both calls pass a target above the rage, so for a rage of zero or more the division is
      // never by zero and the bar stays below full.
      bar->SetFillAmount(float(rage) / float(target));
      FormKit::SetText(txtAngerValue, TextFormat::Format("{0}/{1}", rage, target));
      FormKit::SetText(txtAngerInfo, TextFormat::FormatData(GameLang::GetText(kTextRageNext), rank, target - rage));
      _ShowBossInfo(boss);
    };
    if (need > rage) {
      // A boss's rank is its counter type minus 12710, so 12711 has rank 1. The next boss below
      // uses 12709 because its type is one higher.
      show(need, type - 12710, type);
      return;
    }
    if (needNext > rage) {
      show(needNext, type - 12709, type + 1);
      return;
    }
    // Past the last threshold the data gives 0. With some rage collected that means everything is
    // reached: the bar is full, the label repeats the rage on both sides, and the boss before this
    // type stays on show.
    if (need == 0 && rage != 0) {
      bar->SetFillAmount(1);
      FormKit::SetText(txtAngerValue, TextFormat::Format("{0}/{1}", rage, rage));
      FormKit::SetText(txtAngerInfo, GameLang::GetText(kTextRageFull));
      _ShowBossInfo(type - 1);
      return;
    }
  }
}

const Config::RoleNPC::Item* UIGuildLobby::_GetRoleNPC(int32_t sceneIdx, int32_t serial) {
  // The serial finds the scene's NPC row, and that row's npcidx finds the role row, which holds
  // the name.
  const Config::SceneNPC::Item* row = SceneNpcConf::Instance().GetNPC(sceneIdx, serial);
  return row ? NPCRoleConf::Instance().Find(row->npcidx()) : nullptr;
}

// Takes the same path as the lobby button, so the scene the player is in at that moment decides
// where the exit leads.
void UIGuildLobby::OnCountDownZero(UICountDown* /*cd*/) { OnBtnLobby(); }

// Skips the matching test and the question of _ExitStrongHold, so neither can hold the player once
// the time is up.
void UIGuildLobby::OnGuildWarCountDownZero(UICountDown* /*cd*/) { _ExitCallMethod(); }

void UIGuildLobby::_ShowBossInfo(int32_t counterType) {
  GameMode* mode = GameMode::Cur();
  GameScene* scene = mode ? mode->GetScene() : nullptr;
  if (!scene) return;
  // Translates the boss's counter type into the serial of its NPC in this scene. The mode needs no
  // test below, because a scene was obtained from it.
  const int32_t serial = scene->GetGuildDungeonData("GuildDungeonCounter.Get", counterType, 0);
  const Config::RoleNPC::Item* role = _GetRoleNPC(mode->SceneIdx(), serial);
  if (!role) return;
  if (widgets::Sprite* pic = picBossRank.Get())
    UIUtils::SetAtlasAndSprite(pic, "NumberLv/" + std::to_string(counterType - 12710));
  FormKit::SetText(txtBossName, role->name());
}

void UIGuildLobby::OnHideOthers() {
  // The flag lives behind the hooks, not in this form: it is read, inverted and written back, and
  // HideOthers then redraws from it.
  if (HubHooks().fnSetHideOthers) HubHooks().fnSetHideOthers(!(HubHooks().fnHideOthers && HubHooks().fnHideOthers()));
  HideOthers();
}

void UIGuildLobby::HideOthers() {
  widgets::Sprite* pic = picHideOther.Get();
  if (!pic || !HubHooks().fnHideOthers) return;
  const bool hide = HubHooks().fnHideOthers();
  // The dungeon repeats this every 0.1 s: the picture changes only with the flag.
  if (nHideShown != int(hide)) {
    nHideShown = int(hide);
    UIUtils::SetAtlasAndSprite(pic, hide ? "Battle/mask1" : "Battle/mask");
  }
  // Runs on every call and not just on a change, so a player who joins while others are hidden
  // disappears at the next repeat.
  _SetPlayersActive(!hide);
}

void UIGuildLobby::_SetPlayersActive(bool active) {
  PlayerManager* players = PlayerManager::Cur();
  if (!players) return;
  for (Player* pl : players->GetAllPlayerExceptMainRole()) {
    // NPCs stay visible whatever the flag says, and players whose object is not loaded yet are
    // passed over.
    if (!pl || pl->IsNPC() || !pl->PlayerGO()) continue;
    pl->PlayerGO()->SetActive(active);
    if (PlayerMain* comp = pl->PlayerComponent())
      if (PetMain* pet = comp->mPet.Get()) pet->gameObject()->SetActive(active);
  }
}

// Chooses among three states: the dungeon can be opened, it is running, or neither, in which case
// the button is hidden. The button is switched on only after its text is set.
void UIGuildLobby::ShowOpenTip() {
  engine::GameObject* btn = btnDungeonTip.Get();
  if (HubScene() != GuildLobby::kGuildScene || !btn || !txtDungeonTip || !HubHooks().fnHasGuild) return;
  if (HubHooks().fnDungeonCanOpen && HubHooks().fnDungeonCanOpen()) {
    FormKit::SetText(txtDungeonTip, GameLang::GetText(kTextCanOpen));
  } else if (!(HubHooks().fnDungeonRunning && HubHooks().fnDungeonRunning())) {
    btn->SetActive(false);
    return;
  } else {
    const int32_t left = HubHooks().fnDungeonCountDown ? HubHooks().fnDungeonCountDown() : 0;
    const int32_t closing = CounterConf::Instance().GetCounterValue(kClosingPhase, 0);
    // The closing text needs a known time left within the closing phase. With a phase of 300, 100
    // seconds left gives the closing text, while 400 or 0 gives the running one.
    FormKit::SetText(txtDungeonTip, GameLang::GetText(left > 0 && left <= closing ? kTextClosing : kTextRunning));
  }
  btn->SetActive(true);
}

void UIGuildLobby::ShowGuildWarOpenTips() {
  const bool open = HubHooks().fnIsGuildWarOpen && HubHooks().fnIsGuildWarOpen();
  const int32_t before = HubHooks().fnSecondsBeforeGuildWar ? HubHooks().fnSecondsBeforeGuildWar() : 0;
  engine::GameObject* btn = btnGuildWarOpenTip.Get();
  if (!btn || !txtGuildWarOpenTip) return;
  // The tip is visible during the wait for the war and while it is open. The text is set even when
  // the button is hidden.
  btn->SetActive(before > 0 || open);
  if (before < 1) {
    FormKit::SetText(txtGuildWarOpenTip, GameLang::GetText(kTextWarOpen));
    return;
  }
  // Hours, minutes and seconds with two digits each: 3725 seconds become 1, 125 / 60 = 2 and 5,
  // shown as 01:02:05.
  FormKit::SetText(txtGuildWarOpenTip, GameLang::GetText(kTextWarBefore) + TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", before / 3600,
                                                                                       before % 3600 / 60, before % 60));
}

void UIGuildLobby::ShowStrongHold() {
  if (HubScene() != HubWarScene() || !GameMode::Cur() || !HubHooks().fnHasGuild) return;
  const int32_t sec = HubHooks().fnGuildWarCountDown ? HubHooks().fnGuildWarCountDown() : 0;
  if (UICountDown* cd = cdGuildWarTime.Get(); cd && sec > 0) {
    // Started only with time left; at zero the callback leaves the war lobby.
    cd->SetCountDownSecond(sec);
    engine::Handle<UIGuildLobby> self(this);
    cd->cbTimeZero = [self](UICountDown* c) {
      if (self) self->OnGuildWarCountDownZero(c);
    };
  }
  // A line of -1 means that no stronghold is chosen; the name and picture then keep what they
  // show.
  const int32_t line = HubHooks().fnGuildWarLine ? HubHooks().fnGuildWarLine() : -1;
  const auto forts = SceneConfMgr::Instance().GetSceneConfByCate(96);
  if (!forts.empty() && line != -1)
    for (const auto* row : forts)
      if (row && row->sn() == line) {
        // The row's sn is the line number, and the same number picks the picture's frame. The
        // first match ends the search.
        FormKit::SetText(txtStrongHoldName, row->name());
        if (UIImageFrame* pic = picStrongHold.Get()) pic->SetSprite(line);
        break;
      }
  // The score does not depend on the stronghold, so it is shown without a line as well.
  if (MainRole* me = HubMainRole()) FormKit::SetText(txtTotalScore, std::to_string(me->GetCounterNum(kTotalScore, 0)));
}

void UIGuildLobby::OnBtnLobby() {
  const int32_t idx = HubScene();
  // The button goes one step back: from the war lobby or the dungeon to the hall, from other
  // scenes to the town, and in the town nothing happens.
  if (idx == HubWarScene()) _ExitStrongHold();
  else if (idx == GuildLobby::kTownScene) return;
  else if (idx == GuildLobby::kGuildDungeonScene) BackToHall();
  else SceneManager::Instance().ReqChangeScene(GuildLobby::kTownScene);
}

bool UIGuildLobby::_RefusedWhileMatching() const {
  GuildLobby* mode = GuildLobby::Cur();
  // True means that the action is refused and the player has been told, so callers just return.
  // Without a mode or a guild scene no match can be running.
  if (!mode || !mode->GuildScene() || !mode->GuildScene()->bStartMatch) return false;
  HUDInfo::ShowErrorMsg(GameLang::GetText(kTextMatching));
  return true;
}

void UIGuildLobby::_ExitStrongHold() {
  if (_RefusedWhileMatching()) return;
  MainRole* me = HubMainRole();
  // Without a role, or with this counter below 1, the player leaves unasked. Otherwise only an OK
  // leads out.
  if (!me || me->GetCounterNum(kAskOnLeave, 0) < 1) {
    _ExitCallMethod();
    return;
  }
  engine::Handle<UIGuildLobby> self(this);
  UIMessageBox::ShowMessage(
      GameLang::GetText(kTextTitle), GameLang::GetText(kTextAskLeave),
      [self](UIMessageBox::Message& m) {
        if (m.result == UIMessageBox::RESULT_OK && self) self->_ExitCallMethod();
      },
      {});
}

void UIGuildLobby::_ExitCallMethod() {
  const int32_t line = HubHooks().fnGuildWarLine ? HubHooks().fnGuildWarLine() : -1;
  if (line != -1 && HubHooks().fnSendCancelMatch) HubHooks().fnSendCancelMatch(HubWarScene() + line - 1);
  if (HubHooks().fnResetGuildWar) HubHooks().fnResetGuildWar();
  BackToHall();
}

void UIGuildLobby::OnGotoDungeon() { CallLuaMember("InvokeUIGuildDungeon"); }

void UIGuildLobby::OnGotoGuildWar() {
  ScriptMgr::Instance().ScriptStaticCall("OPGuide.MoveToGuildLobbyEntrance", {lua::LuaValue(961001)});
}

void UIGuildLobby::ShowChoosePetPanel() {
  // The pet and the skills stay as they are while a match is being sought; OnSkillEdit has the
  // same guard.
  if (_RefusedWhileMatching()) return;
  CallLuaMember("InvokeUIGuildWarPet");
}

void UIGuildLobby::OnSkillEdit() {
  if (_RefusedWhileMatching()) return;
  InvokeUISkillEditScene();
}

void UIGuildLobby::OnShowBlessMB() { Toggle(mbBless); }

void UIGuildLobby::ShowDescPanel() { Toggle(plDesc); }

void UIGuildLobby::ShowAwardsPanel() {
  engine::GameObject* pl = plAwardsDesc.Get();
  if (!pl) return;
  pl->SetActive(!pl->activeSelf());
  // The panel has just been toggled. If that closed it there is nothing to fill; if it opened, its
  // script loads the content.
  if (!pl->activeSelf()) return;
  if (UILuaNode* node = pl->GetComponent<UILuaNode>(); node && node->mScrObj) node->mScrObj->CallMember("ShowGuildWar", {});
}

bool UIGuildLobby::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnBtnLobby") OnBtnLobby();
  else if (name == "OnBless") OnBless();
  else if (name == "OnHideOthers") OnHideOthers();
  else if (name == "OnShowBlessMB") OnShowBlessMB();
  else if (name == "ShowDescPanel") ShowDescPanel();
  else if (name == "ShowAwardsPanel") ShowAwardsPanel();
  else if (name == "OnGotoDungeon") OnGotoDungeon();
  else if (name == "OnGotoGuildWar") OnGotoGuildWar();
  else if (name == "ShowChoosePetPanel") ShowChoosePetPanel();
  else if (name == "OnSkillEdit") OnSkillEdit();
  else return UILobby::ReceiveMessage(name, arg);
  // Reached only for the names handled above; those passed to the base hub have already returned.
  LogMgr::Log(LogMgr::LOG_UI, "UIGuildLobby." + std::string(name));
  return true;
}

void UIGuildLobby::RegisterFields(engine::ComponentTypeBuilder<UIGuildLobby>& b) {
  // The base hub's fields are registered on this type's builder first, so a guild template can
  // bind both sets by name.
  AddHubFields(b);
  b.Field("txtEncourage", &UIGuildLobby::txtEncourage)
      .Field("txtEncourageMb", &UIGuildLobby::txtEncourageMb)
      .Field("txtCost", &UIGuildLobby::txtCost)
      .Field("plDesc", &UIGuildLobby::plDesc)
      .Field("mbBless", &UIGuildLobby::mbBless)
      .Field("btnDungeonTip", &UIGuildLobby::btnDungeonTip)
      .Field("txtDungeonTip", &UIGuildLobby::txtDungeonTip)
      .Field("picHideOther", &UIGuildLobby::picHideOther)
      .Field("picBossRank", &UIGuildLobby::picBossRank)
      .Field("picProcess", &UIGuildLobby::picProcess)
      .Field("cdDungeonTime", &UIGuildLobby::cdDungeonTime)
      .Field("txtBossName", &UIGuildLobby::txtBossName)
      .Field("txtAngerValue", &UIGuildLobby::txtAngerValue)
      .Field("txtAngerInfo", &UIGuildLobby::txtAngerInfo)
      .Field("plAwardsDesc", &UIGuildLobby::plAwardsDesc)
      .Field("playerHP", &UIGuildLobby::playerHP)
      .Field("transPet", &UIGuildLobby::transPet)
      .Field("picStrongHold", &UIGuildLobby::picStrongHold)
      .Field("cdGuildWarTime", &UIGuildLobby::cdGuildWarTime)
      .Field("txtStrongHoldName", &UIGuildLobby::txtStrongHoldName)
      .Field("txtTotalScore", &UIGuildLobby::txtTotalScore)
      .Field("btnGuildWarOpenTip", &UIGuildLobby::btnGuildWarOpenTip)
      .Field("txtGuildWarOpenTip", &UIGuildLobby::txtGuildWarOpenTip);
}

void RegisterGuildHubComponents(engine::ComponentRegistry& reg) { reg.RegisterWithFields<UIGuildLobby>("UIGuildLobby"); }
