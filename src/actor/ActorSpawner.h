#pragma once
// The base roster of characters that one game mode keeps alive: creates a character for a
// role record, finds characters by id, steps them each frame and after it, and drops those
// that battle code flagged (bRemoveFromMainLogic) at the end of the next Update. The roster
// owns its characters; the base removals release them at once and free them at the end of the
// frame (the end of OnLateUpdate), so a step that removes a character, itself included, never
// runs on freed memory. Main thread only; the walks re-read the list, so characters appended
// during a walk are seen by it.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "Def/Role.pb.h"
#include "actor/Player.h"

class GameMode;

class ActorSpawner {
 public:
  // Walks the roster by index, reading it afresh on every step.
  class Enumerator {
   public:
    explicit Enumerator(const ActorSpawner* owner) : mOwner(owner) {}
    // False at the end; the character read is Current().
    bool MoveNext();
    Player* Current() const { return mCur; }
    [[noreturn]] void Reset() { throw std::logic_error("ActorSpawner enumerator cannot be reset"); }

   private:
    const ActorSpawner* mOwner;
    size_t nIndex = 0;
    Player* mCur = nullptr;
  };

  ActorSpawner() = default;
  virtual ~ActorSpawner();
  ActorSpawner(const ActorSpawner&) = delete;
  ActorSpawner& operator=(const ActorSpawner&) = delete;

  // The character of the record's id, else a new scene character appended (sorted by id
  // when bEnableIDSort).
  virtual Player* Spawn(const Def::Role& role, GameMode* mode);
  // Releases every character, then empties the list.
  virtual void RemoveAllPlayer();
  // Releases and removes the character of the id (freed at the frame's end); nothing when
  // there is none.
  virtual void RemovePlayer(int64_t id);
  // Nothing unless a mode with a scene is current; steps the unflagged characters, then
  // removes the flagged ones.
  virtual void Update(float fDeltaTime);
  // Late-steps the unflagged characters (when a mode with a scene is current), then frees the
  // characters removed during the frame.
  virtual void OnLateUpdate();

  Player* GetPlayer(int64_t id) const;
  int32_t GetPlayerCount() const { return static_cast<int32_t>(mSpawneActors.size()); }
  // Throws std::out_of_range outside 0 .. count-1.
  Player* GetPlayerByIndex(int32_t index) const;
  int32_t GetActivePlayerCount() const;
  int32_t GetAlivePlayerCount() const;
  Enumerator GetEnumerator() const { return Enumerator(this); }
  void UpdatePlayersInList(float fDeltaTime);
  void ValidatePlayersInList();

  std::vector<std::unique_ptr<Player>> mSpawneActors;
  bool bEnableIDSort = false;

 protected:
  void _Sort();
  // Takes the character out of the list without releasing it; none when absent.
  std::unique_ptr<Player> _Detach(int64_t id);
  // Keeps a removed character until the frame's end.
  void _Retire(std::unique_ptr<Player> p) {
    if (p) mRetired.push_back(std::move(p));
  }

 private:
  std::vector<std::unique_ptr<Player>> mRetired;
};
