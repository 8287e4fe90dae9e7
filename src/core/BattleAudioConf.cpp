/*
 * Fills the record from one XML element's attributes; an absent file name reads as an empty
 * string, and 1 is the probabilities' fallback.
 */
#include "core/BattleAudioConf.h"

#include "core/XmlUtils.h"

void BattleAudioConf::ParseXml(pugi::xml_node el) {
  sFile = el.attribute("file").as_string();
  sFile2 = el.attribute("file2").as_string();
  fProbability = XmlUtils::XmlGetAttr_Float(el, "prob", 1);
  fProbability2 = XmlUtils::XmlGetAttr_Float(el, "prob2", 1);
  volume = ValueRange::Parse(el.attribute("volume").as_string(), 1);
  pitch = ValueRange::Parse(el.attribute("pitch").as_string(), 1);
}
