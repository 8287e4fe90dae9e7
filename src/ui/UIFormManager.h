#pragma once
// The form manager. Stand-in until the form framework lands: it knows no forms yet.
class UIFormManager {
 public:
  void OnLevelWasLoaded(int /*buildIndex*/) {}
  void HideAllForms() {}
};
