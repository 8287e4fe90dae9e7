#pragma once
// For tests of code that gives feedback: a screen root whose anchors hold the notice layer,
// the wait overlay and the message box made from small templates, and readers of what these
// services show. Notices stay up for the whole test (their life is set very long), so that
// tests that pump the virtual clock fast still read every notice asked for.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Panel.h"
#include "ui/HUDInfo.h"
#include "ui/UIComponents.h"
#include "ui/UIHUDNotifyText.h"
#include "ui/UIMessageBox.h"
#include "ui/UIView.h"
#include "ui/UIWaitBlock.h"

struct FeedbackProbe {
  struct Notice {
    std::string sMsg;
    engine::Color cl;
  };

  // A base view with the two anchors; `keep` keeps it across scene loads.
  static void MakeScreenRoot(engine::Engine& eng, bool keep) {
    RegisterUIComponents(eng);
    auto add = [&](const char* path, const char* json) {
      eng.resources().RegisterTemplate(path, engine::Template::FromJson(json, nullptr));
    };
    add("Prefab/GUI/UIHudMsg", R"({"name": "Hud", "components": [
        {"type": "UIHUDNotifyText", "fields": {"goPrefab": {"ref": "Line"}, "trListParent": {"ref": ""},
                                               "fMsgDuration": 1000000}}],
      "children": [{"name": "Line", "components": [{"type": "widgets.Label"}]}]})");
    add("Prefab/GUI/UIWaitBlock", R"({"name": "Wait", "components": [{"type": "UIWaitBlock", "fields": {"txtMsg": {"ref": "Text"}}}],
      "children": [{"name": "Text", "components": [{"type": "widgets.Label"}]}]})");
    add("Prefab/GUI/Forms/UIMessageBox", R"({"name": "Box", "active": false, "components": [{"type": "UIMessageBox", "fields": {
        "txtTitle": {"ref": "Title"}, "txtMsg": {"ref": "Text"}, "plOPYesNo": {"ref": "YesNo"}, "plOPOK": {"ref": "OK"}}}],
      "children": [{"name": "Title", "components": [{"type": "widgets.Label"}]}, {"name": "Text", "components": [{"type": "widgets.Label"}]},
                   {"name": "YesNo", "components": [{"type": "widgets.Panel"}]}, {"name": "OK", "components": [{"type": "widgets.Panel"}]}]})");
    auto root = engine::Template::FromJson(R"({"name": "UIRoot", "components": [{"type": "UIView"}],
      "children": [{"name": "Anchor_Center"}, {"name": "Anchor_Center_Up"}]})", nullptr);
    engine::GameObject* go = eng.Instantiate(root);
    if (keep) eng.DontDestroyOnLoad(go);
  }
  // The services of an earlier engine are forgotten.
  static void Reset() {
    HUDInfo::Instance().OnUIDestroy();
    UIWaitBlock::goUI.Reset();
    UIMessageBox::mInstance.Reset();
  }

  static UIHUDNotifyText* NoticeLayer() {
    engine::GameObject* hud = HUDInfo::Instance().goUIInfo.Get();
    return hud ? hud->GetComponent<UIHUDNotifyText>() : nullptr;
  }
  // Every notice on screen or still queued, oldest first.
  static std::vector<Notice> Notices() {
    std::vector<Notice> out;
    if (UIHUDNotifyText* n = NoticeLayer()) {
      for (const auto& m : n->lstMsgObj) out.push_back({m.txtMsg ? m.txtMsg->text() : "", m.cl});
      for (const auto& m : n->lstMsg) out.push_back({m.msg, m.cl});
    }
    return out;
  }
  static bool NoticeShown(const std::string& text) {
    for (const Notice& n : Notices())
      if (n.sMsg == text) return true;
    return false;
  }
  static void ClearNotices() {
    if (UIHUDNotifyText* n = NoticeLayer()) {
      n->lstMsg.clear();
      for (auto& m : n->lstMsgObj)
        if (engine::GameObject* go = m.goContainer.Get()) go->engine().DestroyImmediate(go);
      n->lstMsgObj.clear();
    }
  }

  static bool WaitShown() { return UIWaitBlock::goUI && UIWaitBlock::goUI->activeInHierarchy(); }
  // The overlay's last text (kept after it hides).
  static std::string WaitText() {
    engine::GameObject* go = UIWaitBlock::goUI.Get();
    UIWaitBlock* wb = go ? go->GetComponent<UIWaitBlock>() : nullptr;
    return wb && wb->txtMsg ? wb->txtMsg->text() : "";
  }
  // Hidden and without text, so that a later text tells a later show.
  static void ResetWait() {
    engine::GameObject* go = UIWaitBlock::goUI.Get();
    if (!go) return;
    go->SetActive(false);
    if (auto* wb = go->GetComponent<UIWaitBlock>(); wb && wb->txtMsg) wb->txtMsg->SetText("");
  }

  static UIMessageBox* Box() { return UIMessageBox::mInstance.Get(); }
  static bool BoxShown() { return Box() && Box()->gameObject()->activeInHierarchy(); }
  static std::shared_ptr<UIMessageBox::Message> BoxMsg() { return Box() ? Box()->mCurMsg : nullptr; }
  static int BoxStyle() {
    return Box() && Box()->plOPOK && Box()->plOPOK->gameObject()->activeSelf() ? UIMessageBox::OPSTYLE_OK
                                                                                : UIMessageBox::OPSTYLE_YESNO;
  }
};
