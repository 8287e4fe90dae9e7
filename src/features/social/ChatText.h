#pragma once
// The texts the chat views print: another player's text made safe for labels that read
// colour markup, a message line with its time, and the text of a system broadcast event.
#include <optional>
#include <string>
#include <string_view>

#include "Def/Event.pb.h"
#include "Msg/Chat.pb.h"

class ChatText {
 public:
  // Outside text printed as it stands: a "[" that would open colour markup ("[RRGGBB]",
  // "[RRGGBBAA]", "[-]") gets a zero-width space after it, so the label prints it.
  static std::string EscapeMarkup(std::string_view s);
  // "{content} ({hh:mm})", the advertisement marker removed and the content escaped.
  static std::string LineText(const Msg::Chat::Res& msg);
  // Event 601101: the quest detail row's brief for arg_a, else the locale message, with the
  // first role's name as {0}; event 900003: the locale message. None without a text.
  static std::optional<std::string> EventText(const Def::Event& e);
};
