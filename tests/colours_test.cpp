// The window's colours: the contrast arithmetic, and readable colours derived from whatever
// the desktop's theme gives the window, light, dark or odd.
#include <gtest/gtest.h>

#include "gui/common/colours.h"

namespace orlinde {
namespace {

TEST(ContrastRatio, OfKnownPairs) {
  struct Case {
    Rgb a, b;
    double ratio;
  } cases[] = {
      {{0, 0, 0}, {255, 255, 255}, 21.0},
      {{255, 255, 255}, {0, 0, 0}, 21.0},
      {{0x77, 0x77, 0x77}, {255, 255, 255}, 4.48},
      {{0x76, 0x76, 0x76}, {255, 255, 255}, 4.54},
      // The designed link colours on the light grey of Windows' button face.
      {DesignedColours::kLink, {240, 240, 240}, 1.60},
      {DesignedColours::kLinkHover, {240, 240, 240}, 1.46},
      // The same on Qt's light window, and black on a dark window.
      {DesignedColours::kLink, {0xef, 0xef, 0xef}, 1.58},
      {DesignedColours::kLinkHover, {0xef, 0xef, 0xef}, 1.45},
      {{0, 0, 0}, {0x35, 0x35, 0x35}, 1.71},
      {{12, 34, 56}, {12, 34, 56}, 1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
}

TEST(Blend, LaysOneColourOverAnotherAtAnOpacity) {
  struct Case {
    Rgb under, over;
    std::uint8_t opacity;
    Rgb blended;
  } cases[] = {
      {{255, 255, 255}, {0, 0, 0}, 0, {255, 255, 255}},
      {{255, 255, 255}, {0, 0, 0}, 255, {0, 0, 0}},
      {{255, 255, 255}, {0, 0, 0}, 128, {127, 127, 127}},
      {{255, 255, 255}, {0, 120, 215}, 48, {207, 230, 247}},
      {{10, 20, 30}, {10, 20, 30}, 77, {10, 20, 30}},
  };
  for (const Case& c : cases) EXPECT_EQ(Blend(c.under, c.over, c.opacity), c.blended);
}

// The box's designed black text reads on the mark of the current result, whatever highlight
// colour the theme has: Windows' blue, Wine's, a dark one, a saturated red, black.
TEST(Blend, TheCurrentResultMarkKeepsTheBoxTextReadable) {
  const Rgb highlights[] = {{0, 120, 215}, {0x31, 0x6a, 0xc5}, {0, 0, 128},
                            {255, 0, 0},   {0, 0, 0},          {0xff, 0xff, 0x00}};
  for (const Rgb highlight : highlights) {
    const Rgb mark = Blend(DesignedColours::kBoxBase, highlight, kCurrentResultMarkOpacity);
    EXPECT_NE(mark, DesignedColours::kBoxBase);
    EXPECT_GE(ContrastRatio(DesignedColours::kBoxText, mark), kTextContrast);
  }
}

TEST(ReadableColour, KeepsWhatReadsAndMovesTheRestAsLittleAsReadingNeeds) {
  const Rgb backgrounds[] = {{240, 240, 240}, {255, 255, 255}, {212, 208, 200}, {0, 0, 0},
                             {32, 32, 32},    {128, 128, 128}, {0, 0, 128}};
  for (const Rgb background : backgrounds) {
    for (const Rgb wanted : {DesignedColours::kLabel, DesignedColours::kLink, DesignedColours::kLinkHover}) {
      const Rgb readable = ReadableColour(wanted, background);
      EXPECT_GE(ContrastRatio(readable, background), kTextContrast);
      if (ContrastRatio(wanted, background) >= kTextContrast) {
        EXPECT_EQ(readable, wanted);
      }
    }
  }
  // Black labels read on a light window and stay black; on a black one they turn a light grey.
  EXPECT_EQ(ReadableColour(DesignedColours::kLabel, {240, 240, 240}), DesignedColours::kLabel);
  const Rgb on_black = ReadableColour(DesignedColours::kLabel, {0, 0, 0});
  EXPECT_EQ(on_black, (Rgb{on_black.red, on_black.red, on_black.red}));
  EXPECT_GT(on_black.red, 100);
  // The light grey link reads on black as designed.
  EXPECT_EQ(ReadableColour(DesignedColours::kLink, {0, 0, 0}), DesignedColours::kLink);
}

TEST(ReadableColour, KeepsTheHueOfTheLinkColours) {
  // On Windows' light grey the grey link stays a grey and the green one a green, darkened just
  // enough: one step less dark would not read.
  const Rgb grey = ReadableColour(DesignedColours::kLink, {240, 240, 240});
  EXPECT_EQ(grey.red, grey.green);
  EXPECT_EQ(grey.green, grey.blue);
  EXPECT_LT(ContrastRatio(
                {static_cast<std::uint8_t>(grey.red + 2), static_cast<std::uint8_t>(grey.green + 2),
                 static_cast<std::uint8_t>(grey.blue + 2)},
                {240, 240, 240}),
            kTextContrast);
  const Rgb green = ReadableColour(DesignedColours::kLinkHover, {240, 240, 240});
  EXPECT_GT(green.green, green.red);
  EXPECT_EQ(green.blue, 0);
  EXPECT_LT(green.green, DesignedColours::kLinkHover.green);
}

TEST(ReadableColour, ReachesTheMinimumAndKeepsAGreyAGrey) {
  struct Case {
    Rgb wanted, background;
    double minimum;
    bool kept;
  };
  const Case cases[] = {
      {{192, 192, 192}, {0xef, 0xef, 0xef}, 4.5, false},
      {{128, 224, 0}, {0xef, 0xef, 0xef}, 4.5, false},
      {{192, 192, 192}, {0x35, 0x35, 0x35}, 4.5, true},
      {{128, 224, 0}, {0x35, 0x35, 0x35}, 4.5, true},
      {{0, 0, 0}, {0x35, 0x35, 0x35}, 4.5, false},
      {{0, 0, 0}, {255, 255, 255}, 4.5, true},
      {{0x1a, 0x73, 0xe8}, {0x35, 0x35, 0x35}, 3.0, false},
      {{0x60, 0x60, 0x60}, {0x80, 0x80, 0x80}, 4.5, false},
      // Neither a darker nor a lighter red reads on a red: black or white, whichever reads.
      {{200, 20, 20}, {190, 30, 30}, 4.5, false},
  };
  for (const Case& c : cases) {
    const Rgb got = ReadableColour(c.wanted, c.background, c.minimum);
    EXPECT_GE(ContrastRatio(got, c.background), c.minimum);
    if (c.kept) {
      EXPECT_EQ(got, c.wanted);
      continue;
    }
    EXPECT_NE(got, c.wanted);
    if (c.wanted.red == c.wanted.green && c.wanted.green == c.wanted.blue) {
      EXPECT_EQ(got.red, got.green);
      EXPECT_EQ(got.green, got.blue);
    }
  }
}

// Themes as desktops give them: a light one, GTK's Adwaita dark, a mid-grey one whose own text
// does not read on it, and high contrast.
constexpr ThemeColours kLightTheme{{0xef, 0xef, 0xef}, {0, 0, 0}, {0xbe, 0xbe, 0xbe},
                                   {255, 255, 255},    {0, 0, 0}, {0xef, 0xef, 0xef},
                                   {0, 0, 0}};
constexpr ThemeColours kDarkTheme{{0x35, 0x35, 0x35}, {0xee, 0xee, 0xec}, {0x5b, 0x5b, 0x5b},
                                  {0x2d, 0x2d, 0x2d}, {0xee, 0xee, 0xec}, {0x35, 0x35, 0x35},
                                  {0xee, 0xee, 0xec}};
constexpr ThemeColours kMidGreyTheme{{0x80, 0x80, 0x80}, {0x60, 0x60, 0x60}, {0x90, 0x90, 0x90},
                                     {0x80, 0x80, 0x80}, {0x60, 0x60, 0x60}, {0x80, 0x80, 0x80},
                                     {0x60, 0x60, 0x60}};
constexpr ThemeColours kBlackTheme{{0, 0, 0}, {255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                   {255, 255, 255}, {0, 0, 0}, {255, 255, 255}};

TEST(DeriveWindowColours, ALightThemeKeepsTheDesignedColoursThatRead) {
  const WindowColours colours = DeriveWindowColours(kLightTheme);
  EXPECT_EQ(colours.label, DesignedColours::kLabel);
  EXPECT_EQ(colours.box_base, DesignedColours::kBoxBase);
  EXPECT_EQ(colours.box_text, DesignedColours::kBoxText);
  EXPECT_EQ(colours.picture_ink, DesignedColours::kPictureInk);
  // The designed link colours are light grey and light green: too pale for a light window.
  EXPECT_NE(colours.link, DesignedColours::kLink);
  EXPECT_NE(colours.link_hover, DesignedColours::kLinkHover);
}

TEST(DeriveWindowColours, ADarkThemeGivesItsOwnTextAndBoxes) {
  const WindowColours colours = DeriveWindowColours(kDarkTheme);
  EXPECT_EQ(colours.label, kDarkTheme.window_text);
  EXPECT_EQ(colours.box_base, kDarkTheme.base);
  EXPECT_EQ(colours.box_text, kDarkTheme.text);
  EXPECT_EQ(colours.link, DesignedColours::kLink);
  EXPECT_EQ(colours.link_hover, DesignedColours::kLinkHover);
  EXPECT_EQ(colours.picture_ink, colours.label);
}

TEST(DeriveWindowColours, EveryTextReadsOnWhatIsBehindIt) {
  for (const ThemeColours& theme : {kLightTheme, kDarkTheme, kMidGreyTheme, kBlackTheme}) {
    const WindowColours colours = DeriveWindowColours(theme);
    for (const Rgb text : {colours.label, colours.link, colours.link_hover, colours.check_text,
                           colours.disabled_text}) {
      EXPECT_GE(ContrastRatio(text, colours.background), kTextContrast);
    }
    EXPECT_GE(ContrastRatio(colours.box_text, colours.box_base), kTextContrast);
    EXPECT_GE(ContrastRatio(colours.button_text, theme.button), kTextContrast);
    EXPECT_GE(ContrastRatio(colours.picture_accent, colours.background), kGraphicContrast);
  }
}

}  // namespace
}  // namespace orlinde
