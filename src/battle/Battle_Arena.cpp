/*
 * Runs an arena duel between the main role and one rival, both driven by AI. OnSceneComplete
 * prepares the scene and view, copies the chosen rival, places it and spawns it. OnPlayerComplete
 * then arms each fighter, and once both have their objects, _Rebalance evens out the expected
 * length of the fight. The fight ends by time in OnUpdate or by a death in PostProcPlayerDead;
 * both share bLevelEndSent, so the script gets a single level-end event.
 */
#include "battle/Battle_Arena.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/npc/NPCMain.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/ArenaRival.h"
#include "battle/BattleScene.h"
#include "battle/RivalFightSteps.h"
#include "battle/UIBattleArena.h"
#include "battle/UIPlayerHPPanels.h"
#include "combat/ai/PlayerAI.h"
#include "core/LogMgr.h"
#include "data/CounterConf.h"
#include "fx/HitEffectMgr.h"
#include "mode/BattlePubEffectContainer.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "scene/CamSlowMotionMgr.h"
#include "script/MainRoleScriptInterface.h"
#include "script/ScriptMgr.h"

using ScriptInterface::MainRoleScriptInterface;

namespace {
constexpr int32_t kArenaEvPlayerDeath = 101;
constexpr int32_t kArenaEvLevelEnd = 102;
constexpr int32_t kArenaDamBalanceMin = 501110;
constexpr int32_t kArenaDamBalanceMax = 501111;
constexpr float kArenaMoveSpeed = 4;
constexpr float kArenaAIInterval = 0.02f;

// Expected hits of one blow of `a` on `b`, at least 1.
float ArenaHit(const PlayerBattleAttr& a, const PlayerBattleAttr& b) {
  // With atk 100, def 40, des 0.25, crir 0.2, damresist 0.1 and damaddr 0 this is 70 * 1.3 * 0.9 =
  // 81.9. A result that is not finite becomes 1, which keeps the callers' divisions usable.
  const float hit = (a.atk - b.def * (1 - a.des)) * (a.crir * 1.5f + 1) * (1 - b.damresist) * (a.damaddr + 1);
  return std::isfinite(hit) ? std::max(1.0f, hit) : 1.0f;
}

// A configured hit count; 0 or less would divide by zero, so the default stands in.
float ArenaBalanceBound(int32_t idx) {
  const int32_t v = CounterConf::Instance().GetCounterValue(idx, 50);
  if (v > 0) return static_cast<float>(v);
  LogMgr::LogError(LogMgr::LOG_BATTLE, "Battle_Arena: damage balance bound " + std::to_string(idx) +
                                           " is " + std::to_string(v) + ", 50 used");
  return 50;
}

// Accepts the flag as number 1 or text "1". Anything else, including the nil written after the
// first fight is set up, means no.
bool ArenaFirstTime() {
  const lua::LuaValue v = ScriptMgr::Instance().GetByPath("ArenaMgr.nFirstTime");
  if (v.IsNumber()) return v.ToNumber() == 1;
  if (const std::string* s = v.AsString()) return *s == "1";
  return false;
}
}  // namespace

Battle_Arena* Battle_Arena::Cur() { return dynamic_cast<Battle_Arena*>(GameMode::Cur()); }

// Looked up by id on each call, so a rival that is gone gives null; id 0 means none has been
// spawned.
Player* Battle_Arena::plEnemy() const {
  PlayerManager* players = PlayerManager::Cur();
  return players && nEnemyId != 0 ? players->GetPlayer(nEnemyId) : nullptr;
}

