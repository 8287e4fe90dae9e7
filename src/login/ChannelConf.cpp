/*
 * Answers address and channel queries from one JSON document, read at the first query and kept in
 * statics. Load fills the four default addresses and picks the block of the current operating
 * system and platform. The address getters go through Override, which prefers a command-line
 * value, then the block's value, then the default; the other queries read the block alone. Reset
 * drops all of it, so the next query reads the text again.
 */
#include "login/ChannelConf.h"

#include "core/LogMgr.h"
#include "data/ConfigMgr.h"
#include "login/PlatformInterface.h"

ChannelConf& ChannelConf::Instance() {
  static ChannelConf inst;
  if (!sLoaded) Load();
  return inst;
}

void ChannelConf::Load(std::optional<std::string> text) {
  // Set before the reading, so a missing or broken text is not fetched again at each query. A text
  // handed in by the caller counts as loaded too, and first use does not replace it.
  sLoaded = true;
  if (!text) {
    auto ta = ConfigMgr::Instance().GetConfigText("ChannelConf");
    if (!ta) {
      LogMgr::LogError(LogMgr::LOG_SYSTEM, "Channel Conf is Wrong, Please Check it!");
      return;
    }
    text = ta->text;
  }
  // With exceptions off, a broken text yields a discarded value that is no object; the return
  // below then leaves the addresses and the earlier channel block as they were.
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (!j.is_object() || j.empty()) return;
  auto str = [&](const nlohmann::json& o, const char* key, std::string& into) {
    auto it = o.find(key);
    if (it != o.end() && it->is_string()) into = it->get<std::string>();
  };
  str(j, "DefaultGateUrl", m_GateUrl);
  str(j, "BroadcastUrl", m_BroadcastUrl);
  str(j, "ResUpdateUrl", m_ResUpdateUrl);
  str(j, "ResUpdateTestUrl", m_ResUpdateTestUrl);
  m_ChannelJson.reset();
  auto os = j.find(PlatformInterface::OSName());
  if (os != j.end() && os->is_object()) {
    // Before the SDK component exists the platform is still the one this build carries.
    std::string plat = PlatformInterface::PlatformName();
    if (plat.empty()) plat = "zorvik_gh";
    auto p = os->find(plat);
    if (p != os->end() && p->is_object()) m_ChannelJson = *p;
  }
}

// Command-line addresses go as well and have to be set again afterwards.
void ChannelConf::Reset() {
  sLoaded = false;
  m_GateUrl.clear();
  m_BroadcastUrl.clear();
  m_ResUpdateUrl.clear();
  m_ResUpdateTestUrl.clear();
  m_ChannelJson.reset();
  m_CommandLine = nlohmann::json::object();
}

void ChannelConf::SetCommandLine(const std::string& key, const std::string& value) { m_CommandLine[key] = value; }

// The block's value is written into the field itself, so the public static holds the override once
// its getter has run. A command-line value is returned without touching the field. An empty or
// non-text value in the block counts as absent.
std::string ChannelConf::Override(const char* key, std::string& field) {
  Instance();
  if (auto it = m_CommandLine.find(key); it != m_CommandLine.end()) return it->get<std::string>();
  if (m_ChannelJson) {
    auto it = m_ChannelJson->find(key);
    if (it != m_ChannelJson->end() && it->is_string() && !it->get<std::string>().empty())
      field = it->get<std::string>();
  }
  return field;
}

std::string ChannelConf::GetGateURL() { return Override("gateUrl", m_GateUrl); }
std::string ChannelConf::GetBroadcastUrl() { return Override("BroadcastUrl", m_BroadcastUrl); }
std::string ChannelConf::GetResUpdatetUrl() { return Override("ResUpdateUrl", m_ResUpdateUrl); }
std::string ChannelConf::GetResUpdatetTestUrl() { return Override("ResUpdateTestUrl", m_ResUpdateTestUrl); }

std::string ChannelConf::isBT() {
  Instance();
  if (!m_ChannelJson) return {};
  auto it = m_ChannelJson->find("isBT");
  if (it == m_ChannelJson->end() || it->is_null()) return {};
  // Other JSON types come back in their JSON spelling: true gives "true", 1 gives "1".
  return it->is_string() ? it->get<std::string>() : it->dump();
}

int32_t ChannelConf::isReview() {
  Instance();
  if (!m_ChannelJson) return 0;
  auto it = m_ChannelJson->find("isReview");
  // Just a JSON integer counts; true or the text "1" gives 0.
  return it != m_ChannelJson->end() && it->is_number_integer() ? it->get<int32_t>() : 0;
}

// Failures are answered with a fixed text, so a caller cannot tell them by an empty result.
std::string ChannelConf::GetChargeConfByIdx(const std::string& idx) {
  Instance();
  if (!m_ChannelJson) return "m_ChannelJson is null";
  auto cc = m_ChannelJson->find("ChargeContent");
  if (cc == m_ChannelJson->end() || !cc->is_object()) {
    LogMgr::LogError(LogMgr::LOG_SYSTEM, "ChargeContent Conf is null, Please Check it!");
    return "chargeContent is null";
  }
  auto e = cc->find(idx);
  if (e == cc->end() || e->is_null()) {
    LogMgr::LogError(LogMgr::LOG_SYSTEM, "chargeStr is null, Please Check it!");
    return "charge str is null";
  }
  return e->is_string() ? e->get<std::string>() : e->dump();
}
