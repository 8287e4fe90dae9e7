#pragma once
// The team dungeons' entry form: one row per stage of scene category 50 with its picture, name
// and level, the daily opening hours (schedule row 100049) and the category's remaining entries.
// Picking a stage asks the server to create a team for it and opens the team matching form at
// once. Template "UITeamPVEEntr", opened by the hub; rows keep copies of their stage rows.
// Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <functional>

#include "Cfg/SceneBase.pb.h"
#include "Cfg/SysTimer.pb.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "platform/widgets/TextureWidget.h"
#include "ui/UIForm.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

class UITeamPVEEntr;

class UITeamPVEEntrBtn : public UIListItem, public widgets::MessageReceiver {
 public:
  static constexpr int32_t EVENT_TEAM_CREATE = 104001;

  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<widgets::Label> txtName, txtLvl;
  engine::Handle<widgets::TextureWidget> bgType;
  engine::Handle<engine::GameObject> lockIcon;
  engine::Handle<UITeamPVEEntr> mOwner;
  std::optional<Config::SceneBase::Item> mConf;
  engine::Handle<widgets::Animator> itemAnim;

  void ShowPVE(const Config::SceneBase::Item& stage);
  void OnClick();

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITeamPVEEntrBtn>& b);
};

class UITeamPVEEntr : public UIForm, public widgets::MessageReceiver {
 public:
  static constexpr int32_t SCENE_PVE_NORMAL_T = 50;
  static constexpr int32_t kTimerIdx = 100049;
  // The activity schedule's row of an index, none without it (assigned by the wiring).
  static inline std::function<const Config::SysTimer::Item*(int32_t)> fnFindSysTimerBase;

  engine::Handle<UIGrid> grPVE;
  engine::Handle<UIList> uilstPVE;
  engine::Handle<widgets::Label> pveTimeText, splusTimeText;
  std::vector<Config::SceneBase::Item> lstSConf;

  // "h:mm-h:mm" of a daily window opening at hour:min for life minutes (past midnight wraps).
  static std::string FormatOpenHours(int32_t hour, int32_t min, int32_t life);

  void OnSelPVE(const Config::SceneBase::Item& stage);
  void OnClose();
  std::vector<UITeamPVEEntrBtn*> ShownRows() const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UITeamPVEEntr>& b);

 protected:
  void _OnShow(const FunctionParamSet* fps) override;
  engine::Routine crHide() override;

 private:
  void _ShowRows();
  void _ShowSchedule();
  engine::Routine _crPlayRows();
};
