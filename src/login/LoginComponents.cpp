/*
 * Ties seven login component types to the names they are created by, through the engine's
 * component registry. The names are plain strings, apart from the C++ types, so renaming a class
 * does not rename its entry here.
 */
#include "login/LoginComponents.h"

#include "login/UILoginEnterPl.h"
#include "login/UILoginLoadInfo.h"
#include "login/UILoginSelRoleContent.h"
#include "login/UIRoleCreate.h"
#include "login/UIRoleSelect.h"
#include "login/UIUserArgument.h"
#include "platform/engine/Engine.h"

void RegisterLoginComponents(engine::Engine& eng) {
  auto& r = eng.components();
  r.RegisterWithFields<UILoginEnterPl>("UILoginEnterPl");
  r.RegisterWithFields<UILoginLoadInfo>("UILoginLoadInfo");
  r.RegisterWithFields<UILoginSelRoleContent>("UILoginSelRoleContent");
  r.RegisterWithFields<UIRoleCreate>("UIRoleCreate");
  r.RegisterWithFields<UIRoleSelect>("UIRoleSelect");
  r.RegisterWithFields<UIUserArgument>("UIUserArgument");
  r.RegisterWithFields<UIPrivacyPolicy>("UIPrivacyPolicy");
}
