#pragma once
// The named text sets of the configuration bundles, one single instance each, filled by
// the login view: ConfigMgr from "conf.bytes" (the client's configuration texts), ConfAMgr
// from "cona.bytes" (act documents), ConfChMgr from "conch.bytes" (channel documents),
// ConfigScriptMgr from "cons.bytes" (the Lua sources). Main thread.
#include "core/Singleton.h"
#include "data/ConfTextMgr.h"

class ConfigMgr : public ConfTextMgr, public Singleton<ConfigMgr> {
 public:
  ConfigMgr() { sConfigPathInResource = "Config/"; }
  using Singleton<ConfigMgr>::Instance;

  // Direct edits of the set, for tests and tools that fill it without a bundle: replaces
  // the first text of that name (or appends one); removes every text of that name.
  void SetConfigText(std::string sName, std::string sText);
  void RemoveConfigText(std::string_view sName);
};

class ConfAMgr : public ConfTextMgr, public Singleton<ConfAMgr> {
 public:
  ConfAMgr() { sConfigPathInResource = "Config/Act/"; }
  using Singleton<ConfAMgr>::Instance;
};

class ConfChMgr : public ConfTextMgr, public Singleton<ConfChMgr> {
 public:
  ConfChMgr() { sConfigPathInResource = "Config/ChannelConf/"; }
  using Singleton<ConfChMgr>::Instance;
};

class ConfigScriptMgr : public ConfTextMgr, public Singleton<ConfigScriptMgr> {
 public:
  using Singleton<ConfigScriptMgr>::Instance;
};