void Battle_Arena::OnSceneComplete() {
  if (mGameScene) mGameScene->mSceneEventProc.DoInit(mGameScene->mSceneConf.idx(), mGameScene.get());
  _InitMainRole();
  _CreateUIBattle();
  EnterSection(0);
  MainRole* me = PlayerManager::CurMainRole();
  if (me) me->SetDirty();
  if (fnMakeSureBroadcastUI) fnMakeSureBroadcastUI();
  mBattleTimeEllaps = 0;
  if (!mPubEffContainer && engine::Engine::Current()) mPubEffContainer = BattlePubEffectContainer::FindOrCreate();
  if (UIBattle* ui = mUIBattle.Get()) ui->Init(this);
  mStatistics->Clear();
  mHitEffMgr->NotifySceneChanged();
  SetHoldLogicForPlayers(true);
  bStopBattleTime = true;
  if (fnClearShoots) fnClearShoots(this);
  if (BattleScene* bs = _BattleScene()) bs->SetOpenSection(0);

  if (!me || !ArenaRival::mCurRival) {
    LogMgr::LogWarning(LogMgr::LOG_BATTLE, "Battle_Arena: no rival, the arena does not start");
    return;
  }
  // A copy is taken because the position and, in a first fight, the strength are overwritten
  // below; the chosen rival itself stays unchanged.
  mCurRival = *ArenaRival::mCurRival;
  // The fallback is 6 units along x from the role's start; a scene with an "Entrance2" node under
  // its logic root overrides it.
  engine::Vector3 pos = me->vInitPos + engine::Vector3{6, 0, 0};
  if (mGameScene)
    if (engine::GameObject* logic = mGameScene->goLogicRoot.Get())
      if (engine::Transform* e2 = logic->transform()->Find("Entrance2")) pos = e2->position();
  mCurRival.mutable_pos()->set_x(pos.x);
  mCurRival.mutable_pos()->set_y(pos.y);
  mCurRival.mutable_pos()->set_z(pos.z);
  if (ArenaFirstTime()) {
    // The first fight is made easy: the rival gets three fifths of the role's own strength.
    mCurRival.mutable_attr()->set_atk(me->mRoleInfo.attr().atk() * 3 / 5);
    mCurRival.mutable_attr()->set_def(me->mRoleInfo.attr().def() * 3 / 5);
    ScriptMgr::Instance().ScriptDoString("ArenaMgr.nFirstTime=nil");
  }
  // Spawning comes after the position and strength are written, since the rival is built from this
  // record.
  nEnemyId = RivalFightSteps::SpawnRival(*this, mCurRival);
  std::optional<int32_t> myRank = fnGetMyRank ? fnGetMyRank(RANK_ARENA) : std::nullopt;
  if (auto* ui = dynamic_cast<UIBattleArena*>(mUIBattle.Get())) {
    ui->mBattle = this;
    // An unknown rank reaches the view as -1, while the stored rank from before the battle is left
    // untouched.
    ui->OnArenaBegin(myRank.value_or(-1));
  }
  if (myRank) nMyRankBeforeBattle = *myRank;
}

// Does nothing if a view exists already, so a repeated call does not load a second one. Without a
// GUI layer or a camera for it, the battle goes on with no view.
void Battle_Arena::_CreateUIBattle() {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng || mUIBattle) return;
  const int gui = eng->physics().NameToLayer("GUI");
  engine::Camera* cam = gui < 0 ? nullptr : engine::Camera::FindForLayer(*eng, gui);
  if (!cam) return;
  mUIBattle = UIBattleArena::Load(cam->transform());
}

void Battle_Arena::OnPlayerComplete(Player* player) {
  if (!player) return;
  MainRole* me = PlayerManager::CurMainRole();
  PlayerMain* comp = player->PlayerComponent();
  // Both fighters get the same speed and AI interval, so neither gains from its own base speed.
  // Class 3, for example, starts the AI named "PVP3".
  auto arm = [](PlayerMain* c, int32_t team, int32_t cls) {
    c->mOwner->SetPlayerTeam(team);
    c->StartAI("PVP" + std::to_string(cls));
    if (c->mPlayerAttr && c->mPlayerAttr->BattleAttr()) c->mPlayerAttr->BattleAttr()->fMoveSpeedOri = kArenaMoveSpeed;
    if (c->mAI) c->mAI->m_fUpdateInterval = kArenaAIInterval;
  };
  if (comp && player == me) {
    arm(comp, 1, player->mRoleInfo.cls());
  } else if (comp && !_IsNPC(player)) {
    if (PlayerMain* mine = me ? me->PlayerComponent() : nullptr)
      comp->SetFaceForce(mine->GetPos().x < comp->GetPos().x ? ePlayerFaceDir::left : ePlayerFaceDir::right);
    arm(comp, 2, player->mRoleInfo.cls());
    comp->SetFace(ePlayerFaceDir::left);
    if (auto* ui = dynamic_cast<UIBattleArena*>(mUIBattle.Get()))
      if (UISelfPlayerHP* hp = ui->mUIRivalHP.Get()) hp->SetPlayer(comp);
  }
  // The fighters may finish loading in either order; the balance is worked out only when both have
  // their objects.
  if (me && me->PlayerGO())
    if (Player* enemy = plEnemy(); enemy && enemy->PlayerGO()) _Rebalance();
  Battle::OnPlayerComplete(player);
}

