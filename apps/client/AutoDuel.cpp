/*
 * Takes one duel from the match request to the return to the town, driven from three sides. Update
 * polls the stages, OnSetEvent brings the match and OnPassLevel brings the result; Start and
 * OnDestroy register and remove the two listeners. During the fight _InFight turns positions and
 * the sync frame number into stick and button input on mHUD. It remembers what is held in mPressed
 * and mHeldChain, so every way out of the fighting has to go through _ReleaseKeys.
 */
#include "AutoDuel.h"

#include <cmath>

#include "AutoForms.h"
#include "AutoTownReturn.h"
#include "ResultFormExit.h"
#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerBattleSyncStatus.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/PlayerSkillChain.h"
#include "battle/BattleDigest.h"
#include "battle/BattleSyncMgr.h"
#include "battle/Battle_Duel.h"
#include "battle/FrameSync.h"
#include "core/LogMgr.h"
#include "features/social/MultiplayerMatchMgr.h"
#include "lobby/Lobby.h"
#include "platform/engine/Engine.h"

namespace {
void DuelLog(const std::string& text) { LogMgr::Log(LogMgr::LOG_SYSTEM, "AutoDuel: " + text); }

// 0 while there is no main role.
int64_t DuelSelfId() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->i64ID() : 0;
}

// The other fighter, down or not.
PlayerMain* DuelRival() {
  Battle* b = Battle::Cur();
  const int64_t self = DuelSelfId();
  if (!b) return nullptr;
  // NPCs are passed over, and a fighter with no HP left is still returned, because the result log
  // needs its HP too.
  for (Player* p : b->GetEnumerator())
    if (PlayerMain* pl = p ? p->PlayerComponent() : nullptr; pl && pl->GetID() != self && !dynamic_cast<NPC*>(p))
      return pl;
  return nullptr;
}

int32_t DuelHPOf(const PlayerMain* pl) {
  const float hp = pl && pl->mPlayerAttr ? pl->mPlayerAttr->GetHP() : 0.0f;
  // Converting a NaN or an infinity to an integer is undefined, so those read as 0; 87.9 reads as
  // 87.
  return std::isfinite(hp) ? static_cast<int32_t>(hp) : 0;
}
}  // namespace

void AutoDuel::Start() {
  SetEventNotifier::Instance().AddListener(this);
  PassLevelNotifier::Instance().AddListener(this);
}

void AutoDuel::OnDestroy() {
  SetEventNotifier::Instance().RemoveListener(this);
  PassLevelNotifier::Instance().RemoveListener(this);
  // The hook is static and would outlive this component.
  if (Battle_Duel::fnSyncFrameDigest) Battle_Duel::fnSyncFrameDigest = nullptr;
}

void AutoDuel::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (Held() || !town || !town->bMainRoleBuiltAlready || !PlayerManager::CurMainRoleComponent()) {
        mTime = 0;
        return;
      }
      DuelLog("looking for a duel");
      // Clears an earlier match before asking, since the time limit in the queued stage looks at
      // isMatch.
      Duel_Match::ClearSavedValues();
      MultiplayerMatchMgr::Instance().SendMatch();
      mStage = Stage::queued;
      mTime = 0;
      break;
    }
    case Stage::queued:
      if (Battle_Duel* duel = Battle_Duel::Cur()) {
        // The battle's existence starts the fight stage, not the match event, which only fills in
        // the match.
        mStage = Stage::fight;
        mTime = 0;
        // Every sync frame's digest goes to the log file, where the two devices are compared.
        Battle_Duel::fnSyncFrameDigest = [](int32_t frame, const BattleDigest::Fields& fields) {
          LogMgr::Log(LogMgr::LOG_FUNCTION, "duel digest sync frame " + std::to_string(frame) + ": " +
                                                BattleDigest::ToHex(BattleDigest::Combine(fields)) + " " +
                                                BattleDigest::FieldsText(fields));
        };
        _InFight(duel);
      } else if (mTime >= kWaitSeconds && !Duel_Match::isMatch) {
        // Reached only while no match is known. Once there is one, the stage waits on for the duel
        // to load, even beyond kWaitSeconds.
        DuelLog("no rival found; going on");
        MultiplayerMatchMgr::Instance().SendCancelMatch();
        mStage = Stage::done;
      }
      break;
    case Stage::fight:
      // Stays in this stage until OnPassLevel brings the result.
      if (Battle_Duel* duel = Battle_Duel::Cur()) _InFight(duel);
      break;
    case Stage::result:
      if (std::string shown; LeaveByResultForm(mTime, shown) != ResultExit::waiting) {
        DuelLog(shown + "; returning to the town");
        // The digests belong to this duel alone, so the hook goes as soon as the result form is
        // left.
        Battle_Duel::fnSyncFrameDigest = nullptr;
        mStage = Stage::returning;
      }
      break;
    case Stage::returning:
      if (BackInTown(DuelLog)) mStage = Stage::done;
      break;
    case Stage::done:
      break;
  }
}

