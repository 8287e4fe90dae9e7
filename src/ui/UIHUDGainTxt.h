#pragma once
// The HUD's floating gain texts: queued texts spawn one at a time, 0.3 s apart, each a clone
// of goGainTxtPrefab at a world position, rising by cvMoveY and fading by cvAlpha over
// fMsgDuration seconds of game time; the oldest line leaves first, at most one per frame. No
// code of the client feeds it: templates and scripts do. Its start registers the notice
// layer's listeners and its destruction tells the notice layer. On the HUD object; main thread.
#include <deque>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui/KeyframeCurve.h"

namespace widgets {
class Label;
}

class UIHUDGainTxt : public engine::Component {
 public:
  static constexpr float kSpawnInterval = 0.3f;

  struct MsgSrc {
    std::string msg;
    engine::Vector3 globalpos;
    engine::Color cl;
  };
  struct MsgObj {
    engine::Handle<engine::GameObject> goContainer;
    engine::Handle<widgets::Label> txtMsg;
    float time = 0;
    engine::Color cl;
  };

  engine::Handle<engine::GameObject> goGainTxtPrefab;
  // The parent of the lines and the default place of a text (the template's object).
  engine::Handle<engine::GameObject> trGainTxtParent;
  float fMsgInterval = 0.3f;  // carried; the spawn interval is kSpawnInterval
  float fMsgDuration = 2.5f;
  KeyframeCurve cvMoveY{{0, 0, 0, 0}, {1, 100, 0, 0}};
  KeyframeCurve cvAlpha{{0, 1, 0, 0}, {1, 0, 0, 0}};
  std::deque<MsgObj> lstMsgObj;
  std::deque<MsgSrc> lstMsg;
  float fLastSpawnEllaps = 10;

  void ShowMsg(std::string_view msg, engine::Color cl, engine::Vector3 vGlobalPos);
  // At the parent's world position; nothing without the parent.
  void ShowMsg(std::string_view msg, engine::Color cl);

  static void RegisterFields(engine::ComponentTypeBuilder<UIHUDGainTxt>& b);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
