#pragma once
// A fight's incoming battle events: each envelope's events, in order, are checked against
// who may send them, applied by their code to the characters' sync status and to the fight's
// spawning, projectile, scene-event and prop services, and then offered to every listener
// when the sender belongs to the fight.
// An event whose body does not parse, or that fails the checks, is dropped alone. Owned by
// multiplayer battles; main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "Msg/BS.pb.h"
#include "core/ListenerList.h"

class Battle;
class PlayerMain;

class BattleSyncRecv {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnSyncRecv(const Msg::BS::Event& ev) = 0;
  };

  explicit BattleSyncRecv(Battle* btt_) : btt(btt_) {}

  void RecvSyncPacket(const Msg::BS::Req& pack);
  // Applies one event sent by the role `peer`; false when it was dropped.
  bool _ProcPacket(const Msg::BS::Event& ev, int64_t peer);
  void AddListener(Listener* ls) { lstListener.Add(ls); }
  void RemoveListener(Listener* ls) { lstListener.Remove(ls); }
  void RemoveAllListener() { lstListener.Clear(); }
  void Release() { RemoveAllListener(); }

  // Whether a role id belongs to the current team or match; unset, the fight's own roles count.
  static inline std::function<std::optional<bool>(int64_t)> fnIsFightMember;
  // The lockstep fight takes every event itself (event); unset, no battle runs one.
  static inline std::function<void(const Msg::BS::Event&)> fnFrameSyncProcPacket;

  Battle* btt = nullptr;
  int32_t nRecvPackCount = 0;
  int32_t nRecvPackLen = 0;
  int32_t nDropped = 0;  // events refused, for the log and the tests
  ListenerList<Listener> lstListener;

 private:
  bool _IsMember(int64_t peer) const;
  // The device `peer` drives the character: its own role, or the host for everything else.
  bool _DrivenBy(PlayerMain* pl, int64_t peer) const;
  bool _FromHost(int64_t peer) const;
  PlayerMain* _Remote(int64_t id) const;
};
