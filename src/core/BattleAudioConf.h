#pragma once
// A configured battle sound: up to two files with their chances, and the ranges the volume
// and the pitch are drawn from. Read from an XML element by the hit, act, effect and
// projectile configurations; played by PubAudioPlayer::PlayBattleSound.
#include <pugixml.hpp>
#include <string>

#include "core/ValueRange.h"

struct BattleAudioConf {
  std::string sFile;
  float fProbability = 1;
  std::string sFile2;
  float fProbability2 = 1;
  ValueRange volume{1, 1};
  ValueRange pitch{1, 1};

  // Attributes "file", "prob", "file2", "prob2", "volume", "pitch"; missing or empty
  // attributes keep the defaults above (no file, chances 1, ranges 1..1). Never throws.
  void ParseXml(pugi::xml_node el);
};
