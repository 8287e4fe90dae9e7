#include "login/UIAutoUpdate.h"

#include <cstdio>

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"

namespace {
UIAutoUpdate* gCur = nullptr;
}

UIAutoUpdate* UIAutoUpdate::Cur() { return gCur; }

void UIAutoUpdate::ShowUI(const FunctionParamSet*) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  if (!gCur) {
    engine::GameObject* anchor = eng->Find("Anchor_Center_Up");
    if (!anchor) return;
    engine::GameObject* go = eng->CreateGameObject("UIAutoUpdate", anchor->transform());
    go->AddComponent<ResUpdate>();
    gCur = go->AddComponent<UIAutoUpdate>();
  }
  LogMgr::Log(LogMgr::LOG_DEBUG, "UIAutoUpdate._ShowUI");
  gCur->StartCoroutine(gCur->crResUpdate());
}

void UIAutoUpdate::Start() {
  progTotal = 0;
  txtCurInfo = "请稍候";
}

void UIAutoUpdate::OnDestroy() {
  if (gCur == this) gCur = nullptr;
}

engine::Routine UIAutoUpdate::crResUpdate() {
  LogMgr::Log(LogMgr::LOG_DEBUG, "UIAutoUpdate.crResUpdate 1");
  ruUpdate = GetComponent<ResUpdate>();
  bDownload = false;
  transTipShown = false;
  transProcessShown = true;
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  LogMgr::Log(LogMgr::LOG_DEBUG, "UIAutoUpdate.crResUpdate 2");
  co_await ruUpdate->crGetUpdateInfo();
  double mb = static_cast<double>(ruUpdate->lLength) / 1024.0 / 1024.0;
  if (mb > 0) {
    if (!transTipShown) {
      transTipShown = true;
      CheckNetworkType();
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.2fM", mb);
      txtMemoryInfo = buf;
      LogMgr::Log(LogMgr::LOG_FUNCTION, "update: " + txtMemoryInfo + " to download over " + m_NetworkType);
    }
    if (bAutoConfirm) OnSureToDownload();
    while (!bDownload) co_await engine::WaitForSeconds(0.1f);
  }
  co_await ruUpdate->crDoUpdate();
  gameObject()->SetActive(false);
}

void UIAutoUpdate::CheckNetworkType() {
  // The headless device reaches its servers over the local network.
  m_NetworkType = "内部网络";
}

void UIAutoUpdate::OnSureToDownload() {
  bDownload = true;
  transTipShown = false;
  transProcessShown = true;
}

void UIAutoUpdate::OnQuit() {
  if (ruUpdate) ruUpdate->StopUpdate();
  StopAllCoroutines();
  gameObject()->SetActive(false);
  engine().Quit();
}

void UIAutoUpdate::Update() {
  if (!bDownload || !ruUpdate) return;
  progTotal = ruUpdate->GetProgress() / 100.0f;
  int32_t prog = 0;
  std::string file;
  ruUpdate->GetFileProgress(prog, file);
  txtCurInfo = "下载" + file + "," + std::to_string(prog);
}
