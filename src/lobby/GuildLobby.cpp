/*
 * Runs the guild's town as a game mode: it builds the scene, puts up the hub form that fits it,
 * and turns presses and taps into script calls, fights or player cards. OnSceneComplete collects
 * the buttons and marks that the press handling and RefreshGuildNotif use later. A tap on a
 * dungeon monster stores its id in mPlayer, sends an event and waits; OnSetEvent then carries on
 * to _ChangeToBattleScene, which other NPCs reach at once. Engine objects are held by handles,
 * because they can go away while the mode lives.
 */
#include "lobby/GuildLobby.h"

#include <limits>

#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/act/PlayerInput.h"
#include "actor/npc/NPC.h"
#include "core/Joystick5.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "lobby/GuildLobbyScene.h"
#include "lobby/UIGuildLobby.h"
#include "lobby/UIPlayerInfo.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Camera.h"
#include "scene/GameSceneModel.h"
#include "scene/SceneButton.h"
#include "scene/SceneManager.h"
#include "script/MainRoleScriptInterface.h"
#include "script/ScriptObject.h"
#include "ui/UIFormRes.h"
#include "ui/UIWaitBlock.h"

namespace {
constexpr int32_t kTextWaitFight = 285;

MainRole* ModeMainRole() {
  PlayerManager* players = PlayerManager::Cur();
  return players ? players->m_MainRole : nullptr;
}
}  // namespace

GuildLobby::GuildLobby(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply) : Lobby(row, reply) {
  mScrObj = std::make_unique<ScriptObject>("GuildLobbyLua.new");
}

// OnModeExit takes the listener off as well; doing it here too covers a mode destroyed without an
// exit, which would leave the notifier with a dead pointer.
GuildLobby::~GuildLobby() { SetEventNotifier::Instance().RemoveListener(this); }

GuildLobby* GuildLobby::Cur() { return dynamic_cast<GuildLobby*>(GameMode::Cur()); }

GuildLobbyScene* GuildLobby::GuildScene() const { return dynamic_cast<GuildLobbyScene*>(mGameScene.get()); }

void GuildLobby::ConstructScene(const Config::SceneBase::Item& row, const Msg::ChangeScene::Res* reply) {
  // A second call keeps the scene already made. The mode owns it through mGameScene.
  if (mGameScene) return;
  auto scene = std::make_unique<GuildLobbyScene>(row, reply);
  scene->mOwner = this;
  scene->RegisterListener(this);
  mGameScene = std::move(scene);
}

void GuildLobby::_CreateUILobby() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  const int gui = eng->physics().NameToLayer("GUI");
  widgets::Camera* found = nullptr;
  // The hub hangs under the first active camera on the GUI layer; without one no hub is made and
  // both hub handles stay as they were.
  for (widgets::Camera* cam : eng->FindObjectsOfType<widgets::Camera>())
    if (cam->gameObject()->layer() == gui && cam->gameObject()->activeInHierarchy()) {
      found = cam;
      break;
    }
  if (!found) return;
  const int32_t idx = mGameScene ? mGameScene->mSceneConf.idx() : 0;
  // The war lobby's scene number comes from the wiring, with 961001 as the fallback. Scene 991003
  // gets UIGuildDungeonLobby, the war scene UIFortLobby, and the rest, such as the hall 991002,
  // UIGuildLobby.
  const int32_t war = hooks.fnGuildWarSceneId ? hooks.fnGuildWarSceneId() : 961001;
  const char* tmpl = idx == kGuildDungeonScene ? "UIGuildDungeonLobby" : idx == war ? "UIFortLobby" : "UIGuildLobby";
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", tmpl, found->transform());
  UIGuildLobby* ui = go ? go->GetComponent<UIGuildLobby>() : nullptr;
  if (go && !ui) LogMgr::LogError(LogMgr::LOG_UI, std::string("The guild hub ") + tmpl + " has no UIGuildLobby");
  // Both handles point to the same form, one by its base type and one by its guild type. A failed
  // load empties both, so later checks see no hub.
  uiGuildLobby = ui;
  uilobby = ui;
  if (ui) ui->InitUILobby();
}

void GuildLobby::OnSceneComplete() {
  Lobby::OnSceneComplete();
  SetEventNotifier::Instance().AddListener(this);
  // Emptied first, so a scene without a model leaves no buttons or marks from an earlier one
  // behind.
  arSceneBtns.clear();
  mGuildNotif = nullptr;
  if (GameSceneModel* model = mGameScene ? mGameScene->mModelRoot.Get() : nullptr) {
    engine::GameObject* root = model->gameObject();
    for (SceneButton* b : root->GetComponentsInChildren<SceneButton>(true)) arSceneBtns.emplace_back(b);
    if (hooks.fnFindGuildNotif) mGuildNotif = hooks.fnFindGuildNotif(root);
  }
  mLastPressBtn = nullptr;
  // The hall's and the dungeon's hub also carries the guild-dungeon rank panel, in its own bundle.
  const int32_t idx = SceneIdx();
  if (UILobby* ui = uilobby.Get(); ui && ui->trAnchorForm && (idx == kGuildScene || idx == kGuildDungeonScene))
    UIFormRes::LoadUIObjectFromBundle("", "UIGuildDungeonRank", ui->trAnchorForm);
  RefreshGuildNotif();
  if (mScrObj) mScrObj->CallMember("OnSceneComplete", {});
  LogModeStep(*this, "OnSceneComplete");
}

