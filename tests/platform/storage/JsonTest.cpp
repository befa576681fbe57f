/*
 * Checks how JSON text is written and read, above all that floats survive the trip through a file.
 * The float tests send each value through `ThroughText`, which writes a one-key document and
 * parses it again, so writer and reader are tested as a pair and their text can be inspected. The
 * parse tests look at the messages left in a list that the caller passes in, and at the nesting
 * limit. The record tests read typed fields from a parsed document, with a parent reader and its
 * child adding to one shared `JsonErrors`.
 */
#include "platform/storage/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace hf {
namespace {

// Writes `value` the way files are written and reads it back from the text.
float ThroughText(float value, std::string* text = nullptr) {
    Json doc = Json::object();
    doc["v"] = FloatToJson(value);
    const std::string dumped = DumpJson(doc);
    // Cuts the number out of the document: `{"v":` is 5 characters and the closing brace is 1
    // more, hence size minus 6. For `{"v":0.1}`, 9 characters long, this takes 3 characters from
    // position 5, which is `0.1`.
    if (text) *text = dumped.substr(5, dumped.size() - 6);  // {"v":...}
    auto parsed = ParseJson(dumped, "test.json");
    EXPECT_TRUE(parsed) << dumped;
    // The failed expectation above does not end the function, so NaN is returned to keep `*parsed`
    // from being used while empty. Callers pass finite values, so their bit comparison fails as
    // well.
    if (!parsed) return std::numeric_limits<float>::quiet_NaN();
    auto f = JsonToFloat((*parsed)["v"]);
    EXPECT_TRUE(f) << dumped;
    return f ? *f : std::numeric_limits<float>::quiet_NaN();
}

// The text is compared as well as the value, because a longer spelling could read back to the same
// float and still not be the form wanted in the file.
struct FloatCase {
    float value;
    const char* text;  // as it appears in the file
};

TEST(JsonFloat, TrickyValuesReadBackBitExactInShortText) {
    const FloatCase cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f / 3.0f, "0.33333334"},
        {1e-45f, "1e-45"},           // smallest denormal
        {7e-39f, "7e-39"},           // a denormal with more bits
        {FLT_MIN, "1.1754944e-38"},  // smallest normal
        {FLT_MAX, "3.4028235e+38"},  // largest finite
        {-FLT_MAX, "-3.4028235e+38"},
        {3.4028235e38f, "3.4028235e+38"},
        {16777216.0f, "16777216.0"},  // 2^24, the last run of whole numbers
        {16777218.0f, "16777218.0"},  // the float after it (16777217 is not a float)
        {-0.0f, "-0.0"},
        {0.0f, "0.0"},
        {1.0f, "1.0"},
        {-2.5f, "-2.5"},
        {123456.79f, "123456.79"},
        {1e10f, "10000000000.0"},
        {8.589973e9f, "8589973504.0"},  // whole floats are written with all their digits
    };
    for (const FloatCase& c : cases) {
        std::string text;
        const float back = ThroughText(c.value, &text);
        // Compares bits, not floats, since `-0.0f == 0.0f` is true and a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(c.value))
            << c.text;
        EXPECT_EQ(text, c.text);
    }
}

// Covers the float range by treating 32-bit random numbers as float bits, so denormals, huge
// values and both signs turn up. The fixed seed gives the same values on each run, which makes a
// failure repeatable.
TEST(JsonFloat, RandomBitPatternsReadBackBitExact) {
    std::mt19937 rng(20240601);
    int checked = 0;
    for (int i = 0; i < 60000; ++i) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        // Infinities and NaNs have no JSON number form and are written as null, so they cannot
        // make this trip.
        if (!std::isfinite(f)) continue;
        const float back = ThroughText(f);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f))
            << "value " << FloatToJsonText(f);
        ++checked;
    }
    // Guards against a loop that skips nearly everything and passes. One pattern in 256 is not
    // finite, so about 59,800 of the 60,000 should be checked.
    EXPECT_GT(checked, 50000);
}

TEST(JsonFloat, NonFiniteValuesBecomeNullAndAreNotReadAsNumbers) {
    EXPECT_TRUE(FloatToJson(std::numeric_limits<float>::infinity()).is_null());
    EXPECT_TRUE(FloatToJson(std::numeric_limits<float>::quiet_NaN()).is_null());
    EXPECT_EQ(FloatToJsonText(-std::numeric_limits<float>::infinity()), "null");
    // A null left in a file by a non-finite float reads as the caller's fallback, here 7.5.
    EXPECT_EQ(ReadFloat(Json(nullptr), 7.5f), 7.5f);
}

