/*
 * Reads a bound effect's two texts from one XML element.
 */
#include "combat/PlayerBindEffectConf.h"

void PlayerBindEffectConf::ParseXml(pugi::xml_node el) {
  sFile = el.attribute("file").as_string();
  sBind = el.attribute("bind").as_string();
}
