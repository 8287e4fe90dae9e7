#include "ui/UICloneUtils.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/LogMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

using nlohmann::json;

namespace {

// Nodes in the subtree of `node`, itself included.
int Size(const json& node) {
  int n = 1;
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (const json& ch : *it) n += Size(ch);
  return n;
}

// The tree a set of records was built from. A template that nobody else keeps is held as
// MessagePack only, one node after another in preorder with its children's count in place
// of its children: most objects are never cloned, and a subtree that is gets read back on
// its first clone, node by node, without the rest of the tree.
class Doc {
 public:
  Doc(const std::shared_ptr<engine::Template>& t, bool keptElsewhere) {
    if (keptElsewhere) {
      mLive = t;
    } else {
      Pack(t->Json());
      mStarts.push_back(static_cast<std::uint32_t>(mPacked.size()));
      mPacked.shrink_to_fit();
      mStarts.shrink_to_fit();
    }
  }

  // The node at preorder index `n` of the tree (0 is the root).
  const json& Node(int n) {
    if (auto it = mFound.find(n); it != mFound.end()) return *it->second;
    const json* node;
    if (mLive) {
      node = At(mLive->Json(), n);
    } else {
      size_t next = static_cast<size_t>(n);
      node = &mKept.emplace_back(Unpack(next));
    }
    mFound.emplace(n, node);
    return *node;
  }

 private:
  void Pack(const json& node) {
    json flat = json::object();
    for (const auto& [k, v] : node.items()) flat[k] = k == "children" ? json(v.size()) : v;
    mStarts.push_back(static_cast<std::uint32_t>(mPacked.size()));
    json::to_msgpack(flat, mPacked);
    if (auto it = node.find("children"); it != node.end())
      for (const json& ch : *it) Pack(ch);
  }

  // The subtree whose root is node `next`; `next` ends past it.
  json Unpack(size_t& next) {
    json node = json::from_msgpack(mPacked.begin() + mStarts[next], mPacked.begin() + mStarts[next + 1]);
    ++next;
    if (auto it = node.find("children"); it != node.end()) {
      size_t count = it->get<size_t>();
      json children = json::array();
      for (size_t i = 0; i < count; ++i) children.push_back(Unpack(next));
      *it = std::move(children);
    }
    return node;
  }

  static const json* At(const json& root, int n) {
    const json* node = &root;
    while (n > 0) {
      --n;  // steps into the first child
      const json& ch = (*node)["children"];
      size_t i = 0;
      for (int size = Size(ch[i]); n >= size; size = Size(ch[++i])) n -= size;
      node = &ch[i];
    }
    return node;
  }

