/*
 * Finds elements by name and reads their attributes as typed values. The searches at any depth
 * walk the tree through parent and sibling links, while the immediate ones scan a single sibling
 * chain. Missing nodes and attributes travel as pugixml's empty handles, so lookups can be chained
 * and tested at the end.
 */
#include "core/XmlUtils.h"

#include <string>

#include "core/GameUtils.h"

namespace {
bool IsElementNamed(const pugi::xml_node& n, std::string_view name) {
  // The type test skips text, comments and declarations; the name must match exactly, including
  // case.
  return n.type() == pugi::node_element && name == n.name();
}
}  // namespace

pugi::xml_node XmlUtils::XmlGetOneChildElement(pugi::xml_node el, std::string_view childname) {
  // Pre-order walk below `el` without recursion, so deep documents cannot exhaust the stack.
  pugi::xml_node n = el.first_child();
  while (n) {
    if (IsElementNamed(n, childname)) return n;
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != el && !n.next_sibling()) n = n.parent();
    // Climbing back to el means its subtree is done; going on would search el's own siblings.
    if (!n || n == el) break;
    n = n.next_sibling();
  }
  return {};
}

std::vector<pugi::xml_node> XmlUtils::XmlGetAllChildElements(pugi::xml_node el, std::string_view childname) {
  std::vector<pugi::xml_node> out;
  pugi::xml_node n = el.first_child();
  while (n) {
    if (IsElementNamed(n, childname)) out.push_back(n);
    // A match is descended into as well, so nested elements of the same name are all returned, the
    // outer one first.
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != el && !n.next_sibling()) n = n.parent();
    if (!n || n == el) break;
    n = n.next_sibling();
  }
  return out;
}

pugi::xml_node XmlUtils::XmlGetOneImmChild(pugi::xml_node el, std::string_view childname) {
  for (pugi::xml_node n = el.first_child(); n; n = n.next_sibling())
    if (IsElementNamed(n, childname)) return n;
  return {};
}

std::vector<pugi::xml_node> XmlUtils::XmlGetImmChild(pugi::xml_node el, std::string_view childname) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node n = el.first_child(); n; n = n.next_sibling())
    if (IsElementNamed(n, childname)) out.push_back(n);
  return out;
}

int32_t XmlUtils::XmlGetAttr_Int(pugi::xml_node el, std::string_view sAttrName, int32_t nDefault) {
  // attribute() needs a terminated string, which a string_view does not promise, hence the copy.
  pugi::xml_attribute a = el.attribute(std::string(sAttrName).c_str());
  if (!a || !*a.value()) return nDefault;
  return GameUtils::ParseInt(a.value());
}

float XmlUtils::XmlGetAttr_Float(pugi::xml_node el, std::string_view sAttrName, float fDefault) {
  pugi::xml_attribute a = el.attribute(std::string(sAttrName).c_str());
  if (!a || !*a.value()) return fDefault;
  return GameUtils::String2Float(a.value());
}

std::string_view XmlUtils::XmlGetAttr_Text(pugi::xml_node el, std::string_view sAttrName) {
  // The view points into the document, not into the temporary name; as_string gives "" for a
  // missing attribute.
  return el.attribute(std::string(sAttrName).c_str()).as_string();
}

bool XmlUtils::XmlGetAttr_Flag(pugi::xml_node el, std::string_view sAttrName) {
  // Exact comparison: "true", "01" and " 1" count as off, like a missing attribute.
  return XmlGetAttr_Text(el, sAttrName) == "1";
}