void GuildLobby::RefreshGuildNotif() {
  if (engine::Component* marks = mGuildNotif.Get(); marks && hooks.fnSetGuildNotif) hooks.fnSetGuildNotif(marks);
}

void GuildLobby::OnPlayerComplete(Player* player) {
  Lobby::OnPlayerComplete(player);
  if (player && player == ModeMainRole() && uiGuildLobby) uiGuildLobby->OnMainRoleComplete();
}

void GuildLobby::OnModeExit(GameMode* next) {
  Lobby::OnModeExit(next);
  SetEventNotifier::Instance().RemoveListener(this);
}

void GuildLobby::OnPressBG(bool bPressed, engine::Vector2 vScreenPt) {
  engine::Engine* eng = engine::Engine::Current();
  engine::GameObject* camGo = goCamera.Get();
  engine::Camera* cam = camGo ? camGo->GetComponent<engine::Camera>() : nullptr;
  if (!eng || !cam) return;
  SceneButton* touched = nullptr;
  const int layer = eng->physics().NameToLayer("SceneBGDyn");
  engine::RaycastHit hit;
  // A negative layer number must not reach the shift below. The mask 1 << layer limits the ray to
  // that one layer, so objects on other layers do not block a button.
  if (layer >= 0 &&
      eng->physics().Raycast(cam->ScreenPointToRay(vScreenPt), &hit, std::numeric_limits<float>::infinity(),
                             1 << layer, *eng) &&
      hit.collider)
    touched = hit.collider->gameObject()->GetComponent<SceneButton>();
  if (bPressed) {
    if (touched) {
      touched->OnPressDown();
      mLastPressBtn = touched;
    }
    return;
  }
  // On release the other buttons are reset too, since the finger may have left the one it pressed.
  // Press A and release on B: B gets OnPressUp, A is reset, and neither is clicked.
  for (auto& b : arSceneBtns) {
    SceneButton* btn = b.Get();
    if (!btn) continue;
    if (btn == touched) btn->OnPressUp();
    else btn->ResetPressToUp();
  }
  // A click needs press and release on the same button. Emptying mLastPressBtn afterwards keeps a
  // later release from matching an old press.
  if (touched && touched == mLastPressBtn.Get()) ClickSceneBtn(touched);
  mLastPressBtn = nullptr;
}

void GuildLobby::ClickSceneBtn(SceneButton* btn) {
  if (btn && mScrObj) mScrObj->CallMember(btn->sEvent, {});
  if (MainRole* me = ModeMainRole())
    if (PlayerMain* comp = me->PlayerComponent(); comp && comp->mInput) comp->mInput->ClearOnce();
  if (UILobby* ui = uilobby.Get())
    if (engine::GameObject* stick = ui->mJS5.Get())
      if (Joystick5* js = stick->GetComponent<Joystick5>()) js->Reset();
}

void GuildLobby::OnPlayerClick(Player* player) {
  if (!player || player == ModeMainRole() || !uilobby) return;
  if (auto* npc = dynamic_cast<NPC*>(player)) {
    // Stored before the request goes out, because OnSetEvent hands no NPC on and
    // _ChangeToBattleScene reads it from here.
    mPlayer = npc->i64ID();
    const int32_t type = mGameScene ? mGameScene->GetGuildDungeonData("GuildDungeonCounter.GetByNpc",
                                                                      static_cast<int32_t>(npc->i64ID()), 0)
                                    : 0;
    // Types 12700 to 12710 wait for the server's answer; a type outside, such as 12711, goes
    // straight on to the scene change.
    if (type >= kDungeonCounterFirst && type <= kDungeonCounterLast) {
      LogMgr::Log(LogMgr::LOG_FUNCTION, "GuildLobby: the dungeon monster " + std::to_string(type) + " is asked for");
      ScriptInterface::MainRoleScriptInterface::SendEvent(EVENT_GUILD_DUNGEON_FIGHT, type);
      return;
    }
    _ChangeToBattleScene();
    return;
  }
  if (auto* card = dynamic_cast<UIPlayerInfo*>(uilobby->InvokePlayerInfo())) card->ShowRole(player->mRoleInfo);
}

void GuildLobby::OnSetEvent(const Msg::SetEvent::Res& res) {
  // Only the answer to the dungeon fight's own request starts the fight that waits for it.
  if (res.code() != 0 || res.evt() != EVENT_GUILD_DUNGEON_FIGHT) return;
  _ChangeToBattleScene();
}

void GuildLobby::_ChangeToBattleScene() {
  // With no NPC pending, an answer starts nothing.
  if (mPlayer == 0) return;
  if (MainRole* me = ModeMainRole(); me && me->i64ID() == mPlayer) return;
  // The same lookup as in OnPlayerClick, but with 1 as the last argument, which yields the scene
  // to enter instead of the counter type.
  const int32_t scene =
      mGameScene ? mGameScene->GetGuildDungeonData("GuildDungeonCounter.GetByNpc", static_cast<int32_t>(mPlayer), 1) : 0;
  SceneManager::Instance().ReqChangeScene(scene);
  UIWaitBlock::ShowUI(GameLang::GetText(kTextWaitFight));
  // Emptied so that a repeated answer cannot request the scene a second time.
  mPlayer = 0;
}