// Estimates how many blows each side needs to beat the other and derives one shared scale that
// pulls this number towards the configured bounds.
void Battle_Arena::_Rebalance() {
  fBalanceDamScale = 1;
  MainRole* me = PlayerManager::CurMainRole();
  Player* enemy = plEnemy();
  PlayerMain* a = me ? me->PlayerComponent() : nullptr;
  PlayerMain* b = enemy ? enemy->PlayerComponent() : nullptr;
  if (!a || !b || !a->mPlayerAttr || !b->mPlayerAttr) return;
  const PlayerBattleAttr* A = a->mPlayerAttr->BattleAttr();
  const PlayerBattleAttr* B = b->mPlayerAttr->BattleAttr();
  if (!A || !B) return;
  const float fMin = ArenaBalanceBound(kArenaDamBalanceMin);
  const float fMax = ArenaBalanceBound(kArenaDamBalanceMax);
  auto weight = [this](PlayerMain* p) {
    // A useless skill weight counts as 1, so it cannot make the divisors below zero or negative.
    const float w = _EvaluateAllSkillDamageMul(p);
    return std::isfinite(w) && w > 0 ? w : 1.0f;
  };
  const float nA = B->hpmax / (ArenaHit(*A, *B) * weight(a));
  const float nB = A->hpmax / (ArenaHit(*B, *A) * weight(b));
  float scale = 1;
  // If even the quicker side needs too many blows, the scale rises: 100 against a bound of 50
  // gives 2. If even the slower side needs too few, it falls: 25 against 50 gives 0.5.
  if (std::min(nA, nB) > fMax) scale = std::min(nA, nB) / fMax;
  if (std::max(nA, nB) < fMin) scale = std::max(nA, nB) / fMin;
  if (!std::isfinite(scale) || scale <= 0) scale = 1;
  fBalanceDamScale = scale;
  LogMgr::Log(LogMgr::LOG_BATTLE, "Battle_Arena: balance nA " + std::to_string(nA) + " nB " + std::to_string(nB) +
                                      " scale " + std::to_string(scale));
  if (fnAddUstate) {
    // The state takes the difference from 1, so a scale of 2 is passed as 1 and 0.5 as -0.5. Both
    // fighters get the same value.
    fnAddUstate(a, kDamageBalanceUstate, 99999, scale - 1, 1, nullptr);
    fnAddUstate(b, kDamageBalanceUstate, 99999, scale - 1, 1, nullptr);
  }
}

void Battle_Arena::OnRecvSyncRoles(const Msg::SyncRoles::Res& res) { RivalFightSteps::TakeRoles(res); }

void Battle_Arena::OnUpdate() {
  Battle::OnUpdate();
  // The time check stands first, so it still runs each frame after the level end has been sent.
  if (!RivalFightSteps::TimeRanOut(*this, TOTAL_TIME) || bLevelEndSent) return;
  bLevelEndSent = true;
  MainRoleScriptInterface::SendEvent(kArenaEvLevelEnd, 0);
}

void Battle_Arena::BattleStart() {
  Battle::BattleStart();
  // The base start has told the view already.
  if (auto* ui = dynamic_cast<UIBattleArena*>(mUIBattle.Get())) ui->mBattle = this;
}

// Takes the losing team: its remaining NPCs fall with their leader, then the slow motion plays
// unless it is switched off for the result.
void Battle_Arena::_EndOnDeath(int32_t team) {
  for (Player* pl : GetEnumerator())
    if (pl->nTeam == team)
      if (auto* npc = dynamic_cast<NPCMain*>(pl->PlayerComponent())) npc->ForceDieOnBattleEnd();
  if (!bNoSlowMotionAtResult) {
    auto p = std::make_shared<CamSlowMotionParam>();
    p->m_lstParam.push_back({1, 0.01f});
    p->m_lstParam.push_back({2, 0.3f});
    CamSlowMotionMgr::Instance().SetSlowMotion(std::move(p));
  }
}

void Battle_Arena::PostProcPlayerDead(Player* deadpl) {
  if (!deadpl) return;
  MainRole* me = PlayerManager::CurMainRole();
  const bool mine = me && deadpl->i64ID() == me->i64ID();
  // An unset rival has id 0, so the extra test stops a dead player with id 0 from passing as the
  // rival.
  const bool rival = !mine && deadpl->i64ID() == mCurRival.id() && mCurRival.id() != 0;
  if (!mine && !rival) return;
  // The battle is stopped before the flag is tested, so a death after the time limit still ends it
  // without a second event.
  mState = State::end;
  bStopBattleTime = true;
  // A second fall (both in one frame, or after the time limit) would report a second result.
  if (bLevelEndSent) return;
  bLevelEndSent = true;
  _EndOnDeath(mine ? 1 : 2);
  // The role's own death is reported before the level end, whose argument is 0 for a loss and 1
  // for a win.
  if (mine) MainRoleScriptInterface::SendEvent(kArenaEvPlayerDeath, 0);
  MainRoleScriptInterface::SendEvent(kArenaEvLevelEnd, mine ? 0 : 1);
}
