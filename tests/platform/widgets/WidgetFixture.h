#pragma once
// A fresh engine with the toolkit registered, a UI camera that maps one screen pixel to
// one world unit (1280 x 720 screen, origin at the screen centre) and a root panel.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/widgets/Camera.h"
#include "platform/widgets/Panel.h"
#include "platform/widgets/Toolkit.h"
#include "platform/widgets/Widget.h"

class WidgetFixture : public ::testing::Test {
 protected:
  WidgetFixture() {
    widgets::Toolkit::ResetHooks();
    widgets::Toolkit::RegisterComponents(eng.components());
    ui = eng.CreateGameObject("UI");
    camera = ui->AddComponent<widgets::Camera>();
    camera->SetOrthographicSize(360);
    camera->SetDragThreshold(5);
    panel = ui->AddComponent<widgets::Panel>();
  }
  ~WidgetFixture() override { widgets::Toolkit::ResetHooks(); }

  engine::GameObject* Make(const char* name, engine::GameObject* parent = nullptr, engine::Vector3 pos = {}) {
    engine::GameObject* go = eng.CreateGameObject(name, (parent ? parent : ui)->transform());
    go->transform()->SetLocalPosition(pos);
    return go;
  }
  template <class T>
  T* MakeWith(const char* name, engine::GameObject* parent = nullptr, engine::Vector3 pos = {}) {
    return Make(name, parent, pos)->AddComponent<T>();
  }
  widgets::Widget* Rect(const char* name, int w, int h, engine::Vector3 pos = {},
                        engine::GameObject* parent = nullptr) {
    auto* wd = MakeWith<widgets::Widget>(name, parent, pos);
    wd->SetDimensions(w, h);
    return wd;
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) eng.Step(dt);
  }
  // Screen point of a UI point (screen centre is the UI origin).
  static engine::Vector2 Screen(float x, float y) { return {x + 640, y + 360}; }

  engine::Engine eng;
  engine::GameObject* ui;
  widgets::Camera* camera;
  widgets::Panel* panel;
};
