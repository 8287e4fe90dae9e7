#pragma once
// An object template: a tree of objects to instantiate, from a JSON document or from code.
//
// JSON form (also the form of each entry of a scene file's "objects" array):
//   { "name": "Hero", "tag": "Player", "layer": 8, "active": true,
//     "transform": { "position": [x,y,z], "rotation": [ex,ey,ez] (degrees), "scale": [x,y,z] },
//     "components": [ { "type": "RegisteredName", "enabled": true, "fields": { ... } } ],
//     "children": [ <object>, ... ] }
// Every key but "name" is optional. The structure is checked when the template is read;
// component types and fields are checked when it is instantiated, before any hook runs,
// so a bad template gives an error and no object.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

class Engine;
class GameObject;
class Transform;

class Template {
 public:
  using Builder = std::function<GameObject*(Engine&, Transform* parent)>;

  // Reads and checks a JSON template; null with `err` set when malformed.
  static std::shared_ptr<Template> FromJson(std::string_view text, std::string* err);
  static std::shared_ptr<Template> FromJsonValue(nlohmann::json value, std::string* err);
  // A template built by code; the builder creates the objects and returns the root.
  static std::shared_ptr<Template> FromBuilder(Builder b);

  bool IsBuilder() const { return static_cast<bool>(mBuilder); }
  const nlohmann::json& Json() const { return mJson; }
  const Builder& GetBuilder() const { return mBuilder; }
  const std::string& RootName() const { return mRootName; }

  // Checks one object node of the JSON form (recursively); throws TemplateError.
  static void CheckObjectNode(const nlohmann::json& node, const std::string& where);

 private:
  nlohmann::json mJson;
  Builder mBuilder;
  std::string mRootName;
};

}  // namespace engine
