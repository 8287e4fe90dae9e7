#include "platform/widgets/Toolkit.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <type_traits>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/widgets/Animation.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Atlas.h"
#include "platform/widgets/BoxCollider.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/DragDropItem.h"
#include "platform/widgets/EventListener.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/PlaySound.h"
#include "platform/widgets/ProgressBar.h"
#include "platform/widgets/Root.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Spring.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextureWidget.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/Tween.h"
#include "platform/widgets/Widget.h"

namespace widgets {

namespace {

struct State {
  std::vector<Widget*> widgets;
  std::vector<Panel*> panels;
  std::vector<BoxCollider*> colliders;
  std::vector<Camera*> cameras;
  std::vector<Font*> fonts;
  int lastPassFrame = -1;
  engine::Handle<Panel> leader;  // the panel whose LateUpdate ran the last pass
  long nextOrder = 0;
  // Scratch of Refresh, kept for its storage so that a steady frame allocates nothing.
  std::vector<Widget*> walk;
  std::vector<Panel*> order;
  std::unordered_map<Panel*, std::vector<Widget*>> members;
  // What the last membership walk depended on: while none of it changed, its answer stands.
  uint64_t listChanges = 0;
  uint64_t walkedAt[5] = {};
  int passes = 0;  // above 1 in a pass started from within another
  // Listed widgets marked as changed since the last pass, each once; and the pass's copy of it.
  std::vector<Widget*> changed, marked;
  // What the last whole pass started from: while neither these nor the panels' dirty marks moved
  // since, it left no live panel dirty and its render queues stand as they are.
  uint64_t settledAt[6] = {};
  bool settled = false;
  bool empty() const {
    return widgets.empty() && panels.empty() && colliders.empty() && cameras.empty() && fonts.empty();
  }
};

std::map<const engine::Engine*, State>& States() {
  static std::map<const engine::Engine*, State> s;
  return s;
}

State* Find(const engine::Engine& e) {
  auto& all = States();
  auto it = all.find(&e);
  return it == all.end() ? nullptr : &it->second;
}

template <class T> std::vector<T*>& ListOf(State& s);
template <> std::vector<Widget*>& ListOf<Widget>(State& s) { return s.widgets; }
template <> std::vector<Panel*>& ListOf<Panel>(State& s) { return s.panels; }
template <> std::vector<BoxCollider*>& ListOf<BoxCollider>(State& s) { return s.colliders; }
template <> std::vector<Camera*>& ListOf<Camera>(State& s) { return s.cameras; }
template <> std::vector<Font*>& ListOf<Font>(State& s) { return s.fonts; }

template <class T>
std::vector<T*> Copy(engine::Engine& e) {
  State* s = Find(e);
  return s ? ListOf<T>(*s) : std::vector<T*>{};
}

struct Hooks {
  Toolkit::AtlasLoader atlas;
  Toolkit::TextureLoader texture;
  Toolkit::Translator translator;
  engine::Handle<engine::AudioSource> sound;
};

Hooks& H() {
  static Hooks h;
  return h;
}

}  // namespace

template <class T>
long Toolkit::Add(T* obj) {
  State& s = States()[&obj->engine()];
  ListOf<T>(s).push_back(obj);
  ++s.listChanges;
  return s.nextOrder++;
}

template <class T>
void Toolkit::Remove(T* obj) {
  auto& all = States();
  auto it = all.find(&obj->engine());
  if (it == all.end()) return;
  auto& list = ListOf<T>(it->second);
  list.erase(std::remove(list.begin(), list.end(), obj), list.end());
  if constexpr (std::is_same_v<T, Widget>) {
    auto& changed = it->second.changed;
    if (obj->mQueued) changed.erase(std::remove(changed.begin(), changed.end(), obj), changed.end());
    obj->mQueued = false;
    obj->mListed = false;
  }
  ++it->second.listChanges;
  if (it->second.empty()) all.erase(it);
}

template long Toolkit::Add<Widget>(Widget*);
template long Toolkit::Add<Panel>(Panel*);
template long Toolkit::Add<BoxCollider>(BoxCollider*);
template long Toolkit::Add<Camera>(Camera*);
template long Toolkit::Add<Font>(Font*);
template void Toolkit::Remove<Widget>(Widget*);
template void Toolkit::Remove<Panel>(Panel*);
template void Toolkit::Remove<BoxCollider>(BoxCollider*);
template void Toolkit::Remove<Camera>(Camera*);
template void Toolkit::Remove<Font>(Font*);

std::vector<Widget*> Toolkit::Widgets(engine::Engine& e) { return Copy<Widget>(e); }
std::vector<Panel*> Toolkit::Panels(engine::Engine& e) { return Copy<Panel>(e); }
std::vector<BoxCollider*> Toolkit::Colliders(engine::Engine& e) { return Copy<BoxCollider>(e); }
std::vector<Camera*> Toolkit::Cameras(engine::Engine& e) { return Copy<Camera>(e); }
std::vector<Font*> Toolkit::Fonts(engine::Engine& e) { return Copy<Font>(e); }

void Toolkit::SetAtlasLoader(AtlasLoader f) { H().atlas = std::move(f); }
Atlas* Toolkit::LoadAtlas(std::string_view name) { return H().atlas && !name.empty() ? H().atlas(name) : nullptr; }
void Toolkit::SetTextureLoader(TextureLoader f) { H().texture = std::move(f); }
std::shared_ptr<Texture> Toolkit::LoadTexture(std::string_view name) {
  return H().texture && !name.empty() ? H().texture(name) : nullptr;
}
void Toolkit::SetTranslator(Translator f) { H().translator = std::move(f); }
bool Toolkit::HasTranslator() { return static_cast<bool>(H().translator); }

void Toolkit::ApplyTranslation(Translatable& t) {
  if (!H().translator) return;
  std::string original = t.TranslationGetOriginal();
  if (original.empty()) {
    original = t.TranslationGetOuput();
    t.TranslationSetOriginal(original);
  }
  if (auto out = H().translator(original)) t.TranslationSetOutput(*out);
}

void Toolkit::SetSoundSource(engine::AudioSource* s) { H().sound = s; }
engine::AudioSource* Toolkit::SoundSource() { return H().sound.Get(); }

void Toolkit::PlayControlSound(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch) {
  engine::AudioSource* s = H().sound.Get();
  if (!s || !clip) return;
  s->pitch = pitch;
  s->PlayOneShot(clip, volume);
}

void Toolkit::ResetHooks() { H() = Hooks{}; }

void Toolkit::Queue(Widget* w) {
  if (w->mQueued || !w->mListed) return;
  if (State* s = Find(w->engine())) {
    s->changed.push_back(w);
    w->mQueued = true;
  }
}

Panel* Toolkit::FoundPanel(Widget* w) {
  const uint64_t h = engine::GameObject::HierarchyChanges(), n = Panel::Changes();
  Panel* p = w->mFoundPanel.Get();
  // A kept panel destroyed since (also one never awoken) is asked again too.
  if (w->mFoundAtHierarchy == h && w->mFoundAtPanels == n && (p || !w->mFoundAny)) return p;
  p = Panel::Find(w->transform());
  w->mFoundPanel = p;
  w->mFoundAny = p != nullptr;
  w->mFoundAtHierarchy = h;
  w->mFoundAtPanels = n;
  return p;
}

void Toolkit::Refresh(engine::Engine& e) {
  State* s = Find(e);
  if (!s) return;
  const uint64_t now[6] = {engine::GameObject::HierarchyChanges(), engine::Component::EnableChanges(), Panel::Changes(),
                           Widget::Changes(), s->listChanges, Panel::DirtyMarks()};
  if (s->settled && s->passes == 0 && std::equal(std::begin(now), std::end(now), std::begin(s->settledAt))) return;
  // Membership and fills. The scratch is moved out, so that a nested pass has its own.
  std::vector<Widget*> walk = std::exchange(s->walk, {});
  std::vector<Panel*> order = std::exchange(s->order, {});
  std::unordered_map<Panel*, std::vector<Widget*>> members = std::exchange(s->members, {});
  // An idle frame changes none of what membership and fills read: the last walk's members stand.
  ++s->passes;
  const bool walked = s->passes > 1 || !std::equal(std::begin(now), std::begin(now) + 5, std::begin(s->walkedAt));
  // When only marks moved, every widget keeps its panel: the marked ones are filled, in the
  // walk's order (the list's is creation order), and the members stand.
  bool whole = walked && (s->passes > 1 || now[0] != s->walkedAt[0] || now[1] != s->walkedAt[1] ||
                          now[2] != s->walkedAt[2] || now[4] != s->walkedAt[4]);
  std::vector<Widget*> marked = std::exchange(s->marked, {});
  marked.swap(s->changed);
  for (Widget* w : marked) w->mQueued = false;
  if (walked && !whole) {
    std::sort(marked.begin(), marked.end(), [](const Widget* a, const Widget* b) { return a->mOrder < b->mOrder; });
    for (Widget* w : marked) {
      Panel* p = w->isActiveAndEnabled() ? FoundPanel(w) : nullptr;
      if (p != w->mDrawnPanel.Get()) {
        whole = true;  // not while those counters stand; the whole walk then
        break;
      }
      if (p && w->mChanged) {
        w->Fill();
        p->SetDirty();
      }
    }
  }
  marked.clear();
  if (whole) {
    if (members.size() > s->panels.size() + 16) members.clear();  // panels gone since
    for (auto& entry : members) entry.second.clear();
    walk.assign(s->widgets.begin(), s->widgets.end());
    for (Widget* w : walk) {
      Panel* p = w->isActiveAndEnabled() ? FoundPanel(w) : nullptr;
      Panel* old = w->mDrawnPanel.Get();
      if (p != old) {
        if (old) old->SetDirty();
        if (p) p->SetDirty();
        w->mDrawnPanel = p;
        w->mDrawCallIndex = -1;
      }
      if (!p) continue;
      if (w->mChanged) {
        w->Fill();
        p->SetDirty();
      }
      members[p].push_back(w);
    }
  }
  order.clear();
  // Draw calls, then render queues in panel depth order.
  for (Panel* p : s->panels)
    if (p->isActiveAndEnabled()) order.push_back(p);
  for (Panel* p : order)
    if (p->isDirty()) p->BuildDrawCalls(members[p]);
  // Each panel's order is unique, so a plain sort gives the stable order without a buffer.
  std::sort(order.begin(), order.end(), [](const Panel* a, const Panel* b) {
    return a->depth() != b->depth() ? a->depth() < b->depth() : a->mOrder < b->mOrder;
  });
  int next = 3000;
  for (Panel* p : order) {
    int i = 0;
    for (auto& dc : p->mDrawCalls) {
      switch (p->renderQueue()) {
        case RenderQueueMode::Automatic: dc.renderQueue = next++; break;
        case RenderQueueMode::StartAt: dc.renderQueue = p->startingRenderQueue() + i; break;
        case RenderQueueMode::Explicit: dc.renderQueue = p->startingRenderQueue(); break;
      }
      ++i;
    }
  }
  if (State* kept = Find(e)) {
    --kept->passes;
    // Taken before the walk: what changed during it is seen by the next one.
    if (walked && kept->passes == 0) std::copy(std::begin(now), std::begin(now) + 5, std::begin(kept->walkedAt));
    kept->settled = kept->passes == 0;
    if (kept->settled) std::copy(std::begin(now), std::end(now), std::begin(kept->settledAt));
    kept->walk = std::move(walk);
    kept->order = std::move(order);
    kept->members = std::move(members);
    kept->marked = std::move(marked);
  }
}

bool Toolkit::LateUpdateFromPanel(engine::Engine& e, Panel* from) {
  State* s = Find(e);
  if (!s) return true;
  if (s->lastPassFrame == e.time().frameCount) {
    const Panel* l = s->leader.Get();
    return !l || l == from || !l->isActiveAndEnabled();
  }
  s->lastPassFrame = e.time().frameCount;
  s->leader = from;
  Refresh(e);
  return true;
}

void Toolkit::PanelLeft(Panel* p) {
  State* s = Find(p->engine());
  if (!s || s->leader.Get() != p) return;
  for (Panel* q : s->panels)
    if (q != p) q->WakeLateUpdate();
}

void Toolkit::ReleaseCachedGeometry(engine::Engine& e) {
  State* s = Find(e);
  if (!s) return;
  for (Widget* w : s->widgets) {
    w->mGeometry.Clear();
    w->MarkAsChanged();
  }
}

void Toolkit::RegisterComponents(engine::ComponentRegistry& r) {
  r.RegisterWithFields<Widget>("widgets.Widget");
  r.RegisterWithFields<Panel>("widgets.Panel");
  r.RegisterWithFields<Atlas>("widgets.Atlas");
  r.RegisterWithFields<Animator>("widgets.Animator");
  r.RegisterWithFields<Animation>("widgets.Animation");
  r.RegisterWithFields<Font>("widgets.Font");
  r.RegisterWithFields<Sprite>("widgets.Sprite");
  r.RegisterWithFields<Label>("widgets.Label");
  r.RegisterWithFields<TextureWidget>("widgets.TextureWidget");
  r.RegisterWithFields<BoxCollider>("widgets.BoxCollider");
  r.RegisterWithFields<Camera>("widgets.Camera");
  r.RegisterWithFields<Root>("widgets.Root");
  r.RegisterWithFields<Button>("widgets.Button");
  r.RegisterWithFields<Toggle>("widgets.Toggle");
  r.RegisterWithFields<InputField>("widgets.InputField");
  r.RegisterWithFields<ProgressBar>("widgets.ProgressBar");
  r.RegisterWithFields<ScrollBar>("widgets.ScrollBar");
  r.RegisterWithFields<ScrollView>("widgets.ScrollView");
  r.RegisterWithFields<DragScrollView>("widgets.DragScrollView");
  r.RegisterWithFields<Spring>("widgets.Spring");
  r.RegisterWithFields<PositionTween>("widgets.PositionTween");
  r.RegisterWithFields<AlphaTween>("widgets.AlphaTween");
  r.RegisterWithFields<TransformTween>("widgets.TransformTween");
  r.RegisterWithFields<PlaySound>("widgets.PlaySound");
  r.RegisterWithFields<EventListener>("widgets.EventListener");
  r.RegisterWithFields<DragDropItem>("widgets.DragDropItem");
}

}  // namespace widgets
