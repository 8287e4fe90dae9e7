/*
 * Instantiates screen templates under an anchor and redirects the base bundle's reference fonts to
 * the application's fonts. Init has to run before LoadBaseBundle, because the binding step reads
 * the two default font handles that Init fills. Both font sources are read through a UIRef
 * component whose object list holds the first font at index 0 and the second at index 1. The two
 * load functions are static and share the placement step, but not the bundle or font state.
 */
#include "ui/UIFormRes.h"

#include <string>

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/BundleUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Font.h"
#include "ui/UICloneUtils.h"
#include "ui/UIRef.h"

namespace {

// An inactive instance kept across scene loads, holding references for the process.
engine::GameObject* KeptInstance(engine::Engine& e, const std::shared_ptr<engine::Template>& t) {
  engine::GameObject* go = e.Instantiate(t);
  if (!go) return nullptr;
  go->SetActive(false);
  e.DontDestroyOnLoad(go);
  return go;
}

widgets::Font* FontOn(const UIRef& ref, size_t i) {
  // A UIRef may list fewer objects than asked for or hold an unset entry; both give null, as does
  // an object without a Font.
  if (i >= ref.arGo.size() || !ref.arGo[i]) return nullptr;
  return ref.arGo[i]->GetComponent<widgets::Font>();
}

// Places a new instance under the anchor keeping the template's local position and scale.
void PlaceUnder(engine::GameObject* go, engine::Transform* trAnchor) {
  engine::Transform* tr = go->transform();
  // Read before SetParent and written back after it, so the template's own offset and scale count
  // relative to the anchor whatever the reparenting did to them.
  engine::Vector3 pos = tr->localPosition();
  engine::Vector3 scale = tr->localScale();
  tr->SetParent(trAnchor, false);
  tr->SetLocalPosition(pos);
  tr->SetLocalScale(scale);
}

}  // namespace

void UIFormRes::Init() {
  // Cleared first, so the early returns below leave both fonts unset rather than tied to an older
  // instance.
  mDefaultFont.Reset();
  mDefaultFont2.Reset();
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  if (engine::GameObject* old = mRefFontObj.Get()) e->DestroyImmediate(old);
  auto t = e->resources().LoadTemplate("Prefab/GUI/RefFont");
  if (!t) return;
  engine::GameObject* go = KeptInstance(*e, t);
  mRefFontObj = go;
  UIRef* ref = go ? go->GetComponent<UIRef>() : nullptr;
  if (!ref) return;
  widgets::Font* f1 = FontOn(*ref, 0);
  widgets::Font* f2 = FontOn(*ref, 1);
  // Both or neither: a font found alone is not used.
  if (!f1 || !f2) return;
  mDefaultFont = f1;
  mDefaultFont2 = f2;
}

void UIFormRes::LoadBaseBundle(std::unique_ptr<engine::AssetBundle> ab) {
  // A null bundle changes nothing; earlier templates and bindings stay.
  if (!ab) return;
  mBaseBundle = std::move(ab);
  arUIBase.clear();
  for (const std::string& name : mBaseBundle->GetAllAssetNames()) {
    const engine::AssetBundle::Asset* a = mBaseBundle->Find(name);
    if (a->kind != engine::AssetKind::Template) continue;
    std::string err;
    // A template that fails to load is logged and left out, and the loop goes on with the others.
    if (auto t = mBaseBundle->LoadTemplate(name, &err)) arUIBase.push_back(std::move(t));
    else LogMgr::LogError(LogMgr::LOG_UI, "UIBase template " + name + ": " + err);
  }
  // Has to follow the loop, since the search for "UIRef" runs over arUIBase.
  _BindFonts();
}

void UIFormRes::_BindFonts() {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  if (engine::GameObject* old = mBaseRefObj.Get()) e->DestroyImmediate(old);
  std::shared_ptr<engine::Template> refTemplate;
  for (const auto& t : arUIBase)
    if (t->RootName() == "UIRef") refTemplate = t;  // the last one wins
  if (!refTemplate) return;
  engine::GameObject* go = KeptInstance(*e, refTemplate);
  mBaseRefObj = go;
  UIRef* ref = go ? go->GetComponent<UIRef>() : nullptr;
  if (!ref) return;
  struct Binding {
    size_t index;
    widgets::Font* app;
    const char* noApp;
    const char* noRef;
  };
  const Binding bindings[] = {
      {0, mDefaultFont.Get(), "Default Font is null", "Cant Load Default Font For Package"},
      {1, mDefaultFont2.Get(), "Default Font2 is null", "Cant Load Default Font 2 For Package"},
  };
  // The fonts are bound independently. If the UIRef lists one font and both application fonts are
  // set, index 0 is bound, while index 1 logs "Cant Load Default Font 2 For Package".
  for (const Binding& b : bindings) {
    if (!b.app) {
      LogMgr::LogError(LogMgr::LOG_UI, b.noApp);
      continue;
    }
    widgets::Font* refFont = FontOn(*ref, b.index);
    if (!refFont) {
      LogMgr::LogError(LogMgr::LOG_UI, b.noRef);
      continue;
    }
    refFont->SetReplacement(b.app);
  }
}

engine::GameObject* UIFormRes::LoadUIObject(std::string_view obj_name, std::string_view res_path,
                                            engine::Transform* trAnchor) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  // This is just a warning; the load goes ahead in that scene too.
  if (e->scenes().GetActiveScene().name == "PVE")
    LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Loading res in PVE:" + std::string(res_path));
  auto t = e->resources().LoadTemplate(res_path);
  if (!t || !trAnchor) return nullptr;
  engine::GameObject* go = UICloneUtils::Instantiate(*e, t);
  if (!go) return nullptr;
  PlaceUnder(go, trAnchor);
  go->SetName(std::string(obj_name));
  return go;
}

engine::GameObject* UIFormRes::LoadUIObjectFromBundle(std::string_view sBundle, std::string_view sRes,
                                                      engine::Transform* trAnchor) {
  if (!trAnchor) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Anchor is null at LoadUIObjectFromBundle");
    return nullptr;
  }
  // With an empty sBundle and sRes "UIDisconnectTip", the file opened is "UIDisconnectTip.bytes".
  std::string bundle(sBundle.empty() ? sRes : sBundle);
  std::shared_ptr<engine::Template> t;
  {
    auto ab = BundleUtils::BundleFromFile(bundle + ".bytes", false);
    if (!ab) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "Bundle cant be opened:" + bundle);
      return nullptr;
    }
    std::string err;
    // For a name the bundle doesn't contain, no load is tried and err stays empty, so the second
    // log line appears just when the load itself gave a reason.
    if (ab->Contains(sRes)) t = ab->LoadTemplate(sRes, &err);
    if (!t) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, TextFormat::Format("Bundle res cant be loaded:{0}.{1}", bundle, sRes));
      if (!err.empty()) LogMgr::LogError(LogMgr::LOG_FUNCTION, err);
      return nullptr;
    }
  }  // the bundle is unloaded here; the template stays
  // The engine comes from the anchor's object, not from Engine::Current() as in LoadUIObject.
  engine::GameObject* go = UICloneUtils::Instantiate(trAnchor->gameObject()->engine(), t);
  if (!go) return nullptr;
  go->SetName(std::string(sRes));
  PlaceUnder(go, trAnchor);
  return go;
}
