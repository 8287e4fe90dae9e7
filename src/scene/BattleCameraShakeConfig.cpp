/*
 * Fills the shake and slow-motion settings from one XML element; each call overwrites every field,
 * so an absent attribute resets its field to zero or false instead of keeping an earlier value.
 */
#include "scene/BattleCameraShakeConfig.h"

#include <string_view>

#include "core/GameUtils.h"
#include "core/XmlUtils.h"

void BattleCameraShakeConfig::ParseXml(pugi::xml_node el) {
  vShakeDir = GameUtils::String2Vector3(el.attribute("Dir").as_string());
  fShakeDuration = XmlUtils::XmlGetAttr_Float(el, "Duration", 0);
  bHideFromOther = std::string_view(el.attribute("HideFromOther").as_string()) == "1";
}

void BattleSlowMotionConfig::ParseXml(pugi::xml_node el) {
  m_fDurationSec = XmlUtils::XmlGetAttr_Float(el, "Duration", 0);
  m_fSlowRate = XmlUtils::XmlGetAttr_Float(el, "SlowRate", 0);
  m_bSmoothFade = XmlUtils::XmlGetAttr_Int(el, "Smooth", 0) != 0;
}
