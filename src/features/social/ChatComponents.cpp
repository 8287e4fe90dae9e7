/*
 * Pairs each component class of the chat form, the small chat and the bug report with the name it
 * is registered under, spelled here exactly like the class. It has to run before these names can
 * be found in the registry.
 */
#include "features/social/ChatComponents.h"

#include "features/social/ChatAudioRecognition.h"
#include "features/social/ChatAudioRecord.h"
#include "features/social/UIBugReport.h"
#include "features/social/UIChat.h"
#include "features/social/UIChatLine.h"
#include "features/social/UIChatPanels.h"
#include "features/social/UIChatSmall.h"

void RegisterChatComponents(engine::ComponentRegistry& reg) {
  reg.RegisterWithFields<UIChat>("UIChat");
  reg.RegisterWithFields<UIChatLine>("UIChatLine");
  reg.RegisterWithFields<UIChatChannelSel>("UIChatChannelSel");
  reg.RegisterWithFields<UIChatTargetSelPl>("UIChatTargetSelPl");
  reg.RegisterWithFields<UIChatTargetBtn>("UIChatTargetBtn");
  reg.RegisterWithFields<UIChatBlackListPl>("UIChatBlackListPl");
  reg.RegisterWithFields<UIChatBlackBtn>("UIChatBlackBtn");
  reg.RegisterWithFields<UIChatList>("UIChatList");
  // The two voice components declare no fields, so their registration adds the type and its name
  // only.
  reg.RegisterWithFields<ChatAudioRecord>("ChatAudioRecord");
  reg.RegisterWithFields<ChatAudioRecognition>("ChatAudioRecognition");
  reg.RegisterWithFields<UIChatSmall>("UIChatSmall");
  reg.RegisterWithFields<UIChatSmallLine>("UIChatSmallLine");
  reg.RegisterWithFields<UIBugReport>("UIBugReport");
}
