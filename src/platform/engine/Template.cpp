/*
 * Checks JSON object trees before they become templates, and converts JSON field values to engine
 * types. FromJson parses text and hands the document to FromJsonValue, which runs the recursive
 * CheckObjectNode and turns its TemplateError into a null result with a message. The helpers in
 * fields throw TemplateError on a wrong shape and leave catching it to their caller.
 */
#include "platform/engine/Template.h"

#include "platform/engine/ComponentRegistry.h"

namespace engine {

namespace {
void CheckVec3(const nlohmann::json& v, const std::string& where) {
  if (!v.is_array() || v.size() != 3) throw TemplateError(where + ": expected [x, y, z]");
  for (auto& e : v)
    if (!e.is_number()) throw TemplateError(where + ": expected numbers");
}
}  // namespace

void Template::CheckObjectNode(const nlohmann::json& node, const std::string& where) {
  if (!node.is_object()) throw TemplateError(where + ": object expected");
  if (!node.contains("name") || !node["name"].is_string()) throw TemplateError(where + ": missing \"name\"");
  // The path grows by one name per level: a root Hero with a child Sword reports errors in that
  // child under "/Hero/Sword".
  std::string here = where + "/" + node["name"].get<std::string>();
  if (node.contains("tag") && !node["tag"].is_string()) throw TemplateError(here + ": \"tag\" must be a string");
  // A number written as 8.0 is refused, since the parser stores it as a float.
  if (node.contains("layer") && !node["layer"].is_number_integer()) throw TemplateError(here + ": \"layer\" must be an integer");
  if (node.contains("active") && !node["active"].is_boolean()) throw TemplateError(here + ": \"active\" must be a boolean");
  if (node.contains("transform")) {
    const auto& t = node["transform"];
    if (!t.is_object()) throw TemplateError(here + ": \"transform\" must be an object");
    for (const char* k : {"position", "rotation", "scale"})
      if (t.contains(k)) CheckVec3(t[k], here + ".transform." + k);
  }
  if (node.contains("components")) {
    const auto& cs = node["components"];
    if (!cs.is_array()) throw TemplateError(here + ": \"components\" must be an array");
    for (auto& c : cs) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        throw TemplateError(here + ": component without \"type\"");
      if (c.contains("enabled") && !c["enabled"].is_boolean()) throw TemplateError(here + ": \"enabled\" must be a boolean");
      if (c.contains("fields") && !c["fields"].is_object()) throw TemplateError(here + ": \"fields\" must be an object");
    }
  }
  if (node.contains("children")) {
    const auto& ch = node["children"];
    if (!ch.is_array()) throw TemplateError(here + ": \"children\" must be an array");
    for (auto& c : ch) CheckObjectNode(c, here);
  }
}

std::shared_ptr<Template> Template::FromJson(std::string_view text, std::string* err) {
  // With exceptions turned off, a syntax error comes back as a discarded value rather than a
  // throw.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    if (err) *err = "template is not valid JSON";
    return nullptr;
  }
  return FromJsonValue(std::move(doc), err);
}

std::shared_ptr<Template> Template::FromJsonValue(nlohmann::json value, std::string* err) {
  try {
    CheckObjectNode(value, "");
  } catch (const TemplateError& e) {
    if (err) *err = e.what();
    return nullptr;
  }
  auto t = std::make_shared<Template>();
  // Reading the name needs no check, as CheckObjectNode has proved it is a string, but it must
  // come before value is moved away.
  t->mRootName = value["name"].get<std::string>();
  t->mJson = std::move(value);
  return t;
}

// The JSON and root name stay empty here, so callers have to test IsBuilder before relying on
// either.
std::shared_ptr<Template> Template::FromBuilder(Builder b) {
  auto t = std::make_shared<Template>();
  t->mBuilder = std::move(b);
  return t;
}

namespace fields {

float Float(const nlohmann::json& j) {
  if (!j.is_number()) throw TemplateError("expected a number");
  return j.get<float>();
}

static float At(const nlohmann::json& j, size_t i) { return Float(j.at(i)); }

Vector3 Vec3(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 3) throw TemplateError("expected [x, y, z]");
  return {At(j, 0), At(j, 1), At(j, 2)};
}

Vector2 Vec2(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 2) throw TemplateError("expected [x, y]");
  return {At(j, 0), At(j, 1)};
}

Color Col(const nlohmann::json& j) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw TemplateError("expected [r, g, b] or [r, g, b, a]");
  // Three numbers give an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
  return {At(j, 0), At(j, 1), At(j, 2), j.size() == 4 ? At(j, 3) : 1.0f};
}

// JSON null is the accepted way to say "no object" and gives nullptr; a path that find cannot
// resolve throws instead, so a mistyped reference is not mistaken for an empty one.
GameObject* Ref(const nlohmann::json& j, const ObjectLookup& find) {
  if (j.is_null()) return nullptr;
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string()) throw TemplateError("expected {\"ref\": path}");
  std::string path = j["ref"].get<std::string>();
  GameObject* go = find(path);
  if (!go) throw TemplateError("reference to missing object \"" + path + "\"");
  return go;
}

}  // namespace fields
}  // namespace engine
