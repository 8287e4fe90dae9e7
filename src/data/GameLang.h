#pragma once
// The localisation table: texts by number. For now a plain store that the loading code
// fills; GetText gives the empty text for an unknown number.
#include <map>
#include <string>

class GameLang {
 public:
  static std::string GetText(int id);
  static void SetText(int id, std::string text);

 private:
  static std::map<int, std::string>& Table();
};
