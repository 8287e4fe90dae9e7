// Value ranges, smoothing, curves, fixed point, grids, wrapping values and ellipses,
// against hand-computed values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "core/CircularValue.h"
#include "core/Ellipse2D.h"
#include "core/FixPoint.h"
#include "core/SmoothValue.h"
#include "core/Spline.h"
#include "core/ValueField.h"
#include "core/ValueRange.h"
#include "platform/engine/Engine.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Compares component by component within an absolute tolerance. The checks are EXPECT, so one call
// can report x, y and z together.
void ExpectNear(Vector3 got, Vector3 want, float eps = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// The default counts for the empty text alone. "abc" with default 1 gives 0 and 0, not 1, and in
// "abc,2" the bad piece becomes 0 while the good one is kept.
TEST(ValueRangeTest, ParseTable) {
  struct Case {
    const char* text;
    float def, v1, v2;
  };
  // Columns are text, default, expected v1, expected v2. A comma separates bounds and is not a
  // decimal mark, so "0,5" reads as 0 and 5. A third piece, as in "0.8,1.2,3", has no effect.
  const Case cases[] = {
      {"", 1, 1, 1},           {"0.5", 1, 0.5f, 0.5f}, {"0.8,1.2", 1, 0.8f, 1.2f}, {"0.8,1.2,3", 1, 0.8f, 1.2f},
      {"abc", 1, 0, 0},        {"abc,2", 1, 0, 2},     {",", 1, 0, 0},            {" 2 , -1 ", 7, 2, -1},
      {"1e2", 1, 100, 100},    {"0,5", 3, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ValueRange r = ValueRange::Parse(c.text, c.def);
    EXPECT_EQ(r.v1, c.v1);
    EXPECT_EQ(r.v2, c.v2);
  }
}

// Both ends belong to the range: 1 and 2 are inside, and values a thousandth beyond either end are
// outside.
TEST(ValueRangeTest, ContainsIsClosedFromTheLowerBound) {
  ValueRange r;
  r.Set(1, 2);
  EXPECT_TRUE(r.Contains(1));
  EXPECT_TRUE(r.Contains(2));
  EXPECT_FALSE(r.Contains(0.999f));
  EXPECT_FALSE(r.Contains(2.001f));
  r.Set(2, 1);  // reversed bounds contain nothing
  EXPECT_FALSE(r.Contains(1.5f));
}

TEST(ValueRangeTest, RandValueUsesTheSharedGeneratorWithinTheBounds) {
  // RandValue takes no generator argument, so the engine has to exist first: its generator is the
  // one the draws are compared with.
  engine::Engine eng;
  ValueRange r;
  r.Set(0.5f, 0.7f);
  engine::Random mirror;
  // The state is copied before the first draw, so both generators run in step. If RandValue drew
  // more than one number per call, or passed other bounds, the values would part and the equality
  // below would fail.
  mirror.SetState(eng.random().state());
  for (int i = 0; i < 200; ++i) {
    float v = r.RandValue();
    EXPECT_EQ(v, mirror.Range(0.5f, 0.7f));
    EXPECT_TRUE(r.Contains(v)) << v;
  }
  // One argument sets both bounds, which leaves 3 as the sole possible result.
  r.Set(3);
  EXPECT_EQ(r.RandValue(), 3);
}

// A piece of a value range by the written rules, independently of the client's parser: a
// decimal number with optional white space around it, a sign, a decimal point and an
// exponent reads as that float; anything else (and a number beyond float range) reads as 0.
float OraclePiece(const std::string& piece) {
  // Needs at least one digit: "5." and ".5" match, "." does not. The pattern also keeps out forms
  // strtof would take, such as "inf", "nan", hexadecimal or a number followed by other text. It is
  // static so that it is built once for the thousands of calls.
  static const std::regex number(R"(^[ \t\n\v\f\r]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?[ \t\n\v\f\r]*$)");
  // The match runs over the full std::string, so a zero byte inside the piece makes it fail,
  // whereas strtof would stop there and accept the front part.
  if (!std::regex_match(piece, number)) return 0;
  // strtof sets errno on a range error but does not reset it on success, so an old ERANGE would
  // turn a good number into 0.
  errno = 0;
  float v = std::strtof(piece.c_str(), nullptr);
  // "1e99" overflows float and sets ERANGE, so it reads as 0 instead of infinity.
  return errno == ERANGE ? 0 : v;
}

// Valid texts mutated under a fixed seed: the parse never throws and gives the range the
// rules say: the default for an empty text, one piece read as both bounds, else the first
// two comma-separated pieces; both bounds always finite numbers.
TEST(ValueRangeTest, MutatedTextsParseToTheRangeTheRulesGive) {
  const std::vector<std::string> seeds = {"0.5", "0.8,1.2", "1,2,3", "-1.5e3,2", ""};
  using namespace std::string_literals;
  // The s suffix keeps the zero byte at the end as part of the alphabet; a plain literal converted
  // to a string would stop before it.
  const std::string alphabet = "0123456789,.-+eE x\t\n\r\xff\0"s;
  engine::Random rnd(12345);
  for (int i = 0; i < 3000; ++i) {
    // The integer Range has to leave out its upper bound, since the result is used directly as an
    // index.
    std::string s = seeds[static_cast<size_t>(rnd.Range(0, static_cast<int>(seeds.size())))];
    // One to four edits a round.
    for (int m = rnd.Range(1, 5); m > 0; --m) {
      // An empty text gives position 0, where the insert below still works; replacing and erasing
      // check for emptiness themselves.
      size_t at = s.empty() ? 0 : static_cast<size_t>(rnd.Range(0, static_cast<int>(s.size())));
      char c = alphabet[static_cast<size_t>(rnd.Range(0, static_cast<int>(alphabet.size())))];
      switch (rnd.Range(0, 3)) {
        case 0: s.insert(at, 1, c); break;
        case 1: if (!s.empty()) s[at] = c; break;
        default: if (!s.empty()) s.erase(at, 1); break;
      }
    }
    // PrintToString escapes control and non-ASCII bytes, so a failing text can be read from the
    // log.
    SCOPED_TRACE(testing::PrintToString(s));
    ValueRange r;
    ASSERT_NO_THROW(r = ValueRange::Parse(s, 7));
    EXPECT_TRUE(std::isfinite(r.v1) && std::isfinite(r.v2));
    // The expected split keeps empty pieces: "," gives two empty ones, which both read as 0. At
    // least one piece is pushed before the loop can end, so pieces[0] below exists.
    std::vector<std::string> pieces;
    for (size_t from = 0;;) {
      size_t comma = s.find(',', from);
      pieces.push_back(s.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
      if (comma == std::string::npos) break;
      from = comma + 1;
    }
    if (s.empty()) {
      EXPECT_EQ(r.v1, 7);
      EXPECT_EQ(r.v2, 7);
    } else {
      EXPECT_EQ(r.v1, OraclePiece(pieces[0]));
      // A single piece serves as both bounds; from the third piece on the text is ignored.
      EXPECT_EQ(r.v2, OraclePiece(pieces.size() == 1 ? pieces[0] : pieces[1]));
    }
  }
}

// A fresh object moves by 0.3 of the remaining distance: 0 + 0.3 * 10 = 3, then 3 + 0.3 * 7 = 5.1,
// then 5.1 + 0.3 * 4.9 = 6.57.
TEST(SmoothValueTest, FloatApproachesByTheFactorAndLandsOnTheTenthStep) {
  SmoothValueFloat sv;
  sv.StartFresh(0);
  // StartFresh places the value without beginning a run, so there is nothing to update.
  EXPECT_FALSE(sv.DoUpdateFrame());
  sv.Start(10);
  const float want[] = {3, 5.1f, 6.57f, 7.599f};
  for (float w : want) {
    ASSERT_TRUE(sv.DoUpdateFrame());
    EXPECT_NEAR(sv.fCur, w, 1e-4f);
  }
  // After nine steps the value is 10 * (1 - 0.7^9), about 9.6. The factor alone would not reach
  // 10, so the tenth step has to assign the target, and the comparison after it can be exact.
  for (int i = 5; i <= 9; ++i) ASSERT_TRUE(sv.DoUpdateFrame());
  EXPECT_LT(sv.fCur, 10);
  ASSERT_TRUE(sv.DoUpdateFrame());
  EXPECT_EQ(sv.fCur, 10);
  EXPECT_FALSE(sv.DoUpdateFrame());
}

TEST(SmoothValueTest, FloatStartIgnoresATargetItAlreadyHolds) {
  SmoothValueFloat sv;
  sv.StartFresh(5);
  // This literal is a different float from 5, so an exact comparison inside Start would begin a
  // run here.
  sv.Start(5.000001f);  // within the relative tolerance
  EXPECT_FALSE(sv.DoUpdateFrame());
  sv.Start(6);
  EXPECT_TRUE(sv.DoUpdateFrame());
  // Reaching the target early ends the run: the equal value reports no change.
  SmoothValueFloat same;
  // The fields are set directly because Start would refuse a target equal to the current value.
  // Frame 0 puts the object at the beginning of a run.
  same.fCur = 1;
  same.fDest = 1;
  same.nCurFrame = 0;
  EXPECT_FALSE(same.DoUpdateFrame());
  // The frame counter jumps to the end, which marks the run as over.
  EXPECT_EQ(same.nCurFrame, same.nSmoothDurationFrame);
  // The factor is clamped to [0, 1].
  SmoothValueFloat over;
  // Assigned to the field, so the clamp has to happen during the update: an unclamped step would
  // go to 0 + 3 * 10 = 30.
  over.fApproachFactor = 3;
  over.Start(10);
  ASSERT_TRUE(over.DoUpdateFrame());
  EXPECT_EQ(over.fCur, 10);
}

TEST(SmoothValueTest, ApproachFactorSetsTheStepCountRoundedHalfToEven) {
  struct Case {
    float f;
    int steps;
  };
  // The counts agree with 2 / f rounded: 2 / 0.3 = 6.67 gives 7, and 2 / 0.8 = 2.5 goes to the
  // even 2, not 3. An object whose factor was not set this way runs ten steps, as the first test
  // shows.
  for (Case c : {Case{0.25f, 8}, Case{0.4f, 5}, Case{0.3f, 7}, Case{0.8f, 2}, Case{1, 2}}) {
    SmoothValueFloat sv;
    sv.SetApproachFactor(c.f);
    EXPECT_EQ(sv.nSmoothDurationFrame, c.steps) << c.f;
    EXPECT_EQ(sv.fApproachFactor, c.f);
  }
  SmoothValueFloat zero;
  // 2 / 0 is infinite, and converting that to int is undefined in C++, so the count has to end as
  // a very large number by another way.
  zero.SetApproachFactor(0);  // no undefined conversion
  EXPECT_GT(zero.nSmoothDurationFrame, 1000000);
}

TEST(SmoothValueTest, IntHalvesTowardTheTarget) {
  struct Case {
    int dest;
    std::vector<int> want;
  };
  // Half the remaining distance is added with integer division, which truncates toward zero: 0 +
  // 5, 5 + 2, 7 + 1, 8 + 1, then 9 + 0 until the tenth step assigns 10. Frames that add 0 still
  // report true, so both lists hold ten entries.
  const Case cases[] = {{10, {5, 7, 8, 9, 9, 9, 9, 9, 9, 10}}, {-3, {-1, -2, -2, -2, -2, -2, -2, -2, -2, -3}}};
  for (const Case& c : cases) {
    SmoothValueInt sv;
    sv.StartFresh(0);
    sv.Start(c.dest);
    std::vector<int> got;
    while (sv.DoUpdateFrame()) got.push_back(sv.nCur);
    EXPECT_EQ(got, c.want) << c.dest;
  }
  // Large values roll between their ends (gold past a billion), at the top of the range too.
  for (auto [from, to] : {std::pair{2000000000, 2100000000}, {2147483647, 2147483646}, {-2147483647 - 1, -2147483000}}) {
    // 2000000000 + 2100000000 does not fit in 32 bits, so a midpoint taken from the plain int sum
    // would overflow. The bounds checked in the loop would show such a jump.
    SmoothValueInt big;
    big.StartFresh(from);
    big.Start(to);
    int frames = 0;
    while (big.DoUpdateFrame()) {
      ++frames;
      EXPECT_GE(big.nCur, std::min(from, to)) << from << " to " << to;
      EXPECT_LE(big.nCur, std::max(from, to)) << from << " to " << to;
    }
    // Without this, a run that never started would skip the checks inside the loop.
    EXPECT_GT(frames, 0);
    EXPECT_EQ(big.nCur, to);
  }
  SmoothValueInt held;
  held.StartFresh(4);
  held.Start(4);
  EXPECT_FALSE(held.DoUpdateFrame());
}

TEST(SplineTest, PointsAlongALine) {
  Spline sp;
  // With no points GetPoint gives the zero vector. With one point the spline is still not OK, yet
  // any parameter returns that point.
  EXPECT_FALSE(sp.IsOK());
  ExpectNear(sp.GetPoint(3), {});
  sp.AddPointXYZ(4, 5, 6);
  EXPECT_FALSE(sp.IsOK());
  for (float p : {-1.0f, 0.0f, 0.5f, 7.0f}) ExpectNear(sp.GetPoint(p), {4, 5, 6});

  auto pts = std::make_shared<std::vector<Vector3>>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  sp.SetSplinePoints(pts);
  EXPECT_TRUE(sp.IsOK());
  EXPECT_EQ(sp.PointNum(), 4);
  // The whole part of the parameter picks the segment and the fraction is the place within it, so
  // 1.5 is the middle of points 1 and 2.
  ExpectNear(sp.GetPoint(1.5f), {1.5f, 0, 0});
  // M0 = 0.5 * (1 - 0) = 0.5 and M1 = 0.5 * (2 - 0) = 1, so x = 0.5 + 0.125 * 0.5 - 0.125 * 1 =
  // 0.4375. The last segment mirrors this and gives 2.5625.
  ExpectNear(sp.GetPoint(0.5f), {0.4375f, 0, 0});  // the end tangent is half as long
  ExpectNear(sp.GetPoint(2.5f), {2.5625f, 0, 0});
  // Parameters outside 0 to 3 are held at the end points. NaN, which fails ordinary comparisons,
  // has to come out as the first point.
  ExpectNear(sp.GetPoint(-2), {0, 0, 0});
  ExpectNear(sp.GetPoint(3), {3, 0, 0});
  ExpectNear(sp.GetPoint(9), {3, 0, 0});
  ExpectNear(sp.GetPoint(std::numeric_limits<float>::quiet_NaN()), {0, 0, 0});
  pts->push_back({3, 4, 0});  // shared with the caller, not copied
  EXPECT_EQ(sp.PointNum(), 5);
}

TEST(SplineTest, CurvedSegmentMatchesTheHermiteSum) {
  Spline sp;
  sp.AddPoint({0, 0, 0});
  sp.AddPoint({1, 1, 0});
  sp.AddPoint({2, 0, 0});
  // Segment 0 at s = 0.5: P0 (0,0), P1 (1,1), M0 = 0.5 (P1 - P0) = (0.5,0.5), M1 = 0.5 (P2 - P0) = (1,0).
  // 0.5 P0 + 0.5 P1 + 0.125 M0 - 0.125 M1 = (0.5 + 0.0625 - 0.125, 0.5 + 0.0625).
  ExpectNear(sp.GetPoint(0.5f), {0.4375f, 0.5625f, 0});
}

TEST(SplineTest, KeyedCurve) {
  // The fourth number is the key's position on the curve. The spacing is uneven (1, 2, 4, 5), so
  // the fraction has to be taken relative to the gap between two keys.
  const SplineKeyPoint keys[] = {{0, 0, 0, 1}, {10, 0, 0, 2}, {20, 5, 0, 4}, {30, 0, 0, 5}};
  // Before the first key and after the last one the curve holds the end points.
  ExpectNear(Spline::GetSplinePoint(keys, 0.5f), {0, 0, 0});
  ExpectNear(Spline::GetSplinePoint(keys, 2), {10, 0, 0});
  ExpectNear(Spline::GetSplinePoint(keys, 4), {20, 5, 0});
  ExpectNear(Spline::GetSplinePoint(keys, 5), {30, 0, 0});
  ExpectNear(Spline::GetSplinePoint(keys, 6), {30, 0, 0});
  // w = 3 between keys 2 and 4: s = 0.5, Pprev (10,0), Pcur (20,5), M0 = 0.5 ((20,5) - (0,0)) = (10,2.5),
  // M1 = 0.5 ((30,0) - (10,0)) = (10,0): (5 + 10 + 1.25 - 1.25, 2.5 + 0.3125) = (15, 2.8125).
  ExpectNear(Spline::GetSplinePoint(keys, 3), {15, 2.8125f, 0});
  // An empty key list gives the zero vector.
  EXPECT_EQ(Spline::GetSplinePoint({}, 1), Vector3{});
}

TEST(SplineTest, DynamicHistoryIsNewestFirst) {
  SplineDyn sd;
  EXPECT_FALSE(sd.IsOK());
  // Until SetPointNumMax creates the array, a push is dropped and does not count in the history
  // either.
  sd.PushFront({1, 0, 0});  // nothing before the array exists
  EXPECT_EQ(sd.PointNumHistory(), 0);
  ExpectNear(sd.GetPoint(0), {});
  sd.SetPointNumMax(3);
  EXPECT_TRUE(sd.IsOK());
  // Four pushes into three slots: PointNum stops at 3, while the history count goes on to 4.
  for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) sd.PushFront({x, 0, 0});
  EXPECT_EQ(sd.PointNum(), 3);
  EXPECT_EQ(sd.PointNumHistory(), 4);
  EXPECT_EQ((*sd.arPos)[0].x, 4);
  EXPECT_EQ((*sd.arPos)[1].x, 3);
  EXPECT_EQ((*sd.arPos)[2].x, 2);  // the oldest fell off
  // Changing the capacity empties the points but keeps the history count.
  sd.SetPointNumMax(4);
  EXPECT_EQ(sd.PointNum(), 0);
  EXPECT_EQ(sd.PointNumHistory(), 4);
  // Two of four slots filled: (2,0,0), (1,0,0), then zeros; tangents scaled by 0.8.
  sd.PushFront({1, 0, 0});
  sd.PushFront({2, 0, 0});
  // Segment 0 at s = 0.5: P0 2, P1 1, M0 = 0.8 (1 - 2) = -0.8, M1 = 0.8 (0 - 2) = -1.6:
  // 1 + 0.5 - 0.1 + 0.2 = 1.6.
  ExpectNear(sd.GetPoint(0.5f), {1.6f, 0, 0});
  // Slots not yet filled take part as points at the origin, so the last parameter reads zero.
  ExpectNear(sd.GetPoint(3), {0, 0, 0});
}

TEST(FixPointTest, RoundsHalfToEvenAndConvertsBack) {
  struct Case {
    float f;
    int32_t n;
  };
  // One unit is 1/256. 0.001953125 * 256 = 0.5 goes to the even 0, 0.005859375 * 256 = 1.5 goes to
  // 2, and 0.7 * 256 = 179.2 gives 179. Values beyond int32 stop at its limits, and NaN becomes 0.
  for (Case c : {Case{0.001953125f, 0}, Case{0.005859375f, 2}, Case{1.5f, 384}, Case{-0.001953125f, 0},
                 Case{-0.005859375f, -2}, Case{0.7f, 179}, Case{1e20f, INT32_MAX}, Case{-1e20f, INT32_MIN},
                 Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    EXPECT_EQ(FixPoint::FloatToFixPoint(c.f), c.n) << c.f;
    EXPECT_EQ(FixPoint(c.f).nValue, c.n) << c.f;
  }
  EXPECT_EQ(FixPoint::FixPointToFloat(384), 1.5f);
  // 1.5 and -2.25 are whole multiples of 1/256 (384 and -576), so converting back gives exactly
  // the same floats.
  FixPoint a(1.5f), b(1.5f), c(-2.25f);
  EXPECT_EQ(a.ToFloat(), 1.5f);
  EXPECT_EQ(static_cast<float>(c), -2.25f);
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a.Equals(c));
  // The hash is the raw stored number.
  EXPECT_EQ(a.GetHashCode(), 384);
  EXPECT_EQ(a.ToString(), "1.5");
  EXPECT_EQ(c.ToString("F3"), "-2.250");
  // The smallest step, 1/256, prints in full and without an exponent.
  EXPECT_EQ(FixPoint(0.00390625f).ToString(), "0.00390625");
}

TEST(ValueFieldTest, CellAccessAndArithmetic) {
  ValueField empty;
  EXPECT_EQ(empty.Width(), 0);
  EXPECT_EQ(empty.Height(), 0);
  ValueField vf(3, 2);
  EXPECT_EQ(vf.Width(), 3);
  EXPECT_EQ(vf.Height(), 2);
  // Valid cells are x 0 to 2 and y 0 to 1. Get and Set throw outside them, while GetClamped moves
  // to the nearest cell: (9, 9) reads (2, 1).
  EXPECT_THROW(vf.Get(3, 0), std::out_of_range);
  EXPECT_THROW(vf.Set(0, -1, 1), std::out_of_range);
  vf.Set(2, 1, 5);
  EXPECT_EQ(vf.GetClamped(9, 9), 5);
  EXPECT_EQ(vf.GetClamped(-4, -4), 0);

  std::vector<std::pair<int, int>> order;
  // Calc stores what the function returns back into the cell, so the zeros become 1 and the 5
  // becomes 6.
  vf.Calc([&](float v) {
    order.emplace_back(static_cast<int>(order.size()), static_cast<int>(v));
    return v + 1;
  });
  EXPECT_EQ(order.size(), 6u);
  EXPECT_EQ(order.back().second, 5);  // (2, 1) is the last cell visited: rows by y, then x
  EXPECT_EQ(vf.Get(0, 0), 1);
  EXPECT_EQ(vf.Get(2, 1), 6);

  // The clone has its own cells: doubling it gives 12 there and leaves 6 here. Adding it back then
  // gives 6 + 12 = 18.
  ValueField copy = vf.CloneNew();
  copy.Mul(2);
  EXPECT_EQ(copy.Get(2, 1), 12);
  EXPECT_EQ(vf.Get(2, 1), 6);
  vf.Add(copy);
  EXPECT_EQ(vf.Get(2, 1), 18);
  // 2 by 3 has the same six cells as 3 by 2, so comparing the number of cells would not tell them
  // apart; width and height both have to match.
  ValueField other(2, 3);
  vf.Add(other);       // different sizes: nothing happens
  vf.CopyFrom(other);
  EXPECT_EQ(vf.Get(2, 1), 18);
  vf.CopyFrom(copy);
  EXPECT_EQ(vf.Get(2, 1), 12);
  vf.SetAll(0.5f);
  EXPECT_EQ(vf.Get(1, 1), 0.5f);
}

TEST(ValueFieldTest, AddRectStopsBeforeTheClampedUpperCorner) {
  ValueField vf(4, 4);
  // The corner (100, 100) is clamped to (3, 3) first and then left out, so the last column and row
  // stay 0 even for a rectangle that covers the grid.
  vf.AddRect(0, 0, 100, 100, 1);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) EXPECT_EQ(vf.Get(x, y), (x < 3 && y < 3) ? 1.0f : 0.0f) << x << "," << y;
  // x runs from the clamped 0 up to but not including 2, and y covers row 1 alone. So (0, 1) and
  // (1, 1) become 1 + 2 = 3 while (2, 1) and (0, 2) keep their 1.
  vf.AddRect(-5, 1, 2, 2, 2);
  EXPECT_EQ(vf.Get(0, 1), 3);
  EXPECT_EQ(vf.Get(1, 1), 3);
  EXPECT_EQ(vf.Get(2, 1), 1);
  EXPECT_EQ(vf.Get(0, 2), 1);
}

TEST(ValueFieldTest, BlurKernels) {
  ValueField vf(5, 5);
  // 13 is the number of cells within two steps of the centre, so the radius 2 average comes to
  // exactly 1.
  vf.Set(2, 2, 13);
  ValueField dest(5, 5);
  // Radius 0 copies the cell unchanged.
  vf.ComputeBlur(dest, 0);
  EXPECT_EQ(dest.Get(2, 2), 13);
  // Radius 1 averages five cells, the centre and its four direct neighbours: 13 / 5 = 2.6. The
  // diagonal (1, 1) is two steps away and stays 0. Old contents of dest are overwritten, not added
  // to.
  vf.ComputeBlur(dest, 1);
  EXPECT_NEAR(dest.Get(2, 2), 2.6f, 1e-5f);
  EXPECT_NEAR(dest.Get(2, 1), 2.6f, 1e-5f);
  EXPECT_EQ(dest.Get(1, 1), 0);
  vf.ComputeBlur(dest, 2);
  EXPECT_NEAR(dest.Get(2, 2), 1, 1e-5f);
  EXPECT_NEAR(dest.Get(0, 2), 1, 1e-5f);  // two to the left
  EXPECT_NEAR(dest.Get(1, 1), 1, 1e-5f);  // diagonal
  EXPECT_EQ(dest.Get(0, 0), 0);
  // Edges repeat: a lone corner cell counts itself, its clamped left and its clamped top.
  ValueField corner(3, 3);
  // The corner is counted three times among five: 3 * 5 / 5 = 3.
  corner.Set(0, 0, 5);
  corner.ComputeBlur(dest, 1);
  EXPECT_NEAR(dest.Get(0, 0), 3, 1e-5f);
}

TEST(CircularValueTest, WrapsIntoTheBounds) {
  CircularValue cv;
  cv.SetBounds(0, 360);
  struct Case {
    float in, out;
  };
  // The lower bound belongs to the range and the upper does not, so 360 becomes 0. 725 is more
  // than one turn out and loses 720.
  for (Case c : {Case{370, 10}, Case{-90, 270}, Case{360, 0}, Case{0, 0}, Case{725, 5}}) {
    cv.SetValue(c.in);
    EXPECT_NEAR(cv.value, c.out, 1e-4f) << c.in;
  }
  // The span is 2, so 1.5 wraps to 1.5 - 2 = -0.5. With a lower bound other than 0, the wrap has
  // to be counted from that bound.
  cv.SetBounds(-1, 1);
  cv.SetValue(1.5f);
  EXPECT_NEAR(cv.value, -0.5f, 1e-6f);
  cv.value = 7;  // direct assignment does not wrap
  EXPECT_EQ(cv.value, 7);
}

TEST(Ellipse2DTest, InsideRimAndSegments) {
  Ellipse2D e;
  // The default ellipse reaches 2 along x and 1 along y from the origin. Points exactly on the rim
  // count as outside.
  EXPECT_FALSE(e.IsPointInside({2, 0}));
  EXPECT_TRUE(e.IsPointInside({1.9f, 0}));
  EXPECT_FALSE(e.IsPointInside({0, 1}));
  struct Seg {
    Vector2 a, b;
    bool hit;
  };
  // {3, 0} to {4, 0} lies on a line through the ellipse, but the segment itself stays outside, so
  // the ends of the segment matter. The last two rows have zero length, where dividing by the
  // length would fail; they reduce to a test of the point.
  const Seg segs[] = {
      {{-3, 0.5f}, {3, 0.5f}, true},   {{3, 0}, {4, 0}, false},   {{-3, 1.5f}, {3, 1.5f}, false},
      {{0, 0}, {0.5f, 0}, true},       {{1.5f, 0}, {5, 5}, true}, {{3, 0}, {3, 0}, false},
      {{0.2f, 0.2f}, {0.2f, 0.2f}, true},
  };
  for (const Seg& s : segs)
    EXPECT_EQ(e.CheckCollision(s.a, s.b), s.hit) << s.a.x << "," << s.a.y << " - " << s.b.x << "," << s.b.y;
  // The first argument is the centre and the second the half axes: 2.9 of 3 upward is inside, 1 of
  // 1 sideways is on the rim.
  e.Set({10, 10}, {1, 3});
  EXPECT_TRUE(e.IsPointInside({10, 12.9f}));
  EXPECT_FALSE(e.IsPointInside({11, 10}));
}

TEST(Ellipse2DTest, RimAndRandomPoints) {
  Ellipse2D e;
  e.Set({1, 1}, {2, 1});
  struct Case {
    int deg;
    Vector2 want;
  };
  // Angles run from +x toward +y and may lie outside 0 to 359: 450 equals 90. The comparison is
  // approximate because a float cosine of 90 degrees need not be exactly 0.
  for (Case c : {Case{0, {3, 1}}, Case{90, {1, 2}}, Case{450, {1, 2}}, Case{-90, {1, 0}}, Case{180, {-1, 1}}}) {
    Vector2 p = e.GetPointForDegree(c.deg);
    EXPECT_NEAR(p.x, c.want.x, 1e-5f) << c.deg;
    EXPECT_NEAR(p.y, c.want.y, 1e-5f) << c.deg;
  }
  engine::Engine eng;
  engine::Random mirror;
  // As with RandValue, the copied state lets the test predict the draws, with one insideUnitCircle
  // call per point.
  mirror.SetState(eng.random().state());
  for (int i = 0; i < 100; ++i) {
    Vector2 p = e.GetRandomPoint();
    Vector2 u = mirror.insideUnitCircle();
    // The unit circle point is scaled by the half axes (2, 1) and then moved by the centre (1, 1).
    EXPECT_EQ(p.x, u.x * 2 + 1);
    EXPECT_EQ(p.y, u.y * 1 + 1);
    Vector2 d = p - e.vPos;
    // The margin above 1 absorbs rounding for points near the rim.
    EXPECT_LE((d.x / 2) * (d.x / 2) + d.y * d.y, 1.0001f);
  }
}

}  // namespace
