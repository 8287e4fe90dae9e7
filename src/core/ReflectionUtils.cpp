/*
 * Holds the registry behind the class descriptions and shortens type names for display.
 */
#include "core/ReflectionUtils.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

std::map<std::type_index, ReflectionUtils::ClassMembers>& ReflectionUtils::Registry() {
  // Built on first use, so descriptions made during static initialisation find it ready.
  static std::map<std::type_index, ClassMembers> registry;
  return registry;
}

const ReflectionUtils::ClassMembers* ReflectionUtils::Lookup(const std::type_info& t) {
  auto& r = Registry();
  auto it = r.find(std::type_index(t));
  return it == r.end() ? nullptr : &it->second;
}

std::string ReflectionUtils::ShortName(const std::type_info& t) {
  int status = 0;
  // The demangler allocates with malloc, hence std::free; if it fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : t.name();
  // The last name outside template arguments.
  int depth = 0;
  // Separators inside angle brackets do not count: "ns::Box<a::B>" gives "Box<a::B>".
  size_t start = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    else if (name[i] == '>') --depth;
    else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') start = i + 2;
  }
  return name.substr(start);
}
