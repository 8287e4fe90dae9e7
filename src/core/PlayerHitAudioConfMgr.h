#pragma once
// The two hit-sound tables: "HitSound" (sound entries by id) and "HitSoundRef" (for each
// attacker class, the sound id to use against each target class). The hit resolution asks
// for the sound of a hit; the battle preload walks mapConf. The process instance loads
// both configuration texts on first use and keeps them; a missing text leaves its table
// empty. Malformed text never throws: numbers that do not parse read 0, a repeated id or
// attacker class and a reference line without references are logged and skipped (the
// first line wins), and reference columns beyond the header's are ignored. Main thread.
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "core/BattleAudioConf.h"
#include "core/Singleton.h"

struct HitAudioConf {
  int id = 0;
  BattleAudioConf AudioConf;
};

struct HitAudioRef {
  int targ = 0;    // target class
  int ref_id = 0;  // a HitAudioConf id
};

struct HitAudioRefLine {
  int attacker = 0;               // attacker class
  std::vector<HitAudioRef> arRef; // in the column order of the reference table
};

class PlayerHitAudioConfMgr : public Singleton<PlayerHitAudioConfMgr> {
 public:
  // Loads the given texts, the configuration texts "HitSound" and "HitSoundRef" (none: that
  // table stays empty).
  PlayerHitAudioConfMgr(std::optional<std::string_view> sHitSound, std::optional<std::string_view> sHitSoundRef);

  // The attacker's row (else row 0), the column of the target class (else the row's
  // first), the entry of that id (else entry 0); null when any of these is missing.
  const BattleAudioConf* GetHitAudio(int nAttackerCls, int nTargetCls) const;

  std::map<int, HitAudioConf> mapConf;
  std::map<int, HitAudioRefLine> mapRef;

 private:
  void _LoadHitSound(std::string_view sText);
  void _LoadHitSoundRef(std::string_view sText);
};
