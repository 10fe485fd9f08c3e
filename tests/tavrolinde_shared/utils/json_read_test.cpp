/*
 * Covers the JSON layer from parsing to typed reading to writing back. A table of single values is
 * put through the readers twice, once as a field of an object and once bare, to fix exactly which
 * kinds of value each reader accepts. Further tests cover the nullable readers, malformed input,
 * the nesting cap, and a dump that keeps key order and repairs bad UTF-8. Parsing yields an
 * optional, so the tests assert that it holds a value before they dereference it.
 */
#include "tavrolinde_shared/src/utils/json_read.h"

#include "tavrolinde_shared/src/utils/json_depth.h"
#include "tests/support/deep_nesting.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace tavro::json_read_test {

using FieldKind = JsonField<qint64>::Kind;

// What each reader gives for one JSON value. `json` is the value's text; nullptr means the key is absent.
struct JsonReadRow {
  const char *name;
  const char *json;
  std::optional<QString> text;
  // Filled for numbers written as integers that fit in qint64; 3.0 does not count, even though its
  // value is whole.
  std::optional<qint64> integer;
  // Any JSON number has a value here, integers included, so very large ones may lose precision.
  std::optional<double> real;
  // Accepts reals too and cuts them toward zero, so -3.7 gives -3 and -0.5 gives 0. A number
  // outside the qint64 range gives nothing.
  std::optional<qint64> whole;
  std::optional<bool> boolean;
  bool object;
  bool array;
  // What readNullableInt reports, which keeps a missing key, a null and a value of the wrong type
  // apart where the plain reader has a single empty result.
  FieldKind nullableInt;
};

// A short name that converts to each optional type in the table and keeps its columns readable.
constexpr std::nullopt_t no = std::nullopt;

// In the row for 3.7, the real reader gives 3.7, the whole-number reader gives 3, the integer
// reader gives nothing, and the nullable integer is WrongType. At the edges, the real 2^63 is one
// past the largest qint64 and has no whole value, but -2^63 is exactly the smallest and does.
const JsonReadRow kJsonReadRows[] = {
    // name          json                    text         integer  real   whole  bool  obj    arr    nullable int
    {"absent", nullptr, no, no, no, no, no, false, false, FieldKind::Absent},
    {"null", "null", no, no, no, no, no, false, false, FieldKind::Null},
    {"text", "\"text\"", QStringLiteral("text"), no, no, no, no, false, false, FieldKind::WrongType},
    {"int 3", "3", no, 3, 3.0, 3, no, false, false, FieldKind::Value},
    {"real 3.0", "3.0", no, no, 3.0, 3, no, false, false, FieldKind::WrongType},
    {"real 3.7", "3.7", no, no, 3.7, 3, no, false, false, FieldKind::WrongType},
    {"real -3.7", "-3.7", no, no, -3.7, -3, no, false, false, FieldKind::WrongType},
    {"true", "true", no, no, no, no, true, false, false, FieldKind::WrongType},
    {"object", "{}", no, no, no, no, no, true, false, FieldKind::WrongType},
    {"array", "[]", no, no, no, no, no, false, true, FieldKind::WrongType},
    {"1e300", "1e300", no, no, 1e300, no, no, false, false, FieldKind::WrongType},
    {"uint64 max", "18446744073709551615", no, no, 18446744073709551615.0, no, no, false, false,
     FieldKind::WrongType},
    // The qint64 edges, as integers and as reals.
    {"int64 max", "9223372036854775807", no, INT64_MAX, 9223372036854775807.0, INT64_MAX, no, false, false,
     FieldKind::Value},
    {"int64 min", "-9223372036854775808", no, INT64_MIN, -9223372036854775808.0, INT64_MIN, no, false, false,
     FieldKind::Value},
    {"int64 max + 1", "9223372036854775808", no, no, 9223372036854775808.0, no, no, false, false,
     FieldKind::WrongType},
    {"real 2^63", "9.223372036854775808e18", no, no, 9223372036854775808.0, no, no, false, false,
     FieldKind::WrongType},
    {"real -2^63", "-9.223372036854775808e18", no, no, -9223372036854775808.0, INT64_MIN, no, false, false,
     FieldKind::WrongType},
    {"real -0.5", "-0.5", no, no, -0.5, 0, no, false, false, FieldKind::WrongType},
    {"false", "false", no, no, no, no, false, false, false, FieldKind::WrongType},
    {"Bengali text", "\"\xe0\xa6\xa8\xe0\xa6\xbe\xe0\xa6\xae\"", QStringLiteral(u"\u09A8\u09BE\u09AE"), no, no,
     no, no, false, false, FieldKind::WrongType},
};

// Holds no state of its own and exists to carry one table row into the parametrised test.
class JsonReadTable : public ::testing::TestWithParam<JsonReadRow> {};

