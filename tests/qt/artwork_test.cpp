// The pictures come from their SVG sources and are drawn at the ratio they are shown at, not
// scaled up from a small bitmap.
#include "gui/qt/artwork.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "gui/qt/theme.h"

namespace orlinde {
namespace {

// `small` stretched smoothly to `size`, as a window system does with a bitmap that is too small.
QImage Stretched(const QPixmap& small, QSize size) {
  return small.toImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage Plain(const QPixmap& pixmap) {
  return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(ArtworkTest, BothPicturesAreValidSvgWithTheirDesignedColours) {
  for (const char* name : {"orlinde", "decimals"}) {
    const QByteArray source = ArtworkSource(name);
    ASSERT_FALSE(source.isEmpty()) << name;
    EXPECT_TRUE(QSvgRenderer(source).isValid()) << name;
    EXPECT_EQ(QSvgRenderer(source).defaultSize(), QSize(16, 16)) << name;
  }
  // Dark themes recolour the decimals sign by these two colours.
  const QByteArray decimals = ArtworkSource("decimals");
  EXPECT_TRUE(decimals.contains(ToQColor(DesignedColours::kPictureInk).name().toLatin1()));
  EXPECT_TRUE(decimals.contains(ToQColor(DesignedColours::kPictureAccent).name().toLatin1()));
}

TEST(ArtworkTest, TheIconIsDrawnAtEachRatioNotStretched) {
  const QIcon icon = WindowIcon();
  ASSERT_FALSE(icon.isNull());
  const QByteArray source = ArtworkSource("orlinde");
  for (const double ratio : {1.0, 1.5, 2.0, 3.0}) {
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), ratio);
    const QSize device(qRound(16 * ratio), qRound(16 * ratio));
    EXPECT_EQ(pixmap.size(), device) << ratio;
    EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16)) << ratio;
    EXPECT_EQ(Plain(pixmap), Plain(RenderArtwork(source, QSize(16, 16), ratio))) << ratio;
    if (ratio != 1.0) {
      EXPECT_NE(Plain(pixmap), Stretched(icon.pixmap(QSize(16, 16), 1.0), device)) << ratio;
    }
  }
  // X11 takes the icon as a list of bitmaps: the usual sizes are offered.
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    EXPECT_EQ(icon.pixmap(QSize(size, size), 1.0).size(), QSize(size, size)) << size;
  }
}

TEST(ArtworkTest, ThePictureLabelPaintsTheVectorAtTheDevicesRatio) {
  SvgPicture picture(ArtworkSource("decimals"), nullptr);
  picture.resize(16, 16);
  EXPECT_EQ(picture.pixmap().size(), QSize(16, 16));
  EXPECT_TRUE(picture.pixmap().hasAlphaChannel());
  for (const double ratio : {1.0, 1.5, 2.0}) {
    QPixmap painted(QSize(16, 16) * ratio);
    painted.setDevicePixelRatio(ratio);
    painted.fill(Qt::transparent);
    picture.render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(Plain(painted), Plain(RenderArtwork(ArtworkSource("decimals"), {16, 16}, ratio)))
        << ratio;
  }
}

TEST(ArtworkTest, RecolouringReplacesTheInkAndTheAccent) {
  const QByteArray source = ArtworkSource("decimals");
  const QByteArray coloured = RecolouredArtwork(source, QColor(255, 0, 0), QColor(0, 0, 255));
  EXPECT_FALSE(coloured.contains(ToQColor(DesignedColours::kPictureInk).name().toLatin1()));
  EXPECT_FALSE(coloured.contains(ToQColor(DesignedColours::kPictureAccent).name().toLatin1()));
  const QImage image = RenderArtwork(coloured, {16, 16}, 1.0).toImage();
  bool red = false, blue = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      red = red || image.pixel(x, y) == qRgb(255, 0, 0);
      blue = blue || image.pixel(x, y) == qRgb(0, 0, 255);
    }
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(blue);
}

}  // namespace
}  // namespace orlinde