// `expected` is compared only when `ok` is true; the refused cases fill it with 0 as a
// placeholder.
struct ReadCase {
    const char* text;
    bool ok;
    float expected;
};

TEST(JsonFloat, ReadsIntegerFractionalAndExponentForms) {
    const ReadCase cases[] = {
        {"1", true, 1.0f},
        {"-3", true, -3.0f},
        {"2.5", true, 2.5f},
        {"1e3", true, 1000.0f},
        {"1E-2", true, 0.01f},
        {"-4.5e+1", true, -45.0f},
        {"0.10000000149011612", true, 0.1f},  // the widened double of 0.1f
        {"3.4028235e38", true, FLT_MAX},
        {"18446744073709551615", true, 18446744073709551615.0f},
        {"1e39", false, 0},
        {"-3.5e38", false, 0},
        {"\"1\"", false, 0},
        {"true", false, 0},
        {"null", false, 0},
        {"[1]", false, 0},
    };
    for (const ReadCase& c : cases) {
        // Each text must parse, even those refused later, so that the refusal comes from
        // `JsonToFloat` alone. `1e39` fits a double but is past the largest float, about 3.4e38,
        // and is refused instead of becoming infinity.
        auto parsed = ParseJson(c.text, "case");
        ASSERT_TRUE(parsed) << c.text;
        std::string reason;
        auto f = JsonToFloat(*parsed, &reason);
        EXPECT_EQ(f.has_value(), c.ok) << c.text;
        // Checks `f` again because a failed `EXPECT_EQ` above lets the loop go on, and an empty
        // optional must not be dereferenced.
        if (c.ok && f) {
            EXPECT_EQ(*f, c.expected) << c.text;
        }
        if (!c.ok) {
            EXPECT_FALSE(reason.empty()) << c.text;
        }
    }
}

TEST(JsonParse, ErrorsNameTheFileTheLineAndTheReason) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseJson("{\n  \"a\": 1,\n  \"b\": tru, \"c\": 2\n}", "PlayerSave", &errors));
    ASSERT_EQ(errors.size(), 1u);
    const std::string& e = errors[0];
    EXPECT_TRUE(e.starts_with("PlayerSave: ")) << e;
    EXPECT_NE(e.find("line 3"), std::string::npos) << e;
    EXPECT_NE(e.find("(byte "), std::string::npos) << e;
    EXPECT_NE(e.find("invalid literal"), std::string::npos) << e;
    // The parser library's own exception tag must not show in a message meant for people.
    EXPECT_EQ(e.find("json.exception"), std::string::npos) << e;

    // Emptied so that the next size check counts only the message of the next call.
    errors.clear();
    EXPECT_FALSE(ParseJson("", "empty.json", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("empty.json: "), std::string::npos);
}

