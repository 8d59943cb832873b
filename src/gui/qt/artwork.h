// The window's pictures, drawn from their SVG sources at the screen's device pixel ratio, so
// that they stay sharp at any scale instead of being bitmaps stretched to fit.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QSize>
#include <QSvgRenderer>

namespace orlinde {

// The program's icon, rendered from its SVG source at whatever size and ratio is asked for.
QIcon WindowIcon();

// The SVG source of a picture in the program's resources, by name ("orlinde", "decimals").
QByteArray ArtworkSource(const char* name);

// `source` with each of the designed picture colours (ink and accent) replaced.
QByteArray RecolouredArtwork(const QByteArray& source, const QColor& ink, const QColor& accent);

// `source` rendered into a transparent pixmap of `size` pixels times `ratio`, marked with that
// device pixel ratio.
QPixmap RenderArtwork(const QByteArray& source, QSize size, qreal ratio);

// 图片框1: a picture label that draws its SVG with the painter of each paint, so that it is as
// sharp as the screen allows; the label's pixmap holds a rendering for readers of the picture.
class SvgPicture : public QLabel {
 public:
  SvgPicture(const QByteArray& source, QWidget* parent);

  // Redraws the picture with its ink (the digits) and accent (the arrow) in these colours.
  void SetColours(const QColor& ink, const QColor& accent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QByteArray source_;
  QSvgRenderer renderer_;
};

}  // namespace orlinde
