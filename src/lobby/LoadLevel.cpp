/*
 * Shows the loading screen and warms the next scene's resources before switching to it. Start
 * launches crLoadLevel, which works through the preload lists in turn: audio, NPC models, NPC
 * animations, the scene's models, then effects. Each list has its own band of the progress bar,
 * and _BandStep decides when the bar has moved enough to give up a frame. The lists belong to a
 * shared singleton and are emptied once used, so the next load starts only with what is added
 * after that.
 */
#include "lobby/LoadLevel.h"

#include <cmath>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerResMgr.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "data/AudioResourceMgr.h"
#include "data/EffectResourceMgr.h"
#include "data/GameLang.h"
#include "data/SceneResMgr.h"
#include "data/TextureMgr.h"
#include "lobby/LoadLevel_PreloadResource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/TextureWidget.h"
#include "scene/GameScene.h"
#include "ui/LoadingMsgMgr.h"

namespace {
// The record belongs to the main role, so the pointer is good only while that role lives; without
// a role it is null.
const Def::Role* MainRoleRecord() {
  PlayerManager* players = PlayerManager::Cur();
  return players && players->m_MainRole ? &players->m_MainRole->mRoleInfo : nullptr;
}

// Splits at semicolons and keeps empty parts: "a;b" gives two names, "a;" gives "a" and an empty
// one, and an empty string gives one empty name.
std::vector<std::string> SplitModels(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t semi = s.find(';', start);
    out.push_back(s.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return out;
}
}  // namespace

void LoadLevel::RegisterFields(engine::ComponentTypeBuilder<LoadLevel>& b) {
  b.Field("prog", &LoadLevel::prog)
      .Field("txtContent", &LoadLevel::txtContent)
      .Field("txtTips", &LoadLevel::txtTips)
      .Field("picBG", &LoadLevel::picBG)
      .Field("arBGPath", &LoadLevel::arBGPath);
}

void LoadLevel::Start() {
  widgets::TextureWidget* bg = picBG.Get();
  // With no paths, or a texture that fails to load, the background keeps the picture it has.
  if (bg && !arBGPath.empty()) {
    const int i = engine().random().Range(0, static_cast<int>(arBGPath.size()));
    if (auto tex = TextureMgr::Instance().LoadTex(arBGPath[static_cast<size_t>(i)])) bg->SetMainTexture(tex);
  }
  StartCoroutine(crLoadLevel());
  if (widgets::Label* tips = txtTips.Get())
    tips->SetText(GameLang::GetText(1108) + LoadingMsgMgr::Instance().GetRandomMsg(MainRoleRecord()));
}

void LoadLevel::OnDestroy() {
  // A newer loading screen may already have taken sCur, and its handle must survive the end of
  // this one.
  if (sCur.Get() == this || !sCur) sCur.Reset();
}

void LoadLevel::_Show(int p, int32_t caption) {
  // The bar runs from 0 to 1, so p = 45 sets 0.45. A caption of 0 leaves the text alone, which
  // _BandStep relies on within a band.
  if (widgets::ProgressBar* bar = prog.Get()) bar->SetValue(static_cast<float>(p) / 100.0f);
  if (caption)
    if (widgets::Label* label = txtContent.Get()) label->SetText(GameLang::GetText(caption));
  if (OnProgress) OnProgress(p);
}

bool LoadLevel::_BandStep(int start, int end, size_t i, size_t n) {
  // Maps item i of n onto the band. From 10 to 20 with n = 4, the items give 10, 12.5, 15 and
  // 17.5, shown as 10, 12, 15 and 18. The caller must not pass n = 0; the loops do not, as they
  // run only for lists with entries.
  const double f = start + static_cast<double>(end - start) * static_cast<double>(i) / static_cast<double>(n);
  const int g = static_cast<int>(std::nearbyint(f));  // ties to even under the default rounding
  // True only when the whole number rises, so a long list costs at most one frame per percent
  // instead of one per item.
  if (g <= nOldProg) return false;
  nOldProg = g;
  _Show(g, 0);
  return true;
}

engine::Routine LoadLevel::crLoadLevel() {
  LogMgr::LogCacheClear();
  SceneResMgr::ResRelease();
  _Show(0, 1109);
  if (TouchTables) TouchTables();
  // Gives up a frame so that the first caption can be drawn before the heavy loading begins.
  co_await engine::NextFrame();

  LoadLevel_PreloadResource& pre = LoadLevel_PreloadResource::Instance();

  _Show(PROG_AUDIO_START, 1110);
  // Set to the band's start before each loop, as _BandStep compares against it: item 0 then causes
  // no step.
  nOldProg = PROG_AUDIO_START;
  for (size_t i = 0; i < pre.lstAudio.size(); ++i) {
    AudioResourceMgr::Instance().GetRes(pre.lstAudio[i]);
    if (_BandStep(PROG_AUDIO_START, PROG_AUDIO_ROLE, i, pre.lstAudio.size())) co_await engine::NextFrame();
  }
  pre.lstAudio.clear();
  co_await engine::NextFrame();

  _Show(PROG_AUDIO_ROLE, 1111);
  nOldProg = PROG_AUDIO_ROLE;
  for (size_t i = 0; i < pre.lstNPCRole.size(); ++i) {
    // Asked for again at each item, because frames pass inside the loop and the manager may
    // change. Without one the item is skipped, but the progress still moves.
    if (PlayerResMgr* res = PlayerResMgr::Cur()) {
      const std::string entry = pre.lstNPCRole[i];
      res->LoadRes(PlayerResMgr::eLoadType::npc_model, entry, entry);
    }
    if (_BandStep(PROG_AUDIO_ROLE, PROG_ROLE_ANM, i, pre.lstNPCRole.size())) co_await engine::NextFrame();
  }
  pre.lstNPCRole.clear();
  co_await engine::NextFrame();

  _Show(PROG_ROLE_ANM, 1112);
  nOldProg = PROG_ROLE_ANM;
  for (size_t i = 0; i < pre.lstNPCAnm.size(); ++i) {
    // Loading the animation set is what warms it: its clips come with the template.
    if (PlayerResMgr* res = PlayerResMgr::Cur()) {
      const std::string s = std::to_string(pre.lstNPCAnm[i]);
      res->LoadRes(PlayerResMgr::eLoadType::npc_anm, s, s);
    }
    if (_BandStep(PROG_ROLE_ANM, PROG_ANM_SCENE, i, pre.lstNPCAnm.size())) co_await engine::NextFrame();
  }
  pre.lstNPCAnm.clear();
  co_await engine::NextFrame();

  _Show(PROG_ANM_SCENE, 1113);
  // The models load in one call with no frame given up in between, so the bar stands still until
  // it returns.
  SceneResMgr::Instance().CacheLoadScenePrefab(SplitModels(sLevelModelName));
  _Show(PROG_SCENE_EFF, 1114);
  nOldProg = PROG_SCENE_EFF;
  lstEffInScene.clear();
  for (size_t i = 0; i < pre.lstEffect.size(); ++i) {
    if (auto tmpl = EffectResourceMgr::Instance().GetEffectPrefab(pre.lstEffect[i])) {
      // Each effect is instantiated and switched on, not just loaded, so that it is live for a
      // frame while the screen hides it.
      if (engine::GameObject* copy = engine().Instantiate(tmpl)) {
        lstEffInScene.emplace_back(copy);
        GameUtils::SetActiveRecursive(copy, true);
      }
    }
    if (_BandStep(PROG_SCENE_EFF, PROG_EFF_END, i, pre.lstEffect.size())) {
      co_await engine::NextFrame();
      // Copies gather until the bar moves, live through one frame together and are then destroyed.
      // This bounds how many exist at once when the list is long.
      for (auto& go : lstEffInScene)
        if (go) engine().Destroy(go.Get());
      lstEffInScene.clear();
    }
  }
  pre.lstEffect.clear();
  // The hero models and animation curves load with the characters themselves.
  pre.lstHeroRole.clear();
  pre.lstAnmCurve.clear();
  lstEffInScene.clear();
  co_await engine::NextFrame();

  LogMgr::Log(LogMgr::LOG_FUNCTION, "LoadLevel:" + sLevelName);
  // Without a target there is nothing to switch to: the screen stays, and so does the pause.
  if (sLevelName.empty()) co_return;
  // Runs after all preloading and just before the switch, the last point at which a hook can act
  // on the old scene.
  if (GameScene::PreProcLoadLevel) GameScene::PreProcLoadLevel();
  engine().scenes().LoadScene(sLevelName);
  if (widgets::ProgressBar* bar = prog.Get()) bar->SetValue(1.0f);
  if (OnProgress) OnProgress(PROG_EFF_END);
  // From here on this screen no longer counts as the current one.
  sCur.Reset();
  LogMgr::LogCachePrint();
}
