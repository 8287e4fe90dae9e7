#pragma once
// The language table: user texts by number, from the text "GameLang" of "conl.bytes".
// LanguageManager holds it (static state); GameLang::GetText is the lookup the client uses;
// LanguageDefs formats large numbers. A missing number reads as "Undefined #<number>".
// Main thread.
#include <cstdint>
#include <string>
#include <unordered_map>

struct TextAsset;

class LanguageManager {
 public:
  static inline std::unordered_map<int32_t, std::string> codesTxtDic;
  static inline int32_t GAMELANG_ROW = 1;  // the text's column; column 0 is the number
  static inline bool debug = false;

  // Replaces the table with the entries of `ta` (null: the table stays empty).
  static void ImportGameLangTxt(const TextAsset* ta);
  static std::string GetCodeText(int32_t nIndex);
  // The same text written into `out`, in the room it already has.
  static void GetCodeText(int32_t nIndex, std::string& out);
};

class GameLang {
 public:
  static std::string GetText(int32_t code) { return LanguageManager::GetCodeText(code); }
  static void GetText(int32_t code, std::string& out) { LanguageManager::GetCodeText(code, out); }
  // Sets one entry of the table directly (tests and tools).
  static void SetText(int32_t code, std::string text) { LanguageManager::codesTxtDic[code] = std::move(text); }
};

class LanguageDefs {
 public:
  // num / 10000 (truncated) followed by text 1370, the unit word for ten thousand.
  static std::string GetNumDisplayShort(int64_t num);
};
