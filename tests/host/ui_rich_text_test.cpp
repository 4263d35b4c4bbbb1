/*
 * Checks how marked-up text is split into coloured and bold spans, how it is broken into lines,
 * and how a Text component sizes and places those lines in its box. Two measurers replace a real
 * font with plain arithmetic, so the expected widths and heights can be worked out by hand. Parser
 * and layout functions are called directly; the component tests first build a canvas and a rect,
 * then hand a measurer to the component.
 */
#include <string>
#include <vector>

#include "host/ui/rich_text.h"
#include "host/ui/text.h"
#include "ui_fixture.h"

using host::Color;
using namespace host::ui;

namespace {

// Every code point is 10 px wide (bold 12 px); lines are 20 px.
class FixedMeasurer : public TextMeasurer {
 public:
  // Counts code points, so an accented letter is as wide as a plain one: "señor!" is 6 × 10 = 60
  // px, though it takes 7 bytes in UTF-8. The font size is ignored.
  float Width(std::string_view s, const TextStyle& st) override {
    return Utf8Length(s) * (st.bold ? 12.0f : 10.0f);
  }
  float LineHeight(const TextStyle&) override { return 20.0f; }
};

// Joins the runs of a line into one string, which hides where colour or weight changes; tests that
// care about those splits look at the runs themselves.
std::vector<std::string> LineTexts(const TextLayout& l) {
  std::vector<std::string> out;
  for (auto& line : l.lines) {
    std::string s;
    for (auto& r : line.runs) s += r.text;
    out.push_back(s);
  }
  return out;
}

const Color kRed{1, 0, 0, 1};
const Color kWhite = Color::White();

}  // namespace

struct TagCase {
  const char* markup;
  std::vector<StyledSpan> spans;
};

class TagCases : public ::testing::TestWithParam<TagCase> {};

TEST_P(TagCases, ParsesColourAndBoldTags) {
  EXPECT_EQ(ParseRichText(GetParam().markup, kWhite, false), GetParam().spans);
}

// Nested colours come back in order: after the inner close tag, c is red again and not white. An
// eight-digit colour carries its alpha last, so 80 gives 128 / 255. Five digits make no valid
// colour, and that tag stays in the text.
INSTANTIATE_TEST_SUITE_P(
    Tags, TagCases,
    ::testing::Values(TagCase{"plain", {{"plain", kWhite, false}}},
                      TagCase{"a<color=#FF0000>b</color>c",
                              {{"a", kWhite, false}, {"b", kRed, false}, {"c", kWhite, false}}},
                      TagCase{"<color=red>x</color>", {{"x", kRed, false}}},
                      TagCase{"<color=#00ff0080>x</color>", {{"x", {0, 1, 0, 128 / 255.0f}, false}}},
                      TagCase{"<color=red>a<color=blue>b</color>c</color>",
                              {{"a", kRed, false}, {"b", {0, 0, 1, 1}, false}, {"c", kRed, false}}},
                      TagCase{"<b>¡Sí!</b> no", {{"¡Sí!", kWhite, true}, {" no", kWhite, false}}},
                      // Malformed or unknown: kept as text. An unmatched close tag is dropped.
                      TagCase{"<color=nope>x</color>", {{"<color=nope>x", kWhite, false}}},
                      TagCase{"1 < 2 <i>", {{"1 < 2 <i>", kWhite, false}}},
                      TagCase{"<color=#12345>x", {{"<color=#12345>x", kWhite, false}}}));

TEST(RichText, WithoutRichTextTagsStayLiteral) {
  // The last argument turns tag reading off; the table above leaves it out and gets its tags read.
  auto spans = ParseRichText("<color=red>x</color>", kWhite, false, false);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, "<color=red>x</color>");
  EXPECT_EQ(StripRichText("¿<color=red>Qué</color> tal?"), "¿Qué tal?");
}

TEST(TextLayout, WrapsAtWordsAndCountsCodePointsNotBytes) {
  FixedMeasurer m;
  LayoutOptions o;
  // Ten code points fit a line. "¡Hola señor!" needs 120 px and breaks at its space, which is
  // dropped; "¿Qué tal" takes 80 px and would reach 150 with the next word. Four lines of 20 px
  // give the height of 80.
  o.maxWidth = 100;
  // "¡Hola señor!" has 12 code points (15 bytes).
  TextLayout l = LayoutText("¡Hola señor! ¿Qué tal están?", o, m);
  EXPECT_EQ(LineTexts(l), (std::vector<std::string>{"¡Hola", "señor!", "¿Qué tal", "están?"}));
  EXPECT_FLOAT_EQ(l.lines[2].width, 80.0f);
  EXPECT_FLOAT_EQ(l.height, 80.0f);
}

