#pragma once
// A force field's configuration as an act or a projectile state writes it: who it pushes,
// its box and attract point, and its push. Shared by every field made from it; read-only
// after ParseXml. A malformed integer attribute raises FormatError; floats read 0 when bad.
#include <pugixml.hpp>

#include "platform/engine/Math.h"

enum class eForceFieldTargetType { any = 0, enemy = 1, ally = 2 };
enum class eForceFieldForceType { none = 0, attract = 1, direction = 2 };

struct ForceFieldArea {
  engine::Vector2 vOffset;
  engine::Vector2 vExtends;
  engine::Vector2 vAttrCenter;
};

struct ForceFieldForceConf {
  eForceFieldForceType eType = eForceFieldForceType::none;  // none without a Force element
  float fPushScaleX = 0;                                    // units per second along world x
  float fPushScaleZ = 0;
};

struct ForceFieldConf {
  int id = 0;
  float duration = 0;  // seconds
  eForceFieldTargetType eTarget = eForceFieldTargetType::any;
  ForceFieldArea Area;
  ForceFieldForceConf ForceConf;

  // The element's "id", "duration", "target"; its first direct "Area" child ("offset",
  // "extends", "attractcenter" defaulting to the offset) and first direct "Force" child
  // ("type", "x", "z").
  static ForceFieldConf ParseXml(pugi::xml_node el);
};
