#include "data/GameLang.h"

std::map<int, std::string>& GameLang::Table() {
  static std::map<int, std::string> table;
  return table;
}

std::string GameLang::GetText(int id) {
  auto it = Table().find(id);
  return it == Table().end() ? std::string() : it->second;
}

void GameLang::SetText(int id, std::string text) { Table()[id] = std::move(text); }
