/*
 * Builds one event as a JSON object and hands it to the installed poster, with 0 or empty text
 * where an id callback or the engine is absent.
 */
#include "core/RemoteLog.h"

#include <nlohmann/json.hpp>

#include "core/AppConfig.h"
#include "core/TextFormat.h"
#include "platform/engine/Engine.h"

RemoteLog::RemoteLog() {
  if (AppConfig::mChannel.fnPlatformName) sPlatformName = AppConfig::mChannel.fnPlatformName();
}

void RemoteLog::_PostLog_Quellby(std::string_view sEv, std::string_view sParam) {
  if (sPostUrl.empty() || !fnPost) return;
  engine::Engine* e = engine::Engine::Current();
  // Keeps the keys in insertion order; the plain json type would sort them.
  nlohmann::ordered_json jo;
  jo["ch"] = sPlatformName;
  jo["role"] = std::to_string(fnMainRoleId ? fnMainRoleId() : 0);
  jo["device"] = e ? e->app().deviceUniqueIdentifier : std::string();
  jo["svr"] = std::to_string(fnGateId ? fnGateId() : 0);
  jo["tm"] = TextFormat::Format("{0:F2}", e ? static_cast<float>(e->time().realtimeSinceStartup) : 0.0f);
  jo["ver"] = AppConfig::sPackageVer;
  jo["ev"] = std::string(sEv);
  jo["evp"] = std::string(sParam);
  // Invalid UTF-8 is replaced, where the default handler would throw.
  fnPost(sPostUrl, jo.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
