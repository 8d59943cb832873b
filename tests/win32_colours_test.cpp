// The window's colours: the contrast arithmetic, and readable colours derived from whatever
// background the system's theme gives the window.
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
      {kLinkColour, {240, 240, 240}, 1.60},
      {kLinkHoverColour, {240, 240, 240}, 1.46},
      {{12, 34, 56}, {12, 34, 56}, 1.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01);
}

TEST(ReadableColour, KeepsWhatReadsAndMovesTheRestAsLittleAsReadingNeeds) {
  const Rgb backgrounds[] = {{240, 240, 240}, {255, 255, 255}, {212, 208, 200}, {0, 0, 0},
                             {32, 32, 32},    {128, 128, 128}, {0, 0, 128}};
  for (const Rgb background : backgrounds) {
    for (const Rgb wanted : {kLabelColour, kLinkColour, kLinkHoverColour}) {
      const Rgb readable = ReadableColour(wanted, background);
      EXPECT_GE(ContrastRatio(readable, background), kTextContrast);
      if (ContrastRatio(wanted, background) >= kTextContrast) {
        EXPECT_EQ(readable, wanted);
      }
    }
  }
  // Black labels read on a light window and stay black; on a black one they turn a light grey.
  EXPECT_EQ(ReadableColour(kLabelColour, {240, 240, 240}), kLabelColour);
  const Rgb on_black = ReadableColour(kLabelColour, {0, 0, 0});
  EXPECT_EQ(on_black, (Rgb{on_black.red, on_black.red, on_black.red}));
  EXPECT_GT(on_black.red, 100);
  // The light grey link reads on black as designed.
  EXPECT_EQ(ReadableColour(kLinkColour, {0, 0, 0}), kLinkColour);
}

TEST(ReadableColour, KeepsTheHueOfTheLinkColours) {
  // On Windows' light grey the grey link stays a grey and the green one a green, darkened just
  // enough: one step less dark would not read.
  const Rgb grey = ReadableColour(kLinkColour, {240, 240, 240});
  EXPECT_EQ(grey.red, grey.green);
  EXPECT_EQ(grey.green, grey.blue);
  EXPECT_LT(ContrastRatio(
                {static_cast<std::uint8_t>(grey.red + 2), static_cast<std::uint8_t>(grey.green + 2),
                 static_cast<std::uint8_t>(grey.blue + 2)},
                {240, 240, 240}),
            kTextContrast);
  const Rgb green = ReadableColour(kLinkHoverColour, {240, 240, 240});
  EXPECT_GT(green.green, green.red);
  EXPECT_EQ(green.blue, 0);
  EXPECT_LT(green.green, kLinkHoverColour.green);
}

TEST(DeriveWindowColours, EveryTextReadsOnTheBackground) {
  for (const Rgb background : {Rgb{240, 240, 240}, Rgb{0, 0, 0}, Rgb{255, 255, 255}}) {
    const WindowColours colours = DeriveWindowColours(background);
    for (const Rgb text : {colours.label, colours.link, colours.link_hover}) {
      EXPECT_GE(ContrastRatio(text, background), kTextContrast);
    }
  }
}

}  // namespace
}  // namespace orlinde
