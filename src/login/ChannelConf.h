#pragma once
// The channel configuration: the gate-list, notice and update addresses, with the
// overrides of this operating system and platform, from the configuration text
// "ChannelConf". A single instance, loaded on first use; the values are statics.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

class ChannelConf {
 public:
  static ChannelConf& Instance();

  static std::string GetGateURL();
  static std::string GetBroadcastUrl();
  static std::string GetResUpdatetUrl();
  static std::string GetResUpdatetTestUrl();
  static std::string isBT();
  static int32_t isReview();
  static std::string GetChargeConfByIdx(const std::string& idx);

  // Loads the document (the text "ChannelConf" when no text is given); values already set
  // stay where the document has no key.
  static void Load(std::optional<std::string> text = std::nullopt);
  // Addresses given on the command line ("gateUrl", "ResUpdateUrl", "ResUpdateTestUrl",
  // "BroadcastUrl"): they win over the document and its overrides.
  static void SetCommandLine(const std::string& key, const std::string& value);
  static void Reset();

  static inline std::string m_GateUrl;
  static inline std::string m_BroadcastUrl;
  static inline std::string m_ResUpdateUrl;
  static inline std::string m_ResUpdateTestUrl;
  static inline std::optional<nlohmann::json> m_ChannelJson;
  // The names the core used before this class.
  static inline std::string& sResUpdateUrl = m_ResUpdateUrl;
  static inline std::string& sResUpdateTestUrl = m_ResUpdateTestUrl;

 private:
  static std::string Override(const char* key, std::string& field);
  static inline bool sLoaded = false;
  static inline nlohmann::json m_CommandLine = nlohmann::json::object();
};
