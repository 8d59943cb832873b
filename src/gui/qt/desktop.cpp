/*
 * Fits the main window to its desktop: AdaptToDesktop derives colours from the window's palette
 * and gives them to each control through ApplyWindowColours. Where the platform cannot keep
 * windows on top, it also disables 选择框1 and gives it a tooltip saying why. It then leaves a
 * DesktopAdapter watching the window, which repeats the same derivation whenever the palette,
 * theme or style changes, so the colours follow the desktop while the program runs.
 */
#include "gui/qt/desktop.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>

#include "gui/qt/artwork.h"
#include "gui/qt/controls.h"
#include "gui/qt/main_window.h"
#include "gui/qt/platform.h"

namespace orlinde {

namespace {

// Active and inactive groups share one colour, so a control keeps its look when the window loses
// focus; only the disabled group gets its own.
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

// Keeps the window's colours derived from the palette for its life.
class DesktopAdapter : public QObject {
 public:
  // Parented to the window, the adapter is deleted with it, so the filter never outlives the
  // window whose palette it reads.
  explicit DesktopAdapter(MainWindow& window) : QObject(&window), window_(window) {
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
      default: break;
    }
    // Never consumes the event, so the window still handles the change itself; the colours are
    // only reapplied alongside.
    return false;
  }

 private:
  MainWindow& window_;
};

}  // namespace

QString OnTopUnavailableText() {
  return QStringLiteral("这个桌面（Wayland）不允许程序把窗口置于其他窗口之上");
}

void ApplyWindowColours(MainWindow& window, const WindowColours& colours) {
  for (const Control label : {Control::标签1, Control::标签2}) {
    // Labels pass the same colour for disabled, so a disabled label looks unchanged.
    SetColour(window.ControlWidget(label), QPalette::WindowText, colours.label, colours.label);
  }
  // The cast gives null when the widget is not a HyperlinkLabel, and the link's colours are then
  // left as they were.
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
  // The window becomes its parent, so it owns the adapter. Only changes after this first apply go
  // through the adapter.
  new DesktopAdapter(window);
}

}  // namespace orlinde
