// Checked reads of authored JSON: a wrong value is logged with its file and path and the
// caller's default comes back; deep documents are refused instead of overflowing the stack.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/scene/json_read.h"

using namespace engine;

namespace {

// Runs the typed JSON readers, the container readers and the depth checks against small documents,
// mostly this shared one. A reader takes a value, or a container with a key or index, plus a
// JsonContext that carries the file name, the current path and an error count. On a bad value the
// scalar readers return the caller's default and the container readers return null, and the
// context's file and path form the start of the logged message. The tests therefore compare three
// things: the result, the log text and the count.
const Json kDoc = Json::parse(R"({
  "flag": true, "count": 3, "whole": 2.0, "ratio": 0.5, "name": "Ada",
  "big": 3000000000, "frac": 2.5, "huge": 1e300, "list": [1, "two"], "inner": {"k": 1}
})");

TEST(JsonRead, TypedReadsOfKeysLogFileAndPathAndGiveTheDefault) {
  struct Case {
    const char* what;
    std::function<bool(JsonContext&)> read;  // true when the value read is the expected one
    const char* logged;                        // null: no error expected
  };
  // Defaults differ from the stored values, so a case can tell a fallback from a real read. Whole
  // numbers are judged by value, not by spelling: 2.0 reads as 2, while 2.5 is refused. 3000000000
  // is above the 32-bit maximum of 2147483647 but fits in 64 bits, and 1e300 is beyond a float's
  // range of about 3.4e38. The literal 9223372036854775807.0 rounds to 2^63 as a double, one more
  // than the largest 64-bit integer, so it must be refused before any conversion.
  const Case cases[] = {
      {"bool", [](JsonContext& c) { return ReadBool(kDoc, "flag", false, c); }, nullptr},
      {"int", [](JsonContext& c) { return ReadInt(kDoc, "count", 0, c) == 3; }, nullptr},
      {"whole float as int", [](JsonContext& c) { return ReadInt(kDoc, "whole", 0, c) == 2; }, nullptr},
      {"int as float", [](JsonContext& c) { return ReadFloat(kDoc, "count", 0, c) == 3.0f; }, nullptr},
      {"string", [](JsonContext& c) { return ReadString(kDoc, "name", "", c) == "Ada"; }, nullptr},
      {"int64", [](JsonContext& c) { return ReadInt64(kDoc, "big", 0, c) == 3000000000LL; }, nullptr},
      {"missing optional", [](JsonContext& c) { return ReadInt(kDoc, "absent", 7, c) == 7; }, nullptr},
      {"string as int", [](JsonContext& c) { return ReadInt(kDoc, "name", 7, c) == 7; },
       "f.json: name: expected a whole number (32-bit), got \"Ada\""},
      {"number as string", [](JsonContext& c) { return ReadString(kDoc, "count", "d", c) == "d"; },
       "f.json: count: expected a string, got 3"},
      {"int as bool", [](JsonContext& c) { return ReadBool(kDoc, "count", true, c); },
       "f.json: count: expected true or false, got 3"},
      {"out of int range", [](JsonContext& c) { return ReadInt(kDoc, "big", -1, c) == -1; },
       "f.json: big: expected a whole number (32-bit), got 3000000000"},
      {"fraction as int", [](JsonContext& c) { return ReadInt(kDoc, "frac", -1, c) == -1; },
       "f.json: frac: expected a whole number (32-bit), got 2.5"},
      {"out of float range", [](JsonContext& c) { return ReadFloat(kDoc, "huge", 1, c) == 1; },
       "f.json: huge: expected a number, got 1e+300"},
      {"missing required", [](JsonContext& c) { return ReadString(kDoc, "absent", "d", c, JsonNeed::Required) == "d"; },
       "f.json: absent: expected a string, got nothing"},
      {"key of a list", [](JsonContext& c) { return ReadInt(kDoc["list"], "k", 4, c) == 4; },
       "f.json: expected an object, got [1,\"two\"]"},
      {"int bounds as floats",
       [](JsonContext& c) { return ReadInt(Json(2147483647.0), 0, c) == 2147483647 && ReadInt(Json(-2147483648.0), 0, c) < 0; },
       nullptr},
      {"just past int as float", [](JsonContext& c) { return ReadInt(Json(2147483648.0), 5, c) == 5; },
       "f.json: expected a whole number (32-bit), got 2147483648.0"},
      {"2^63 as float", [](JsonContext& c) { return ReadInt64(Json(9223372036854775807.0), 5, c) == 5; },
       "f.json: expected a whole number, got 9.223372036854776e+18"},
      {"index", [](JsonContext& c) { return ReadInt(kDoc["list"], 0, 0, c) == 1; }, nullptr},
      {"index of the wrong type", [](JsonContext& c) { return ReadFloat(kDoc["list"], 1, 9, c) == 9; },
       "f.json: [1]: expected a number, got \"two\""},
      {"index past the end", [](JsonContext& c) { return ReadFloat(kDoc["list"], 2, 9, c) == 9; },
       "f.json: [2]: expected a number, got nothing"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A new capture and a new context for each case make the checks exact: an empty log and zero
    // errors on success, a single error on failure.
    LogCapture log;
    JsonContext ctx("f.json");
    EXPECT_TRUE(k.read(ctx));
    if (k.logged) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, k.logged)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
      EXPECT_EQ(ctx.errors, 1);
    } else {
      EXPECT_TRUE(log.Lines().empty());
      EXPECT_EQ(ctx.errors, 0);
    }
    // A step left behind after a failed read would become a false prefix in the next message.
    EXPECT_TRUE(ctx.path.empty()) << "a read leaves the path as it found it";
  }
}

