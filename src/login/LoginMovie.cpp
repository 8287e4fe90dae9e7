#include "login/LoginMovie.h"

#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Video.h"
#include "ui/PlayVideo.h"

engine::Routine LoginMovie::crPlay(engine::Engine& e, std::string res) {
  engine::Handle<engine::GameObject> go = e.CreateGameObject("LoginMovie");
  engine::Handle<PlayVideo> pv = go->AddComponent<PlayVideo>();
  FunctionParamSet fps;
  fps.Set("res", res);
  pv->OnShow(fps);
  // A missing clip has already reported its end; a found one is stopped after one run.
  const float limit = pv->vclip ? pv->vclip->length + 5.0f : 0.0f;
  float waited = 0;
  while (pv && pv->vclip && waited < limit) {
    if (const engine::VideoPlayer* vp = pv->vpl.Get(); vp && vp->loopsDone() > 0) break;
    co_await engine::NextFrame();
    waited += e.time().unscaledDeltaTime;
  }
  if (PlayVideo* p = pv.Get(); p && p->vpl) p->vpl->Stop();
  while (pv && pv->vpl && pv->vpl->isPlaying()) co_await engine::NextFrame();
  co_await engine::NextFrame();  // the component reports the end and goes with its object
  if (go) e.Destroy(go.Get());
  LogMgr::Log(LogMgr::LOG_SYSTEM, "login: movie " + res + " ended");
}
