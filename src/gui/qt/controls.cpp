#include "gui/qt/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>

#include "gui/common/status_line.h"
#include "gui/common/window_services.h"
#include "gui/qt/box_layout.h"
#include "gui/qt/box_text.h"

namespace orlinde {

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
  // Edits near the widest line of a long text must not have the layout measure every block.
  UseBoxDocumentLayout(this);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Breaking lines anywhere keeps the layout linear: preferring word boundaries makes Qt's layout
  // of a long line without one (a pasted expression of a million characters) take minutes.
  setWordWrapMode(QTextOption::WrapAnywhere);
  // Arithmetic reads left to right. Said once here, an empty line need not ask the input method
  // which way it runs, which Qt's Wayland input method answers with a crash where the
  // compositor offers no keyboard.
  QTextOption option = document()->defaultTextOption();
  option.setTextDirection(Qt::LeftToRight);
  document()->setDefaultTextOption(option);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setTabChangesFocus(true);
  setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  // The colours, the hidden selection of an unfocused box among them, come from the window's
  // theme (desktop.cpp).
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (event_depth_ > 0) {
      changed_in_event_ = true;
    } else {
      emit TextChanged();
    }
  });
}

template <typename Handle>
bool TextBox::Coalesced(Handle handle) {
  ++event_depth_;
  const bool handled = handle();
  if (--event_depth_ == 0 && changed_in_event_) {
    changed_in_event_ = false;
    emit TextChanged();
  }
  return handled;
}

bool TextBox::event(QEvent* event) {
  return Coalesced([&] { return QPlainTextEdit::event(event); });
}

bool TextBox::viewportEvent(QEvent* event) {
  return Coalesced([&] { return QPlainTextEdit::viewportEvent(event); });
}

// Plain text goes in at the cursor as one edit, as the standard paste does, but without the
// intermediate document that makes the standard way more than twice as slow for a long paste.
void TextBox::insertFromMimeData(const QMimeData* source) {
  if (source == nullptr || !source->hasText()) {
    QPlainTextEdit::insertFromMimeData(source);
    return;
  }
  QTextCursor cursor = textCursor();
  cursor.insertText(source->text());
  setTextCursor(cursor);
  ensureCursorVisible();
}

void TextBox::keyPressEvent(QKeyEvent* event) {
  emit KeyPressed(VirtualKeyOf(event->key()), ModifierStateOf(event->modifiers()));
  QPlainTextEdit::keyPressEvent(event);
}

DecimalsBox::DecimalsBox(QWidget* parent) : QLineEdit(parent) {
  setFrame(true);
  // An input method would commit text past the key filter; whole numbers need none.
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

void DecimalsBox::keyPressEvent(QKeyEvent* event) {
  if (DecimalsBoxRefusesTypedText(event->text(), event->modifiers())) {
    event->accept();  // swallowed quietly: no beep, and the window sees nothing either
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void DecimalsBox::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::PopupFocusReason) emit FocusLost();
  QLineEdit::focusOutEvent(event);
}

HyperlinkLabel::HyperlinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setCursor(Qt::PointingHandCursor);
  setFrameStyle(QFrame::NoFrame);
}

void HyperlinkLabel::SetColours(const QColor& colour, const QColor& hover_colour) {
  colour_ = colour;
  hover_colour_ = hover_colour;
  ShowColour();
}

void HyperlinkLabel::ShowColour() {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, hovered_ ? hover_colour_ : colour_);
  setPalette(colours);
}

void HyperlinkLabel::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  ShowColour();
  QLabel::enterEvent(event);
}

void HyperlinkLabel::leaveEvent(QEvent* event) {
  hovered_ = false;
  ShowColour();
  QLabel::leaveEvent(event);
}

void HyperlinkLabel::mousePressEvent(QMouseEvent* event) {
  // Every press is the link's own, so that none of them starts a window move.
  event->accept();
  if (event->button() == Qt::LeftButton) emit LeftPressed();
}

void HyperlinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second press of a double click has no command; the base class would treat it as a
  // press.
  event->accept();
}

CheckBox::CheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

bool CheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

namespace {

// What a screen reader reads of the status line: its name, and the figures as its value.
class AccessibleStatusLine : public QAccessibleWidget {
 public:
  explicit AccessibleStatusLine(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StatusBar) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return static_cast<const QLabel*>(widget())->text();
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* AccessibleStatusLineFactory(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("orlinde::StatusLine") || !object->isWidgetType()) return nullptr;
  return new AccessibleStatusLine(static_cast<QWidget*>(object));
}

}  // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  static const bool factory_installed = [] {
    QAccessible::installFactory(AccessibleStatusLineFactory);
    return true;
  }();
  (void)factory_installed;
  setTextFormat(Qt::PlainText);
  setContextMenuPolicy(Qt::DefaultContextMenu);
}

void StatusLine::SetStatus(const QString& text) {
  if (text == this->text()) return;
  setText(text);
  if (QAccessible::isActive()) {
    QAccessibleValueChangeEvent changed(this, text);
    QAccessible::updateAccessibility(&changed);
  }
}

void StatusLine::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  int item = 0;
  for (const StatusCommand command : kStatusCommands) {
    const QString caption = QString::fromUtf8(StatusCommandCaption(command).data(),
                                              static_cast<qsizetype>(StatusCommandCaption(command).size()));
    QAction* action = menu.addAction(caption);
    connect(action, &QAction::triggered, this, [this, item] { emit MenuItemChosen(item); });
    ++item;
  }
  menu.exec(event->globalPos());
  event->accept();
}

ScriptComponent::ScriptComponent(QWidget* parent) : QWidget(parent) { setVisible(false); }

}  // namespace orlinde
