#pragma once
// The Lua host. Stand-in until the script host lands: there is no Lua environment yet.
#include "core/Singleton.h"

class ScriptMgr : public Singleton<ScriptMgr> {
 public:
  void Update() {}
  void GabbageCollect() {}
  void Exit() {}
};
