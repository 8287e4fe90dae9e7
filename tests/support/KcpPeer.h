#pragma once
// The battle server's side for tests: a bound UDP socket on loopback with one KCP endpoint
// (our own), pumped from the test thread. It serves the conversation of the latest client
// that spoke, taking its id from the datagram, records the messages it receives and echoes
// them back when asked. Frames are built here from the wire format, not by the client's code.
#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/net/Kcp.h"
#include "platform/net/UdpClient.h"

namespace bstest {

using Bytes = std::vector<uint8_t>;

Bytes Le32(int32_t v);
Bytes Cat(std::initializer_list<Bytes> parts);
// One frame: total length, name length, name, body.
Bytes Frame(const std::string& name, const std::string& body);
Bytes Frame(const std::string& name, const google::protobuf::MessageLite& msg);
// A KCP segment header (and data) written field by field.
Bytes Segment(uint32_t conv, uint8_t cmd, uint8_t frg, uint16_t wnd, uint32_t sn, uint32_t una, uint32_t len,
              const Bytes& data);

class KcpPeer {
 public:
  KcpPeer();
  uint16_t Port() const { return mUdp.LocalEndpoint().port; }

  // Inputs what arrived, records complete messages (echoing them when on) and flushes.
  void Pump();
  void Send(const Bytes& message);
  // A raw datagram to the client, bypassing KCP.
  void SendRaw(const Bytes& datagram);

  bool echo = false;
  std::vector<Bytes> received;
  std::vector<uint32_t> convs;  // conversations in the order they appeared
  std::optional<net::UdpEndpoint> client;

 private:
  net::UdpClient mUdp;
  std::unique_ptr<net::Kcp> mKcp;
  bool mDirty = false;
};

}  // namespace bstest
