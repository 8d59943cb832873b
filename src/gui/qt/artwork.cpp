#include "gui/qt/artwork.h"

#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QPainter>

#include "gui/qt/theme.h"

// The artwork lives in a static library, so its resources are pulled in by name.
static void InitialiseArtworkResources() { Q_INIT_RESOURCE(orlinde); }

namespace orlinde {

namespace {

QPixmap RenderAtDeviceSize(const QByteArray& source, QSize device_size, qreal ratio) {
  QImage image(device_size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    QSvgRenderer renderer(source);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device_size)));
  }
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

// Draws an SVG at the size and ratio asked for, so the icon is as sharp in a title bar at scale
// 1.5 as in a launcher at 256 pixels.
class SvgIconEngine : public QIconEngine {
 public:
  explicit SvgIconEngine(QByteArray source) : source_(std::move(source)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
    QSvgRenderer renderer(source_);
    renderer.render(painter, rect);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    return RenderArtwork(source_, size, 1.0);
  }

  // The size asked for here is already in device pixels.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
    return RenderAtDeviceSize(source_, size, scale);
  }

  // The sizes the desktop is offered when it takes the icon as a list of bitmaps (X11 does).
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
  }

  QIconEngine* clone() const override { return new SvgIconEngine(source_); }
  QString key() const override { return QStringLiteral("orlinde-svg"); }
  bool isNull() override { return source_.isEmpty(); }

 private:
  QByteArray source_;
};

}  // namespace

QByteArray ArtworkSource(const char* name) {
  InitialiseArtworkResources();
  QFile file(QStringLiteral(":/orlinde/%1.svg").arg(QLatin1String(name)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

QIcon WindowIcon() { return QIcon(new SvgIconEngine(ArtworkSource("orlinde"))); }

QByteArray RecolouredArtwork(const QByteArray& source, const QColor& ink, const QColor& accent) {
  QByteArray result = source;
  result.replace(ToQColor(DesignedColours::kPictureInk).name().toLatin1(), ink.name().toLatin1());
  result.replace(ToQColor(DesignedColours::kPictureAccent).name().toLatin1(),
                 accent.name().toLatin1());
  return result;
}

QPixmap RenderArtwork(const QByteArray& source, QSize size, qreal ratio) {
  return RenderAtDeviceSize(source, size * ratio, ratio);
}

SvgPicture::SvgPicture(const QByteArray& source, QWidget* parent)
    : QLabel(parent), source_(source), renderer_(source) {
  setPixmap(RenderArtwork(source_, QSize(16, 16), 1.0));
}

void SvgPicture::SetColours(const QColor& ink, const QColor& accent) {
  const QByteArray coloured = RecolouredArtwork(source_, ink, accent);
  renderer_.load(coloured);
  setPixmap(RenderArtwork(coloured, QSize(16, 16), 1.0));
  update();
}

void SvgPicture::paintEvent(QPaintEvent*) {
  // The painter works in device pixels underneath, so the vector picture is drawn at the
  // screen's ratio rather than scaled up from 16 pixels.
  QPainter painter(this);
  renderer_.render(&painter, QRectF(contentsRect()));
}

}  // namespace orlinde
