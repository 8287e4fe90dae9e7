/*
 * Builds the update address, zone name and price text from constants and the channel callbacks;
 * the preference "Test" is read afresh on each call that depends on it.
 */
#include "core/AppConfig.h"

#include "core/TextFormat.h"
#include "platform/engine/Engine.h"

namespace {
bool TestMode() {
  engine::Engine* eng = engine::Engine::Current();
  return eng && eng->prefs().GetString("Test", "0") == "1";
}
std::string Read(const std::function<std::string()>& fn) { return fn ? fn() : std::string(); }
}  // namespace

std::string AppConfig::GetUpdateWWW() {
  // The test folder joins the version without a slash: "001test/android2/" against
  // "001/android2/".
  std::string base = TestMode() ? Read(mChannel.fnResUpdateTestUrl) + sPackageVer + "test/"
                                : Read(mChannel.fnResUpdateUrl) + sPackageVer + "/";
  return base + "android2/";
}

std::string AppConfig::GameZoneName() {
  // Test mode outranks the override, and the platform name counts only when the override is empty.
  if (TestMode()) return "pb3";
  if (!sPlatformZoneOverride.empty()) return sPlatformZoneOverride;
  return Read(mChannel.fnPlatformName);
}

std::string AppConfig::GetBTDesc() { return Read(mChannel.fnBTDesc); }

std::string AppConfig::FormatCurrency(int32_t cents) {
  std::string amount = cents % 100 != 0 ? TextFormat::Format("{0:F2}", static_cast<float>(cents) * 0.01f)
                                        : std::to_string(cents / 100);
  return TextFormat::Format(sCurrencyFormat, amount);
}
