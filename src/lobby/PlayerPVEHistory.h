#pragma once
// The passed-level history of the logged-in role: at most one record per scene, in the order
// the records arrived, never one with fewer stars than the stored record. Filled from the
// level list at login and by every level result; emptied on return to login while its
// listeners stay. Main thread only.
#include <cstdint>
#include <vector>

#include "Def/Level.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"

class PlayerPVEHistory : public Singleton<PlayerPVEHistory> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void OnChanged(const Def::Level& level) = 0;
  };

  // False when the stored record of the scene has more stars; else the record goes to the
  // end of the list (an equal star count replaces too) and, with `notify`, listeners hear it.
  bool AddUpdate(const Def::Level& level, bool notify);
  // The record of the scene index, or none.
  const Def::Level* FindByScene(int32_t index) const;
  // The scene of the last added record whose scene row is of category 11; 110101 when none.
  int32_t FindLastElitePVESceneID() const;

  void AddListener(Listener* lsn) { lstListener.Add(lsn); }
  void RemoveListener(Listener* lsn) { lstListener.Remove(lsn); }
  void RemoveAllListener() { lstListener.Clear(); }
  void NotifyChange(const Def::Level& level);
  // Forgets every record and keeps the listeners.
  void Clear() { lstPassedLevel.clear(); }

  std::vector<Def::Level> lstPassedLevel;

 private:
  ListenerList<Listener> lstListener;
};