TEST(JsonParse, InputNestedPastTheLimitIsRefusedWithItsPlaceBeforeAnythingIsBuilt) {
    // 100 000 levels built an ordered document whose copies recursed until the stack ran out.
    const std::string deep =
        "{\"a\":\n" + std::string(100000, '[') + std::string(100000, ']') + "}";
    std::vector<std::string> errors;
    // The object itself is level 1, which is why 64 brackets reach level 65. `{"a":` and the line
    // break take bytes 1 to 6, so the 64th bracket is byte 70, counted from one.
    EXPECT_FALSE(ParseJson(deep, "PlayerSave", &errors));
    ASSERT_EQ(errors.size(), 1u);
    // The 65th level opens at the 64th bracket of line 2.
    EXPECT_EQ(
        errors[0],
        "PlayerSave: parse error at line 2, column 64 (byte 70): nested deeper than 64 levels");
    errors.clear();
    EXPECT_FALSE(ParsePlainJson(deep, "anim.json", &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nested deeper than 64 levels"), std::string::npos);

    // Exactly at the limit reads, and brackets inside strings do not count.
    const std::string atLimit = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(ParseJson(atLimit, "f", &errors));
    // After the 1000 brackets the string holds an escaped quote and a `{`. A scan that took the
    // escaped quote for the end of the string would count that brace as a level.
    EXPECT_TRUE(ParseJson("[\"" + std::string(1000, '[') + "\\\"{\"]", "f", &errors));
    EXPECT_FALSE(JsonNestingProblem(atLimit));
    // The result is true when there is a problem: 64 levels give none, and one more pair around
    // them makes 65.
    EXPECT_TRUE(JsonNestingProblem("[" + atLimit + "]"));
}

TEST(JsonDump, InvalidUtf8IsReplacedInsteadOfThrowing) {
    Json j = Json::object();
    // The byte 0xFF never occurs in valid UTF-8. It comes back as the three bytes EF BF BD, the
    // replacement character U+FFFD, with the text around it unchanged.
    j["name"] = std::string("bad \xff byte");
    std::string text;
    EXPECT_NO_THROW(text = DumpJson(j));
    auto back = ParseJson(text, "x");
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["name"].get<std::string>(), "bad \xEF\xBF\xBD byte");
}

// The defaults differ from what the test document holds, so a field left alone can be told from
// one that was read.
struct Record {
    std::int32_t playerLevel = 1;
    float playerGold = 10.0f;
    std::string name = "default";
    bool sfxMute = false;
    std::vector<std::int32_t> weapons{0};
};

TEST(JsonRecordReader, WrongTypesKeepDefaultsAndAreReportedWithTheirPath) {
    auto doc = ParseJson(R"({"z":1,"playerData":{"playerLevel":3.5,"playerGold":250.5,)"
                         R"("name":7,"sfxMute":true,"weapons":[1,"x",3],"extra":0}})",
                         "PlayerSave");
    ASSERT_TRUE(doc);
    JsonErrors errors("PlayerSave");
    JsonRecordReader root(*doc, errors);
    JsonRecordReader data = root.Child("playerData");
    ASSERT_TRUE(data.present());
    Record r;
    EXPECT_FALSE(data.Read("playerLevel", r.playerLevel));
    EXPECT_TRUE(data.Read("playerGold", r.playerGold));
    EXPECT_FALSE(data.Read("name", r.name));
    EXPECT_TRUE(data.Read("sfxMute", r.sfxMute));
    // An array is taken whole or not at all: the bad second element leaves the default `{0}` in
    // place, not a partial `{1}` or `{1, 3}`.
    EXPECT_FALSE(data.Read("weapons", r.weapons));
    EXPECT_FALSE(data.Read("missing", r.playerLevel));
    EXPECT_FALSE(root.Child("absent").present());

    EXPECT_EQ(r.playerLevel, 1);
    EXPECT_EQ(r.playerGold, 250.5f);
    EXPECT_EQ(r.name, "default");
    EXPECT_TRUE(r.sfxMute);
    EXPECT_EQ(r.weapons, std::vector<std::int32_t>{0});
    // Four reads returned false but only three are reported, because a missing key is not an
    // error. The reports follow the order of the reads, and the keys nobody asked for, `z` and
    // `extra`, cause none.
    ASSERT_EQ(errors.list().size(), 3u);
    EXPECT_EQ(errors.list()[0],
              "PlayerSave: /playerData/playerLevel: expected a whole number, "
              "found 3.5");
    EXPECT_EQ(errors.list()[1], "PlayerSave: /playerData/name: expected a string, found number");
    EXPECT_EQ(errors.list()[2],
              "PlayerSave: /playerData/weapons/1: expected a whole number, "
              "found string");
}

TEST(JsonRecordReader, IntegersOutOfRangeAreRefused) {
    // The first two are one past each end of the 32-bit range. 4294967296 is 2^32, which would
    // turn into 0 if its upper bits were simply dropped.
    const char* texts[] = {"2147483648", "-2147483649", "1e10", "4294967296"};
    for (const char* t : texts) {
        auto j = ParseJson(t, "x");
        ASSERT_TRUE(j);
        std::string reason;
        EXPECT_FALSE(JsonToInt(*j, &reason)) << t;
        EXPECT_NE(reason.find("out of the range"), std::string::npos) << t << ": " << reason;
    }
    EXPECT_EQ(JsonToInt(Json(-2147483648LL)), std::numeric_limits<std::int32_t>::min());
    // A number stored as a double is accepted when it is whole, unlike the 3.5 refused in the test
    // above.
    EXPECT_EQ(JsonToInt(Json(7.0)), 7);
}

TEST(JsonRecordReader, KeysKeepTheOrderTheyWereWrittenIn) {
    Json j = Json::object();
    j["zeta"] = 1;
    j["alpha"] = FloatToJson(0.5f);
    j["mid"] = "m";
    // Sorted keys would put `alpha` first, so this text shows that insertion order is kept.
    EXPECT_EQ(DumpJson(j), R"({"zeta":1,"alpha":0.5,"mid":"m"})");
}

}  // namespace
}  // namespace hf