TEST_P(JsonReadTable, EachReaderGivesExactlyItsKindOfValue) {
  const JsonReadRow &row = GetParam();
  // For the absent row the object has a different key, so the lookup has to miss by name and not
  // because the object is empty.
  const std::string objectText = row.json ? std::string("{\"v\":") + row.json + "}" : std::string("{\"w\":1}");
  const std::optional<Json> object = parseJson(std::string_view(objectText));
  ASSERT_TRUE(object.has_value()) << objectText;

  EXPECT_EQ(readString(*object, "v"), row.text);
  EXPECT_EQ(readInt(*object, "v"), row.integer);
  EXPECT_EQ(readReal(*object, "v"), row.real);
  EXPECT_EQ(readWholeNumber(*object, "v"), row.whole);
  EXPECT_EQ(readBool(*object, "v"), row.boolean);
  // Objects and arrays are handed out as pointers, and nullptr means the value is of another kind
  // or the key is missing.
  EXPECT_EQ(asObject(*object, "v") != nullptr, row.object);
  EXPECT_EQ(asArray(*object, "v") != nullptr, row.array);
  EXPECT_EQ(readNullableInt(*object, "v").kind(), row.nullableInt);
  // asOptional() folds Absent, Null and WrongType into nullopt, which must match what the plain
  // integer reader says for the same field.
  EXPECT_EQ(readNullableInt(*object, "v").asOptional(), row.integer);
  // A null value still counts as a found field; nullptr is returned just for the missing key.
  EXPECT_EQ(findField(*object, "v") != nullptr, row.json != nullptr);

  // The absent row has no text to parse on its own, and building a string_view from a null pointer
  // would be undefined.
  if (!row.json) return;
  // The same readers over the bare value.
  const std::optional<Json> value = parseJson(std::string_view(row.json));
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(readString(*value), row.text);
  EXPECT_EQ(readInt(*value), row.integer);
  EXPECT_EQ(readReal(*value), row.real);
  EXPECT_EQ(readWholeNumber(*value), row.whole);
  EXPECT_EQ(readBool(*value), row.boolean);
  // Comparing addresses shows that the result points at the value passed in and not at a copy.
  EXPECT_EQ(asObject(*value) == &*value, row.object);
  EXPECT_EQ(asArray(*value) == &*value, row.array);
  // A key of something that is not an object (or an object without it) is nothing.
  EXPECT_EQ(findField(*value, "v"), nullptr);
  // None of the table's values contains a key "v", not even the object row, which is empty, so the
  // keyed readers must find nothing here.
  EXPECT_EQ(readInt(*value, "v"), std::nullopt);
  EXPECT_EQ(readString(*value, "v"), std::nullopt);
  EXPECT_TRUE(readNullableString(*value, "v").isAbsent());
}

// Test names have to be unique and made of letters, digits and underscores, so other characters
// are replaced. "real 3.7" becomes real_3_7 and "real -3.7" becomes real__3_7, which stay distinct
// because each replaced character leaves its own underscore.
INSTANTIATE_TEST_SUITE_P(Values, JsonReadTable, ::testing::ValuesIn(kJsonReadRows),
                         [](const ::testing::TestParamInfo<JsonReadRow> &info) {
                           std::string name;
                           for (const char ch : std::string(info.param.name)) {
                             // The cast is needed because isalnum is undefined for negative
                             // values, which a plain char can hold.
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           }
                           return name;
                         });

TEST(JsonNullableFields, EveryReaderTellsAbsentNullValueAndWrongTypeApart) {
  // One object supplies a value, a null and a mistyped field, and "missing" is deliberately left
  // out of it.
  const auto object = parseJson(QByteArrayLiteral(
      R"({"name":"Napa","note":null,"qty":2.5,"active":false,"count":4,"bad":"4"})"));
  ASSERT_TRUE(object.has_value());

  EXPECT_EQ(readNullableString(*object, "name"), JsonField<QString>::of(QStringLiteral("Napa")));
  EXPECT_EQ(readNullableString(*object, "note"), JsonField<QString>::null());
  EXPECT_EQ(readNullableString(*object, "missing"), JsonField<QString>::absent());
  EXPECT_EQ(readNullableString(*object, "count"), JsonField<QString>::wrongType());
  EXPECT_EQ(readNullableReal(*object, "qty"), JsonField<double>::of(2.5));
  // An integer satisfies the real reader and is widened, so 4 reads as 4.0.
  EXPECT_EQ(readNullableReal(*object, "count"), JsonField<double>::of(4.0));
  // The nullable whole-number reader cuts off the fraction like the plain one, so 2.5 gives 2.
  EXPECT_EQ(readNullableWholeNumber(*object, "qty"), JsonField<qint64>::of(2));
  // A stored false is a value and must not be confused with a missing or null field.
  EXPECT_EQ(readNullableBool(*object, "active"), JsonField<bool>::of(false));
  EXPECT_EQ(readNullableBool(*object, "note"), JsonField<bool>::null());
  // A number inside quotes is text and is not converted.
  EXPECT_EQ(readNullableInt(*object, "bad"), JsonField<qint64>::wrongType());

  // The plain readers fold all three non-values into nothing; a null field is still found.
  EXPECT_EQ(readString(*object, "note"), std::nullopt);
  ASSERT_NE(findField(*object, "note"), nullptr);
  EXPECT_TRUE(findField(*object, "note")->is_null());

  const auto note = readNullableString(*object, "note");
  // value() throws on a field without a value, so a caller must check the kind first or use
  // asOptional(). The cast marks the result as deliberately unused.
  EXPECT_THROW((void)note.value(), std::bad_optional_access);
  EXPECT_EQ(readNullableString(*object, "name").value(), QStringLiteral("Napa"));
}

