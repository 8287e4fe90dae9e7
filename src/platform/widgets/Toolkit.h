#pragma once
// Process-wide parts of the toolkit: the hooks the client plugs in (atlas loader, texture
// loader, translation, control sounds), the frame pass that brings geometry and draw calls
// up to date, and registration of the component types. Namespace `widgets`; main thread.
//
// The toolkit at a glance: every piece is an engine component, registered for templates
// as "widgets.<Class>" with its fields by name (enumerations as their numbers). Widgets
// (Widget.h: Sprite, Label, TextureWidget) are drawn by panels (Panel.h); controls
// (Button, Toggle, InputField, ProgressBar, ScrollView, DragDropItem, PlaySound) answer
// events that arrive as messages by method name (Message.h), from code and tests or from
// injected touches hit-tested by the UI camera (Camera.h). Grids and tables (Layout.h)
// derive from the client's layout base. Springs, scroll motion and tweens (by default)
// run on unscaled frame time. Text sizes come from fixed metrics (TextLayout.h).
//
// Frame pass: in the LateUpdate of the first live panel of each frame (and whenever
// Refresh is called), each widget finds its panel again (a reparented widget moves to its
// new panel), changed widgets fill their geometry, panels with changed members rebuild
// their draw calls, and render queues are numbered for every panel (Panel.h).
//
// Hooks are global, not per engine; ResetHooks restores the empty defaults (no atlas, no
// texture, no translation, no sound source).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace widgets {

class Atlas;
class BoxCollider;
class Camera;
class Font;
class Panel;
class Widget;
struct Texture;

// Implemented by labels and by client components whose text a translation step may replace.
class Translatable {
 public:
  virtual ~Translatable() = default;
  virtual std::string TranslationGetOuput() const = 0;
  virtual std::string TranslationGetOriginal() const = 0;
  virtual void TranslationSetOriginal(std::string s) = 0;
  virtual void TranslationSetOutput(std::string sOutput) = 0;
};

class Toolkit {
 public:
  using AtlasLoader = std::function<Atlas*(std::string_view name)>;
  using TextureLoader = std::function<std::shared_ptr<Texture>(std::string_view name)>;
  // Returns the translated text of an original, or nothing to leave it.
  using Translator = std::function<std::optional<std::string>(std::string_view original)>;

  static void SetAtlasLoader(AtlasLoader f);
  static Atlas* LoadAtlas(std::string_view name);  // null without a loader or an empty name
  static void SetTextureLoader(TextureLoader f);
  static std::shared_ptr<Texture> LoadTexture(std::string_view name);
  static void SetTranslator(Translator f);
  static bool HasTranslator();
  // Keeps the first output seen as the original, then sets the translation of it.
  static void ApplyTranslation(Translatable& t);
  // The control-sound source the client hands over: control sounds play on it as one-shots
  // (with its pitch set to the sound's); without a live source they are not heard.
  static void SetSoundSource(engine::AudioSource* s);
  static engine::AudioSource* SoundSource();
  static void PlayControlSound(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch);
  static void ResetHooks();

  // Runs the frame pass now.
  static void Refresh(engine::Engine& e);
  // Drops every filled geometry; all widgets fill again in the next pass.
  static void ReleaseCachedGeometry(engine::Engine& e);

  // Registers every toolkit component type except the layouts (Layout.h).
  static void RegisterComponents(engine::ComponentRegistry& r);

  // Live toolkit objects of an engine, in creation order.
  static std::vector<Widget*> Widgets(engine::Engine& e);
  static std::vector<Panel*> Panels(engine::Engine& e);
  static std::vector<BoxCollider*> Colliders(engine::Engine& e);
  static std::vector<Camera*> Cameras(engine::Engine& e);
  static std::vector<Font*> Fonts(engine::Engine& e);

  // Bookkeeping called by the components themselves.
  template <class T>
  static long Add(T* obj);
  template <class T>
  static void Remove(T* obj);
  // A listed widget was marked as changed: the next pass fills it even when it walks only
  // the marked widgets (nothing else that membership reads moved).
  static void Queue(Widget* w);
  // The pass from a panel's LateUpdate, run by the first live panel of the frame's walk. False
  // when another live panel ran this frame's pass: `from` may leave the walk until PanelLeft
  // of that panel wakes it.
  static bool LateUpdateFromPanel(engine::Engine& e, Panel* from);
  // A panel stops being live: if it ran the last pass, the other panels return to the walk.
  static void PanelLeft(Panel* p);

 private:
  // Panel::Find of a widget, asked again only when parents, active flags or panels changed.
  static Panel* FoundPanel(Widget* w);
};

}  // namespace widgets
