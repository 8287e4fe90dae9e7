#pragma once
// The store of hit properties, read from the configuration text "HitPro" on first use. A
// load that meets a malformed integer keeps what it read before it, logs the failure once
// and remembers it, so later uses neither retry nor re-parse until Reload. Held rows: none
// past a hit; each hit looks its property up again by id. One shared instance; main thread
// only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "combat/PlayerHitPro.h"

class PlayerHitProMgr {
 public:
  // The store; created and loaded on first use. Never throws: a failed first load leaves the
  // entries read before the fault and its text in sLoadError.
  static PlayerHitProMgr& Instance();
  static void DestroyInstance();

  const PlayerHitPro* GetHitPro(int nID) const;
  // Clears and loads again; a malformed integer throws FormatError with the entries read
  // before it kept.
  void Reload();
  // Parses one document into the store (no text fetch).
  void LoadText(std::string_view text);

  std::map<int, PlayerHitPro> m_mapHitPro;
  // Why the creating load failed; empty when it did not.
  std::string sLoadError;

 private:
  static inline std::unique_ptr<PlayerHitProMgr> s_Instance;
};