// The whole input must be one valid JSON text in valid UTF-8, and any failure comes back as
// nullopt instead of an exception.
TEST(JsonParse, RefusesAnythingThatIsNotOneWellFormedJsonText) {
  struct Case {
    const char *name;
    QByteArray bytes;
  };
  // The two NUL rows pass their length explicitly, because a length taken from the C string would
  // stop at the NUL and leave just the valid first value. In the last row that is 7 + 1 + 7 = 15
  // bytes. 1e400 is well-formed as text but lies beyond the largest double.
  const Case refused[] = {
      {"empty", QByteArray()},
      {"blank", QByteArrayLiteral("  \n ")},
      {"unclosed object", QByteArrayLiteral("{\"a\":1")},
      {"trailing comma", QByteArrayLiteral("[1,]")},
      {"trailing content", QByteArrayLiteral("{\"a\":1} x")},
      {"two values", QByteArrayLiteral("1 2")},
      {"single quotes", QByteArrayLiteral("{'a':1}")},
      {"leading zero", QByteArrayLiteral("01")},
      {"NaN", QByteArrayLiteral("NaN")},
      {"number beyond double", QByteArrayLiteral("1e400")},
      {"raw control character", QByteArrayLiteral("\"a\x01\"")},
      {"invalid UTF-8 byte", QByteArrayLiteral("\"a\xff\"")},
      {"truncated UTF-8 sequence", QByteArrayLiteral("\"\xe0\xa6\"")},
      {"overlong UTF-8", QByteArrayLiteral("\"\xc0\xaf\"")},
      {"lone surrogate escape", QByteArrayLiteral("\"\\ud800\"")},
      {"NUL after a value", QByteArray("{}\0", 3)},
      {"NUL then a second value", QByteArray("{\"a\":1}\0{\"b\":2}", 15)},
  };
  for (const auto &c : refused) {
    EXPECT_EQ(parseJson(c.bytes), std::nullopt) << c.name;
  }

  // The raw string leaves the escapes for the parser to decode. The two surrogate escapes form a
  // pair and must come out as the single character U+1F600.
  const auto escaped = parseJson(QByteArrayLiteral(R"({"s":"\u09A8\ud83d\ude00"})"));
  ASSERT_TRUE(escaped.has_value());
  EXPECT_EQ(readString(*escaped, "s"), QStringLiteral(u"\u09A8\U0001F600"));

  // Text given as a QString is read as its UTF-8.
  const auto fromText = parseJson(QStringLiteral(u"{\"name\":\"\u09A8\u09BE\u09AE\"}"));
  ASSERT_TRUE(fromText.has_value());
  EXPECT_EQ(readString(*fromText, "name"), QStringLiteral(u"\u09A8\u09BE\u09AE"));
}

