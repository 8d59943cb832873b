#include "gui/qt/desktop.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "gui/qt/artwork.h"
#include "gui/qt/controls.h"
#include "gui/qt/main_window.h"
#include "gui/qt/platform.h"

namespace orlinde {

namespace {

void SetColour(QWidget* widget, QPalette::ColorRole role, Rgb colour, Rgb disabled) {
  QPalette colours = widget->palette();
  colours.setColor(QPalette::Active, role, ToQColor(colour));
  colours.setColor(QPalette::Inactive, role, ToQColor(colour));
  colours.setColor(QPalette::Disabled, role, ToQColor(disabled));
  widget->setPalette(colours);
}

void SetBoxColours(QWidget* box, const WindowColours& colours) {
  QPalette palette = box->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Base, ToQColor(colours.box_base));
    palette.setColor(group, QPalette::Text, ToQColor(colours.box_text));
  }
  // The selection is shown only while the box has the focus.
  palette.setColor(QPalette::Inactive, QPalette::Highlight, ToQColor(colours.box_base));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText, ToQColor(colours.box_text));
  box->setPalette(palette);
}

// Keeps the window's colours derived from the palette, and its size fixed, for its life.
class DesktopAdapter : public QObject {
 public:
  explicit DesktopAdapter(MainWindow& window) : QObject(&window), window_(window) {
    restore_timer_.setSingleShot(true);
    restore_timer_.setInterval(1000);
    connect(&restore_timer_, &QTimer::timeout, this, [this] { Restore(); });
    window_.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return false;
    switch (event->type()) {
      case QEvent::PaletteChange:
      case QEvent::ApplicationPaletteChange:
      case QEvent::ThemeChange:
      case QEvent::StyleChange:
        ApplyWindowColours(window_, DeriveWindowColours(ThemeColoursOf(window_.palette())));
        break;
      case QEvent::Show: WatchWindowState(); break;
      case QEvent::Resize:
        if (leaving_full_size_) OnSizeChanged();
        break;
      default: break;
    }
    return false;
  }

 private:
  void WatchWindowState() {
    QWindow* handle = window_.windowHandle();
    if (handle == nullptr || handle == watched_) return;
    watched_ = handle;
    connect(handle, &QWindow::windowStateChanged, this,
            [this](Qt::WindowState state) { OnWindowStateChanged(state); });
  }

  // A Wayland compositor that maximises a window expects the window to take the whole size it
  // offers, and ends the connection (and with it the program and the user's text) when it
  // does not. So the fixed size is lifted the moment the request is made, before the compositor
  // answers, and the window goes back to normal, and fixed again, once it has the large size.
  void OnWindowStateChanged(Qt::WindowState state) {
    if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
      if (!leaving_full_size_) {
        leaving_full_size_ = true;
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      }
      // A platform that ignores the request never resizes the window; it is put back anyway.
      restore_timer_.start();
      OnSizeChanged();
    } else if (state == Qt::WindowNoState && leaving_full_size_) {
      OnSizeChanged();
    }
  }

  void OnSizeChanged() {
    const bool normal_size = window_.size() == MainWindow::kClientSize;
    const Qt::WindowStates states = window_.windowHandle() != nullptr
                                        ? window_.windowHandle()->windowStates()
                                        : window_.windowState();
    const bool full_size = states & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!normal_size && full_size) {
      // The platform made the window large: ask for it back, after this event.
      QTimer::singleShot(0, this, [this] { RequestNormal(); });
    } else if (normal_size && !full_size) {
      Finish();
    }
  }

  // Asked of the native window, whose state is the platform's; the widget learns its state
  // from the platform later, and may not know yet that it is maximised.
  void RequestNormal() {
    QWindow* handle = window_.windowHandle();
    if (!leaving_full_size_ || handle == nullptr) return;
    handle->setWindowStates(handle->windowStates() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
  }

  void Restore() {
    if (!leaving_full_size_) return;
    RequestNormal();
    if (window_.size() != MainWindow::kClientSize) {
      restore_timer_.start();  // asked again until the platform gives the size back
      return;
    }
    Finish();
  }

  void Finish() {
    restore_timer_.stop();
    leaving_full_size_ = false;
    window_.setFixedSize(MainWindow::kClientSize);
  }

  MainWindow& window_;
  QPointer<QWindow> watched_;
  bool leaving_full_size_ = false;
  QTimer restore_timer_;
};

}  // namespace

QString OnTopUnavailableText() {
  return QStringLiteral("这个桌面（Wayland）不允许程序把窗口置于其他窗口之上");
}

void ApplyWindowColours(MainWindow& window, const WindowColours& colours) {
  for (const Control label : {Control::标签1, Control::标签2}) {
    SetColour(window.ControlWidget(label), QPalette::WindowText, colours.label, colours.label);
  }
  if (auto* link = qobject_cast<HyperlinkLabel*>(window.ControlWidget(Control::超级链接框1))) {
    link->SetColours(ToQColor(colours.link), ToQColor(colours.link_hover));
  }
  for (const Control box : {Control::编辑框1, Control::编辑框2, Control::编辑框3}) {
    SetBoxColours(window.ControlWidget(box), colours);
  }
  for (const Control check : {Control::选择框1, Control::选择框2}) {
    SetColour(window.ControlWidget(check), QPalette::WindowText, colours.check_text,
              colours.disabled_text);
  }
  for (const Control button : {Control::按钮1, Control::按钮2, Control::按钮3}) {
    SetColour(window.ControlWidget(button), QPalette::ButtonText, colours.button_text,
              colours.disabled_text);
  }
  if (auto* picture = dynamic_cast<SvgPicture*>(window.ControlWidget(Control::图片框1))) {
    picture->SetColours(ToQColor(colours.picture_ink), ToQColor(colours.picture_accent));
  }
}

void AdaptToDesktop(MainWindow& window) {
  ApplyWindowColours(window, DeriveWindowColours(ThemeColoursOf(window.palette())));
  if (!PlatformKeepsOnTop(QGuiApplication::platformName())) {
    QWidget* on_top = window.ControlWidget(Control::选择框1);
    on_top->setEnabled(false);
    on_top->setToolTip(OnTopUnavailableText());
  }
  new DesktopAdapter(window);
}

}  // namespace orlinde
