#pragma once
// Component types by name, with their fields by name, so that templates and scene files
// can create components and fill them. A field binds to a data member; supported member
// types are bool, int, int64_t, float, double, std::string, Vector2, Vector3, Color,
// std::vector of int, float or string, and references to objects of the same template:
// GameObject*, Transform*, a Component subclass pointer, or Handle<> of those. A reference
// is written {"ref": "Child/Grandchild"} (path from the template's root; "" is the root).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace engine {

// Raised while reading a template or scene file; the reader turns it into a logged error.
struct TemplateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Finds objects of the template being instantiated, by path from its root.
using ObjectLookup = std::function<GameObject*(std::string_view path)>;

namespace fields {

template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type { using type = T; };
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using type = T; };

float Float(const nlohmann::json& j);
Vector3 Vec3(const nlohmann::json& j);
Vector2 Vec2(const nlohmann::json& j);
Color Col(const nlohmann::json& j);
GameObject* Ref(const nlohmann::json& j, const ObjectLookup& find);

template <class M>
M Read(const nlohmann::json& j, const ObjectLookup& find) {
  if constexpr (std::is_same_v<M, bool>) {
    if (!j.is_boolean()) throw TemplateError("expected a boolean");
    return j.get<bool>();
  } else if constexpr (std::is_integral_v<M>) {
    if (!j.is_number_integer()) throw TemplateError("expected an integer");
    return j.get<M>();
  } else if constexpr (std::is_floating_point_v<M>) {
    return static_cast<M>(Float(j));
  } else if constexpr (std::is_same_v<M, std::string>) {
    if (!j.is_string()) throw TemplateError("expected a string");
    return j.get<std::string>();
  } else if constexpr (std::is_same_v<M, Vector3>) {
    return Vec3(j);
  } else if constexpr (std::is_same_v<M, Vector2>) {
    return Vec2(j);
  } else if constexpr (std::is_same_v<M, Color>) {
    return Col(j);
  } else if constexpr (IsVector<M>::value) {
    if (!j.is_array()) throw TemplateError("expected an array");
    M out;
    for (auto& e : j) out.push_back(Read<typename IsVector<M>::type>(e, find));
    return out;
  } else if constexpr (std::is_same_v<M, GameObject*>) {
    return Ref(j, find);
  } else if constexpr (std::is_same_v<M, Transform*>) {
    GameObject* go = Ref(j, find);
    return go ? go->transform() : nullptr;
  } else if constexpr (std::is_pointer_v<M>) {
    using C = std::remove_pointer_t<M>;
    static_assert(std::is_base_of_v<Component, C>, "unsupported field type");
    GameObject* go = Ref(j, find);
    if (!go) return nullptr;
    C* c = go->GetComponent<C>();
    if (!c) throw TemplateError("referenced object has no component of the field's type");
    return c;
  } else if constexpr (IsHandle<M>::value) {
    return M(Read<typename IsHandle<M>::type*>(j, find));
  } else {
    static_assert(sizeof(M) == 0, "unsupported field type");
  }
}

}  // namespace fields

// A type's fields sorted by name in one block: every process registers thousands of fields,
// and a tree node for each cost far more than the field itself.
class FieldTable {
 public:
  using Setter = std::function<void(Component&, const nlohmann::json&, const ObjectLookup&)>;
  using value_type = std::pair<std::string, Setter>;
  using const_iterator = std::vector<value_type>::const_iterator;

  const_iterator begin() const { return mFields.begin(); }
  const_iterator end() const { return mFields.end(); }
  size_t size() const { return mFields.size(); }
  const_iterator find(std::string_view name) const {
    auto it = LowerBound(name);
    return it != mFields.end() && it->first == name ? it : mFields.end();
  }
  // The setter of that name, added empty when it is new.
  Setter& operator[](std::string name) {
    auto it = LowerBound(name);
    if (it == mFields.end() || it->first != name) it = mFields.emplace(it, std::move(name), Setter());
    return it->second;
  }
  void clear() { mFields.clear(); }
  void shrink_to_fit() { mFields.shrink_to_fit(); }

 private:
  std::vector<value_type>::iterator LowerBound(std::string_view name) {
    return std::lower_bound(mFields.begin(), mFields.end(), name,
                            [](const value_type& f, std::string_view n) { return f.first < n; });
  }
  const_iterator LowerBound(std::string_view name) const {
    return std::lower_bound(mFields.begin(), mFields.end(), name,
                            [](const value_type& f, std::string_view n) { return f.first < n; });
  }

  std::vector<value_type> mFields;
};

struct ComponentTypeInfo {
  using Setter = FieldTable::Setter;
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  FieldTable fields;
};

template <class T>
class ComponentTypeBuilder {
 public:
  explicit ComponentTypeBuilder(ComponentTypeInfo& info) : mInfo(info) {}
  // Registration ends with the builder: the table keeps no room to grow.
  ~ComponentTypeBuilder() { mInfo.fields.shrink_to_fit(); }
  ComponentTypeBuilder(const ComponentTypeBuilder&) = default;
  ComponentTypeBuilder& operator=(const ComponentTypeBuilder&) = delete;
  template <class M, class Base>
  ComponentTypeBuilder& Field(std::string name, M Base::*member) {
    static_assert(std::is_base_of_v<Base, T>);
    mInfo.fields[std::move(name)] = [member](Component& c, const nlohmann::json& j, const ObjectLookup& find) {
      static_cast<T&>(c).*member = fields::Read<M>(j, find);
    };
    return *this;
  }
  // A field whose value the type reads itself (throwing TemplateError on a bad value).
  ComponentTypeBuilder& FieldWith(std::string name, std::function<void(T&, const nlohmann::json&)> read) {
    mInfo.fields[std::move(name)] = [read = std::move(read)](Component& c, const nlohmann::json& j,
                                                             const ObjectLookup&) { read(static_cast<T&>(c), j); };
    return *this;
  }

 private:
  ComponentTypeInfo& mInfo;
};

class ComponentRegistry {
 public:
  // Registers (or replaces) a component type; T needs a default constructor.
  template <class T>
  ComponentTypeBuilder<T> Register(std::string name) {
    auto& info = mTypes[name];
    info.name = name;
    info.create = [] { return std::make_unique<T>(); };
    info.fields.clear();
    return ComponentTypeBuilder<T>(info);
  }
  // Registers a type that describes its own fields (a static `RegisterFields(builder)`).
  template <class T>
  void RegisterWithFields(std::string name) {
    auto b = Register<T>(std::move(name));
    T::RegisterFields(b);
  }
  const ComponentTypeInfo* Find(std::string_view name) const {
    auto it = mTypes.find(name);
    return it == mTypes.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, ComponentTypeInfo, std::less<>> mTypes;
};

}  // namespace engine