TEST(TextLayout, BreaksWordsLongerThanALineBetweenCodePoints) {
  FixedMeasurer m;
  LayoutOptions o;
  // Room for four code points. Each ñ is two bytes, so a break counted in bytes would come too
  // early.
  o.maxWidth = 40;
  TextLayout l = LayoutText("ñañañaña", o, m);
  EXPECT_EQ(LineTexts(l), (std::vector<std::string>{"ñaña", "ñaña"}));
}

TEST(TextLayout, KeepsColouredPartsOfAWordTogetherAndPositionsRuns) {
  FixedMeasurer m;
  LayoutOptions o;
  // "abc de" is exactly 60 px and would fit, but the word runs on through the colour change to
  // "defgh", so all of it moves down. Run positions count from the start of their line: "fg" comes
  // after two letters, at 20 px, and "h" after four, at 40.
  o.maxWidth = 60;
  TextLayout l = LayoutText("abc de<color=red>fg</color>h", o, m);
  ASSERT_EQ(LineTexts(l), (std::vector<std::string>{"abc", "defgh"}));
  const auto& runs = l.lines[1].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, "fg");
  EXPECT_EQ(runs[1].color, kRed);
  EXPECT_FLOAT_EQ(runs[1].x, 20.0f);
  EXPECT_FLOAT_EQ(runs[2].x, 40.0f);
}

TEST(TextLayout, NewlinesAndNoWrapping) {
  FixedMeasurer m;
  // maxWidth keeps its default, which sets no limit here: 35 code points stay on one 350 px line.
  // Only the newline breaks, and the layout is as wide as its widest line.
  LayoutOptions o;
  TextLayout l = LayoutText("una línea muy larga que no se parte\n<b>dos</b>", o, m);
  ASSERT_EQ(l.lines.size(), 2u);
  EXPECT_FLOAT_EQ(l.lines[0].width, 350.0f);
  EXPECT_FLOAT_EQ(l.lines[1].width, 36.0f);  // bold
  EXPECT_FLOAT_EQ(l.width, 350.0f);
}

// Laid out again into the same layout (as a changing label is), every text comes out as if laid out
// afresh, whatever the previous one left behind.
TEST(TextLayout, ALayoutReusedForOtherTextsMatchesAFreshOne) {
  FixedMeasurer m;
  LayoutOptions wrapped;
  wrapped.maxWidth = 60;
  LayoutOptions bold;
  bold.style.bold = true;
  bold.lineSpacing = 1.5f;
  const std::pair<const char*, LayoutOptions> texts[] = {
      {"abc de<color=red>fg</color>h una línea\nmás", wrapped},
      {"12", bold},
      {"", wrapped},
      {"¡Hola señor! ¿Qué tal están?", wrapped},
      {"<b>x</b> y", LayoutOptions{}}};
  // Declared outside both loops, so each text is laid over the lines and runs of the one before;
  // the second pass also puts the first text after the last.
  TextLayout reused;
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& [text, options] : texts) {
      LayoutText(text, options, m, reused);
      const TextLayout fresh = LayoutText(text, options, m);
      EXPECT_EQ(LineTexts(reused), LineTexts(fresh)) << text;
      ASSERT_EQ(reused.lines.size(), fresh.lines.size()) << text;
      for (size_t i = 0; i < fresh.lines.size(); ++i) {
        EXPECT_FLOAT_EQ(reused.lines[i].width, fresh.lines[i].width) << text;
        ASSERT_EQ(reused.lines[i].runs.size(), fresh.lines[i].runs.size()) << text;
        for (size_t r = 0; r < fresh.lines[i].runs.size(); ++r) {
          EXPECT_EQ(reused.lines[i].runs[r].color, fresh.lines[i].runs[r].color) << text;
          EXPECT_EQ(reused.lines[i].runs[r].bold, fresh.lines[i].runs[r].bold) << text;
          EXPECT_FLOAT_EQ(reused.lines[i].runs[r].x, fresh.lines[i].runs[r].x) << text;
        }
      }
      EXPECT_FLOAT_EQ(reused.width, fresh.width) << text;
      EXPECT_FLOAT_EQ(reused.height, fresh.height) << text;
      EXPECT_FLOAT_EQ(reused.lineHeight, fresh.lineHeight) << text;
    }
}

struct AlignCase {
  TextAnchor anchor;
  float x, y;  // where the one line starts, for a 100×60 box at (220, 450) and a 40×20 line
};

// UiTest is already a googletest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class AlignCases : public UiTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignCases, PlacesTheLineInTheBox) {
  auto* canvas = MakeCanvas();
  auto* rt = MakeRect(canvas->transform(), {0, 0}, {100, 60});
  auto* text = rt->gameObject()->AddComponent<Text>();
  text->alignment = GetParam().anchor;
  text->SetText("hola");
  FixedMeasurer m;
  TextLayout l = text->Layout(m);
  host::Vector2 at = text->LineOrigin(l, 0);
  EXPECT_FLOAT_EQ(at.x, GetParam().x);
  EXPECT_FLOAT_EQ(at.y, GetParam().y);
}

