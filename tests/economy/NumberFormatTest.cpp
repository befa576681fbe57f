/*
 * Pins how amounts of money become text and how prices are rounded. The big-number tests pass a
 * value and a suffix table to the formatter and compare the whole string, so a change in grouping,
 * decimals or suffix choice shows up at once. The remaining tests cover the building of the table,
 * the plain, whole and grouped text helpers, and the two price rules. Texts round halves away from
 * zero while prices round halves to the even neighbour, so the two kinds of rounding must not be
 * swapped.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "economy/CurrencyManager.h"
#include "economy/Util.h"

namespace hf::game {
namespace {

// Units, thousands, millions, billions.
const CurrencyTable& FourSuffixes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid in every test that uses it.
    static const CurrencyTable t = CurrencyManager::BuildTable({"", "K", "M", "B"}, 0);
    return t;
}

struct BigCase {
    float number;
    const char* text;
};

// The cases sit on the borders between formats. Up to and including 1,000,000 the text is a
// grouped whole number; above that the value is divided by a million and gets two decimals. 1e9
// still reads 1,000.00M, but 2e9 is past the last entry of the table and gives empty text. Below
// one, 0.7 shows 0 instead of rounding up.
TEST(ChangeBigNumberToString, FourSuffixTable) {
    const BigCase cases[] = {
        {0.7f, "0"},
        {0.0f, "0"},
        {1.0f, "1"},
        {999.5f, "1,000"},
        {12345.0f, "12,345"},
        {1000000.0f, "1,000,000"},
        {1000001.0f, "1.00M"},
        {1500000.0f, "1.50M"},
        {1234567.0f, "1.23M"},
        {999990000.0f, "999.99M"},
        {999999000.0f, "1,000.00M"},  // 999.999 rounds up at the third decimal
        {1000000000.0f, "1,000.00M"},
        {2000000000.0f, ""},
        {-3.5f, "-4"},
    };
    for (const BigCase& c : cases) {
        EXPECT_EQ(Util::ChangeBigNumberToString(c.number, FourSuffixes()), c.text)
            << "number " << c.number;
    }
}

TEST(ChangeBigNumberToString, TwoDecimalsRoundHalfAwayFromZero) {
    // 1,005,000 / 1e6 is the float nearest 1.005, a hair below it; the text still rounds up.
    EXPECT_EQ(Util::ChangeBigNumberToString(1005000.0f, FourSuffixes()), "1.01M");
    // 1.125 is exact in binary, so this is a true tie: half-to-even would give 1.12M.
    EXPECT_EQ(Util::ChangeBigNumberToString(1125000.0f, FourSuffixes()), "1.13M");
    // A tie in the whole-number range; half-to-even would give 2.
    EXPECT_EQ(Util::ChangeBigNumberToString(2.5f, FourSuffixes()), "3");
}

// A table of two entries gives empty text even for 0 and 1, which need no suffix, so callers must
// supply a longer table to see small amounts.
TEST(ChangeBigNumberToString, ShortTablesAndNonNumbersGiveEmptyText) {
    const CurrencyTable two = CurrencyManager::BuildTable({"", "K"}, 0);
    for (float v : {0.0f, 0.5f, 1.0f, 500.0f, 1e9f}) {
        EXPECT_EQ(Util::ChangeBigNumberToString(v, two), "") << v;
    }
    EXPECT_EQ(Util::ChangeBigNumberToString(std::nanf(""), FourSuffixes()), "");
    EXPECT_EQ(Util::ChangeBigNumberToString(std::numeric_limits<float>::infinity()), "");
    EXPECT_EQ(Util::ChangeBigNumberToString(2e9f, CurrencyTable{}), "");
}

TEST(ChangeBigNumberToString, DefaultTableCoversEveryFloat) {
    const CurrencyTable& table = CurrencyManager::DefaultTable();
    // Stops the test here if the table is short, because entry 12 is read below.
    ASSERT_GE(table.size(), 14u);
    EXPECT_EQ(table[2].second, 1e6f);
    // FLT_MAX is about 3.4028e38 and entry 12 stands for 1000^12 = 1e36, so the quotient prints as
    // 340.28.
    EXPECT_EQ(Util::ChangeBigNumberToString(FLT_MAX), "340.28" + table[12].first);
    // Every power of ten a float holds has a text, and it carries a suffix past a million.
    for (int e = 0; e <= 38; ++e) {
        // 1e38 is the last power of ten below FLT_MAX; an exponent of 39 would give infinity,
        // which has no text.
        const float v = std::pow(10.0f, static_cast<float>(e));
        const std::string text = Util::ChangeBigNumberToString(v);
        EXPECT_FALSE(text.empty()) << "1e" << e;
    }
    EXPECT_EQ(Util::ChangeBigNumberToString(2.5e12f), "2.50T");
}

// Entry i holds 1000 to the power i, and counter ends at the number of suffixes.
TEST(CurrencyManager, InitializeBuildsPowersOfAThousandFromCounter) {
    CurrencyManager m;  // not attached: only the table is exercised
    m.stringCurrencyValues = {"", "K", "M"};
    m.Initialize();
    ASSERT_EQ(m.currencyMap.size(), 3u);
    EXPECT_EQ(m.currencyMap[0], (std::pair<std::string, float>{"", 1.0f}));
    EXPECT_EQ(m.currencyMap[1].second, 1000.0f);
    EXPECT_EQ(m.currencyMap[2].first, "M");
    EXPECT_EQ(m.currencyMap[2].second, 1e6f);
    EXPECT_EQ(m.counter, 3);
}

struct TextCase {
    float value;
    const char* text;
};

// An eighth digit before the point switches to exponent form, as does 0.00001, while 0.0001 stays
// plain. Negative zero loses its sign. The products such as 0.2f * 3 * 100 may carry float error
// in the last bits, which seven digits hide.
TEST(FloatText, SevenSignificantDigitsWithoutTrailingZeros) {
    const TextCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {15.0f, "15"},
        {0.15f * 100, "15"},
        {1.15f, "1.15"},
        {0.2f * 3 * 100, "60"},
        {1.3f, "1.3"},
        {-2.5f, "-2.5"},
        {1234567.0f, "1234567"},
        {0.0001f, "0.0001"},
        {12345678.0f, "1.234568E+07"},
        {0.00001f, "1E-05"},
        {1.0f / 3, "0.3333333"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(Util::FloatText(c.value), c.text) << c.value;
}

TEST(FixedText, NoDecimalsHalvesAwayFromZero) {
    const TextCase cases[] = {
        {0.5f, "1"},
        {1.5f, "2"},
        {2.5f, "3"},
        {-2.5f, "-3"},
        {2.4f, "2"},
        {-0.4f, "0"},
        {12.0f, "12"},
        {0.1f * 3 * 100, "30"},
        {1e10f, "10000000000"},
        {123456.5f, "123457"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(Util::FixedText(c.value), c.text) << c.value;
}

// The second argument is the number of decimals. Grouping counts digits from the decimal point and
// ignores the sign.
TEST(GroupedText, CommasBetweenGroupsOfThree) {
    EXPECT_EQ(Util::GroupedText(1234567.0f, 0), "1,234,567");
    EXPECT_EQ(Util::GroupedText(100.0f, 0), "100");
    EXPECT_EQ(Util::GroupedText(1000.0f, 2), "1,000.00");
    EXPECT_EQ(Util::GroupedText(-4321.0f, 0), "-4,321");
}

// 2.5 goes down to 2 and 3.5 up to 4. 8388607.5 is the largest float that still has a half, so it
// checks that the rounding loses no precision there.
TEST(PriceRounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        float in, out;
    } cases[] = {{0.5f, 0},   {1.5f, 2}, {2.5f, 2}, {3.5f, 4},      {-2.5f, -2},
                 {-3.5f, -4}, {2.4f, 2}, {2.6f, 3}, {126.99f, 127}, {8388607.5f, 8388608}};
    for (const auto& c : cases) {
        EXPECT_EQ(Util::RoundHalfEven(c.in), c.out) << c.in;
        EXPECT_EQ(Util::RoundToIntHalfEven(c.in), static_cast<int>(c.out)) << c.in;
    }
    // The integer version has an answer for input no int can hold: NaN becomes 0 and a value that
    // is too large stops at the int32 maximum.
    EXPECT_EQ(Util::RoundToIntHalfEven(std::nanf("")), 0);
    EXPECT_EQ(Util::RoundToIntHalfEven(1e20f), std::numeric_limits<std::int32_t>::max());
}

TEST(PriceRounding, GrowthIsASinglePrecisionPower) {
    // 1.7f^5 in float differs from the double power of 1.7 in the last bits.
    const float f = Util::GrowthPow(1.7f, 5.0f);
    // Compared exactly on purpose: a price near a rounding border could change if the power were
    // taken in double.
    EXPECT_EQ(f, powf(1.7f, 5.0f));
    EXPECT_NE(static_cast<double>(f), std::pow(1.7, 5.0));
    // 1.7 cubed is 4.913, so the price is 491.3 before rounding.
    EXPECT_EQ(Util::RoundHalfEven(100.0f * Util::GrowthPow(1.7f, 3.0f)), 491.0f);
}

}  // namespace
}  // namespace hf::game
