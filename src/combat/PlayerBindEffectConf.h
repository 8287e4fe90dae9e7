#pragma once
// An effect bound to a model tag point while something runs on a character (unit states),
// read from one XML element's attributes. Plain value; never throws.
#include <pugixml.hpp>
#include <string>

struct PlayerBindEffectConf {
  std::string sFile;  // effect template name
  std::string sBind;  // model tag point the effect follows

  // "file" and "bind", both texts; missing: empty.
  void ParseXml(pugi::xml_node el);
};
