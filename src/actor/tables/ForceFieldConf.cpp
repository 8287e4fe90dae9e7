/*
 * Reads one force field element into a plain value, starting from the struct's defaults and
 * overwriting what the element and its two optional children supply.
 */
#include "actor/tables/ForceFieldConf.h"

#include <string_view>

#include "core/GameUtils.h"
#include "core/XmlUtils.h"

ForceFieldConf ForceFieldConf::ParseXml(pugi::xml_node el) {
  ForceFieldConf c;
  c.id = XmlUtils::XmlGetAttr_Int(el, "id", 0);
  c.duration = XmlUtils::XmlGetAttr_Float(el, "duration", 0);
  std::string_view target = el.attribute("target").as_string();
  // The match is exact and case-sensitive; a missing or unknown target falls back to any.
  c.eTarget = target == "ally" ? eForceFieldTargetType::ally
                               : (target == "enemy" ? eForceFieldTargetType::enemy : eForceFieldTargetType::any);
  if (pugi::xml_node area = XmlUtils::XmlGetOneImmChild(el, "Area")) {
    c.Area.vOffset = GameUtils::String2Vector2(area.attribute("offset").as_string());
    c.Area.vExtends = GameUtils::String2Vector2(area.attribute("extends").as_string());
    std::string_view center = area.attribute("attractcenter").as_string();
    // Needs vOffset read first, as it is the fallback centre.
    c.Area.vAttrCenter = center.empty() ? c.Area.vOffset : GameUtils::String2Vector2(center);
  }
  if (pugi::xml_node force = XmlUtils::XmlGetOneImmChild(el, "Force")) {
    // Once a Force element exists the type is never none: a missing or unknown type becomes
    // attract.
    c.ForceConf.eType = std::string_view(force.attribute("type").as_string()) == "direction"
                            ? eForceFieldForceType::direction
                            : eForceFieldForceType::attract;
    c.ForceConf.fPushScaleX = XmlUtils::XmlGetAttr_Float(force, "x", 0);
    c.ForceConf.fPushScaleZ = XmlUtils::XmlGetAttr_Float(force, "z", 0);
  }
  return c;
}
