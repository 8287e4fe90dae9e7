/*
 * Small helpers for controls. The three assign components act in OnEnable and ask for their own
 * destruction, UIChangeColor works on each Update, and UIBtnLog counts clicks that reach it as
 * messages.
 */
#include "ui/UIAssignWidgets.h"

#include "core/LogMgr.h"
#include "data/AtlasCache.h"
#include "data/AudioResourceMgr.h"
#include "data/TextureMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/PlaySound.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptMgr.h"
#include "ui/HUDInfo.h"

void UISpriteAssign::OnEnable() {
  widgets::Sprite* sp = gameObject()->GetComponent<widgets::Sprite>();
  // Without a sprite the component stays and tries again at the next enable.
  if (!sp) return;
  // An atlas already set wins, and the sprite name is then left alone too.
  if (!sp->atlas()) {
    if (widgets::Atlas* a = AtlasCache::Instance().GetAtlas(sAtlas)) {
      sp->SetAtlas(a);
      sp->SetSpriteName(sSprite);
    }
  }
  // Also reached when the atlas was not found, so there is no second try.
  engine().Destroy(this);
}

void UITextureAssign::OnEnable() {
  widgets::TextureWidget* tw = gameObject()->GetComponent<widgets::TextureWidget>();
  if (tw && !tw->mainTexture()) tw->SetMainTexture(TextureMgr::Instance().LoadTex(sTex));
  engine().Destroy(this);
}

void UIButtonAudioAssign::OnEnable() {
  if (!sAudio.empty()) {
    if (auto clip = AudioResourceMgr::Instance().GetRes(sAudio)) {
      // The sound component is added only once a clip is at hand.
      widgets::PlaySound* ps = gameObject()->GetComponent<widgets::PlaySound>();
      if (!ps) ps = gameObject()->AddComponent<widgets::PlaySound>();
      ps->SetClip(std::move(clip));
    }
  }
  engine().Destroy(this);
}

// Repeated on each update, so a colour set elsewhere is overwritten; widgets that are gone are
// skipped.
void UIChangeColor::Update() {
  for (auto& h : arWidgets)
    if (widgets::Widget* w = h.Get()) w->SetColor(cl);
}

void UIBtnLog::OnClick() {
  if (++nCount < 10) return;
  nCount = 0;
  // Steps up by one and wraps from LOGTARG_CONSOLE to LOGTARG_NONE, which shows no message below.
  LogMgr::nLogOutType = LogMgr::nLogOutType >= LogMgr::LOGTARG_CONSOLE ? LogMgr::LOGTARG_NONE : LogMgr::nLogOutType + 1;
  switch (LogMgr::nLogOutType) {
    case LogMgr::LOGTARG_CONSOLE:
      HUDInfo::ShowErrorMsg("Log To Cons");
      break;
    case LogMgr::LOGTARG_FILE:
      HUDInfo::ShowErrorMsg("Log To File");
      if (widgets::TextureWidget* t = picChecker.Get()) t->gameObject()->SetActive(true);
      break;
    case LogMgr::LOGTARG_SCREEN:
      HUDInfo::ShowErrorMsg("Log To Screen");
      break;
    default:
      break;
  }
  // Called after the switch, so the script can already read the new target.
  ScriptMgr::Instance().ScriptStaticCall("UILuaLogin.OnChangeLogType", {});
}

bool UIBtnLog::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != widgets::kOnClick) return false;
  OnClick();
  return true;
}
