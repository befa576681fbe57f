/*
 * Checks how tagged label text is split into runs and how a Text component stores, draws and
 * measures it. The table test calls the parser directly and compares each run with an expected
 * string. The other tests build labels under the fixture's canvas, so the same parsing is seen
 * through the component's accessors and, after a frame, through the draw list. The current sprite
 * sheet is shared state: the test that installs a local sheet also has to take it out again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/RichText.h"
#include "platform/ui/SpriteSheet.h"
#include "platform/ui/Text.h"

namespace hf::ui {
namespace {

// One expected run: text (or "#N" for sprite N) and its colour, "" for the label's own.
struct Expect {
    std::string text;
    std::string color;
};
struct ParseCase {
    const char* input;
    std::vector<Expect> runs;
};

// Turns a colour into the lower-case "#rrggbb" form used in the table, so colours compare as text.
// Channels are expected in 0 to 1: each then gives two digits, and the '#', six digits and
// terminator fill the 8 bytes exactly. Rounding matters because 128/255 times 255 may land just
// under 128, and plain truncation would then print 7f instead of 80.
std::string Hex(const Color& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(std::lround(c.r * 255)),
                  int(std::lround(c.g * 255)), int(std::lround(c.b * 255)));
    return buf;
}

TEST(RichTextTest, ParsesSpriteAndColourTagsAndShowsMalformedOnesAsText) {
    // A closing tag returns to the enclosing colour, not to the label's own: in the x, y, z row, z
    // is #00ff80 again. A malformed tag does not split the text, so it shares one run with the
    // characters around it. An unclosed but valid colour lasts to the end of the input.
    const ParseCase cases[] = {
        {"plain", {{"plain", ""}}},
        {"12 <sprite=1>", {{"12 ", ""}, {"#1", ""}}},
        {"<sprite=0><sprite=3>", {{"#0", ""}, {"#3", ""}}},
        {"a<color=red>b</color>c", {{"a", ""}, {"b", "#ff0000"}, {"c", ""}}},
        {"<color=#00ff80>x<color=blue>y</color>z</color>",
         {{"x", "#00ff80"}, {"y", "#0000ff"}, {"z", "#00ff80"}}},
        {"<color=#12>x</color>", {{"<color=#12>x</color>", ""}}},
        {"<color=nosuch>x", {{"<color=nosuch>x", ""}}},
        {"<sprite=>", {{"<sprite=>", ""}}},
        {"<sprite=a1>", {{"<sprite=a1>", ""}}},
        {"<sprite=2", {{"<sprite=2", ""}}},
        {"x</color>", {{"x</color>", ""}}},
        {"1 < 2 <sprite=2>", {{"1 < 2 ", ""}, {"#2", ""}}},
        {"<<sprite=0>", {{"<", ""}, {"#0", ""}}},
        {"<color=red>open", {{"open", "#ff0000"}}},
    };
    std::vector<RichRun> runs;
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.input);
        // The same vector is passed for each case without being cleared, so the size check also
        // proves that Parse replaces the runs of the previous case.
        RichText::Parse(c.input, runs);
        // Must stop the test on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(runs.size(), c.runs.size());
        const std::string_view in(c.input);
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const RichRun& r = runs[i];
            // A text run holds only an offset and a length into the input, so the input has to
            // outlive the runs. For "12 <sprite=1>" the first run covers the three characters "12
            // ", and the second is compared as "#1".
            const std::string got = r.kind == RichRun::Kind::Sprite
                                        ? "#" + std::to_string(r.sprite)
                                        : std::string(in.substr(r.begin, r.length));
            EXPECT_EQ(got, c.runs[i].text);
            EXPECT_EQ(r.hasColor ? Hex(r.color) : std::string(), c.runs[i].color);
        }
    }
}

using LabelTest = testing::UiFixture;

TEST_F(LabelTest, LabelDrawsItsTextWithIconsAndMeasuresWithTheFont) {
    SpriteSheet sheet(64, 64);
    for (int i = 0; i < 4; ++i) {
        const int s = sheet.Add("icon" + std::to_string(i), 8, 8);
        sheet.FillCircle(s, {4, 4}, 3, Color::White());
    }
    SpriteSheet::SetCurrent(&sheet);
    auto* label = Make("gold", canvasObject, {0, 0}, {400, 60})->AddComponent<Text>();
    label->SetFontSize(30);
    label->SetText("Gold: <color=yellow>1,200</color> <sprite=1>");
    Frame();
    const UiDrawList& list = UiSystem::Get().drawList();
    // Tags leave no characters behind. The space before the sprite tag is ordinary text, which is
    // why the drawn string ends in a blank.
    EXPECT_EQ(list.DrawnText(label), "Gold: 1,200 ");
    EXPECT_TRUE(list.ShowsText("1,200"));
    const UiQuad* icon = list.FindQuad(label);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->sprite, 1);
    // Real metrics: "W" is wider than "i" in DejaVu Sans, and width scales with the size.
    auto* wide = Make("w", canvasObject, {0, 0}, {10, 10})->AddComponent<Text>();
    wide->SetFontSize(20);
    wide->SetText("WWWW");
    auto* thin = Make("i", canvasObject, {0, 0}, {10, 10})->AddComponent<Text>();
    thin->SetFontSize(20);
    thin->SetText("iiii");
    EXPECT_GT(wide->preferredWidth(), 2 * thin->preferredWidth());
    // Taken before the size changes, because the same label is measured again at 40.
    const float w20 = wide->preferredWidth();
    wide->SetFontSize(40);
    EXPECT_NEAR(wide->preferredWidth(), 2 * w20, 1e-3f);
    // The sheet is a local variable, so the shared pointer must be cleared before it goes out of
    // scope.
    SpriteSheet::SetCurrent(nullptr);
}

TEST_F(LabelTest, AFormattedOrJoinedTextIsParsedLikeASetOneAndCutAtItsRoom) {
    auto* label = Make("price", canvasObject, {0, 0}, {400, 60})->AddComponent<Text>();
    label->SetTextFormat("%s%d <color=red>%.1f %%</color>", "+", 12, 2.5);
    // The format is expanded first and the result is then parsed for tags, so "%%" is already a
    // single percent sign inside the coloured run.
    EXPECT_EQ(label->text(), "+12 <color=red>2.5 %</color>");
    EXPECT_EQ(label->plainText(), "+12 2.5 %");
    ASSERT_EQ(label->runs().size(), 2u);
    EXPECT_TRUE(label->runs()[1].hasColor);

    // Longer than the room by 40 characters, so the "!" after it is cut off as well. What remains
    // is one character less than kFormatRoom.
    const std::string longer(Text::kFormatRoom + 40, 'x');
    label->SetTextFormat("%s!", longer.c_str());
    EXPECT_EQ(label->text(), std::string(Text::kFormatRoom - 1, 'x'));

    // The parts are joined before parsing, so a tag in a later part still becomes a sprite run.
    label->SetTextParts({"1.2K", " <sprite=1>"});
    EXPECT_EQ(label->plainText(), "1.2K ");
    ASSERT_EQ(label->runs().size(), 2u);
    EXPECT_EQ(label->runs()[1].sprite, 1);
    label->SetTextParts({longer, "!"});
    EXPECT_EQ(label->text(), std::string(Text::kFormatRoom - 1, 'x'));
}

TEST_F(LabelTest, LongTextWrapsToTheRectangleWidth) {
    auto* label = Make("para", canvasObject, {0, 0}, {120, 300})->AddComponent<Text>();
    label->SetFontSize(20);
    label->SetText("one two three four five six");
    // The preferred height ignores the rectangle's width of 120 and counts a single line, as the
    // check with a width of 10000 confirms.
    const float oneLine = label->preferredHeight();
    EXPECT_GT(label->HeightForWidth(120), 2 * oneLine);
    EXPECT_FLOAT_EQ(label->HeightForWidth(10000), oneLine);
    Frame();
    // Wrapping changes only where the words are placed: the drawn text still reads back with its
    // spaces.
    EXPECT_EQ(UiSystem::Get().drawList().DrawnText(label), "one two three four five six");
}

}  // namespace
}  // namespace hf::ui
