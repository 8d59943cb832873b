#include "gui/qt/main_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolTip>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "gui/common/calculate_all.h"
#include "gui/common/colours.h"
#include "gui/common/commands.h"
#include "gui/common/silence.h"
#include "gui/qt/artwork.h"
#include "gui/qt/box_text.h"
#include "gui/qt/controls.h"
#include "gui/qt/desktop.h"
#include "gui/qt/results_updater.h"
#include "gui/qt/start_up.h"

namespace orlinde {

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainWindow"));
  setWindowTitle(QStringLiteral("Orlinde"));
  setWindowIcon(WindowIcon());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  // The designed size is where the window starts and the least it can be made.
  setMinimumSize(kClientSize);
  resize(kClientSize);
  setAttribute(Qt::WA_AlwaysShowToolTips);
  setFont(ControlFont(kFontPixels));
  QToolTip::setFont(ControlFont(kFontPixels));
  setAccessibleName(QStringLiteral("Orlinde"));
  setAccessibleDescription(QStringLiteral("计算文本中每一行的数学算式"));

  CreateControls();
  // Colours from the theme, the on-top box where the desktop allows it, one size always.
  AdaptToDesktop(*this);
  session_ = std::make_unique<CalculationSession>();
  updater_ = std::make_unique<ResultsUpdater>(*input_, *results_, *session_);
  BindEvents();
  UpdateStatus();
  CentreOnScreen();
  input_->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow() {
  // The widgets are destroyed after the window's own members, and losing the focus makes them
  // signal; those signals must no longer reach the window, whose session is gone by then.
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
}

void MainWindow::Register(Control control, QWidget* widget, const QString& accessible_name,
                          const QString& description) {
  widget->setObjectName(QString::fromUtf8(ControlName(control)));
  widget->setAccessibleName(accessible_name);
  if (!description.isEmpty()) widget->setAccessibleDescription(description);
  widgets_[Index(control)] = widget;
}

void MainWindow::CreateControls() {
  const auto caption = [](Control control) { return QString::fromUtf8(RowOf(control).caption); };
  auto* panel = new QWidget(this);
  for (const ControlRow& row : kControls) {
    QWidget* parent = InPanel(row.control) ? panel : this;
    QWidget* widget = nullptr;
    switch (row.kind) {
      case ControlKind::kButton: widget = new QPushButton(caption(row.control), parent); break;
      case ControlKind::kCheckBox: widget = new CheckBox(caption(row.control), parent); break;
      case ControlKind::kLink:
        widget = about_ = new HyperlinkLabel(caption(row.control), parent);
        break;
      case ControlKind::kLabel: widget = new QLabel(caption(row.control), parent); break;
      case ControlKind::kPicture: widget = new SvgPicture(ArtworkSource("decimals"), parent); break;
      case ControlKind::kPanel: widget = panel; break;
      case ControlKind::kLineBox: widget = decimals_ = new DecimalsBox(parent); break;
      case ControlKind::kTextBox:
        widget = new TextBox(parent);
        (row.control == Control::编辑框1 ? input_ : results_) = static_cast<TextBox*>(widget);
        break;
      case ControlKind::kStatus: widget = status_ = new StatusLine(parent); break;
      case ControlKind::kHidden: widget = script_ = new ScriptComponent(parent); break;
    }
    // A click on a button or a check box leaves the focus where the typing was; Tab still
    // reaches them.
    if (row.kind == ControlKind::kButton || row.kind == ControlKind::kCheckBox) {
      widget->setFocusPolicy(Qt::TabFocus);
    }
    if (row.font_pixels != kFontPixels) widget->setFont(ControlFont(row.font_pixels));
    Register(row.control, widget, QString::fromUtf8(row.accessible_name),
             QString::fromUtf8(row.description));
  }
  LayOutControls();
  ControlWidget(Control::选择框2)->setToolTip(TextToBoxString(ScientificTooltipText()));
  static_cast<QLabel*>(ControlWidget(Control::标签1))->setBuddy(decimals_);
  // Each made control goes below the ones made before it, so the earlier ones stay on top where
  // they overlap (the about link lies on the heading's right end).
  for (const ControlRow& row : kControls) ControlWidget(row.control)->lower();

  for (std::size_t i = 0; i + 1 < std::size(kTabOrder); ++i) {
    setTabOrder(ControlWidget(kTabOrder[i]), ControlWidget(kTabOrder[i + 1]));
  }
}

void MainWindow::BindEvents() {
  connect(input_, &TextBox::TextChanged, this, [this] { OnWidgetTextChanged(Control::编辑框1); });
  connect(results_, &TextBox::TextChanged, this, [this] { OnWidgetTextChanged(Control::编辑框2); });
  connect(decimals_, &QLineEdit::textChanged, this,
          [this] { OnWidgetTextChanged(Control::编辑框3); });
  connect(decimals_, &DecimalsBox::FocusLost, this, &MainWindow::NormaliseDecimalsBox);

  auto* scientific = static_cast<QCheckBox*>(ControlWidget(Control::选择框2));
  auto* on_top = static_cast<QCheckBox*>(ControlWidget(Control::选择框1));
  connect(scientific, &QCheckBox::clicked, this, [this] { Recalculate(); });
  connect(on_top, &QCheckBox::clicked, this, [this] { ToggleAlwaysOnTop(*this); });
  connect(static_cast<QPushButton*>(ControlWidget(Control::按钮1)), &QPushButton::clicked, this,
          [this] { CalculateAll(); });
  connect(static_cast<QPushButton*>(ControlWidget(Control::按钮2)), &QPushButton::clicked, this,
          [this] { CopyResults(*this); });
  connect(static_cast<QPushButton*>(ControlWidget(Control::按钮3)), &QPushButton::clicked, this,
          [this] { ClearInput(*this); });
  connect(about_, &HyperlinkLabel::LeftPressed, this, [this] { ShowAbout(*this); });
  connect(status_, &StatusLine::MenuItemChosen, this, [this](int item) { RunStatusMenuItem(item); });

  // The status line follows the selection of the box selected in last, and the results follow
  // the input's current line.
  for (TextBox* box : {input_, results_}) {
    const Control control = box == input_ ? Control::编辑框1 : Control::编辑框2;
    connect(box, &QPlainTextEdit::selectionChanged, this, [this, control] {
      selection_box_ = control;
      UpdateStatus();
    });
  }
  connect(input_, &QPlainTextEdit::cursorPositionChanged, this, [this] { FollowInputLine(); });

  connect(input_, &TextBox::KeyPressed, this, [this](int key, std::uint32_t modifiers) {
    SelectAllOnCtrlA(*this, Control::编辑框1, key, modifiers);
  });
  connect(results_, &TextBox::KeyPressed, this, [this](int key, std::uint32_t modifiers) {
    SelectAllOnCtrlA(*this, Control::编辑框2, key, modifiers);
  });

  // No control claims Esc, so it closes the window from anywhere in it.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void MainWindow::CentreOnScreen() {
  const QScreen* screen = this->screen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();  // the whole screen, not the work area
  const QSize outer = size() + kFrameSize;
  move(area.x() + (area.width() - outer.width()) / 2,
       area.y() + (area.height() - outer.height()) / 2);
}

void MainWindow::LayOutControls() {
  for (const ControlRow& row : kControls) {
    const ControlPlace place = PlaceOf(row.control, width(), height(), 96);
    ControlWidget(row.control)->setGeometry(place.left, place.top, place.width, place.height);
  }
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayOutControls();
  FollowInputLine();
}

std::optional<LineSpan> MainWindow::SelectedLineSpan() const {
  const TextBox* box = selection_box_ == Control::编辑框2 ? results_ : input_;
  const QTextCursor cursor = box->textCursor();
  if (!cursor.hasSelection()) return std::nullopt;
  QTextDocument* document = box->document();
  const QTextBlock start = document->findBlock(cursor.selectionStart());
  const QTextBlock end = document->findBlock(cursor.selectionEnd());
  return SelectedLines(static_cast<std::size_t>(start.blockNumber()),
                       static_cast<std::size_t>(end.blockNumber()),
                       cursor.selectionEnd() == end.position(), false);
}

void MainWindow::UpdateStatus() {
  status_->SetStatus(TextToBoxString(StatusLineText(*session_, SelectedLineSpan())));
}

void MainWindow::ShowStatusNotice(const QString& notice) { status_->SetStatus(notice); }

void MainWindow::RunStatusMenuItem(int item) {
  if (item < 0 || item >= static_cast<int>(std::size(kStatusCommands))) return;
  SetClipboardText(StatusCommandText(*session_, SelectedLineSpan(),
                                     kStatusCommands[static_cast<std::size_t>(item)],
                                     kBoxLineBreak));
}

void MainWindow::FollowInputLine() {
  const int line = input_->textCursor().blockNumber();
  const QTextBlock result = results_->document()->findBlockByNumber(line);
  if (!result.isValid()) {
    results_->setExtraSelections({});
    return;
  }
  // The scroll bar of a plain text box counts visual lines, wrapped ones included.
  QScrollBar* bar = results_->verticalScrollBar();
  const int first = result.firstLineNumber();
  const int last = first + std::max(result.lineCount(), 1) - 1;
  const int spacing = std::max(results_->fontMetrics().lineSpacing(), 1);
  const int visible = std::max(results_->viewport()->height() / spacing, 1);
  if (first < bar->value()) {
    bar->setValue(first);
  } else if (last >= bar->value() + visible) {
    bar->setValue(std::min(first, last - visible + 1));
  }
  // The mark moves with the results' edits, so only a move to another line sets it anew.
  const QList<QTextEdit::ExtraSelection> marks = results_->extraSelections();
  if (marks.size() == 1 && marks.front().cursor.block() == result) return;
  QTextEdit::ExtraSelection mark;
  mark.cursor = QTextCursor(result);
  QColor colour = results_->palette().color(QPalette::Active, QPalette::Highlight);
  colour.setAlpha(kCurrentResultMarkOpacity);
  mark.format.setBackground(colour);
  mark.format.setProperty(QTextFormat::FullWidthSelection, true);
  results_->setExtraSelections({mark});
}

void MainWindow::CalculateAll() {
  ++calculate_all_runs_;
  orlinde::CalculateAll(*this, *session_);
  updater_->TakeFullCalculation();
  UpdateStatus();
  FollowInputLine();
  if (on_calculated_all) on_calculated_all();
}

void MainWindow::Recalculate() {
  ++calculate_all_runs_;
  updater_->Recalculate({IsChecked(Control::选择框2), GetBoxText(Control::编辑框3)});
  UpdateStatus();
  FollowInputLine();
  if (on_calculated_all) on_calculated_all();
}

bool MainWindow::results_in_step() const { return updater_->results_in_step(); }

int MainWindow::unplaced_input_changes() const { return updater_->unplaced_changes(); }

void MainWindow::OnWidgetTextChanged(Control box) {
  if (!silenced_[Index(box)]) RaiseTextChanged(box);
}

void MainWindow::RaiseTextChanged(Control box) {
  if (box == Control::编辑框1 || box == Control::编辑框3) Recalculate();
}

void MainWindow::NormaliseDecimalsBox() {
  const Text text = GetBoxText(Control::编辑框3);
  const Text normalised = DecimalsBoxNormalise(text);
  if (normalised == text) return;
  const int caret =
      decimals_->hasSelectedText() ? decimals_->selectionStart() : decimals_->cursorPosition();
  SetBoxText(Control::编辑框3, normalised);
  decimals_->setCursorPosition(caret);
}

Text MainWindow::GetBoxText(Control box) {
  QWidget* widget = ControlWidget(box);
  if (auto* multi_line = qobject_cast<QPlainTextEdit*>(widget)) {
    return BoxStringToText(multi_line->toPlainText());
  }
  if (auto* single_line = qobject_cast<QLineEdit*>(widget)) {
    return BoxStringToText(single_line->text());
  }
  return {};
}

void MainWindow::SetBoxText(Control box, const Text& text) {
  QWidget* widget = ControlWidget(box);
  {
    const Silence silence(silenced_, Index(box));
    if (box == Control::编辑框1) {
      ReplaceInputText(text);
    } else if (auto* multi_line = qobject_cast<QPlainTextEdit*>(widget)) {
      multi_line->setPlainText(TextToBoxString(text));
    } else if (auto* single_line = qobject_cast<QLineEdit*>(widget)) {
      single_line->setText(TextToBoxString(text));
    } else {
      return;
    }
  }
  RaiseTextChanged(box);
}

// The input's text is replaced as one edit that undo takes back, so that nothing typed is lost
// to the clear button or the about link. Only the stretch that differs is edited (the about text
// put in front leaves the former text in place), and the caret goes to the start, as it does
// when a box's whole text is set.
void MainWindow::ReplaceInputText(const Text& text) {
  const QString wanted = TextToBoxString(text);
  const QString current = input_->toPlainText();
  const auto [from, to, to_wanted] = ChangedStretch(current, wanted);
  if (from != to || from != to_wanted) {
    QTextCursor cursor(input_->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.insertText(wanted.mid(from, to_wanted - from));
  }
  input_->moveCursor(QTextCursor::Start);
}

void MainWindow::ReplaceBoxText(Control box, Text text) {
  auto* multi_line = qobject_cast<QPlainTextEdit*>(ControlWidget(box));
  if (multi_line == nullptr) {
    SetBoxText(box, text);
    return;
  }
  {
    const Silence silence(silenced_, Index(box));
    const QString wanted = TextToBoxString(text);
    const QString current = multi_line->toPlainText();
    const auto [from, to, to_wanted] = ChangedStretch(current, wanted);
    QTextDocument* document = multi_line->document();
    // Turning the history off makes the change one that cannot be undone, as replacing the
    // whole text would be.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    if (from == 0 && to == current.size()) {
      // Nothing in common: emptied and filled with history off, faster than setPlainText.
      document->clear();
      QTextCursor(document).insertText(wanted);
    } else if (from != to || from != to_wanted) {
      // Only the stretch that differs is edited, so a keystroke in a long input rewrites one
      // result line of the box instead of all of them.
      QTextCursor cursor(document);
      cursor.setPosition(from);
      cursor.setPosition(to, QTextCursor::KeepAnchor);
      cursor.insertText(wanted.mid(from, to_wanted - from));
    }
    document->setUndoRedoEnabled(undo);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    multi_line->setTextCursor(end);
    multi_line->ensureCursorVisible();
  }
  RaiseTextChanged(box);
}

bool MainWindow::IsChecked(Control box) {
  auto* check_box = qobject_cast<QCheckBox*>(ControlWidget(box));
  return check_box != nullptr && check_box->isChecked();
}

void MainWindow::SetBoxSelection(Control box, int start, int length) {
  QWidget* widget = ControlWidget(box);
  const int end = static_cast<int>(
      std::clamp<long long>(static_cast<long long>(start) + std::max(length, 0), start, INT_MAX));
  if (auto* multi_line = qobject_cast<QPlainTextEdit*>(widget)) {
    QTextDocument* document = multi_line->document();
    const int characters = document->characterCount() - 1;
    // A character takes at most two bytes of a Text, so offsets at 0 and at twice the box's
    // length or beyond are its ends; only other offsets need the text to be found in.
    std::optional<QString> text;
    const auto position = [&](long long offset) {
      if (offset <= 0) return 0;
      if (offset >= 2LL * characters) return characters;
      if (!text) text = multi_line->toPlainText();
      return BoxPositionOfTextOffset(*text, static_cast<int>(offset));
    };
    QTextCursor cursor(document);
    cursor.setPosition(position(start));
    cursor.setPosition(position(end), QTextCursor::KeepAnchor);
    multi_line->setTextCursor(cursor);
    multi_line->ensureCursorVisible();
  } else if (auto* single_line = qobject_cast<QLineEdit*>(widget)) {
    const QString text = single_line->text();
    const int from = BoxPositionOfTextOffset(text, start);
    single_line->setSelection(from, BoxPositionOfTextOffset(text, end) - from);
  }
}

void MainWindow::SetAlwaysOnTop(bool on_top) {
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on_top);
  // Changing the flag through the widget would hide the window; the native window takes it in
  // place, and the widget is told so that its flags stay true.
  if (QWindow* handle = windowHandle()) handle->setFlags(flags);
  overrideWindowFlags(flags);
}

bool MainWindow::always_on_top() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

bool MainWindow::SetClipboardText(const Text& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  clipboard->setText(ClipboardString(text));
  return true;
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  drag_.reset();
  if (QWindow* handle = windowHandle(); handle != nullptr && handle->startSystemMove()) return;
  drag_ = Drag{event->globalPosition().toPoint(), pos()};
}

void MainWindow::mouseMoveEvent(QMouseEvent* event) {
  if (!drag_) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  event->accept();
  move(drag_->window_start + (event->globalPosition().toPoint() - drag_->press_global));
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (drag_ && event->button() == Qt::LeftButton) {
    drag_.reset();
    event->accept();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace orlinde
