#pragma once
// The small modal card of one guild: name, level, number, experience against the level's
// requirement, members against the level's limit, master; filled from a guild rank entry or
// from a full guild record. Template "UIGuildInfo" of bundle "UIGuild". Main thread only.
#include <string_view>

#include "Def/Guild.pb.h"
#include "Def/Rank.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "ui/UIForm.h"

class UIGuildInfo : public UIForm, public widgets::MessageReceiver {
 public:
  engine::Handle<widgets::Label> txtName, txtLv, txtGuildId, txtExp, txtMemberNum, txtMaster;
  engine::Handle<widgets::Animator> transContent;

  // `guild` is a rank entry whose role card describes the guild; null shows nothing.
  void ShowGuildInfo(const Def::Rank* guild);
  void ShowGuildInfoByGuild(const Def::Guild* guild);
  void OnClose();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIGuildInfo>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;

 private:
  engine::Routine _crClose();
};
