/*
 * Tests a text against a word list with an automaton that SetConf rebuilds for each table. The
 * constructor builds a trie, flattens it into one array of moves, then links each state to the one
 * to fall back on when a byte does not fit. Matches then reads the text forward once, following
 * those links through _Step and skipping ahead with _NextStart whenever it is back at the root.
 */
#include "data/WordFilterMgr.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>

WordAutomaton::WordAutomaton(const std::vector<std::string_view>& words) {
  // The trie first, with ordered children; then flattened into sorted moves.
  std::vector<std::map<uint8_t, uint32_t>> kids(1);
  std::vector<bool> ends(1, false);
  for (std::string_view w : words) {
    if (w.empty()) continue;
    // State 0 is the root. New states are numbered from 1, so no move leads to 0 and _Child can
    // return it for "no move".
    uint32_t s = 0;
    for (char c : w) {
      const uint8_t b = static_cast<uint8_t>(c);
      auto it = kids[s].find(b);
      if (it == kids[s].end()) {
        const auto n = static_cast<uint32_t>(kids.size());
        kids[s].emplace(b, n);
        kids.emplace_back();
        ends.push_back(false);
        s = n;
      } else {
        s = it->second;
      }
    }
    ends[s] = true;
  }
  mStates.resize(kids.size());
  for (size_t s = 0; s < kids.size(); ++s) {
    mStates[s].firstMove = static_cast<uint32_t>(mMoves.size());
    mStates[s].nMoves = static_cast<uint32_t>(kids[s].size());
    mStates[s].final = ends[s];
    // The map iterates in byte order, which gives _Child the sorted run its binary search needs.
    for (auto [b, to] : kids[s]) mMoves.push_back({b, to});
  }
  for (auto [b, to] : kids[0]) mRoot[b] = to;
  if (kids[0].size() == 1) mOnlyStart = kids[0].begin()->first;
  // Failure links breadth first, so that a state's link is known before its children's.
  std::deque<uint32_t> queue;
  // First-level states keep the root as their link; stepping from the root by their own byte would
  // link them to themselves.
  for (auto [b, to] : kids[0]) queue.push_back(to);
  while (!queue.empty()) {
    const uint32_t s = queue.front();
    queue.pop_front();
    for (auto [b, to] : kids[s]) {
      // With the words "she" and "he", the state for "sh" links to "h"; stepping that by 'e' gives
      // "he", which becomes the link of "she".
      const uint32_t link = _Step(mStates[s].fail, b);
      mStates[to].fail = link;
      // Carries an ending over from the suffix: with "shed" and "he", the state for "she" becomes
      // final although no word ends there in the trie.
      mStates[to].final = mStates[to].final || mStates[link].final;
      queue.push_back(to);
    }
  }
}

uint32_t WordAutomaton::_Child(uint32_t s, uint8_t b) const {
  const State& st = mStates[s];
  const Move* first = mMoves.data() + st.firstMove;
  const Move* last = first + st.nMoves;
  if (st.nMoves <= 8) {
    for (const Move* m = first; m != last; ++m)
      if (m->byte == b) return m->to;
    return 0;
  }
  const Move* m = std::lower_bound(first, last, b, [](const Move& mv, uint8_t v) { return mv.byte < v; });
  return m != last && m->byte == b ? m->to : 0;
}

uint32_t WordAutomaton::_Step(uint32_t s, uint8_t b) const {
  // Each link leads to a shorter suffix, so the loop ends at the root at the latest.
  for (; s != 0; s = mStates[s].fail)
    if (uint32_t to = _Child(s, b)) return to;
  return mRoot[b];
}

const uint8_t* WordAutomaton::_NextStart(const uint8_t* p, const uint8_t* end) const {
  if (mOnlyStart >= 0) {
    const void* at = std::memchr(p, mOnlyStart, size_t(end - p));
    return at ? static_cast<const uint8_t*>(at) : end;
  }
  while (p != end && mRoot[*p] == 0) ++p;
  return p;
}

bool WordAutomaton::Matches(std::string_view text) const {
  // A default-built automaton has no states and one without words has just the root; neither can
  // match.
  if (mStates.size() <= 1) return false;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(text.data());
  const uint8_t* const end = p + text.size();
  uint32_t s = 0;
  while (p != end) {
    if (s == 0 && (p = _NextStart(p, end)) == end) return false;
    s = _Step(s, *p++);
    if (mStates[s].final) return true;
  }
  return false;
}

void WordFilterMgr::SetConf(std::shared_ptr<const Config::WordFilter> t) {
  std::vector<std::string_view> words;
  if (t) {
    words.reserve(static_cast<size_t>(t->item_size()));
    for (const auto& row : t->item()) words.push_back(row.word());
  }
  // The views point into the rows of t, which stays alive through the build; the automaton copies
  // the bytes and keeps no view.
  mWords = WordAutomaton(words);
  mFilted = std::move(t);
}

bool WordFilterMgr::IsFilted(std::string_view s) const { return mFilted && mWords.Matches(s); }
