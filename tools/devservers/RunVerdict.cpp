/*
 * Turns the log texts of two devices into verdicts that list every failure found instead of
 * stopping at the first. Small readers cut the marked lines out of a log, and DuelDigestsIn turns
 * the digest lines into a map by frame. JudgeDuel first settles the end frame, because the frame
 * counts and the search for change are bounded by it, then compares the maps frame by frame.
 * JudgeTeamFight compares only the final outcome and end HP, and expects logs already cut with
 * BeforeDuel. Nothing is kept between calls.
 */
#include "RunVerdict.h"

#include <cctype>
#include <charconv>
#include <set>

#include "TeamFightData.h"

namespace devservers {

namespace {
// The marks must match the client's log text to the letter, closing space included, since the
// value is read from the first character after them.
constexpr const char* kDuelDigestMark = "duel digest sync frame ";
constexpr const char* kDuelResultMark = "AutoDuel: result ";
constexpr const char* kDuelEndMark = "duel over at sync frame ";
constexpr const char* kEndHPMark = "battle end HP: ";

// An empty string is no hex, so a token such as "hp=" is dropped by the digest reader.
bool IsHex(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The rest of the line from `at`, without the bracket the log file closes each entry with.
std::string LineFrom(const std::string& log, size_t at) {
  // A last line without a newline runs to the end of the log. A carriage return is stripped along
  // with the bracket, so "5: time]\r" gives "5: time".
  const size_t eol = log.find('\n', at);
  std::string line = log.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
  while (!line.empty() && (line.back() == ']' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string LastLineAfter(const std::string& log, const std::string& mark) {
  // The search runs from the back, so with several marked lines in one log the latest counts.
  const size_t at = log.rfind(mark);
  return at == std::string::npos ? std::string() : LineFrom(log, at + mark.size());
}

// "K: ..." -> K; -1 when it does not start with a number and a colon.
int32_t LeadingFrame(const std::string& s) {
  int32_t k = -1;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), k);
  // The end of the text is tested before the character is read: "120: time" gives 120, while a
  // bare "120" gives -1.
  return ec == std::errc() && p != s.data() + s.size() && *p == ':' ? k : -1;
}

std::string Winner(const std::string& result) {
  // The mark is 8 characters long, hence the 8 below: "winner #3000, time" gives "3000". Without a
  // comma the rest of the line is taken.
  const size_t at = result.find("winner #");
  if (at == std::string::npos) return {};
  const size_t end = result.find(',', at);
  return result.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8);
}

// Distinct values of the whole digest (empty name) or of one field over frames [from, to].
size_t Distinct(const std::map<int32_t, DuelFrameDigest>& d, int32_t from, int32_t to, const std::string& field) {
  // A frame that lacks the field adds nothing, so a field that was never logged gives 0, which
  // callers treat like a value that never moved.
  std::set<std::string> seen;
  for (auto it = d.lower_bound(from); it != d.end() && it->first <= to; ++it) {
    if (field.empty()) {
      seen.insert(it->second.digest);
    } else if (auto f = it->second.fields.find(field); f != it->second.fields.end()) {
      seen.insert(f->second);
    }
  }
  return seen.size();
}
}  // namespace

std::map<int32_t, DuelFrameDigest> DuelDigestsIn(const std::string& log) {
  std::map<int32_t, DuelFrameDigest> out;
  const std::string mark = kDuelDigestMark;
  // A line that fails to parse is skipped with continue, which still moves the search one
  // character past its mark.
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    const char* p = log.data() + at + mark.size();
    int32_t frame = 0;
    const auto [q, ec] = std::from_chars(p, log.data() + log.size(), frame);
    if (ec != std::errc()) continue;
    const size_t colon = static_cast<size_t>(q - log.data());
    DuelFrameDigest d;
    d.digest = DigestAt(log, colon);
    if (d.digest.empty()) continue;
    // The fields follow as name=hex, up to the line's end.
    const std::string rest = LineFrom(log, colon + 2 + 16);
    // The rest starts after the colon, a space and the sixteen digits. From " hp=1f pos=a0" the
    // loop keeps hp as 1f and pos as a0; tokens without a name or a hex value are passed over.
    for (size_t i = 0; i < rest.size();) {
      while (i < rest.size() && rest[i] == ' ') ++i;
      // At the last token find returns npos, which min turns into the line's length, so the loop
      // ends.
      const size_t end = std::min(rest.find(' ', i), rest.size());
      const std::string tok = rest.substr(i, end - i);
      i = end;
      const size_t eq = tok.find('=');
      if (eq == std::string::npos || eq == 0 || !IsHex(tok.substr(eq + 1))) continue;
      d.fields[tok.substr(0, eq)] = tok.substr(eq + 1);
    }
    // A frame logged twice keeps its later digest.
    out[frame] = std::move(d);
  }
  return out;
}

std::string DuelResultIn(const std::string& log) { return LastLineAfter(log, kDuelResultMark); }

std::string DuelEndIn(const std::string& log) {
  const std::string end = LastLineAfter(log, kDuelEndMark);
  // An end line without a readable frame number counts as no end at all, so JudgeDuel can rely on
  // a frame of 0 or more in any text returned here.
  return LeadingFrame(end) >= 0 ? end : std::string();
}

std::string BeforeDuel(const std::string& log) {
  // A log without a duel is returned whole.
  const size_t at = log.find("AutoDuel: ");
  return at == std::string::npos ? log : log.substr(0, at);
}

std::string EndHPIn(const std::string& log) { return LastLineAfter(log, kEndHPMark); }

DuelVerdict JudgeDuel(const std::string& logA, const std::string& logB) {
  DuelVerdict v;
  const auto da = DuelDigestsIn(logA), db = DuelDigestsIn(logB);
  const std::string endA = DuelEndIn(logA), endB = DuelEndIn(logB);
  v.sEnd = endA;
  if (endA.empty()) v.lstFailures.push_back("the first device logged no end of the duel");
  if (endB.empty()) v.lstFailures.push_back("the second device logged no end of the duel");
  if (!endA.empty() && !endB.empty() && endA != endB)
    v.lstFailures.push_back("the devices ended the duel apart: \"" + endA + "\" and \"" + endB + "\"");
  // The end frame is set only when both texts agree, reason included; otherwise it stays -1.
  if (!endA.empty() && endA == endB) v.nEndFrame = LeadingFrame(endA);
  // Without an agreed end no frame is cut off, and the counts take in all the digests.
  const int32_t last = v.nEndFrame >= 0 ? v.nEndFrame : INT32_MAX;
  for (const auto& [frame, d] : da) v.nFramesA += frame >= 0 && frame <= last;
  for (const auto& [frame, d] : db) v.nFramesB += frame >= 0 && frame <= last;
  if (da.empty() || db.empty()) v.lstFailures.push_back("a device logged no duel digests");
  // Frames count from 0, so an end at frame 120 needs 121 digests. Testing the first device
  // against that number is enough, as the two counts are compared with each other first.
  if (v.nFramesA != v.nFramesB || (v.nEndFrame >= 0 && v.nFramesA != size_t(v.nEndFrame) + 1))
    v.lstFailures.push_back("the sync-frame counts differ: " + std::to_string(v.nFramesA) + " and " +
                            std::to_string(v.nFramesB) +
                            (v.nEndFrame >= 0 ? " of " + std::to_string(v.nEndFrame + 1) : std::string()));
  // Frames that only one device logged are not compared here; the count check above deals with
  // gaps up to the end. Frames past the end are compared too when both logged them.
  for (const auto& [frame, a] : da) {
    const auto it = db.find(frame);
    if (it == db.end()) continue;
    ++v.nCompared;
    if (a.digest == it->second.digest) continue;
    // The map is in frame order, so the first hit is the earliest split. Its fields are the useful
    // ones to name, since later frames may differ only as a consequence.
    if (v.nDiffering++ == 0) {
      v.nFirstDiffering = frame;
      for (const auto& [name, hex] : a.fields)
        if (auto f = it->second.fields.find(name); f == it->second.fields.end() || f->second != hex)
          v.lstFieldsDiffering.push_back(name);
    }
  }
  if (v.nDiffering > 0)
    v.lstFailures.push_back(std::to_string(v.nDiffering) + " sync frames differ, the first " +
                            std::to_string(v.nFirstDiffering));
  // Frame 0 is the start; the fight's own frames follow it.
  if (!da.empty()) {
    // Two devices frozen in the same state would agree on every frame, so the state must also be
    // seen to change. HP is counted from frame 0, so that a single change at frame 1 still gives
    // two values.
    v.nDistinct = Distinct(da, 1, last, "");
    if (v.nDistinct <= 1) v.lstFailures.push_back("the duel digests never change");
    if (Distinct(da, 0, last, "hp") <= 1 || Distinct(db, 0, last, "hp") <= 1)
      v.lstFailures.push_back("no HP moved in the duel");
  }
  const std::string ra = DuelResultIn(logA), rb = DuelResultIn(logB);
  if (ra.empty()) v.lstFailures.push_back("the first device reached no duel result");
  if (rb.empty()) v.lstFailures.push_back("the second device reached no duel result");
  // Only the winner is compared, not the rest of the result line; a result that names no winner
  // fails here as well.
  if (!ra.empty() && !rb.empty() && (Winner(ra).empty() || Winner(ra) != Winner(rb)))
    v.lstFailures.push_back("the devices name different winners");
  return v;
}

TeamVerdict JudgeTeamFight(const std::string& logA, const std::string& logB) {
  TeamVerdict v;
  v.sOutcomeA = OutcomeDigestIn(logA);
  v.sOutcomeB = OutcomeDigestIn(logB);
  v.sEndHPA = EndHPIn(logA);
  v.sEndHPB = EndHPIn(logB);
  // Missing values are tested before unequal ones, or two empty strings would pass as agreement.
  if (v.sOutcomeA.empty() || v.sOutcomeB.empty())
    v.lstFailures.push_back("a device logged no team fight outcome");
  else if (v.sOutcomeA != v.sOutcomeB)
    v.lstFailures.push_back("the team fight's outcomes differ");
  if (v.sEndHPA.empty() || v.sEndHPB.empty())
    v.lstFailures.push_back("a device logged no end HP of the team fight");
  else if (v.sEndHPA != v.sEndHPB)
    v.lstFailures.push_back("the team fight's end HP differ: \"" + v.sEndHPA + "\" and \"" + v.sEndHPB + "\"");
  return v;
}

}  // namespace devservers
