#pragma once
// The general argument bag: an ordered list of named values (texts, numbers, or references
// to game objects). Names are unique when the set is filled through Set and Parse, in the
// order each name was first set. The typed getters raise FormatError for a value they
// cannot convert; a missing name gives the default. Main thread only.
#include <any>
#include <cstdint>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct FunctionParam {
  // A reference to any object; its text form is empty.
  struct ObjectRef {
    std::any obj;
  };
  using Value = std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool, ObjectRef>;

  std::string name;
  Value value;

  // The text form of a value: texts as they are, numbers in the invariant format, null and
  // object references empty.
  static std::string ValueText(const Value& v);
};

class FunctionParamSet {
 public:
  FunctionParamSet() = default;
  explicit FunctionParamSet(std::string_view text) { Parse(text); }

  // "name=value" pieces separated by ';'; a piece without '=' or starting with '=' is skipped.
  void Parse(std::string_view p);
  void Set(std::string_view n, FunctionParam::Value v);
  template <class T>
  void SetObject(std::string_view n, T* obj) {
    Set(n, FunctionParam::ObjectRef{std::any(obj)});
  }
  FunctionParam::Value Get(std::string_view n, FunctionParam::Value v_default = {}) const;
  float GetF(std::string_view n, float fDef) const;
  int32_t GetI(std::string_view n, int32_t nDef) const;
  std::string GetS(std::string_view n) const;
  // The object stored under `n` when it is a T*, else null.
  template <class T>
  T* GetObject(std::string_view n) const {
    const FunctionParam* p = Find(n);
    if (!p) return nullptr;
    auto* ref = std::get_if<FunctionParam::ObjectRef>(&p->value);
    if (!ref) return nullptr;
    auto* obj = std::any_cast<T*>(&ref->obj);
    return obj ? *obj : nullptr;
  }
  std::string ToString() const;
  void MergeFrom(const FunctionParamSet& fps);
  static FunctionParamSet ParseXml(pugi::xml_node el);

  std::vector<FunctionParam> lstParam;

 private:
  const FunctionParam* Find(std::string_view n) const;
};
