#pragma once
// The ustates running on one character: adds and restarts them (one per id; a restart keeps
// its place and raises the stack count up to the configured maximum), steps them once per
// logic frame, ends them on expiry, stop conditions or request, calls their scripts, refolds
// the character's ustate attribute block whenever the set changes (never per frame) and then
// tells the character, tells listeners of each add and reports adds of a locally driven
// character to the battle link. Scripts, listeners and auras may add or remove ustates while
// a list is walked: every walk re-reads the list and tolerates it changing under it. An
// engine component on the character's object, stepped by the character, never by the engine
// (the character's mUstateMgr points at it, not owning). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actor/PlayerMain.h"
#include "actor/PlayerUstateAttr.h"
#include "combat/Ustate.h"
#include "combat/UstateEffectMgr.h"
#include "core/ListenerList.h"
#include "platform/engine/Component.h"

class UstateMgr : public engine::Component {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnUstateAdded(Ustate* us, bool bFreshNew) = 0;
  };

  explicit UstateMgr(PlayerMain* player);
  ~UstateMgr() override;

  // Puts a manager on the character's object once and points the character at it.
  static UstateMgr* CreateFor(PlayerMain* player);

  // Adds or restarts; none when the id has no configuration.
  Ustate* AddUstate(const UstateStartParam& ussp);
  // The caster counts only when it is a character; the skill index is that of the caster's
  // last battle skill. None when this manager's character is gone.
  Ustate* AddUstate(int id, float dur, float str, int overlap, PlayerMain* ocaster);
  void Update(float fTime);
  void Remove(int id);
  void RemoveAll();
  void NotifyBehit(PlayerMain* att, const PlayerHitResult& hitres);
  void NotifyPlayerStateChanged(int st_old, int st_new);

  int GetUstateCount() const { return int(lstUstate.size()); }
  // Throws std::out_of_range outside the list.
  Ustate* GetUstateByIndex(int nIndex) const;
  Ustate* Find(int id) const;
  bool UstateExist(int id) const { return Find(id) != nullptr; }
  std::string GetCurModelEffect() const;

  void AddListener(Listener* lsn) { mListener.Add(lsn); }
  void RemoveListener(Listener* lsn) { mListener.Remove(lsn); }

  // Refolds the block without telling the character.
  void RefreshUstateAttrForce() { _FoldUstateAttr(); }
  static void ResetUstateAttr(PlayerUstateAttr& attr);

  // Reports an add of a locally driven character to the battle link (id, duration, strength,
  // stack count, caster id or 0, skill index); the process wiring sets it once the battle link
  // carries fight events. Unassigned: not sent.
  static inline std::function<void(PlayerMain* pl, int32_t id, float dur, float str, int32_t overlap, int64_t caster,
                                   int32_t skidx)>
      fnSendUstate;
  // Unit states this process applied to characters, restarts included; never reset (the run's
  // summary reads it).
  static inline uint64_t nApplied = 0;

  PlayerMain* Player() const { return mPlayerHandle.Get(); }

  PlayerMain* mPlayer = nullptr;
  PlayerUstateAttr mUstateAttr;
  std::unique_ptr<UstateEffectMgr> mEffectMgr;
  // Shared so that a walk keeps the ustate it is on alive while a script removes it.
  std::vector<std::shared_ptr<Ustate>> lstUstate;
  ListenerList<Listener> mListener;

 protected:
  void OnDestroy() override;

 private:
  void _FoldUstateAttr();
  // Fold, then tell the character.
  void _Refresh();
  void _EndScript(Ustate& us);
  // Takes the ustate out of the list where it still is; false when it is gone already. It
  // stays alive until the next fold, as the block's be-hit list may still point at it.
  bool _Detach(const Ustate* us);

  engine::Handle<PlayerMain> mPlayerHandle;
  std::vector<std::shared_ptr<Ustate>> mKeepUntilFold;
  int nWalkDepth = 0;  // steps walking lstUstate now
};
