#include "login/LoginComponents.h"

#include "login/UILoginEnterPl.h"
#include "login/UILoginLoadInfo.h"
#include "login/UILoginSelRoleContent.h"
#include "login/UIRoleCreate.h"
#include "login/UIRoleSelect.h"
#include "login/UIUserArgument.h"
#include "platform/engine/Engine.h"

namespace {
template <class T>
void RegisterOne(engine::ComponentRegistry& r, const char* name) {
  auto b = r.Register<T>(name);
  T::RegisterFields(b);
}
}  // namespace

void RegisterLoginComponents(engine::Engine& eng) {
  auto& r = eng.components();
  RegisterOne<UILoginEnterPl>(r, "UILoginEnterPl");
  RegisterOne<UILoginLoadInfo>(r, "UILoginLoadInfo");
  RegisterOne<UILoginSelRoleContent>(r, "UILoginSelRoleContent");
  RegisterOne<UIRoleCreate>(r, "UIRoleCreate");
  RegisterOne<UIRoleSelect>(r, "UIRoleSelect");
  RegisterOne<UIUserArgument>(r, "UIUserArgument");
  RegisterOne<UIPrivacyPolicy>(r, "UIPrivacyPolicy");
}