TEST(JsonRead, NestedStepsNameThePathAndContainersAreChecked) {
  LogCapture log;
  JsonContext ctx("words.json");
  {
    // Enter returns a guard that holds its step on the path while it lives, so both need names to
    // last through the read. They end with the block, which is why the later messages start at
    // "inner" and "absent" rather than at "words[2]".
    auto words = ctx.Enter("words");
    auto third = ctx.Enter(size_t{2});
    EXPECT_EQ(ReadString(Json::object({{"text", false}}), "text", "?", ctx), "?");
  }
  EXPECT_TRUE(log.Contains(LogLevel::Error, "words.json: words[2].text: expected a string, got false"));

  EXPECT_NE(ReadObject(kDoc, "inner", ctx), nullptr);
  EXPECT_NE(ReadArray(kDoc, "list", ctx), nullptr);
  // A missing optional container gives null silently, whereas the wrong type on the next line
  // gives null and an error.
  EXPECT_EQ(ReadArray(kDoc, "absent", ctx), nullptr);
  EXPECT_EQ(ReadArray(kDoc, "inner", ctx), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "words.json: inner: expected a list, got {\"k\":1}"));
  EXPECT_EQ(ReadObject(kDoc, "absent", ctx, JsonNeed::Required), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "words.json: absent: expected an object, got nothing"));
  // The three are the false text, the object read as a list and the missing required object.
  EXPECT_EQ(ctx.errors, 3);
}

TEST(JsonRead, DescriptionsOfValuesStayShort) {
  Json wide = Json::array();
  for (int i = 0; i < 1000; ++i) wide.push_back(i);
  // Written out in full, this list would take 3891 characters, so the limit shows that the
  // description is cut.
  EXPECT_LE(DescribeJson(wide).size(), 60u);
  // Four levels of brackets are shown and whatever lies deeper becomes "...", so the depth of a
  // description is bounded as well as its length.
  EXPECT_EQ(DescribeJson(Json::parse("[[[[1]]]]")), "[[[[...]]]]");
  // Broken UTF-8 in a hand-edited file is shown, not thrown.
  EXPECT_NO_THROW(DescribeJson(Json(std::string("bad \xff byte"))));
}

// Nested(3) gives "[[[]]]". The innermost empty list counts as a level, so JsonDepth of the parsed
// text equals the argument.
std::string Nested(int levels) {
  return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

TEST(JsonRead, DeepDocumentsAreRefusedAndSafeToDrop) {
  Json out;
  // The limit itself is still accepted; refusal starts above it.
  EXPECT_TRUE(ParseJsonText(Nested(kMaxJsonDepth), "ok.json", out));
  EXPECT_EQ(JsonDepth(out), kMaxJsonDepth);

  LogCapture log;
  EXPECT_FALSE(ParseJsonText(Nested(5000), "deep.json", out));
  // out still held the document parsed above, so null here shows that a refusal clears the result
  // instead of leaving old data in it.
  EXPECT_TRUE(out.is_null());
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "deep.json: expected at most 256 levels of nested lists and objects, got more"));

  // Built in memory rather than parsed: measuring, describing and destroying it are safe.
  Json deep = Json::object();
  Json* tip = &deep;
  // Assigning to a key returns a reference to the new object, so tip moves one level down each
  // time and the chain is built without recursion.
  for (int i = 0; i < 100000; ++i) tip = &((*tip)["a"] = Json::object());
  JsonContext ctx("mem");
  EXPECT_FALSE(CheckJsonDepth(deep, ctx));
  // At 100000 levels, a description that recursed all the way down could exhaust the stack. It has
  // to stop early and still return some text.
  EXPECT_FALSE(DescribeJson(deep).empty());

  EXPECT_FALSE(ParseJsonText("{\"a\": [1,}", "broken.json", out));
  EXPECT_FALSE(ReadJsonFile("/nonexistent/file.json", out));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/file.json: can't be read"));
}

}  // namespace
