#pragma once
// A fresh engine over temporary packaged and persist folders (support/EngineHarness.h) with
// the screen templates' component types, the console captured, the form manager of the
// process root, and helpers that register templates, write UI bundles and build a scene's
// screen root (a base view with the anchors "Anchor_Center" and "Anchor_Center_Up").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/AppConfig.h"
#include "core/ClientSettings.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Toolkit.h"
#include "support/EngineHarness.h"
#include "data/AtlasCache.h"
#include "ui/HUDInfo.h"
#include "ui/UIComponents.h"
#include "ui/UIFormEventNotifier.h"
#include "ui/UIFormManager.h"
#include "ui/UIMessageBox.h"
#include "ui/UIView.h"
#include "ui/UIWaitBlock.h"

class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.console.onLine = [this](const ConsoleLine& l) {
      auto& to = l.type == engine::LogType::Log ? logs : l.type == engine::LogType::Warning ? warnings : errors;
      to.push_back(l.text);
    };
    std::filesystem::create_directories(PackagedBundles());
    std::filesystem::create_directories(PersistDir());
    h.Start();
    RegisterUIComponents(*eng);
    widgets::Toolkit::ResetHooks();
    widgets::Toolkit::SetAtlasLoader([](std::string_view n) { return AtlasCache::Instance().GetAtlas(n); });
    UIFormManager::SetCur(&forms);
    ClientSettings::RestoreDefaults();
    Forget();
  }
  void TearDown() override {
    UIFormManager::SetCur(nullptr);
    h.Stop();
    Forget();
    widgets::Toolkit::ResetHooks();
    ClientSettings::RestoreDefaults();
    h.console.onLine = nullptr;
  }
  // The process-wide services hold nothing of an earlier test.
  static void Forget() {
    AtlasCache::Instance().Clear();
    UIFormEventNotifier::Instance().RemoveAllListener();
    HUDInfo::Instance().OnUIDestroy();
    UIWaitBlock::goUI.Reset();
    UIMessageBox::mInstance.Reset();
  }

  std::filesystem::path PackagedBundles() const { return dir / "data" / "Resources" / "Bundles" / "android"; }
  std::filesystem::path PersistDir() const { return dir / "persist" / AppConfig::sPackageVer; }

  static std::shared_ptr<engine::Template> Tmpl(const std::string& json) {
    std::string err;
    auto t = engine::Template::FromJson(json, &err);
    EXPECT_TRUE(t) << err;
    return t;
  }
  void Resource(const std::string& path, const std::string& json) { eng->resources().RegisterTemplate(path, Tmpl(json)); }
  // A bundle file of templates (".prefab" in the name: a template asset) and texts.
  static std::string Bundle(const std::map<std::string, std::string>& assets) {
    engine::AssetBundleWriter w;
    for (auto& [n, data] : assets) {
      bool tmpl = n.size() > 7 && n.substr(n.size() - 7) == ".prefab";
      w.Add(tmpl ? n.substr(0, n.size() - 7) : n, tmpl ? engine::AssetKind::Template : engine::AssetKind::Text, data);
    }
    return w.Finish();
  }
  static void WriteFile(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The screen root of a scene: a base view whose anchors are the two named anchors.
  UIView* MakeView() {
    engine::GameObject* root = eng->Instantiate(Tmpl(R"({"name": "UIRoot",
      "components": [{"type": "widgets.Panel"},
                     {"type": "UIView", "fields": {"trAnchorForm": {"ref": "Anchor_Center"},
                                                    "trAnchorFormModal": {"ref": "Anchor_Center_Up"}}}],
      "children": [{"name": "Anchor_Center"}, {"name": "Anchor_Center_Up"}]})"));
    return root ? root->GetComponent<UIView>() : nullptr;
  }
  engine::Transform* Anchor(const char* name = "Anchor_Center") {
    engine::GameObject* go = eng->Find(name);
    return go ? go->transform() : nullptr;
  }
  void Frames(int n, float dt = 0.1f) { h.Frames(n, dt); }
  size_t ErrorsWith(std::string_view s) const { return Count(errors, s); }
  size_t WarningsWith(std::string_view s) const { return Count(warnings, s); }
  static size_t Count(const std::vector<std::string>& lines, std::string_view s) {
    size_t n = 0;
    for (auto& l : lines) n += l.find(s) != std::string::npos;
    return n;
  }

  std::vector<std::string> logs, warnings, errors;
  EngineHarness h{"ui_test"};
  std::filesystem::path dir = h.Dir();
  std::unique_ptr<engine::Engine>& eng = h.eng;
  UIFormManager forms;
};
