#pragma once
// Whether the scripted feature tutorial's form is on screen; while it is, the towns, the
// battle forms and a few panels ignore touches and back keys. Set by the Lua tutorial.
#include "core/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class FunctionGuideStatus : public Singleton<FunctionGuideStatus> {
 public:
  // None once the form's object is destroyed, whatever was stored.
  engine::GameObject* goGuideForm() const { return _goGuideForm.Get(); }
  void SetGoGuideForm(engine::GameObject* go) { _goGuideForm = go; }
  bool IsBlockingInput() const {
    engine::GameObject* go = _goGuideForm.Get();
    return go && go->activeInHierarchy();
  }

 private:
  engine::Handle<engine::GameObject> _goGuideForm;
};
