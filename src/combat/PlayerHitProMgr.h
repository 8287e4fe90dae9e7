#pragma once
// The store of hit properties, read from the configuration text "HitPro" on first use. A
// load that meets a malformed integer keeps what it read before it, logs the failure once
// and remembers it, so later uses neither retry nor re-parse until Reload. Held rows: shared;
// a hit record keeps the property it resolved (GetHitProRow), which a reload leaves valid.
// One shared instance; main thread only.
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

  using Row = std::shared_ptr<const PlayerHitPro>;

  // The property for use within the caller's call; none when no entry has the id.
  const PlayerHitPro* GetHitPro(int nID) const;
  Row GetHitProRow(int nID) const;
  // Clears and loads again; a malformed integer throws FormatError with the entries read
  // before it kept.
  void Reload();
  // Parses one document into the store (no text fetch).
  void LoadText(std::string_view text);

  std::map<int, Row> m_mapHitPro;
  // Why the creating load failed; empty when it did not.
  std::string sLoadError;

 private:
  static inline std::unique_ptr<PlayerHitProMgr> s_Instance;
};
