#pragma once
// A scripted second device of a fight for tests: its own UDP socket and KCP conversation to the
// battle-sync relay, joining a fight by its dsid and sending battle envelopes as the other
// device would, from the wire format. Pumped from the test thread; what comes back is kept.
#include <google/protobuf/message_lite.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Msg/BS.pb.h"
#include "platform/net/Kcp.h"
#include "platform/net/UdpClient.h"

namespace bstest {

class BattleSyncPeer {
 public:
  BattleSyncPeer(uint16_t relayPort, uint32_t conv, int64_t self);
  // Registers with the fight of that dsid.
  void Join(int64_t dsid);
  // One envelope from this device holding (code, record) pairs.
  void Send(const std::vector<std::pair<int32_t, const google::protobuf::MessageLite*>>& events);
  // Inputs what arrived and flushes; received envelopes go to `received`.
  void Pump();

  int64_t self = 0;
  std::vector<Msg::BS::Req> received;

 private:
  void SendFrame(const std::string& name, const std::string& body);
  net::UdpClient mUdp;
  std::unique_ptr<net::Kcp> mKcp;
  std::chrono::steady_clock::time_point mStart;
  std::vector<uint8_t> mBuf;
};

}  // namespace bstest
