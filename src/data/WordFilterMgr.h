#pragma once
// The forbidden-word test that role creation and chat apply to a text before sending it: a
// text is refused when it contains any word of the server's table (exact, case-sensitive, at
// any position). Empty words are ignored: they would occur in every text and refuse all of
// them. A delivery replaces the table whole and rebuilds the automaton; no row is handed out
// (held rows: none, each test reads the table of its moment). Process-wide, main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Cfg/WordFilter.pb.h"
#include "core/Singleton.h"

// Every word of a list in one automaton over bytes (trie with failure links): a text is read
// once, whatever the number of words. The root's moves are a full table; deeper states keep
// their few moves sorted, so the size stays in proportion to the words' bytes.
class WordAutomaton {
 public:
  WordAutomaton() = default;
  explicit WordAutomaton(const std::vector<std::string_view>& words);
  // True when some word of the list occurs in `text`.
  bool Matches(std::string_view text) const;

 private:
  struct State {
    uint32_t fail = 0;      // the longest proper suffix that is also a state
    uint32_t firstMove = 0;  // into mMoves
    uint32_t nMoves = 0;
    bool final = false;     // some word ends here or at a suffix
  };
  struct Move {
    uint8_t byte;
    uint32_t to;
  };
  uint32_t _Child(uint32_t s, uint8_t b) const;  // 0 when there is none
  uint32_t _Step(uint32_t s, uint8_t b) const;   // the state after reading b in s
  // The first byte at or after p that starts some word (end when none): in the root state any
  // other byte leads back to the root, so a text is mostly skipped rather than stepped.
  const uint8_t* _NextStart(const uint8_t* p, const uint8_t* end) const;
  std::array<uint32_t, 256> mRoot{};
  int mOnlyStart = -1;  // the one byte every word starts with, or -1
  std::vector<State> mStates;
  std::vector<Move> mMoves;
};

class WordFilterMgr : public Singleton<WordFilterMgr> {
 public:
  // Takes a new table (null: none) and builds its automaton.
  void SetConf(std::shared_ptr<const Config::WordFilter> t);
  const std::shared_ptr<const Config::WordFilter>& conf() const { return mFilted; }

  bool data_complete() const { return mFilted != nullptr; }
  // False while no table has been received.
  bool IsFilted(std::string_view s) const;

 private:
  std::shared_ptr<const Config::WordFilter> mFilted;
  WordAutomaton mWords;
};
