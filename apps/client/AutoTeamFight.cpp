/*
 * Carries the role through one team stage as a state machine that Update steps once a frame: wait,
 * asked, fight, result, returning, done. Two callbacks work beside the polling: OnSyncRecv logs
 * what the mates' devices report, and OnPassLevel alone moves the fight on to its result. mTime is
 * the clock the stages share, set back to zero where a new wait begins. The listener on the
 * battle's receiver is added while the stage is still asked for, and must come off while that
 * battle is current.
 */
#include "AutoTeamFight.h"

#include <cmath>

#include "AutoForms.h"
#include "AutoTownReturn.h"
#include "BattleSync/BSType.pb.h"
#include "BattleSync/Hit.pb.h"
#include "BattleSync/Kill.pb.h"
#include "BattleSync/Move.pb.h"
#include "BattleSync/SpawnNPC.pb.h"
#include "Def/Common.pb.h"
#include "ResultFormExit.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/npc/NPC.h"
#include "battle/BattleDigest.h"
#include "battle/BattleSyncMgr.h"
#include "battle/Battle_PVE.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleTeamPVECardFlip.h"
#include "core/LogMgr.h"
#include "features/social/TeamMgr.h"
#include "lobby/Lobby.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Message.h"
#include "scene/GameScene.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"

namespace {

void TeamFightLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoTeamFight: " + text); }

PlayerMain* TeamFightSelf() { return PlayerManager::CurMainRoleComponent(); }

// Gives 0 when no role stands, the same value TeamFightMate refuses as an id.
int64_t TeamFightSelfId() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->i64ID() : 0;
}

// A mate of the own team, not the own role: listeners hear events before any check, so a
// forged one from outside the team is not told.
bool TeamFightMate(int64_t id) {
  const TeamMgr& teams = TeamMgr::Instance();
  return id != 0 && id != TeamFightSelfId() && teams.mTeam && TeamMgr::TeamListContains(&*teams.mTeam, id);
}

// 0 stands for no battle or no scene, as it does in mHeardScene.
int64_t TeamFightSceneId(const Battle* b) { return b && b->GetScene() ? b->GetScene()->lSceneUniqueID : 0; }
}  // namespace

void AutoTeamFight::Start() { PassLevelNotifier::Instance().AddListener(this); }

void AutoTeamFight::OnDestroy() {
  PassLevelNotifier::Instance().RemoveListener(this);
  _StopHearing();
}

// Takes the listener off only if the current battle is still the one it was added to; after a
// scene change Battle::Cur() may be null or another fight whose receiver never had it. Clearing
// mHeardScene makes a second call, such as the one from OnDestroy, do nothing.
void AutoTeamFight::_StopHearing() {
  Battle* b = Battle::Cur();
  if (mHeardScene && b && b->mSyncRecv && TeamFightSceneId(b) == mHeardScene) b->mSyncRecv->RemoveListener(this);
  mHeardScene = 0;
}

void AutoTeamFight::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait:
      _InTown();
      break;
    case Stage::asked:
    case Stage::fight:
      // The scene index must match the stage asked for, so a fight on another scene is not
      // steered.
      if (auto* pve = dynamic_cast<Battle_PVE*>(Battle::Cur()); pve && pve->SceneIdx() == mStageScene) _InFight(pve);
      break;
    case Stage::result:
      // The cards come first: the leave button is not tried while _AtCards holds the form.
      if (_AtCards()) break;
      if (std::string shown; LeaveByResultForm(mTime, shown) != ResultExit::waiting) {
        TeamFightLog(shown + "; returning to the town");
        // Has to come before the battle is gone, since _StopHearing finds the receiver through
        // Battle::Cur().
        _StopHearing();
        mStage = Stage::returning;
      }
      break;
    case Stage::returning:
      if (BackInTown(TeamFightLog)) mStage = Stage::done;
      break;
    case Stage::done:
      break;
  }
}

