#pragma once
// Public fields and methods of client classes found by name at run time, for developer
// commands and dumps. A class takes part once it is described (Describe<T>): its fields,
// each read and written as a FunctionParam value, and the names of its methods. An object is
// looked up by its dynamic class, then by the class it is passed as; a class that is not
// described has no members, and its name still comes from the type. Main thread.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "core/FunctionParamSet.h"

class ReflectionUtils {
 public:
  using Value = FunctionParam::Value;

  struct ClassMembers {
    struct Field {
      std::function<Value(const void*)> get;
      std::function<bool(void*, const Value&)> set;  // false when the value does not convert
    };
    std::map<std::string, Field, std::less<>> fields;
    std::map<std::string, bool, std::less<>> methods;
  };

  template <class T>
  class Description {
   public:
    // A public field of a number, bool or text type, of T or of a base of T.
    template <class U, class B>
    Description& Field(const std::string& name, U B::*member) {
      static_assert(std::is_base_of_v<B, T>);
      static_assert(std::is_arithmetic_v<U> || std::is_same_v<U, std::string>);
      mMembers.fields[name] = {
          [member](const void* o) -> Value { return ToValue(static_cast<const B&>(*static_cast<const T*>(o)).*member); },
          [member](void* o, const Value& v) { return FromValue(v, static_cast<B&>(*static_cast<T*>(o)).*member); }};
      return *this;
    }
    Description& Method(const std::string& name) {
      mMembers.methods[name] = true;
      return *this;
    }

   private:
    friend class ReflectionUtils;
    explicit Description(ClassMembers& m) : mMembers(m) {}
    ClassMembers& mMembers;
  };

  // Describes T (again: members are added to the earlier description).
  template <class T>
  static Description<T> Describe() {
    return Description<T>(Registry()[std::type_index(typeid(T))]);
  }

  // The class name without namespace; the empty text for none.
  template <class T>
  static std::string TypeName(const T* o) {
    if (!o) return {};
    return ShortName(Dynamic(o));
  }
  template <class T>
  static bool ObjectHasMethod(const T* o, std::string_view name) {
    const ClassMembers* m = Find(o).first;
    return m && m->methods.contains(name);
  }
  template <class T>
  static bool ObjectHasField(const T* o, std::string_view name) {
    const ClassMembers* m = Find(o).first;
    return m && m->fields.contains(name);
  }
  // The field's value; none (monostate) for an unknown field.
  template <class T>
  static Value ObjectGetMember(const T* o, std::string_view name) {
    auto [m, p] = Find(o);
    if (!m) return {};
    auto it = m->fields.find(name);
    return it == m->fields.end() ? Value{} : it->second.get(p);
  }
  // False for an unknown field or a value that does not convert to its type.
  template <class T>
  static bool ObjectSetMember(T* o, std::string_view name, const Value& v) {
    auto [m, p] = Find(o);
    if (!m) return false;
    auto it = m->fields.find(name);
    return it != m->fields.end() && it->second.set(const_cast<void*>(p), v);
  }

 private:
  template <class T>
  static const std::type_info& Dynamic(const T* o) {
    if constexpr (std::is_polymorphic_v<T>) return typeid(*o);
    else return typeid(T);
  }
  // The members and the object's address for them: the dynamic class's with the whole
  // object, else the passed class's with the pointer as given.
  template <class T>
  static std::pair<const ClassMembers*, const void*> Find(const T* o) {
    if (!o) return {nullptr, nullptr};
    if constexpr (std::is_polymorphic_v<T>)
      if (const ClassMembers* m = Lookup(typeid(*o))) return {m, dynamic_cast<const void*>(o)};
    return {Lookup(typeid(T)), o};
  }
  template <class U>
  static Value ToValue(const U& v) {
    if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, std::string> || std::is_same_v<U, float> ||
                  std::is_same_v<U, double> || std::is_same_v<U, int64_t> || std::is_same_v<U, int32_t>)
      return v;
    else if constexpr (std::is_floating_point_v<U>) return static_cast<double>(v);
    else return static_cast<int64_t>(v);
  }
  template <class U>
  static bool FromValue(const Value& v, U& out) {
    if constexpr (std::is_same_v<U, std::string>) {
      if (const auto* s = std::get_if<std::string>(&v)) {
        out = *s;
        return true;
      }
      return false;
    } else {
      return std::visit(
          [&out](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_arithmetic_v<X>) {
              out = static_cast<U>(x);
              return true;
            } else {
              return false;
            }
          },
          v);
    }
  }
  static std::map<std::type_index, ClassMembers>& Registry();
  static const ClassMembers* Lookup(const std::type_info& t);
  static std::string ShortName(const std::type_info& t);
};
