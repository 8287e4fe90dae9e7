#pragma once
// The battle link's connection object, owned by the client for the whole process: it holds
// the link manager, remembers the current fight's address and scene instance, registers the
// client with the battle server each time the link comes up, pumps the link once per frame
// and sends named messages on it. BSMsgHandler, the link's one handler, hands received
// battle envelopes to the current battle. Main thread only; failures are logged, never thrown.
#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Msg/BS.pb.h"
#include "net/BSNetworkManager.h"

class Pack;

class BSMsgHandler {
 public:
  explicit BSMsgHandler(BSNetworkManager* manager);
  void _BattleSync(const Pack& pack);
  // Both links' receive step: the current battle's receiver takes the envelope; the battle
  // link's frame number also reaches the frame clock. Throws on a body that does not parse.
  static void HandleEnvelope(const Pack& pack, bool bBattleLink);

  // The duel's frame clock takes the server frame (battle, frame); unset, no battle has one.
  static inline std::function<void(int32_t)> fnRecvFrame;
};

class BSNetwork : public BSNetworkManager::Listener {
 public:
  struct StartParams {
    std::string ip;
    int32_t port = 0;
    int64_t scene = 0;
  };

  BSNetwork();
  ~BSNetwork() override;
  BSNetwork(const BSNetwork&) = delete;
  BSNetwork& operator=(const BSNetwork&) = delete;

  // The client's link object while it exists.
  static BSNetwork* Cur() { return sCur; }

  void DoStartAndConnect(const StartParams& sp);
  void DoEndAndDisconnect();
  void OnUpdate();
  void SendPack(const std::string& type, const google::protobuf::MessageLite& target);
  bool IsConnected() const;
  void OnNetworkEvent(BSNetworkManager::BSNetworkEvent nEvent) override;

  BSNetworkManager* mNetwork() const { return mNetwork_.get(); }
  BSMsgHandler* mBSMsgHandler() const { return mBSMsgHandler_.get(); }
  const StartParams& mStartParam() const { return mStartParam_; }

  // The matched duel's scene id while a duel match is recorded.
  static inline std::function<std::optional<int64_t>()> fnDuelMatchScene;

 private:
  void _Connect();
  void _Register();

  std::unique_ptr<BSNetworkManager> mNetwork_;
  std::unique_ptr<BSMsgHandler> mBSMsgHandler_;
  StartParams mStartParam_;
  static inline BSNetwork* sCur = nullptr;
};
