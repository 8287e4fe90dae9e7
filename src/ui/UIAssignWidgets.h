#pragma once
// Small components a template puts on a control: UISpriteAssign, UITextureAssign and
// UIButtonAudioAssign fill the control's sprite, texture or click sound by name when
// enabled and then remove themselves; UIChangeColor holds a set of widgets at one colour;
// UIBtnLog, on every tenth click, steps the log output target. Missing parts are skipped,
// nothing is logged. Owned by their object; main thread.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/TextureWidget.h"
#include "platform/widgets/Widget.h"

class UISpriteAssign : public engine::Component {
 public:
  std::string sAtlas, sSprite;
  static void RegisterFields(engine::ComponentTypeBuilder<UISpriteAssign>& b) {
    b.Field("sAtlas", &UISpriteAssign::sAtlas).Field("sSprite", &UISpriteAssign::sSprite);
  }

 protected:
  void OnEnable() override;
};

class UITextureAssign : public engine::Component {
 public:
  std::string sTex;
  static void RegisterFields(engine::ComponentTypeBuilder<UITextureAssign>& b) { b.Field("sTex", &UITextureAssign::sTex); }

 protected:
  void OnEnable() override;
};

class UIButtonAudioAssign : public engine::Component {
 public:
  std::string sAudio;
  static void RegisterFields(engine::ComponentTypeBuilder<UIButtonAudioAssign>& b) {
    b.Field("sAudio", &UIButtonAudioAssign::sAudio);
  }

 protected:
  void OnEnable() override;
};

class UIChangeColor : public engine::Component {
 public:
  std::vector<engine::Handle<widgets::Widget>> arWidgets;
  engine::Color cl;
  static void RegisterFields(engine::ComponentTypeBuilder<UIChangeColor>& b) {
    b.Field("arWidgets", &UIChangeColor::arWidgets).Field("cl", &UIChangeColor::cl);
  }

 protected:
  void Update() override;
};

class UIBtnLog : public engine::Component, public widgets::MessageReceiver {
 public:
  int nCount = 0;
  engine::Handle<widgets::TextureWidget> picChecker;

  void OnClick();
  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIBtnLog>& b) { b.Field("picChecker", &UIBtnLog::picChecker); }
};
