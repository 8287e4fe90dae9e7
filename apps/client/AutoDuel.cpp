#include "AutoDuel.h"

#include <cmath>

#include "AutoForms.h"
#include "AutoTeamFight.h"
#include "AutoTownReturn.h"
#include "ResultFormExit.h"
#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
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

int64_t DuelSelfId() {
  const MainRole* me = PlayerManager::CurMainRole();
  return me ? me->i64ID() : 0;
}

PlayerMain* DuelRival() {
  Battle* b = Battle::Cur();
  const int64_t self = DuelSelfId();
  if (!b) return nullptr;
  for (PlayerMain* pl : b->GetAllPlayers())
    if (pl && pl->GetID() != self) return pl;
  return nullptr;
}

int32_t DuelHPOf(const PlayerMain* pl) {
  const float hp = pl && pl->mPlayerAttr ? pl->mPlayerAttr->GetHP() : 0.0f;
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
  if (Battle_Duel::fnSyncFrameDigest) Battle_Duel::fnSyncFrameDigest = nullptr;
}

bool AutoDuel::_PreviousDone() const {
  const auto* team = gameObject()->GetComponent<AutoTeamFight>();
  return !team || team->IsDone();
}

void AutoDuel::Update() {
  mTime += engine().time().deltaTime;
  switch (mStage) {
    case Stage::wait: {
      Lobby* town = Lobby::Cur();
      if (!_PreviousDone() || !town || !town->bMainRoleBuiltAlready || !PlayerManager::CurMainRoleComponent()) {
        mTime = 0;
        return;
      }
      DuelLog("looking for a duel");
      Duel_Match::ClearSavedValues();
      MultiplayerMatchMgr::Instance().SendMatch();
      mStage = Stage::queued;
      mTime = 0;
      break;
    }
    case Stage::queued:
      if (Battle_Duel* duel = Battle_Duel::Cur()) {
        mStage = Stage::fight;
        mTime = 0;
        // Every sync frame's digest goes to the log file, where the two devices are compared.
        Battle_Duel::fnSyncFrameDigest = [](int32_t frame, uint64_t digest) {
          LogMgr::Log(LogMgr::LOG_FUNCTION, "duel digest sync frame " + std::to_string(frame) + ": " +
                                                BattleDigest::ToHex(digest));
        };
        _InFight(duel);
      } else if (mTime >= kWaitSeconds && !Duel_Match::isMatch) {
        DuelLog("no rival found; going on");
        MultiplayerMatchMgr::Instance().SendCancelMatch();
        mStage = Stage::done;
      }
      break;
    case Stage::fight:
      if (Battle_Duel* duel = Battle_Duel::Cur()) _InFight(duel);
      break;
    case Stage::result:
      if (std::string shown; LeaveByResultForm(mTime, shown) != ResultExit::waiting) {
        DuelLog(shown + "; returning to the town");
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
  if (mStage != Stage::queued || res.evt() != Duel_Match::EVENT_MATCH_SUCCESS) return;
  // The athletics form keeps the match; headless, the player takes it as it comes.
  if (!Duel_Match::FillFromEvent(res)) return;
  const int64_t self = DuelSelfId();
  const int64_t rival = Duel_Match::roleAId == self ? Duel_Match::roleBId : Duel_Match::roleAId;
  DuelLog("matched against #" + std::to_string(rival) + ", the duel at " + Duel_Match::m_duel_ip + ":" +
          std::to_string(Duel_Match::m_duel_port));
}

void AutoDuel::_InFight(Battle_Duel* duel) {
  FrameSync* fs = duel->mFrameSync.get();
  if (!fs) return;
  if (duel->mState == Battle::State::not_start) {
    if (fs->nGameStartServerFrame != 0 && fs->nClientSyncFrame < 0) {
      const int32_t secs =
          static_cast<int32_t>(std::ceil(float(-fs->nClientSyncFrame) * FrameSync::SecPerFSPack() - 1e-3f));
      if (secs != mLastCount && secs > 0) {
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
  if (!mStarted) {
    mStarted = true;
    const PlayerMain* rival = DuelRival();
    const bool host = self && self->mSync && self->mSync->IsHost();
    DuelLog(std::string("duel start against ") +
            (rival && rival->mOwner ? rival->mOwner->mRoleInfo.name() : std::string("the rival")) +
            (host ? ", hosted by this device" : ", hosted by the rival's device"));
  }
  if (!self || self->IsHPZero()) {
    _ReleaseKeys();
    return;
  }
  // The scripted walk, by sync frame: toward the rival, back, up, down, still.
  const int32_t leg = (fs->nClientSyncFrame / kPatternSyncFrames) % 5;
  const PlayerMain* rival = DuelRival();
  const float toward = rival && rival->GetPos().x < self->GetPos().x ? -1.0f : 1.0f;
  const float h[5] = {toward, -toward, 0, 0, 0}, v[5] = {0, 0, 1, -1, 0};
  mHUD.Stick(h[leg], v[leg]);
  // Standing still, the attack button goes down and up in turn: the lockstep inputs carry it.
  const bool press = leg == 4 && (fs->nClientSyncFrame / kAttackSyncFrames) % 2 == 0;
  mHUD.Hold(kAttackChain, press);
}

void AutoDuel::_ReleaseKeys() { mHUD.ReleaseAll(); }

void AutoDuel::OnPassLevel(const Msg::PassLevel::Res& res, const ItemContainer& /*lstItemGain*/) {
  if (mStage != Stage::fight) return;
  const int32_t st = res.status();
  mResult = ResultWord(st);
  Battle_Duel* duel = Battle_Duel::Cur();
  const PlayerMain* self = PlayerManager::CurMainRoleComponent();
  const PlayerMain* rival = DuelRival();
  const int32_t frame = duel && duel->mFrameSync ? duel->mFrameSync->nClientSyncFrame : 0;
  const int64_t self_id = DuelSelfId();
  const int64_t rival_id = rival ? rival->GetID() : 0;
  DuelLog("result " + mResult + ": winner #" + std::to_string(mResult == "win" ? self_id : rival_id) + ", HP #" +
          std::to_string(self_id) + " " + std::to_string(DuelHPOf(self)) + ", #" + std::to_string(rival_id) + " " +
          std::to_string(DuelHPOf(rival)) + " at sync frame " + std::to_string(frame));
  _ReleaseKeys();
  mStage = Stage::result;
  mTime = 0;
}
