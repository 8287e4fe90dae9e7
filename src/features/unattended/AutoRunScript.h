#pragma once
// The automatic play driver: a component that, once a second while no wait overlay is up,
// steps its modules (login, lobby, NPC dialog, guide) in that order. It keeps its object
// across scene loads; the running one is GetCur(). Built only with CLIENT_AUTORUN.
#include <memory>
#include <vector>

#include "features/unattended/AutoRunLogger.h"
#include "features/unattended/AutoRunModule.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class AutoRunScript : public engine::Component {
 public:
  static constexpr float INTERVAL = 1.0f;

  std::vector<std::unique_ptr<AutoRunModule>> lstModules;
  AutoRunLogger mLogger;
  float fTimeEllapsSinceUpdate = 0;

  static AutoRunScript* GetCur() { return _inst.Get(); }
  static AutoRunLogger* GetLogger() { return _inst.Get() ? &_inst->mLogger : nullptr; }
  // The module of type T, none without one.
  template <class T>
  T* Module() const {
    for (const auto& m : lstModules)
      if (T* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<AutoRunScript> _inst;
};
