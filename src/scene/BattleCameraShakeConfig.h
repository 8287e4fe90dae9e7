#pragma once
// The configured camera shake and slow motion of an act, a hit or a pet, read from one XML
// element's attributes. Plain values; the readers never keep state. A malformed integer
// attribute raises FormatError (core/FormatError.h); a malformed float reads 0.
#include <pugixml.hpp>

#include "platform/engine/Math.h"

struct BattleCameraShakeConfig {
  engine::Vector3 vShakeDir;    // direction and magnitude
  float fShakeDuration = 0;     // seconds
  bool bHideFromOther = false;  // shown only when the local player's character takes part

  // "Dir" (three numbers, else zero), "Duration", "HideFromOther" (true only for "1").
  void ParseXml(pugi::xml_node el);
};

struct BattleSlowMotionConfig {
  float m_fDurationSec = 0;
  float m_fSlowRate = 0;  // time scale while it lasts
  bool m_bSmoothFade = false;

  // "Duration", "SlowRate", "Smooth" (an integer, true when not 0).
  void ParseXml(pugi::xml_node el);
};
