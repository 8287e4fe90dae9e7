#pragma once
// Element and attribute access with defaults for the XML configuration readers, over
// pugixml. A missing or empty attribute gives the caller's default; an integer attribute
// that is not an integer raises FormatError, a float attribute that is not a number reads 0.
#include <cstdint>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

class XmlUtils {
 public:
  // The first element named `childname` anywhere below `el` (or in a document), in
  // document order; an empty node when there is none.
  static pugi::xml_node XmlGetOneChildElement(pugi::xml_node el, std::string_view childname);
  // Every element named `childname` anywhere below `el`, in document order.
  static std::vector<pugi::xml_node> XmlGetAllChildElements(pugi::xml_node el, std::string_view childname);
  // The first direct child element of that name.
  static pugi::xml_node XmlGetOneImmChild(pugi::xml_node el, std::string_view childname);
  // Every direct child element of that name, in document order.
  static std::vector<pugi::xml_node> XmlGetImmChild(pugi::xml_node el, std::string_view childname);
  static int32_t XmlGetAttr_Int(pugi::xml_node el, std::string_view sAttrName, int32_t nDefault = 0);
  static float XmlGetAttr_Float(pugi::xml_node el, std::string_view sAttrName, float fDefault = 0);
  // The attribute's text, empty when it is missing; valid while the document lives.
  static std::string_view XmlGetAttr_Text(pugi::xml_node el, std::string_view sAttrName);
  // Whether the attribute reads "1" (the readers' on-off switches).
  static bool XmlGetAttr_Flag(pugi::xml_node el, std::string_view sAttrName);
};
