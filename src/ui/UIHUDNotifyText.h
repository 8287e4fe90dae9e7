#pragma once
// The HUD's floating notice texts: a queue without bound, spawned one per frame at most
// once more than fMsgInterval seconds have passed since the last spawn, each line cloned
// from goPrefab under trListParent, stacked upwards (newest at the bottom), scaled and
// faded by its curves over fMsgDuration seconds of game time; at most one line leaves per
// frame. On the HUD object; its destruction tells HUDInfo. Main thread.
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
class Sprite;
}  // namespace widgets

class UIHUDNotifyText : public engine::Component {
 public:
  struct MsgSrc {
    std::string msg;
    engine::Color cl;
  };
  struct MsgObj {
    engine::Handle<engine::GameObject> goContainer;
    engine::Handle<widgets::Label> txtMsg;
    engine::Handle<widgets::Sprite> picBG;
    float time = 0;
    engine::Color cl;
  };

  engine::Handle<engine::GameObject> goPrefab;
  engine::Transform* trListParent = nullptr;
  float fMsgDuration = 2.5f;
  float fMsgInterval = 0.35f;
  KeyframeCurve cvScale{{0, 1, 0, 0}, {1, 1, 0, 0}};
  KeyframeCurve cvAlpha{{0, 1, 0, 0}, {1, 0, 0, 0}};
  float fSpaceY = 30;
  float fBGAlpha = 0.5f;
  std::deque<MsgSrc> lstMsg;
  std::deque<MsgObj> lstMsgObj;
  float fLastSpawnEllaps = 10;

  void ShowMsg(std::string_view msg, engine::Color cl) {
    lstMsg.push_back({std::string(msg), cl});
    WakeUpdate();
  }

  static void RegisterFields(engine::ComponentTypeBuilder<UIHUDNotifyText>& b);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void _Spawn();
  void _Animate(float dt);
};