// Depth counts arrays and objects alike; brackets inside strings, escaped quotes included, are text.
TEST(JsonParse, NestingPastTheCapIsRefusedAndNestingToTheCapIsRead) {
  // Wraps the number 1 in the given number of objects, so a depth of 2 gives {"a":{"a":1}}.
  const auto objects = [](int depth) {
    QByteArray text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    return text + "1" + QByteArray(depth, '}');
  };
  // Three times the cap, so that a scanner which counted brackets inside a string would certainly
  // refuse the text.
  const QByteArray brackets(3 * kMaxJsonDepth, '[');
  struct Case {
    const char *name;
    QByteArray bytes;
    bool read;
  };
  // In the escaped-backslash rows the string is a complete "\\", so the [] after it is real
  // nesting and adds one level. Starting from the cap that goes one too deep, and starting from
  // one less it just fits. A scanner that took the closing quote as escaped would miss that level.
  const Case cases[] = {
      {"arrays to the cap", test::nestedJsonArrays(kMaxJsonDepth, "7"), true},
      {"arrays past the cap", test::nestedJsonArrays(kMaxJsonDepth + 1, "7"), false},
      {"objects to the cap", objects(kMaxJsonDepth), true},
      {"objects past the cap", objects(kMaxJsonDepth + 1), false},
      {"far too deep", test::nestedJsonArrays(test::kFarTooDeep), false},
      {"far too deep and unclosed", QByteArray(test::kFarTooDeep, '['), false},
      {"brackets in a string", "[\"" + brackets + "\"]", true},
      {"brackets after an escaped quote", "[\"\\\"" + brackets + "\"]", true},
      {"an escaped backslash ends before the quote",
       test::nestedJsonArrays(kMaxJsonDepth, "\"\\\\\",[]"), false},
      {"an escaped backslash, then arrays to the cap",
       test::nestedJsonArrays(kMaxJsonDepth - 1, "\"\\\\\",[]"), true},
  };
  for (const Case &c : cases) {
    const std::optional<Json> parsed = parseJson(c.bytes);
    EXPECT_EQ(parsed.has_value(), c.read) << c.name;
    // The separate depth check must agree with the parser on every row, including the unclosed
    // text that could not be parsed anyway.
    EXPECT_EQ(jsonDepthWithinLimit(std::string_view(c.bytes.constData(), std::size_t(c.bytes.size()))), c.read)
        << c.name;
    if (!parsed) continue;
    // What was read is whole: a copy of it writes back the text it came from.
    const Json copy = *parsed;
    // The inputs contain no spare whitespace and the dump is compact, so the comparison can be
    // made byte for byte.
    EXPECT_EQ(dumpJsonBytes(copy), c.bytes) << c.name;
  }
}

TEST(JsonDump, CompactTextKeepsKeyOrderThroughParseAndDump) {
  // The keys are out of alphabetical order on purpose. The numbers test that their kind survives:
  // 3.0 must not turn into 3, and the largest unsigned 64-bit integer must not turn into a real.
  const QByteArray text = QByteArrayLiteral(
      R"({"z":1,"a":{"y":[3,1,2],"b":null},"m":"নাম","k":3.0,"e":-0.5,"big":18446744073709551615,"t":true})");
  const auto parsed = parseJson(text);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(dumpJsonBytes(*parsed), text);
  EXPECT_EQ(dumpJson(*parsed), QString::fromUtf8(text));

  // Built in code, keys stay in insertion order, not sorted.
  Json built = Json::object();
  built["workspace"] = utf8FromQString(QStringLiteral(u"\u09A6\u09CB\u0995\u09BE\u09A8"));
  built["amount"] = 12500;
  // Added last and expected last, although it would come first if the keys were sorted.
  built["a"] = Json::array({1, "two"});
  EXPECT_EQ(dumpJson(built), QStringLiteral(u"{\"workspace\":\"\u09A6\u09CB\u0995\u09BE\u09A8\",\"amount\":12500,"
                                            u"\"a\":[1,\"two\"]}"));
}

// Parsing refuses bad UTF-8, but a string set in code can still contain it, so the dump must cope
// with it by itself.
TEST(JsonDump, InvalidUtf8InAValueBuiltInCodeIsReplacedNotThrown) {
  Json value = Json::object();
  // The literal is split because a hex escape takes as many hex digits as follow it, and the
  // letter b would have been read as part of it.
  value["s"] = std::string("a\xff" "b");
  EXPECT_EQ(dumpJson(value), QStringLiteral(u"{\"s\":\"a\uFFFDb\"}"));
}

TEST(JsonText, QStringAndUtf8ConvertBothWays) {
  // The emoji takes two UTF-16 units in a QString and four bytes in UTF-8, so it checks that
  // surrogate pairs are joined and split correctly.
  const QString text = QStringLiteral(u"\u09AA\u09CD\u09B0\u09BF\u09A8\u09CD\u099F \U0001F600 x");
  const std::string utf8 = utf8FromQString(text);
  EXPECT_EQ(utf8, std::string("\xe0\xa6\xaa\xe0\xa7\x8d\xe0\xa6\xb0\xe0\xa6\xbf\xe0\xa6\xa8\xe0\xa7\x8d\xe0\xa6\x9f"
                              " \xf0\x9f\x98\x80 x"));
  EXPECT_EQ(qStringFromUtf8(utf8), text);
  EXPECT_EQ(readString(Json(utf8)), text);
  // The length is passed explicitly, since a view built from the literal alone would end at the
  // NUL.
  EXPECT_EQ(qStringFromUtf8(std::string_view("a\0b", 3)).size(), 3);  // a NUL inside is kept, not a stop
}

}  // namespace tavro::json_read_test