void AutoDuel::OnSetEvent(const Msg::SetEvent::Res& res) {
  const bool asked = mStage == Stage::queued;
  // From the fight stage on a new match is ignored, so it cannot overwrite the data of the duel in
  // play.
  if ((!asked && mStage != Stage::wait) || res.evt() != Duel_Match::EVENT_MATCH_SUCCESS) return;
  // The athletics form keeps the match; headless, the player takes it as it comes, also one
  // it did not ask for itself.
  if (!Duel_Match::FillFromEvent(res)) return;
  // A match that was not asked for skips the town checks and SendMatch and gets a fresh clock; one
  // that was asked for keeps the clock of its request.
  if (!asked) {
    mStage = Stage::queued;
    mTime = 0;
  }
  const int64_t self = DuelSelfId();
  // The rival is whichever of the two ids is not the own one: with self 7, A 7 and B 9 it is 9.
  const int64_t rival = Duel_Match::roleAId == self ? Duel_Match::roleBId : Duel_Match::roleAId;
  DuelLog("matched against #" + std::to_string(rival) + ", the duel at " + Duel_Match::m_duel_ip + ":" +
          std::to_string(Duel_Match::m_duel_port));
}

void AutoDuel::_InFight(Battle_Duel* duel) {
  FrameSync* fs = duel->mFrameSync.get();
  if (!fs) return;
  if (duel->mState == Battle::State::not_start) {
    if (fs->nGameStartServerFrame != 0 && fs->nClientSyncFrame < 0) {
      // The sync frame is negative before the start and counts up to 0. If a pack took 0.1 s,
      // frame -25 would leave 2.5 s, logged as 3. The small deduction keeps a product just above a
      // whole number, such as 2.0001, from being rounded up to 3.
      const int32_t secs =
          static_cast<int32_t>(std::ceil(float(-fs->nClientSyncFrame) * FrameSync::SecPerFSPack() - 1e-3f));
      if (secs != mLastCount && secs > 0) {
        // Remembered so that each second is logged once, though many frames fall into it.
        mLastCount = secs;
        DuelLog("the duel starts in " + std::to_string(secs));
      }
    }
    return;
  }
  if (duel->mState == Battle::State::end) {
    _ReleaseKeys();
    return;
  }
  PlayerMain* self = PlayerManager::CurMainRoleComponent();
  // Only the first running frame logs the start.
  if (!mStarted) {
    mStarted = true;
    const PlayerMain* rival = DuelRival();
    const bool host = self && self->mSync && self->mSync->IsHost();
    DuelLog(std::string("duel start against ") +
            (rival && rival->mOwner ? rival->mOwner->mRoleInfo.name() : std::string("the rival")) +
            (host ? ", hosted by this device" : ", hosted by the rival's device"));
    DuelLog("duel start HP " + std::to_string(DuelHPOf(self)) + " and " + std::to_string(DuelHPOf(rival)));
  }
  PlayerMain* rival = DuelRival();
  // With either side down or missing there is no one to fight, and a held key would otherwise stay
  // down until the result.
  if (!self || self->IsHPZero() || !rival || rival->IsHPZero()) {
    _ReleaseKeys();
    return;
  }
  // Close in on the rival and fight within reach; the host and its rival keep different
  // tempos, so that the two sides' blows do not mirror each other.
  const int32_t sf = fs->nClientSyncFrame;
  const bool host = self->mSync && self->mSync->IsHost();
  const engine::Vector3 d = rival->GetPos() - self->GetPos();
  // Within 0.1 the direction to the rival means little, so that counts as facing it.
  const bool facing = std::fabs(d.x) < 0.1f || (d.x > 0) == (self->GetFaceX() > 0);
  const bool inReach = std::fabs(d.x) <= kReachX && std::fabs(d.z) <= kReachZ && facing;
  // Each axis steers by itself. Along x the stick is pushed until the rival is in reach, and that
  // includes facing it: with the rival close on the left and the role looking right, the push to
  // the left turns it round. Along z it rests once the distance is within kReachZ.
  mHUD.Stick(inReach ? 0.0f : (d.x > 0 ? 1.0f : -1.0f), std::fabs(d.z) <= kReachZ ? 0.0f : (d.z > 0 ? 1.0f : -1.0f));
  // A beat is this many sync frames; sf / tempo below is the number of the current beat.
  const int32_t tempo = host ? kAttackSyncFrames : kAttackSyncFrames + 4;
  // A skill chain ready to go, tried in turn; none: the attack button.
  int chain = kAttackChain;
  // A skill is looked for on every third beat, but buttons are pressed on even beats only. Beats
  // 2, 8 and 14 therefore can press a skill, while beat 5 picks one without pressing it.
  if (inReach && (sf / tempo) % 3 == 2)
    if (PlayerBattleSkillMgr* sk = self->mBattleSkills.get())
      for (int k = 1; k < sk->ChainCount(); ++k) {
        // Starts the round at a different skill on each side. With four chains the host tries 1,
        // 2, 3 and the other side 2, 3, 1; index 0 is not tried here.
        const int i = 1 + (k - 1 + (host ? 0 : 1)) % std::max(1, sk->ChainCount() - 1);
        const PlayerSkillChain* c = sk->GetChainByIndex(i);
        if (c && !c->IsEmpty() && c->GetCoolDownRemain() <= 0) {
          chain = i;
          break;
        }
      }
  const bool press = inReach && (sf / tempo) % 2 == 0;
  // The old button is let go before another is used, or it would stay held. A mHeldChain of -1
  // means that none is.
  if (chain != mHeldChain && mHeldChain >= 0) mHUD.Hold(mHeldChain, false);
  // The HUD is told only about changes, so a press lasts over the frames of its beat and is not
  // repeated each frame.
  if (press != mPressed || chain != mHeldChain) {
    // Logged only if the HUD took the press and the skill differs from the last one logged.
    if (mHUD.Hold(chain, press) && press && chain != kAttackChain && chain != mLastSkill) {
      mLastSkill = chain;
      DuelLog("uses skill chain " + std::to_string(chain));
    }
    mPressed = press;
    mHeldChain = chain;
  }
}

