/*
 * Checks the typed code in steps, each with its own early return, and sends it only when the
 * field, some text and a connection are all present.
 */
#include "features/economy/UIActivationCode.h"

#include "Msg/UseCDKey.pb.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "net/NetworkManager.h"
#include "ui/HUDInfo.h"

bool UIActivationCode::OnGetActivationCode() {
  widgets::InputField* inp = inpCode.Get();
  if (!inp) return false;
  const std::string& code = inp->value();
  if (code.empty()) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(100), ClientSettings::clErrorMsg);
    return false;
  }
  // Without a connection the code is dropped with a log entry, not queued, so the player has to
  // press again.
  NetworkManager* net = NetworkManager::Cur();
  if (!net) {
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "UseCDKey dropped: no game link");
    return false;
  }
  Msg::UseCDKey::Req req;
  req.set_cdkey(code);
  net->SendPack("Msg.UseCDKey.Req", req);
  return true;
}

void UIActivationCode::OnClose() { gameObject()->SetActive(false); }

// A handled name answers true even when no request went out.
bool UIActivationCode::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnGetActivationCode") {
    OnGetActivationCode();
    return true;
  }
  if (name == "OnClose") {
    OnClose();
    return true;
  }
  return false;
}
