#pragma once
// An effect bound to a character's body: the effect template and the model tag point it
// follows (empty: the character's default effect anchor). Plain value, read from one
// element's attributes; missing attributes read as empty texts.
#include <pugixml.hpp>
#include <string>

struct PlayerBindEffectConf {
  std::string sFile;
  std::string sBind;

  void ParseXml(pugi::xml_node el) {
    sFile = el.attribute("file").as_string();
    sBind = el.attribute("bind").as_string();
  }
};