void AutoTeamFight::_InTown() {
  Lobby* town = Lobby::Cur();
  if (Held() || !town || !town->bMainRoleBuiltAlready || !TeamFightSelf()) {
    // Held at zero until the town is ready, so kWaitSeconds counts from there: after 40 seconds of
    // holding, the team still gets its full 5.
    mTime = 0;
    return;
  }
  const TeamMgr& teams = TeamMgr::Instance();
  // Just the first team of the list is looked at; a missing or empty list gives null and counts as
  // no team.
  const Def::Team* team = teams.mTeam && !teams.mTeam->empty() ? &teams.mTeam->front() : nullptr;
  if (!team || team->type() != Def::SCENE_PVE_NORMAL_T || team->member_size() < 2 ||
      !TeamMgr::TeamContains(team, TeamFightSelfId())) {
    // The scripted account waits for its team as long as it runs.
    if (bAfterTeamStep && mTime >= kWaitSeconds) {
      TeamFightLog("no team to fight with; going on");
      mStage = Stage::done;
    }
    return;
  }
  // Kept in a member because Update compares it with the running battle's scene index later on.
  mStageScene = team->ssid();
  // A stage without its map cannot be played; the team form would not offer it.
  const Config::SceneBase::Item* row = SceneConfMgr::Instance().GetSceneConf(mStageScene);
  if (!row || row->model().empty()) {
    TeamFightLog("stage " + std::to_string(mStageScene) + " has no map to play; going on");
    mStage = Stage::done;
    return;
  }
  TeamFightLog("team " + std::to_string(team->id()) + " of " + team->master().name() + ", " +
               std::to_string(team->member_size()) + " members: asking for stage " + std::to_string(mStageScene));
  mStage = Stage::asked;
  mTime = 0;
  SceneManager::Instance().ReqChangeScene(mStageScene);
}

void AutoTeamFight::_InFight(Battle_PVE* pve) {
  // Both sync objects are needed: the receiver to listen on, mSync for the host's id. Until they
  // exist the stage stays at asked and the check further down ends the frame.
  if (mStage == Stage::asked && pve->mSyncRecv && pve->mSync) {
    // Heard from the first frame on: the mate's ready and the host's start come first.
    if (!mHeardScene) {
      pve->mSyncRecv->AddListener(this);
      mHeardScene = TeamFightSceneId(pve);
    }
    if (pve->mState != Battle::State::run) return;
    const int64_t host = pve->mSync->lHostID;
    TeamFightLog("fight start in stage " + std::to_string(pve->SceneIdx()) + ", hosted by " + _Name(host) +
                 (host == TeamFightSelfId() ? " (this device)" : ""));
    mStage = Stage::fight;
  }
  if (mStage != Stage::fight) return;
  // The end of the battle does not change the stage; that waits for OnPassLevel. Until then the
  // keys are only kept free.
  if (pve->mState == Battle::State::end) {
    _ReleaseKeys();
    return;
  }
  PlayerMain* self = TeamFightSelf();
  if (!self || self->IsHPZero()) {
    _ReleaseKeys();
    return;
  }
  mSinceMoveLog += engine().time().deltaTime;
  PlayerMain* nearest = nullptr;
  float best = 0;
  for (PlayerMain* e : pve->GetAllNPCs()) {
    // Skips empty slots, the fallen, units without an owner and those of team 1, so what remains
    // can be a target.
    if (!e || e->IsHPZero() || !e->mOwner || e->mOwner->nTeam == 1) continue;
    const float d = std::fabs(e->GetPos().x - self->GetPos().x);
    // Distance counts along x alone. With the role at x=10 and enemies at 13 and 8, the distances
    // are 3 and 2 and the one at 8 is taken; on a tie the earlier one stays.
    if (!nearest || d < best) {
      nearest = e;
      best = d;
    }
  }
  _Steer(self, nearest);
}

