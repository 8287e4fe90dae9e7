#pragma once
// A form component that plays a clip of the resources into a render texture with its
// sound, loops it until skipped or stopped from outside, and reports the end to a receiver
// object (a message) and to a Lua-driven form node (a script member). Main thread.
#include <memory>
#include <string>

#include "core/FunctionParamSet.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Video.h"
#include "platform/widgets/Message.h"

class UILuaNode;

class PlayVideo : public engine::Component, public widgets::MessageReceiver {
 public:
  std::shared_ptr<engine::RenderTexture> texRenderTarget;
  engine::Handle<engine::GameObject> btnExit;
  engine::Handle<engine::GameObject> goEvent;
  engine::Handle<UILuaNode> nodeEvent;
  std::string sEvent;
  FunctionParamSet fps;
  bool bAutoDestroyOnEnd = true;
  std::shared_ptr<engine::VideoClip> vclip;
  engine::Handle<engine::VideoPlayer> vpl;
  engine::Handle<engine::AudioSource> aus;

  // Starts playback with "res" (the clip's resource path) and "NoFastForward" (1 hides skip).
  void OnShow(FunctionParamSet fps_);
  void OnPlayAgain() { OnShow(fps); }
  void OnBtnSkip();
  void PlayCGCallback();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<PlayVideo>& b);

 private:
  engine::Routine crPlay();
  void End();

  engine::RoutineHandle mPlaying;
};
