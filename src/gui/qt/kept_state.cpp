#include "gui/qt/kept_state.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSessionManager>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>

#include "gui/qt/controls.h"
#include "gui/qt/main_window.h"

namespace orlinde {

namespace {

QCheckBox* CheckBoxOf(MainWindow& window, Control control) {
  return static_cast<QCheckBox*>(window.ControlWidget(control));
}

QString FromUtf8(const std::string& utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

KeptState::KeptState(MainWindow& window, std::filesystem::path folder)
    : QObject(&window), window_(window), store_(std::move(folder)) {
  const StateStore::Loaded loaded = store_.Load();
  if (!loaded.warning.empty()) std::fprintf(stderr, "%s\n", loaded.warning.c_str());
  if (loaded.state) Restore(*loaded.state);

  quiet_.setSingleShot(true);
  quiet_.setInterval(kQuietMs);
  connect(&quiet_, &QTimer::timeout, this, [this] {
    if (!store_.OwnsState()) return;
    partial_ = Snapshot(false);
    next_line_ = 0;
    revision_ = window_.InputBox()->document()->revision();
    // Room for the text as UTF-8, so that a step seldom copies what earlier ones read (arithmetic
    // is mostly one byte a character).
    const auto characters =
        static_cast<std::size_t>(window_.InputBox()->document()->characterCount());
    partial_.input.reserve(characters + characters / 4);
    step_.start();
  });
  step_.setInterval(0);
  connect(&step_, &QTimer::timeout, this, &KeptState::ContinueSnapshot);
  // The store tells of a failed write on its own thread; the window hears of it on its own.
  QPointer<KeptState> self(this);
  store_.SetFailureListener([self] {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [self] { if (self) self->ShowFailure(); },
        Qt::QueuedConnection);
  });

  connect(window.InputBox(), &TextBox::TextChanged, this, &KeptState::Changed);
  connect(window.DecimalsBoxWidget(), &QLineEdit::textChanged, this, &KeptState::Changed);
  for (const Control check : {Control::选择框1, Control::选择框2}) {
    connect(CheckBoxOf(window, check), &QCheckBox::toggled, this, &KeptState::Changed);
  }
  window.installEventFilter(this);
  // At logout the session manager asks for the data to be kept before it ends the program.
  connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
          [this](QSessionManager&) { SaveNow(true); });
  connect(qGuiApp, &QGuiApplication::aboutToQuit, this, [this] { SaveNow(true); });
}

KeptState::~KeptState() {
  if (quiet_.isActive() || step_.isActive()) SaveNow(true);
}

void KeptState::Restore(const SavedState& state) {
  restoring_ = true;
  // The settings first, so that the text is calculated once, under them.
  CheckBoxOf(window_, Control::选择框2)->setChecked(state.scientific);
  window_.DecimalsBoxWidget()->setText(FromUtf8(state.decimals));
  if (state.on_top) {
    CheckBoxOf(window_, Control::选择框1)->setChecked(true);
    window_.SetAlwaysOnTop(true);
  }
  if (state.width > 0 && state.height > 0) {
    window_.resize(std::max(state.width, MainWindow::kClientSize.width()),
                   std::max(state.height, MainWindow::kClientSize.height()));
  }
  window_.CentreOnScreen();
  // Put in with the history off, so that the restored text is no edit that undo would take
  // away, and in one insertion, as a paste is, which Qt lays out faster than a whole new text.
  QTextDocument* document = window_.InputBox()->document();
  document->setUndoRedoEnabled(false);
  QTextCursor(document).insertText(FromUtf8(state.input));
  document->setUndoRedoEnabled(true);
  window_.InputBox()->moveCursor(QTextCursor::Start);
  restoring_ = false;
}

SavedState KeptState::Snapshot() const { return Snapshot(true); }

SavedState KeptState::Snapshot(bool with_input) const {
  SavedState state;
  if (with_input) state.input = window_.InputBox()->toPlainText().toStdString();
  state.scientific = CheckBoxOf(window_, Control::选择框2)->isChecked();
  state.decimals = window_.DecimalsBoxWidget()->text().toStdString();
  state.on_top = CheckBoxOf(window_, Control::选择框1)->isChecked();
  // A maximised window keeps the size it had before, to come back to.
  const QSize size = window_.isMaximized() || window_.isFullScreen()
                         ? window_.normalGeometry().size()
                         : window_.size();
  state.width = size.width();
  state.height = size.height();
  return state;
}

void KeptState::ContinueSnapshot() {
  QTextDocument* document = window_.InputBox()->document();
  if (document->revision() != revision_) {
    step_.stop();  // the change restarted the quiet time, after which a snapshot starts anew
    return;
  }
  QTextBlock block = document->findBlockByNumber(next_line_);
  QString lines;
  for (int read = 0; block.isValid() && read < kLinesPerStep; ++read, block = block.next()) {
    if (next_line_ + read > 0) lines += u'\n';
    lines += block.text();
  }
  // As the box's whole text reads them: line and paragraph separators as line breaks, and
  // no-break spaces as spaces.
  lines.replace(QChar::LineSeparator, u'\n');
  lines.replace(QChar::ParagraphSeparator, u'\n');
  lines.replace(QChar::Nbsp, u' ');
  partial_.input += lines.toStdString();
  next_line_ = block.isValid() ? block.blockNumber() : document->blockCount();
  if (block.isValid()) return;
  step_.stop();
  store_.Save(std::move(partial_));
  partial_ = {};
}

void KeptState::SaveNow(bool wait) {
  quiet_.stop();
  step_.stop();
  if (!store_.OwnsState()) return;
  store_.Save(Snapshot());
  if (wait) store_.Flush();
}

void KeptState::Changed() {
  if (!restoring_) quiet_.start();
}

void KeptState::ShowFailure() {
  if (const auto message = store_.TakeFailureMessage()) window_.ShowStatusNotice(FromUtf8(*message));
}

bool KeptState::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &window_) {
    if (event->type() == QEvent::Resize) Changed();
    if (event->type() == QEvent::Close) SaveNow(true);
  }
  return false;
}

}  // namespace orlinde
