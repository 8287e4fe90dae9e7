/*
 * Runs the hot update behind a single screen. ShowUI makes or reuses the screen and starts
 * crResUpdate, which fetches the file list, waits for bDownload when there is something to
 * download, runs the update and deactivates the object. The buttons arrive through ReceiveMessage
 * and set bDownload or quit, and Update copies the progress of ResUpdate into the widgets each
 * frame while bDownload is set.
 */
#include "login/UIAutoUpdate.h"

#include <cstdio>

#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ProgressBar.h"
#include "ui/FormKit.h"
#include "ui/UIFormRes.h"

namespace {
engine::Handle<UIAutoUpdate> gInstance;
}  // namespace

UIAutoUpdate* UIAutoUpdate::Cur() { return gInstance.Get(); }

void UIAutoUpdate::RegisterComponents(engine::ComponentRegistry& r) {
  r.Register<ResUpdate>("ResUpdate");
  r.Register<UIAutoUpdate>("UIAutoUpdate")
      .Field("txtCurInfo", &UIAutoUpdate::txtCurInfo)
      .Field("txtMemoryInfo", &UIAutoUpdate::txtMemoryInfo)
      .Field("m_NetworkType", &UIAutoUpdate::m_NetworkType)
      .Field("progTotal", &UIAutoUpdate::progTotal)
      .Field("transTip", &UIAutoUpdate::transTip)
      .Field("transProcess", &UIAutoUpdate::transProcess);
}

void UIAutoUpdate::_MakeSureUIExist() {
  if (Cur()) return;
  engine::Engine* eng = engine::Engine::Current();
  engine::GameObject* anchor = eng ? eng->Find("Anchor_Center_Up") : nullptr;
  // Without the anchor no screen is made and nothing is logged; ShowUI then returns, and
  // UILogin::crAutoUpdate goes on without an update.
  if (!anchor) return;
  engine::GameObject* go = UIFormRes::LoadUIObject("UIAutoUpdate", "Prefab/GUI/Forms/UIAutoUpdate", anchor->transform());
  if (!go) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "cannot load the update screen Prefab/GUI/Forms/UIAutoUpdate");
    return;
  }
  UIAutoUpdate* screen = go->GetComponent<UIAutoUpdate>();
  if (!screen || !go->GetComponent<ResUpdate>()) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "the update screen's template lacks UIAutoUpdate or ResUpdate");
    // A half-usable object is removed, and gInstance is set only once both components are found,
    // so crResUpdate can use ruUpdate without a test.
    eng->Destroy(go);
    return;
  }
  gInstance = screen;
}

void UIAutoUpdate::ShowUI(const FunctionParamSet*) {
  _MakeSureUIExist();
  UIAutoUpdate* screen = Cur();
  if (!screen) return;
  LogMgr::Log(LogMgr::LOG_DEBUG, "UIAutoUpdate._ShowUI");
  screen->StartCoroutine(screen->crResUpdate());
}

void UIAutoUpdate::Start() {
  if (widgets::ProgressBar* bar = progTotal.Get()) bar->SetValue(0);
  FormKit::SetText(txtCurInfo, "请稍候");
}

void UIAutoUpdate::OnDestroy() {
  // Only the registered screen clears the slot, so a screen that was never registered cannot drop
  // another one.
  if (gInstance.Get() == this) gInstance.Reset();
}

engine::Routine UIAutoUpdate::crResUpdate() {
  LogMgr::Log(LogMgr::LOG_DEBUG, "UIAutoUpdate.crResUpdate 1");
  ruUpdate = GetComponent<ResUpdate>();
  bDownload = false;
  FormKit::Show(transTip, false);
  FormKit::Show(transProcess, true);
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  LogMgr::Log(LogMgr::LOG_DEBUG, "UIAutoUpdate.crResUpdate 2");
  co_await ruUpdate->crGetUpdateInfo();
  // Bytes to mebibytes: 1572864 gives 1.5 and the text "1.50M". A single byte still counts as a
  // download, though it reads "0.00M".
  double mb = static_cast<double>(ruUpdate->lLength) / 1024.0 / 1024.0;
  if (mb > 0) {
    if (transTip && !transTip->gameObject()->activeSelf()) {
      FormKit::Show(transTip, true);
      CheckNetworkType();
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.2fM", mb);
      FormKit::SetText(txtMemoryInfo, buf);
      LogMgr::Log(LogMgr::LOG_FUNCTION, std::string("update: ") + buf + " to download over " +
                                            (m_NetworkType ? m_NetworkType->text() : std::string()));
    }
    // Sets bDownload before the loop tests it, so a headless run does not wait here at all.
    if (bAutoConfirm) OnSureToDownload();
    while (!bDownload) co_await engine::WaitForSeconds(0.1f);
  }
  co_await ruUpdate->crDoUpdate();
  gameObject()->SetActive(false);
}

void UIAutoUpdate::CheckNetworkType() {
  switch (engine().app().internetReachability) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: FormKit::SetText(m_NetworkType, "移动网络"); break;
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: FormKit::SetText(m_NetworkType, "内部网络"); break;
    case engine::NetworkReachability::NotReachable: break;
  }
}

void UIAutoUpdate::OnSureToDownload() {
  bDownload = true;
  FormKit::Show(transTip, false);
  FormKit::Show(transProcess, true);
}

void UIAutoUpdate::OnQuit() {
  // ruUpdate is null until crResUpdate has begun. Stopping the routines afterwards also ends a
  // wait for the confirmation.
  if (ruUpdate) ruUpdate->StopUpdate();
  StopAllCoroutines();
  gameObject()->SetActive(false);
  engine().Quit();
}

bool UIAutoUpdate::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnSureToDownload") OnSureToDownload();
  else if (name == "OnQuit") OnQuit();
  else return false;
  return true;
}

void UIAutoUpdate::Update() {
  // With nothing to download bDownload stays false, so the widgets keep their first texts while
  // crDoUpdate runs.
  if (!bDownload || !ruUpdate) return;
  // Percent to a fraction for the bar: 45 becomes 0.45.
  if (widgets::ProgressBar* bar = progTotal.Get()) bar->SetValue(ruUpdate->GetProgress() / 100.0f);
  int32_t prog = 0;
  std::string file;
  ruUpdate->GetFileProgress(prog, file);
  FormKit::SetText(txtCurInfo, "下载" + file + "," + std::to_string(prog));
}