void AutoTeamFight::_Steer(PlayerMain* self, PlayerMain* target) {
  if (!target) {
    _ReleaseKeys();
    return;
  }
  // The gap is the expected one for the next frame, not the present one, so the stick is let go in
  // time instead of overshooting.
  const engine::Vector3 d = mLead.Gap(self, target);
  const bool inReachX = std::fabs(d.x) <= kReachX, inReachZ = std::fabs(d.z) <= kReachZ;
  // Within 0.1 along x either direction counts as facing, otherwise the role would keep turning on
  // top of its target.
  const bool facing = std::fabs(d.x) < 0.1f || (d.x > 0) == (self->GetFaceX() > 0);
  // Being near is not enough to stop along x: with d.x = 0.9 and the role looking the other way,
  // the stick still goes to +1 to turn it. Along z a gap of 0.3 is inside kReachZ and gives 0.
  mHUD.Stick(inReachX && facing ? 0.0f : (d.x > 0 ? 1.0f : -1.0f), inReachZ ? 0.0f : (d.z > 0 ? 1.0f : -1.0f));
  // Runs down out of reach too, so the first press on arrival usually needs no further wait.
  mPressTime -= engine().time().deltaTime;
  if (inReachX && inReachZ && facing) {
    // Pressed and let go in turn, so that each link of the attack chain sees a press.
    if (mPressTime <= 0) {
      // Each kPressSeconds flips the button, so one press and release take about 0.2 seconds.
      mPressed = !mPressed;
      mHUD.Hold(kAttackChain, mPressed);
      mPressTime = kPressSeconds;
    }
  } else if (mPressed) {
    mPressed = false;
    mHUD.Hold(kAttackChain, false);
  }
}

// mPressed has to follow the HUD: left true after a release, the next flip would send another
// release instead of a press. The lead is reset so that the next gap is not reckoned from old
// positions.
void AutoTeamFight::_ReleaseKeys() {
  mHUD.ReleaseAll();
  mLead.Reset();
  mPressed = false;
}

// True means the cards still hold the result form and leaving must wait. False means there is no
// card form, no cards were dealt, the cards are closed, or kCardFormSeconds have run out.
bool AutoTeamFight::_AtCards() {
  Battle* b = Battle::Cur();
  UIBattle* hud = b ? b->mUIBattle.Get() : nullptr;
  auto* form = hud ? dynamic_cast<UIBattleTeamPVECardFlip*>(hud->mUIWin.Get()) : nullptr;
  if (!form || mCardsClosed) return false;
  widgets::Button* back = form->btnBack.Get();
  if (back && back->gameObject()->activeInHierarchy()) return false;  // no cards dealt
  mCardTime += engine().time().deltaTime;
  UIList* row = form->lstCards.Get();
  engine::GameObject* cards = form->goFlipCards.Get();
  // The form is up but its cards are not yet; the wait for them is bounded by the same form limit.
  if (!row || !cards || !cards->activeInHierarchy()) return mCardTime < kCardFormSeconds;
  int open = 0;
  for (int i = 0; i < row->ActiveCount(); ++i) {
    auto* card = dynamic_cast<UIBattleTeamPVECard*>(row->At(i));
    if (!card) continue;
    if (card->bOpen) {
      ++open;
      continue;
    }
    // The first closed card that is enabled gets the click, and mCardTurned keeps it to one. Its
    // pos counts from zero, so the log adds 1.
    if (!mCardTurned && card->IsEnabled() && card->btnClick.Get()) {
      TeamFightLog("turns free card " + std::to_string(card->pos + 1));
      widgets::Click(card->btnClick->gameObject());
      mCardTurned = true;
    }
  }
  // The own card and the mate's.
  if (!mMateCardSeen && open >= 2) {
    mMateCardSeen = true;
    TeamFightLog("sees the mate's card");
  }
  widgets::Button* hide = form->btnHideCards.Get();
  // The mate's card is waited for up to 12 seconds, then the cards are closed without it. If the
  // hide button is missing or disabled, the hold ends at 25 seconds and Update goes on to the
  // leave button.
  if (!hide || !hide->isEnabled() || (!mMateCardSeen && mCardTime < kMateCardSeconds)) return mCardTime < kCardFormSeconds;
  if (!mMateCardSeen) TeamFightLog("no card of the mate came");
  TeamFightLog("closes the cards");
  widgets::Click(hide->gameObject());
  mCardsClosed = true;
  mTime = 0;  // the leave button's wait starts now
  return false;
}

