#pragma once
// Screen overlay effects started by act timelines under the one overlay root; while an
// overlay is inside its opaque window the battle scene hides its foreground. The root
// destroys overlays once they have played out. Main thread only.
#include <string>
#include <vector>

#include "fx/EfObjOnce.h"

class EfOverlay : public EfObjOnce {
 public:
  float fOpagueStartSec = 0;
  float fOpagueEndSec = 999;
  bool IsBGOpague() const { return fOpagueStartSec <= fTimeEllaps && fTimeEllaps <= fOpagueEndSec; }
  static void RegisterFields(engine::ComponentTypeBuilder<EfOverlay>& b) {
    AddFields(b);
    b.Field("fOpagueStartSec", &EfOverlay::fOpagueStartSec).Field("fOpagueEndSec", &EfOverlay::fOpagueEndSec);
  }
};

class EfOverlayRoot : public engine::Component {
 public:
  std::vector<engine::Handle<EfOverlay>> lstObj;
  static EfOverlayRoot* GetCur() { return mCurRoot.Get(); }
  // Shows the overlay template of that name under this root; nothing when it is missing.
  void StartEffect(const std::string& sFile);
  bool IsBGOpague() const;

 protected:
  void Awake() override { mCurRoot = this; }
  void OnDestroy() override {
    if (mCurRoot.Get() == this || !mCurRoot) mCurRoot.Reset();
  }
  void Update() override;

 private:
  static inline engine::Handle<EfOverlayRoot> mCurRoot;
};
