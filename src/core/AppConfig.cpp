#include "core/AppConfig.h"

#include "core/TextFormat.h"
#include "login/ChannelConf.h"
#include "login/PlatformInterface.h"
#include "platform/engine/Engine.h"

namespace {
bool TestMode() {
  engine::Engine* eng = engine::Engine::Current();
  return eng && eng->prefs().GetString("Test", "0") == "1";
}
}  // namespace

std::string AppConfig::GetUpdateWWW() {
  std::string base = TestMode() ? ChannelConf::GetResUpdatetTestUrl() + sPackageVer + "test/"
                                : ChannelConf::GetResUpdatetUrl() + sPackageVer + "/";
  return base + "android2/";
}

std::string AppConfig::GameZoneName() {
  if (TestMode()) return "pb3";
  if (!sPlatformZoneOverride.empty()) return sPlatformZoneOverride;
  return PlatformInterface::PlatformName();
}

std::string AppConfig::GetBTDesc() { return ChannelConf::isBT(); }

std::string AppConfig::FormatCurrency(int32_t cents) {
  std::string amount = cents % 100 != 0 ? TextFormat::Format("{0:F2}", static_cast<float>(cents) * 0.01f)
                                        : std::to_string(cents / 100);
  return TextFormat::Format(sCurrencyFormat, amount);
}
