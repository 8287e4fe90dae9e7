/*
 * Plays a video clip on its own object and tells the receivers when it is over. OnShow loads the
 * clip and starts crPlay, which prepares the player, starts it and waits frame by frame. The end
 * of that wait and the skip button both lead to End, which may destroy the object and then calls
 * PlayCGCallback.
 */
#include "ui/PlayVideo.h"

#include "core/LogMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptObject.h"
#include "ui/UILuaBinding.h"
#include "ui/UILuaNode.h"

namespace {

lua::LuaValue ToLua(PlayVideo* pv) {
  // The static makes the class description run once, at the first conversion.
  static const bool described = [] {
    UILuaBinding::DescribeClasses();
    lua::Class<PlayVideo>("PlayVideo")
        .Base<engine::Component>()
        .Property("sEvent", &PlayVideo::sEvent)
        .Property("bAutoDestroyOnEnd", &PlayVideo::bAutoDestroyOnEnd)
        .Method("OnPlayAgain", &PlayVideo::OnPlayAgain)
        .Method("OnBtnSkip", &PlayVideo::OnBtnSkip);
    return true;
  }();
  (void)described;
  return lua::LuaValue::Object(pv);
}

}  // namespace

void PlayVideo::RegisterFields(engine::ComponentTypeBuilder<PlayVideo>& b) {
  b.Field("btnExit", &PlayVideo::btnExit)
      .Field("goEvent", &PlayVideo::goEvent)
      .Field("nodeEvent", &PlayVideo::nodeEvent)
      .Field("sEvent", &PlayVideo::sEvent)
      .Field("bAutoDestroyOnEnd", &PlayVideo::bAutoDestroyOnEnd);
}

void PlayVideo::OnShow(FunctionParamSet fps_) {
  // Kept so that OnPlayAgain can start over with the same parameters; it passes a copy, so this
  // move does not read the field it writes.
  fps = std::move(fps_);
  // A replay must stop the earlier routine, or two of them would wait on the same player and each
  // call End.
  StopCoroutine(mPlaying);
  const std::string res = fps.GetS("res");
  vclip = engine().resources().LoadVideoClip(res);
  if (!vclip) {
    LogMgr::LogError(LogMgr::LOG_SYSTEM, "Video not found:" + res);
    PlayCGCallback();  // the caller's flow goes on without the video
    return;
  }
  if (engine::GameObject* skip = btnExit.Get(); skip && fps.GetI("NoFastForward", 0) == 1) skip->SetActive(false);
  mPlaying = StartCoroutine(crPlay());
}

engine::Routine PlayVideo::crPlay() {
  // A replay finds the components added the first time and reuses them.
  vpl = gameObject()->GetComponent<engine::VideoPlayer>();
  if (!vpl) vpl = gameObject()->AddComponent<engine::VideoPlayer>();
  aus = gameObject()->GetComponent<engine::AudioSource>();
  if (!aus) aus = gameObject()->AddComponent<engine::AudioSource>();
  vpl->playOnAwake = false;
  vpl->source = engine::VideoSource::VideoClip;
  vpl->audioOutputMode = engine::VideoAudioOutputMode::Direct;
  vpl->clip = vclip;
  vpl->Prepare();
  vpl->renderMode = engine::VideoRenderMode::RenderTexture;
  vpl->targetTexture = texRenderTarget;
  // The handle is tested again on each pass, since the player can be destroyed while the routine
  // waits for a frame.
  while (vpl && !vpl->isPrepared()) {
    LogMgr::Log(LogMgr::LOG_SYSTEM, "Preparing Video");
    co_await engine::NextFrame();
  }
  if (!vpl) co_return;  // the player went with its object
  LogMgr::Log(LogMgr::LOG_SYSTEM, "Done Preparing Video");
  vpl->audioOutputMode = engine::VideoAudioOutputMode::AudioSource;
  vpl->EnableAudioTrack(0, true);
  vpl->SetTargetAudioSource(0, aus.Get());
  vpl->isLooping = true;
  vpl->Play();
  if (aus) aus->Play();
  LogMgr::Log(LogMgr::LOG_SYSTEM, "Playing Video");
  while (vpl && vpl->isPlaying()) co_await engine::NextFrame();
  End();
}

void PlayVideo::OnBtnSkip() {
  // Stopped before the player: otherwise the waiting routine would see playback end and call End a
  // second time.
  StopCoroutine(mPlaying);
  if (vpl) vpl->Stop();
  End();
}

void PlayVideo::End() {
  LogMgr::Log(LogMgr::LOG_SYSTEM, "Done Playing Video");
  // The callback below still uses this component, so Destroy must not free it at once.
  if (bAutoDestroyOnEnd) engine().Destroy(gameObject());
  PlayCGCallback();
}

void PlayVideo::PlayCGCallback() {
  LogMgr::Log(LogMgr::LOG_DEBUG, "PlayCGCallback");
  // An empty sEvent silences both receivers.
  if (sEvent.empty()) return;
  if (engine::GameObject* go = goEvent.Get()) widgets::SendMessage(go, sEvent, static_cast<engine::Component*>(this));
  if (UILuaNode* node = nodeEvent.Get(); node && node->mScrObj) node->mScrObj->CallMember(sEvent, {ToLua(this)});
}

bool PlayVideo::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBtnSkip") {
    OnBtnSkip();
    return true;
  }
  return false;
}