  std::shared_ptr<const engine::Template> mLive;
  std::vector<std::uint8_t> mPacked;
  std::vector<std::uint32_t> mStarts;  // of each node in mPacked, and its end
  std::deque<json> mKept;
  std::unordered_map<int, const json*> mFound;
};

struct Source {
  std::shared_ptr<Doc> doc;
  int node = 0;                                 // preorder index in the doc's tree
  std::string path;                             // names from the doc's root; "" for the root
  engine::Handle<engine::GameObject> docRoot;   // the instance of the doc's root
  engine::Handle<engine::GameObject> self;
};

struct Records {
  std::unordered_map<int, Source> byId;
  size_t addsSincePrune = 0;
};

Records& R() {
  static Records r;
  return r;
}

void Prune() {
  Records& r = R();
  if (++r.addsSincePrune < std::max<size_t>(256, r.byId.size())) return;
  r.addsSincePrune = 0;
  std::erase_if(r.byId, [](const auto& kv) { return !kv.second.self; });
}

std::string ChildPath(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Walks an instance and the node it was built from (preorder index `n` in the doc's tree);
// children built from the node come first, in order, so a child whose name differs ends the
// walk of that branch.
void Record(engine::GameObject* go, const json& node, int n, const std::string& path,
            const std::shared_ptr<Doc>& doc, engine::GameObject* docRoot) {
  Prune();
  R().byId[go->GetInstanceID()] = Source{doc, n, path, docRoot, go};
  auto it = node.find("children");
  if (it == node.end() || !it->is_array()) return;
  engine::Transform* tr = go->transform();
  int at = n + 1;
  for (size_t i = 0; i < it->size() && static_cast<int>(i) < tr->childCount(); ++i) {
    const json& ch = (*it)[i];
    engine::GameObject* cgo = tr->GetChild(static_cast<int>(i))->gameObject();
    std::string name = ch["name"].get<std::string>();
    if (cgo->name() != name) break;
    Record(cgo, ch, at, ChildPath(path, name), doc, docRoot);
    at += Size(ch);
  }
}

bool IsInside(std::string_view ref, const std::string& prefix) {
  if (prefix.empty()) return true;
  if (ref == prefix) return true;
  return ref.size() > prefix.size() && ref.substr(0, prefix.size()) == prefix && ref[prefix.size()] == '/';
}

std::string Relative(std::string_view ref, const std::string& prefix) {
  if (prefix.empty()) return std::string(ref == "." ? "" : ref);
  return ref.size() > prefix.size() ? std::string(ref.substr(prefix.size() + 1)) : std::string();
}

bool IsRootRef(std::string_view ref) { return ref.empty() || ref == "."; }

// Visits every reference ({"ref": path}) inside a field value.
template <class F>
void ForEachRef(json& v, F&& f) {
  if (v.is_object()) {
    auto it = v.find("ref");
    if (it != v.end() && it->is_string()) {
      f(*it);
      return;
    }
    for (auto& [k, e] : v.items()) ForEachRef(e, f);
  } else if (v.is_array()) {
    for (auto& e : v) ForEachRef(e, f);
  }
}

struct Deferred {
  std::vector<int> objectPath;  // child indices from the clone's root
  size_t component = 0;
  std::string type, field;
  json value;                   // with the original paths
};

// Rewrites references inside the subtree to paths from the clone's root; fields that refer
// outside are taken out, to be set after creation.
void Rewrite(json& node, const std::string& prefix, std::vector<int>& at, std::vector<Deferred>& out) {
  if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
    for (size_t ci = 0; ci < comps->size(); ++ci) {
      json& c = (*comps)[ci];
      auto fields = c.find("fields");
      if (fields == c.end() || !fields->is_object()) continue;
      std::vector<std::string> outside;
      for (auto& [k, v] : fields->items()) {
        bool external = false;
        ForEachRef(v, [&](json& ref) {
          std::string p = ref.get<std::string>();
          if (prefix.empty() ? false : (IsRootRef(p) || !IsInside(p, prefix))) external = true;
        });
        if (external) {
          outside.push_back(k);
          continue;
        }
        ForEachRef(v, [&](json& ref) { ref = Relative(ref.get<std::string>(), prefix); });
      }
      for (const std::string& k : outside) {
        out.push_back({at, ci, c.value("type", std::string()), k, (*fields)[k]});
        fields->erase(k);
      }
    }
  }
  if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
    for (size_t i = 0; i < ch->size(); ++i) {
      at.push_back(static_cast<int>(i));
      Rewrite((*ch)[i], prefix, at, out);
      at.pop_back();
    }
}

engine::GameObject* FindFrom(engine::GameObject* root, std::string_view path) {
  if (!root) return nullptr;
  if (IsRootRef(path)) return root;
  engine::Transform* t = root->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

}  // namespace

engine::GameObject* UICloneUtils::Instantiate(engine::Engine& eng, const std::shared_ptr<engine::Template>& t,
                                              engine::Transform* parent) {
  if (!t) return nullptr;
  if (t->IsBuilder()) return eng.Instantiate(*t, parent);
  // Recorded before it wakes: a component that fills its lists on enable clones from it.
  // The caller's reference the only one: the template goes when the caller drops it.
  auto doc = std::make_shared<Doc>(t, t.use_count() > 1);
  return eng.Instantiate(*t, parent, [&](engine::GameObject* go) { Record(go, t->Json(), 0, "", doc, go); });
}

bool UICloneUtils::CanClone(const engine::GameObject* go) {
  if (!go) return false;
  auto it = R().byId.find(go->GetInstanceID());
  return it != R().byId.end() && it->second.self.Get() == go;
}

engine::GameObject* UICloneUtils::Clone(engine::GameObject* original, engine::Transform* parent) {
  if (!original || original->IsDestroyed()) return nullptr;
  if (!CanClone(original)) {
    LogMgr::LogError(LogMgr::LOG_UI, "Cannot clone " + original->name() + ": not made from a template");
    return nullptr;
  }
  Source src = R().byId[original->GetInstanceID()];
  const json& node = src.doc->Node(src.node);
  json copy = node;
  std::vector<int> at;
  std::vector<Deferred> deferred;
  Rewrite(copy, src.path, at, deferred);
  std::string err;
  auto t = engine::Template::FromJsonValue(std::move(copy), &err);
  if (!t) {
    LogMgr::LogError(LogMgr::LOG_UI, "Cannot clone " + original->name() + ": " + err);
    return nullptr;
  }
  engine::Engine& eng = original->engine();
  engine::GameObject* go =
      eng.Instantiate(*t, parent, [&](engine::GameObject* built) { Record(built, node, src.node, src.path, src.doc, src.docRoot.Get()); });
  if (!go) return nullptr;
  // Outside references resolve against the original's template instance, inside ones
  // against the clone.
  engine::GameObject* docRoot = src.docRoot.Get();
  engine::ObjectLookup find = [&](std::string_view p) -> engine::GameObject* {
    if (!src.path.empty() && !IsRootRef(p) && IsInside(p, src.path)) return FindFrom(go, Relative(p, src.path));
    return FindFrom(docRoot, p);
  };
  for (const Deferred& d : deferred) {
    engine::GameObject* target = go;
    for (int i : d.objectPath) {
      if (!target || i >= target->transform()->childCount()) {
        target = nullptr;
        break;
      }
      target = target->transform()->GetChild(i)->gameObject();
    }
    const engine::ComponentTypeInfo* info = eng.components().Find(d.type);
    if (!target || !info || d.component >= target->Components().size()) continue;
    auto setter = info->fields.find(d.field);
    if (setter == info->fields.end()) continue;
    engine::Component* c = target->Components()[d.component].get();
    try {
      setter->second(*c, d.value, find);
    } catch (const std::exception& e) {
      LogMgr::LogError(LogMgr::LOG_UI, "Clone of " + original->name() + ": " + d.type + "." + d.field + ": " + e.what());
    }
  }
  return go;
}
