/*
 * Checks a parameter list that keeps its names in the order they were first set, whether it is
 * filled from "name=value" text, by Set, by merging or from XML attributes. Most tests compare
 * whole lists through TextPairs, so order and replacement are checked along with the values. The
 * getters are tested apart, because they convert the stored value on reading and may throw.
 */
#include "core/FunctionParamSet.h"

#include <gtest/gtest.h>

#include "core/FormatError.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Takes the values as text, so a number and its text form compare equal here.
Pairs TextPairs(const FunctionParamSet& s) {
  Pairs out;
  for (auto& p : s.lstParam) out.emplace_back(p.name, FunctionParam::ValueText(p.value));
  return out;
}

TEST(FunctionParamSet, ParsesTheTextForm) {
  struct Case {
    const char* text;
    Pairs pairs;
  };
  // Entries without "=" or with an empty name are dropped, but an empty value is kept, so
  // "=x;y;z=" leaves just z. The first "=" splits, which gives k the value "a=b". Blanks are not
  // trimmed.
  const Case cases[] = {
      {"a=1;b=2", {{"a", "1"}, {"b", "2"}}},
      {"a=1;a=2", {{"a", "2"}}},
      {"=x;y;z=", {{"z", ""}}},
      {"k=a=b", {{"k", "a=b"}}},
      {"", {}},
      {";;", {}},
      {" n = 5 ", {{" n ", " 5 "}}},
      {"a=1;b=2;a=3", {{"a", "3"}, {"b", "2"}}},  // a replaced where it was first set
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextPairs(FunctionParamSet(c.text)), c.pairs);
  }
}

TEST(FunctionParamSet, ToStringJoinsNamesAndValuesWithoutSeparators) {
  EXPECT_EQ(FunctionParamSet("a=1;b=x").ToString(), "a1bx");
  FunctionParamSet s;
  s.Set("i", 7);
  s.Set("f", 2.5f);
  // An empty value adds its name and no text, and so does an object: the tail of the result is "n"
  // and then "o".
  s.Set("n", FunctionParam::Value{});
  int target = 0;
  s.SetObject("o", &target);
  EXPECT_EQ(s.ToString(), "i7f2.5no");
  // The text form reads back as the same pairs.
  FunctionParamSet t("p=1;q=two;r=");
  FunctionParamSet back;
  for (auto& p : t.lstParam) back.Set(p.name, FunctionParam::ValueText(p.value));
  EXPECT_EQ(TextPairs(back), TextPairs(t));
}

TEST(FunctionParamSet, TypedGettersConvertOrFallBackToTheDefault) {
  // The blanks around n belong to its name and value, so "n" and " n " are different parameters.
  FunctionParamSet s("a=1;b=2; n = 5 ;big=1,000.5;exp=-1.5e2;txt=abc;dec=1.5;huge=99999999999");
  s.Set("f25", 2.5f);
  s.Set("f35", 3.5f);
  s.Set("d", -2.5);
  // Too large for a 32-bit int, so GetI must throw rather than cut it off.
  s.Set("l", int64_t{5000000000});
  s.Set("i7", 7);
  s.Set("null", FunctionParam::Value{});
  s.Set("flag", true);

  EXPECT_EQ(s.GetI("a", 0), 1);
  EXPECT_EQ(s.GetF("b", 0), 2.0f);
  EXPECT_EQ(s.GetI(" n ", 0), 5);  // surrounding blanks of the value are accepted
  EXPECT_EQ(s.GetI("n", 9), 9);    // the name keeps its blanks
  EXPECT_EQ(s.GetF("big", 0), 1000.5f);
  EXPECT_EQ(s.GetF("exp", 0), -150.0f);
  EXPECT_EQ(s.GetI("f25", 0), 2);  // halves to even
  EXPECT_EQ(s.GetI("f35", 0), 4);
  // Halves go to the even neighbour for negative numbers too: -2.5 gives -2, not -3.
  EXPECT_EQ(s.GetI("d", 0), -2);
  EXPECT_EQ(s.GetF("i7", 0), 7.0f);
  // A name that is present with an empty value reads as 0; the default 3 is for missing names.
  EXPECT_EQ(s.GetI("null", 3), 0);
  EXPECT_EQ(s.GetF("null", 3), 0.0f);
  EXPECT_EQ(s.GetI("missing", -4), -4);
  EXPECT_EQ(s.GetF("missing", 1.5f), 1.5f);

  // Text is stricter than a stored float: "1.5" throws in GetI, while the float 2.5 above was
  // rounded.
  EXPECT_THROW(s.GetI("dec", 0), FormatError);
  EXPECT_THROW(s.GetI("txt", 0), FormatError);
  EXPECT_THROW(s.GetF("txt", 0), FormatError);
  EXPECT_THROW(s.GetI("huge", 0), FormatError);
  EXPECT_THROW(s.GetI("l", 0), FormatError);
  EXPECT_THROW(s.GetI("flag", 0), FormatError);
  EXPECT_THROW(FunctionParamSet("g=1,,2.5.3").GetF("g", 0), FormatError);
}

TEST(FunctionParamSet, TextGetterAndObjects) {
  FunctionParamSet s;
  s.Set("i", 7);
  s.Set("t", "x");  // a literal is stored as text
  struct Row {
    int id;
  } row{3};
  s.SetObject("scene", &row);
  EXPECT_EQ(s.GetS("i"), "7");
  EXPECT_EQ(s.GetS("t"), "x");
  EXPECT_EQ(s.GetS("missing"), "");
  ASSERT_NE(s.GetObject<Row>("scene"), nullptr);
  EXPECT_EQ(s.GetObject<Row>("scene")->id, 3);
  // The stored type is checked, so asking for another type gives null instead of a wrongly typed
  // pointer.
  EXPECT_EQ(s.GetObject<int>("scene"), nullptr);  // another type
  EXPECT_EQ(s.GetObject<Row>("t"), nullptr);
  auto v = s.Get("missing", std::string("def"));
  EXPECT_EQ(std::get<std::string>(v), "def");
}

TEST(FunctionParamSet, SetAndMergeKeepPositions) {
  FunctionParamSet a("a=1;b=2");
  a.Set("a", std::string("9"));
  EXPECT_EQ(TextPairs(a), (Pairs{{"a", "9"}, {"b", "2"}}));
  a.MergeFrom(FunctionParamSet("b=new;c=3"));
  EXPECT_EQ(TextPairs(a), (Pairs{{"a", "9"}, {"b", "new"}, {"c", "3"}}));
  // Merging a list into itself finds each name already there, so it replaces values in place and
  // adds nothing.
  a.MergeFrom(a);
  EXPECT_EQ(a.lstParam.size(), 3u);
}

TEST(FunctionParamSet, ParseXmlTakesEveryAttributeInOrder) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<U Min="1" Max="2.5" Min2="" />)"));
  EXPECT_EQ(TextPairs(FunctionParamSet::ParseXml(doc.first_child())), (Pairs{{"Min", "1"}, {"Max", "2.5"}, {"Min2", ""}}));
}

}  // namespace
