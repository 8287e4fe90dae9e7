// Keys added by time and value only: their tangents are smoothed from their neighbours,
// whatever the order they come in, while keys with their own tangents keep them.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/AnimationCurve.h"

namespace {

struct AutoKeyCase {
  const char* what;
  std::vector<engine::Keyframe> added;  // time and value only, in this order
  std::vector<float> tangents;          // expected, by time order
  float at, value;                      // one evaluation between keys
};

TEST(AnimationCurveAutoTangents, InnerKeysTakeTheSlopeOfTheirNeighboursAndEndsLieFlat) {
  const AutoKeyCase cases[] = {
      {"one key", {{0.5f, 2}}, {0}, 0.9f, 2},
      {"two keys ease in and out", {{0, 0}, {1, 1}}, {0, 0}, 0.5f, 0.5f},
      {"a hump", {{0, 0}, {0.5f, 1}, {1, 0}}, {0, 0, 0}, 0.25f, 0.5f},
      {"a rise and a drop", {{0, 0}, {1.f / 3, 1}, {2.f / 3, 2}, {1, 0}}, {0, 3, -1.5f, 0}, 0.5f, 1.6875f},
      {"keys out of order", {{1, 0}, {0, 0}, {0.5f, 1}}, {0, 0, 0}, 0.25f, 0.5f},
  };
  for (const AutoKeyCase& c : cases) {
    engine::AnimationCurve cv;
    for (const engine::Keyframe& k : c.added) cv.AddKey(k.time, k.value);
    ASSERT_EQ(cv.keys().size(), c.tangents.size()) << c.what;
    for (size_t i = 0; i < c.tangents.size(); ++i) {
      EXPECT_FLOAT_EQ(cv.keys()[i].inTangent, c.tangents[i]) << c.what << " key " << i;
      EXPECT_FLOAT_EQ(cv.keys()[i].outTangent, c.tangents[i]) << c.what << " key " << i;
      if (i) {
        EXPECT_LT(cv.keys()[i - 1].time, cv.keys()[i].time) << c.what;
      }
    }
    for (const engine::Keyframe& k : c.added) EXPECT_FLOAT_EQ(cv.Evaluate(k.time), k.value) << c.what << " through its keys";
    EXPECT_NEAR(cv.Evaluate(c.at), c.value, 1e-5f) << c.what;
  }
}

TEST(AnimationCurveAutoTangents, KeysWithTheirOwnTangentsKeepThemAndAReplacedKeyIsResmoothed) {
  engine::AnimationCurve cv;
  cv.AddKey(engine::Keyframe{0, 0, 5, 5});
  EXPECT_EQ(cv.AddKey(1, 2), 1);
  EXPECT_EQ(cv.AddKey(0.5f, 4), 1) << "the index of the new key in time order";
  EXPECT_FLOAT_EQ(cv.keys()[0].outTangent, 5) << "its own tangent";
  EXPECT_FLOAT_EQ(cv.keys()[1].outTangent, 2) << "(2 - 0) / (1 - 0)";
  EXPECT_FLOAT_EQ(cv.keys()[2].outTangent, 0) << "the last key lies flat";
  // A key at the time of another replaces it; the neighbours follow its value.
  cv.AddKey(1, 6);
  ASSERT_EQ(cv.length(), 3);
  EXPECT_FLOAT_EQ(cv.keys()[1].outTangent, 6);
  EXPECT_FLOAT_EQ(cv.Evaluate(1), 6);
}

}  // namespace
