#pragma once
// A game server for tests, on loopback: plain blocking POSIX sockets driven from the test
// thread, with its own frame codec and its own keystream (RefPike), written from the wire
// format rather than from the client's code. It accepts one client at a time, reads the
// client's frames (deciphering those that carry the flag once it has sent a token) and
// writes frames plain or enciphered, whole or in pieces.
#include <google/protobuf/message_lite.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/RefPike.h"

namespace testnet {

using Bytes = std::vector<uint8_t>;

struct ClientFrame {
  std::string name;
  std::string body;
  bool enciphered = false;
  Bytes raw;  // the frame as it came over the wire

};

class TestGameServer {
 public:
  // backlog 0 and `fillBacklog` leave the accept queue full, so that a further connect
  // never completes.
  explicit TestGameServer(uint32_t genius, int backlog = 8);
  ~TestGameServer();
  TestGameServer(const TestGameServer&) = delete;
  TestGameServer& operator=(const TestGameServer&) = delete;

  uint16_t Port() const { return mPort; }
  void FillBacklog();
  // Closes the listening socket, so that connects are refused, and opens it again on the
  // same port.
  void StopListening();
  void Listen();

  // Accepts the next client (dropping the current one); false on time-out.
  bool Accept(std::chrono::milliseconds timeout = std::chrono::seconds(3));
  // Accepts the next client as a connection of its own, beside this server's and any other,
  // for a world of several clients; it cannot accept. None on time-out.
  std::unique_ptr<TestGameServer> AcceptSession(std::chrono::milliseconds timeout = std::chrono::seconds(3));
  bool HasClient() const { return mClient >= 0; }
  // The client closed its end or the connection broke (a read found no more bytes).
  bool PeerClosed() const { return mPeerClosed; }
  void CloseClient();

  // The next frame the client sent; nothing on time-out or when the client closed.
  std::optional<ClientFrame> NextFrame(std::chrono::milliseconds timeout = std::chrono::seconds(3));
  // True when the client closed its end (end of stream) within the time-out.
  bool WaitClientClosed(std::chrono::milliseconds timeout = std::chrono::seconds(3));

  // Builds a frame; enciphered frames use the server's send keystream, which exists from
  // the first SendToken with a token above 0 on this connection.
  Bytes Frame(const std::string& name, const google::protobuf::MessageLite& msg, bool encipher) {
    return Frame(name, msg.SerializeAsString(), encipher);
  }
  // A frame around any body bytes, damaged ones included.
  Bytes Frame(const std::string& name, const std::string& body, bool encipher);
  void SendBytes(const Bytes& bytes);
  void Send(const std::string& name, const google::protobuf::MessageLite& msg, bool encipher = false) {
    const std::string body = msg.SerializeAsString();
    if (fnSent) fnSent(name, body);
    SendBytes(Frame(name, body, encipher));
  }
  // Told each frame Send is about to send (its name and body); on the sending thread.
  std::function<void(const std::string&, const std::string&)> fnSent;
  // "Msg.GetToken.Res" in clear; a token above 0 also keys the server's two keystreams.
  void SendToken(int32_t token);
  // A frame around body bytes as they are, for damaged answers.
  void SendRaw(const std::string& name, const std::string& body, bool encipher);
  bool Keyed() const { return mSend != nullptr; }

 private:
  struct Accepted {};

 public:
  // A connection accepted by another server; only that server can name the tag.
  TestGameServer(uint32_t genius, int client, Accepted);

 private:
  bool ReadExact(uint8_t* dst, size_t n, std::chrono::steady_clock::time_point deadline);

  uint32_t mGenius;
  int mListen = -1;
  int mClient = -1;
  bool mPeerClosed = false;
  int mFiller = -1;
  int mBound = -1;  // the port kept while not listening
  uint16_t mPort = 0;
  std::unique_ptr<RefPike> mSend, mRecv;
};

}  // namespace testnet