// Falls back step by step: "#" and the id for a unit that is gone, "NPC" and the serial for a
// configured NPC, then the role's name, or again the id when that name is empty.
std::string AutoTeamFight::_Name(int64_t id) const {
  Battle* b = Battle::Cur();
  PlayerMain* pl = b ? b->GetPlayerByID(id) : nullptr;
  if (!pl || !pl->mOwner) return "#" + std::to_string(id);  // gone already
  if (const auto* npc = dynamic_cast<const NPC*>(pl->mOwner); npc && npc->mSceneNPCConf)
    return "NPC " + std::to_string(npc->mSceneNPCConf->serial());
  return pl->mOwner->mRoleInfo.name().empty() ? "#" + std::to_string(id) : pl->mOwner->mRoleInfo.name();
}

// What the mates' devices report, as this device shows it; the own echoes are left out.
void AutoTeamFight::OnSyncRecv(const Msg::BS::Event& ev) {
  // The listener can stay attached after the result is in, so later events are dropped here.
  if (mStage != Stage::fight) return;
  const int64_t self = TeamFightSelfId();
  switch (ev.ev()) {
    case BattleSync::BS_MOVE: {
      BattleSync::Move m;
      // mSinceMoveLog starts at kMoveLogSeconds, so the first move of a mate is logged without a
      // wait.
      if (!m.ParseFromString(ev.buf()) || !TeamFightMate(m.player()) || mSinceMoveLog < kMoveLogSeconds) return;
      mSinceMoveLog = 0;
      // The number is cut, not rounded: 12.345678 becomes "12.34".
      TeamFightLog(_Name(m.player()) + " moves toward x=" + std::to_string(m.x()).substr(0, 5));
      break;
    }
    case BattleSync::BS_HIT: {
      BattleSync::Hit h;
      // The sender is tested and not the attacker, because the hit a mate's device reports may be
      // dealt by another unit.
      if (!h.ParseFromString(ev.buf()) || !TeamFightMate(h.sender())) return;
      TeamFightLog(_Name(h.attaker()) + " hits " + _Name(h.target()) + " for " +
                   std::to_string(static_cast<int64_t>(h.damage())));
      break;
    }
    case BattleSync::BS_KILL: {
      BattleSync::Kill k;
      Battle* b = Battle::Cur();
      // The own kills are left out, and so is a victim this battle does not know. A killer of 0 is
      // logged as a plain fall.
      if (!k.ParseFromString(ev.buf()) || k.killer() == self || !b || !b->GetPlayerByID(k.player())) return;
      TeamFightLog(k.killer() ? _Name(k.killer()) + " kills " + _Name(k.player()) : _Name(k.player()) + " falls");
      break;
    }
    case BattleSync::BS_SPAWN_NPC: {
      // The host's placements; the host hears its own, which it made itself.
      BattleSync::SpawnNPC p;
      const PlayerMain* self = TeamFightSelf();
      if (!p.ParseFromString(ev.buf()) || (self && self->mSync && self->mSync->IsHost())) return;
      TeamFightLog("the host places NPC " + std::to_string(p.id()) + " at x=" + std::to_string(p.x()).substr(0, 5));
      break;
    }
    default:
      break;
  }
}

void AutoTeamFight::OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& /*lstItemGain*/) {
  // A result that arrives outside this step's own fight is ignored.
  if (mStage != Stage::fight) return;
  const int32_t st = res.status();
  mResult = ResultWord(st);
  Battle* b = Battle::Cur();
  // A digest of 0 counts as none and leaves mOutcome empty, which also drops it from the log line.
  mOutcome = b && b->nOutcomeDigest ? BattleDigest::ToHex(b->nOutcomeDigest) : std::string();
  TeamFightLog("result " + mResult + " (status " + std::to_string(st) + ")" +
               (mOutcome.empty() ? "" : ", outcome digest " + mOutcome));
  // Needed here because _InFight, which otherwise frees the keys, is no longer called once the
  // stage is result.
  _ReleaseKeys();
  mStage = Stage::result;
  mTime = 0;
}
