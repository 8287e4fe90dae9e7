/*
 * Opens the battle link and routes its envelopes to the current fight. DoStartAndConnect stores
 * the address and dials; a connected event leads to _Register, which tells the server the scene,
 * while a failed attempt dials again at once. DoEndAndDisconnect ends that loop by clearing the
 * stored ip.
 */
#include "battle/BSNetwork.h"

#include <exception>

#include "Msg/ChangeScene.pb.h"
#include "battle/Battle.h"
#include "battle/BattleSyncMgr.h"
#include "battle/BattleSyncRecv.h"
#include "core/LogMgr.h"
#include "net/Pack.h"

BSMsgHandler::BSMsgHandler(BSNetworkManager* manager) {
  if (manager) manager->eventHandler().RegisterHandler("Msg.BS.Req", [this](const Pack& p) { _BattleSync(p); });
}

void BSMsgHandler::_BattleSync(const Pack& pack) { HandleEnvelope(pack, true); }

void BSMsgHandler::HandleEnvelope(const Pack& pack, bool bBattleLink) {
  const auto req = pack.ParseContent<Msg::BS::Req>();
  Battle* b = Battle::Cur();
  if (!b || !b->mSyncRecv) return;
  if (bBattleLink && fnRecvFrame) fnRecvFrame(req.frame());
  b->mSyncRecv->RecvSyncPacket(req);
  // The receiver may have gone with the battle during the envelope.
  if (Battle* now = Battle::Cur(); now == b && b->mSyncRecv) {
    ++b->mSyncRecv->nRecvPackCount;
    b->mSyncRecv->nRecvPackLen += int32_t(pack.contentbuf.size());
  }
}

BSNetwork::BSNetwork() {
  mNetwork_ = std::make_unique<BSNetworkManager>();
  mNetwork_->AddEventListener(this);
  mBSMsgHandler_ = std::make_unique<BSMsgHandler>(mNetwork_.get());
  sCur = this;
}

BSNetwork::~BSNetwork() {
  // A newer BSNetwork may have taken sCur over, and its pointer must survive this destructor.
  if (sCur == this) sCur = nullptr;
  if (mNetwork_) mNetwork_->RemoveEventListener(this);
}

void BSNetwork::DoStartAndConnect(const StartParams& sp) {
  mStartParam_ = sp;
  _Connect();
}

void BSNetwork::_Connect() {
  if (mStartParam_.ip.empty()) return;
  try {
    // The old connection is closed before the new address is set, so a second start does not run
    // on the previous fight's link.
    mNetwork_->Exit(true);
    mNetwork_->ip = mStartParam_.ip;
    mNetwork_->port = mStartParam_.port;
    mNetwork_->ConnectToServer(false);
  } catch (const std::exception& e) {
    LogMgr::LogException(e);
  }
}

void BSNetwork::DoEndAndDisconnect() {
  try {
    mNetwork_->Exit(true);
  } catch (const std::exception& e) {
    LogMgr::LogException(e);
  }
  // _Connect returns at once on an empty ip, so a connectFail event that arrives after this does
  // not dial again.
  mStartParam_.ip.clear();
}

void BSNetwork::OnUpdate() {
  if (mNetwork_) mNetwork_->Update();
}

void BSNetwork::SendPack(const std::string& type, const google::protobuf::MessageLite& target) {
  if (IsConnected()) mNetwork_->SendPack(type, target);
}

bool BSNetwork::IsConnected() const { return mNetwork_ && mNetwork_->IsConnected(); }

void BSNetwork::OnNetworkEvent(BSNetworkManager::BSNetworkEvent nEvent) {
  using E = BSNetworkManager::BSNetworkEvent;
  if (nEvent == E::connected) {
    LogMgr::Log(LogMgr::LOG_NETWORK, "BS Connected");
    _Register();
  } else if (nEvent == E::connectFail) {
    LogMgr::Log(LogMgr::LOG_NETWORK, "BS Connect fail");
    _Connect();
  }
}

void BSNetwork::_Register() {
  Msg::ChangeScene::Res reg;
  // A recorded duel match overrides the scene from DoStartAndConnect; without the hook or a match
  // the stored scene is sent.
  const std::optional<int64_t> duel = fnDuelMatchScene ? fnDuelMatchScene() : std::nullopt;
  reg.set_dsid(duel ? *duel : mStartParam_.scene);
  if (IsConnected()) mNetwork_->SendPack("Msg.ChangeScene.Res", reg);
}