void AutoDuel::_ReleaseKeys() {
  mHUD.ReleaseAll();
  mPressed = false;
  // With no chain remembered, the next fighting frame counts as a change and sets its button
  // again.
  mHeldChain = -1;
}

void AutoDuel::OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& /*lstItemGain*/) {
  // The stage changes below, so a second result for the same duel is dropped here.
  if (mStage != Stage::fight) return;
  const int32_t st = res.status();
  mResult = ResultWord(st);
  Battle_Duel* duel = Battle_Duel::Cur();
  const PlayerMain* self = PlayerManager::CurMainRoleComponent();
  const PlayerMain* rival = DuelRival();
  // The battle or its frame sync may already be gone, in which case frame 0 is logged.
  const int32_t frame = duel && duel->mFrameSync ? duel->mFrameSync->nClientSyncFrame : 0;
  const int64_t self_id = DuelSelfId();
  const int64_t rival_id = rival ? rival->GetID() : 0;
  DuelLog("result " + mResult + ": winner #" + std::to_string(mResult == "win" ? self_id : rival_id) + ", HP #" +
          std::to_string(self_id) + " " + std::to_string(DuelHPOf(self)) + ", #" + std::to_string(rival_id) + " " +
          std::to_string(DuelHPOf(rival)) + " at sync frame " + std::to_string(frame));
  // _InFight is not called after this stage, so the keys have to be let go here.
  _ReleaseKeys();
  mStage = Stage::result;
  mTime = 0;
}
