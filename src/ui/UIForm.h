#pragma once
// Base of every screen: the engine component on a screen template's root that owns the
// form's status, modal flag and tags and runs the fixed show and hide sequences, telling
// Lua ("FormEvent.OnFormShow" / "FormEvent.OnFormHide") and playing the show sound.
// Views decide when a form shows (UIView); subclasses fill and tear down their screen in
// the virtual hooks. The form's object owns it; main thread only.
//
// Show is complete when DoShowUI returns; hide too with the base hide routine, which runs
// its first step at once. An exception from a show hook is logged and dropped; exceptions
// from hide hooks and hide routines reach the caller. The engine layer has no legacy
// animation component, so a show rewinds nothing.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class FunctionParamSet;

class UIForm : public engine::Component {
 public:
  enum eFormStatus : int { none = 0, fadein = 1, show = 2, fadeout = 3, hide = 4 };

  // The framework alone writes the status.
  int eStatus() const { return mStatus; }
  void SeteStatus(int s) { mStatus = s; }

  std::vector<std::string> lstTag;
  // Set by the view on every show.
  bool IsModal = false;

  // `fps` may be null.
  void DoShowUI(const FunctionParamSet* fps);
  // The argument has no effect.
  void DoHideUI(bool bHideImmdiate);

  void AddTag(std::string_view s);
  void RemoveTag(std::string_view s);
  bool CheckTag(std::string_view s) const;

  // Rebuilds the draw calls of the form's own panel, or of every panel among its active
  // children (its own included), and marks them dirty.
  void RebuildMainPanel(bool bAllPanels);
  // "ui/formmodalshow" or "ui/formshow" on the public audio player's second UI source.
  void _DefaultAudioOnShow();

 protected:
  virtual void _OnAwake() {}
  // The hide routine; the base one deactivates the object and sets `hide` at once.
  virtual engine::Routine crHide();
  virtual void _OnShow(const FunctionParamSet* fps);
  virtual void _OnHide();
  virtual void _OnRegainFocus() {}

  void Awake() override { _OnAwake(); }
  // A form destroyed while shown runs its hide hook once more.
  void OnDestroy() override;

 private:
  int mStatus = none;
};