// "hola" is 40 px wide, which leaves 60 px across and 40 px down. Centre and middle take half of
// that, 220 + 30 = 250 and 450 + 20 = 470; right and lower take all of it, 280 and 490. y grows
// downwards.
INSTANTIATE_TEST_SUITE_P(Align, AlignCases,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 220, 450},
                                           AlignCase{TextAnchor::UpperCenter, 250, 450},
                                           AlignCase{TextAnchor::UpperRight, 280, 450},
                                           AlignCase{TextAnchor::MiddleLeft, 220, 470},
                                           AlignCase{TextAnchor::MiddleCenter, 250, 470},
                                           AlignCase{TextAnchor::LowerRight, 280, 490},
                                           AlignCase{TextAnchor::LowerCenter, 250, 490}));

TEST_F(UiTest, TextSizeFollowsTheCanvasScale) {
  auto* canvas = MakeCanvas();
  auto* s = canvas->gameObject()->AddComponent<CanvasScaler>();
  s->uiScaleMode = ScaleMode::ConstantPixelSize;
  s->scaleFactor = 2;
  auto* rt = MakeRect(canvas->transform(), {0, 0}, {50, 20});
  auto* text = rt->gameObject()->AddComponent<Text>();
  // Size 10 at scale 2 gives 20 px. The measurer ignores that size, so the text is 10 × 10 = 100
  // px wide and exactly fills the 50 units × 2.
  text->fontSize = 10;
  text->SetText("abcdefghij");  // 10 code points
  FixedMeasurer m;
  TextLayout l = text->Layout(m);
  EXPECT_EQ(l.pixelSize, 20);
  // Wraps at the box's 100 px, not at its 50 canvas units.
  EXPECT_EQ(l.lines.size(), 1u);
}

namespace {

// A code point is half an em wide and a line one em tall, so a smaller size really is narrower.
class EmHalfMeasurer : public TextMeasurer {
 public:
  float Width(std::string_view s, const TextStyle& st) override {
    return Utf8Length(s) * st.pixelSize * 0.5f;
  }
  float LineHeight(const TextStyle& st) override { return static_cast<float>(st.pixelSize); }
};

struct FitCase {
  // Becomes the last part of the test's name through the lambda at the end of the table, so it
  // must be unique and hold only letters, digits or underscores.
  const char* name;
  std::string text;
  HorizontalWrapMode wrap;
  host::Vector2 box;
  int pixelSize;  // chosen from 20 down: 20, 18, 16, 15, 14, 13, ... and never under 10
  size_t lines;
  bool overflows;
};

class BestFitCases : public UiTest, public ::testing::WithParamInterface<FitCase> {};

}  // namespace

TEST_P(BestFitCases, ShrinksToTheLargestSizeThatFitsButNotUnderItsSmallest) {
  const FitCase& c = GetParam();
  auto* canvas = MakeCanvas();
  auto* text = MakeRect(canvas->transform(), {0, 0}, c.box)->gameObject()->AddComponent<Text>();
  text->fontSize = 20;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 10;
  text->horizontalOverflow = c.wrap;
  text->SetText(c.text);
  EmHalfMeasurer m;
  const TextLayout& l = text->Layout(m);
  EXPECT_EQ(l.pixelSize, c.pixelSize);
  EXPECT_EQ(l.lines.size(), c.lines);
  EXPECT_EQ(text->Overflows(m), c.overflows);
}

// 40 x's are still 200 px wide at size 10, so that case overflows its 100 px box on one line. In
// the last case 15 x's at size 20 make lines of 10 and 5, exactly 40 px tall, and a height equal
// to the box counts as fitting.
INSTANTIATE_TEST_SUITE_P(
    Fit, BestFitCases,
    ::testing::Values(
        FitCase{"shortLineKeepsItsSize", "abcd", HorizontalWrapMode::Overflow, {100, 30}, 20, 1, false},
        // 14 code points are 7 em: 98 px at 14, 105 at 15.
        FitCase{"longLineShrinks", "abcdefghijklmn", HorizontalWrapMode::Overflow, {100, 30}, 14, 1, false},
        FitCase{"tooLongStopsAtItsSmallest",
                std::string(40, 'x'),
                HorizontalWrapMode::Overflow,
                {100, 30},
                10,
                1,
                true},
        // 30 code points wrap to three lines down to 14 (42 px tall), two at 13 (26 px).
        FitCase{"wrappedTextShrinksToFewerLines",
                std::string(30, 'x'),
                HorizontalWrapMode::Wrap,
                {100, 40},
                13,
                2,
                false},
        FitCase{"wrappedTextThatFitsKeepsItsSize",
                std::string(15, 'x'),
                HorizontalWrapMode::Wrap,
                {100, 40},
                20,
                2,
                false}),
    [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });
