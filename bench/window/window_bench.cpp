// orlinde-window-bench: the window's edits through the real widgets, in CPU time of the process
// (the edit, then whatever Qt deferred: layout, painting), each next to its floor measured in the
// same run on a bare window (bare_window.h): the same edit made to a plain QPlainTextEdit holding
// the same input, plus the change a results box cannot avoid (one result line rewritten, or as
// many result lines added or removed as the edit adds or removes lines) made to a second plain
// QPlainTextEdit holding the same results. Medians of several samples.
//
// One line per case:
//   case=NAME lines=N cpu_ms=MEDIAN floor_ms=MEDIAN ratio=R [more=...]
// and the resident memory of a window holding a million lines against a bare window holding the
// same two texts, each measured in a process of its own.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc/line_calculation.h"
#include "calc/session.h"
#include "gui/qt/box_text.h"
#include "gui/common/saved_state.h"
#include "gui/qt/controls.h"
#include "gui/qt/kept_state.h"
#include "gui/qt/main_window.h"
#include "lines.h"
#include "window/bare_window.h"

namespace orlinde::bench {
namespace {

double CpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The CPU time of an action and of what Qt does for it before it is idle again.
template <typename Action>
double Cpu(Action action) {
  Settle();
  const double start = CpuMs();
  action();
  Settle();
  return CpuMs() - start;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void Fail(const char* what) {
  std::fprintf(stderr, "window bench: %s\n", what);
  std::exit(1);
}

// --only NAME,NAME... runs those cases alone (and the set-up they need), for a profiler.
QStringList only;
bool Wanted(const char* name) { return only.isEmpty() || only.contains(QLatin1String(name)); }

void Report(const char* name, long lines, double cost, double floor, const std::string& more = {}) {
  std::printf("case=%s lines=%ld cpu_ms=%.3f floor_ms=%.3f ratio=%.2f%s%s\n", name, lines, cost,
              floor, cost / floor, more.empty() ? "" : " ", more.c_str());
  std::fflush(stdout);
}

QString InputText(int lines) { return TextToBoxString(MixedLines(lines)); }

// The results box's text for an input, as the window shows it.
QString ResultsText(const QString& input, bool scientific = false) {
  CalculationSession session;
  session.SetSettings({scientific, ""});
  const Text text = BoxStringToText(input);
  const std::vector<std::string_view> views = TextSplitViews(text, "\r\n");
  session.SetLines({views.begin(), views.end()});
  return TextToBoxString(session.ResultsText("\r\n"));
}

// Blocks [first, first + count) of a box give way to `text`, as one edit.
void ReplaceBlocks(QPlainTextEdit* box, int first, int count, const QString& text) {
  QTextDocument* document = box->document();
  QTextCursor cursor(document);
  cursor.setPosition(document->findBlockByNumber(first).position());
  cursor.setPosition(document->findBlockByNumber(first + count).position(),
                     QTextCursor::KeepAnchor);
  if (text.isEmpty()) {
    cursor.removeSelectedText();
  } else {
    cursor.insertText(text);
  }
}

void PutCaret(QPlainTextEdit* box, int block, bool at_end) {
  QTextCursor cursor(box->document()->findBlockByNumber(block));
  if (at_end) cursor.movePosition(QTextCursor::EndOfBlock);
  box->setTextCursor(cursor);
}

void Paste(QPlainTextEdit* box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// The window and its bare twin, holding the same input and results.
struct Pair {
  explicit Pair(int lines) : lines(lines) {
    const QString input = InputText(lines);
    window.show();
    bare.show();
    window.InputBox()->setPlainText(input);
    bare.input->setPlainText(input);
    bare.results->setPlainText(window.ResultsBox()->toPlainText());
    Settle();
    if (window.ResultsBox()->document()->blockCount() != lines + 1) Fail("results missing");
  }

  int lines;
  MainWindow window;
  BareWindow bare;
};

// Ctrl+A in the input: the status line then totals every line. The floor is the same key in the
// bare input; the window must stay within 50 ms at a million lines.
void SelectAll(Pair& pair, int samples) {
  QPlainTextEdit* input = pair.window.InputBox();
  std::vector<double> cost, floor;
  for (int i = 0; i < samples; ++i) {
    input->setFocus();
    PutCaret(input, 0, false);
    Settle();
    cost.push_back(Cpu([&] { QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier); }));
    pair.bare.input->setFocus();
    PutCaret(pair.bare.input, 0, false);
    Settle();
    floor.push_back(
        Cpu([&] { QTest::keyClick(pair.bare.input, Qt::Key_A, Qt::ControlModifier); }));
  }
  const std::optional<LineSpan> selected = pair.window.SelectedLineSpan();
  if (!selected || selected->count != static_cast<std::size_t>(pair.lines)) {
    Fail("Ctrl+A did not select every line");
  }
  PutCaret(input, pair.lines - 1, true);
  Report("select_all", pair.lines, Median(cost), Median(floor));
}

// The text of blocks [first, first + count) of a box, each with its line break.
QString Blocks(QPlainTextEdit* box, int first, int count) {
  QString text;
  QTextBlock block = box->document()->findBlockByNumber(first);
  for (int i = 0; i < count; ++i, block = block.next()) text += block.text() + u'\n';
  return text;
}

// One key at the end of a line. The bare results box gets the very result lines the window's
// got, so that both boxes lay out the same lines.
void Keystrokes(Pair& pair, const char* name, int block, Qt::Key key, int samples) {
  QPlainTextEdit* input = pair.window.InputBox();
  QPlainTextEdit* results = pair.window.ResultsBox();
  const int lines_after = key == Qt::Key_Return ? 2 : 1;
  std::vector<double> cost, floor;
  for (int i = 0; i < samples; ++i) {
    input->setFocus();
    PutCaret(input, block, true);
    const int runs = pair.window.calculate_all_runs();
    cost.push_back(Cpu([&] { QTest::keyClick(input, key); }));
    if (pair.window.calculate_all_runs() != runs + 1) Fail("a key did not recalculate once");
    const QString changed = Blocks(results, block, lines_after);

    pair.bare.input->setFocus();
    PutCaret(pair.bare.input, block, true);
    floor.push_back(Cpu([&] {
      QTest::keyClick(pair.bare.input, key);
      ReplaceBlocks(pair.bare.results, block, 1, changed);
    }));
    if (key == Qt::Key_Return) {  // taken back unmeasured, so that the input stays the same
      QTest::keyClick(input, Qt::Key_Backspace);
      QTest::keyClick(pair.bare.input, Qt::Key_Backspace);
      ReplaceBlocks(pair.bare.results, block, 2, Blocks(results, block, 1));
    }
  }
  if (results->toPlainText() != ResultsText(input->toPlainText()) ||
      pair.bare.results->toPlainText() != results->toPlainText()) {
    Fail("the results differ from a full calculation");
  }
  Report(name, pair.lines, Median(cost), Median(floor));
}

// A thousand lines pasted in the middle, and a selection of a thousand lines deleted there.
void ThousandLines(Pair& pair, int samples) {
  QPlainTextEdit* input = pair.window.InputBox();
  const int block = pair.lines / 2;
  const QString pasted = InputText(1000) + "\n";
  const QString pasted_results = ResultsText(pasted);
  std::vector<double> cost, floor;
  for (int i = 0; i < samples; ++i) {
    input->setFocus();
    PutCaret(input, block, false);
    cost.push_back(Cpu([&] { Paste(input, pasted); }));
    pair.bare.input->setFocus();
    PutCaret(pair.bare.input, block, false);
    floor.push_back(Cpu([&] {
      Paste(pair.bare.input, pasted);
      ReplaceBlocks(pair.bare.results, block, 0, pasted_results);
    }));
    QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(pair.bare.input, Qt::Key_Z, Qt::ControlModifier);
    ReplaceBlocks(pair.bare.results, block, 1000, {});
  }
  Report("paste_1000_lines_middle", pair.lines, Median(cost), Median(floor));

  cost.clear();
  floor.clear();
  const auto select = [&](QPlainTextEdit* box) {
    QTextCursor cursor(box->document()->findBlockByNumber(block));
    cursor.setPosition(box->document()->findBlockByNumber(block + 1000).position(),
                       QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
  };
  for (int i = 0; i < samples; ++i) {
    input->setFocus();
    select(input);
    cost.push_back(Cpu([&] { QTest::keyClick(input, Qt::Key_Backspace); }));
    pair.bare.input->setFocus();
    select(pair.bare.input);
    const QString removed_results = [&] {
      QTextCursor cursor(pair.bare.results->document()->findBlockByNumber(block));
      cursor.setPosition(pair.bare.results->document()->findBlockByNumber(block + 1000).position(),
                         QTextCursor::KeepAnchor);
      return cursor.selection().toPlainText();
    }();
    floor.push_back(Cpu([&] {
      QTest::keyClick(pair.bare.input, Qt::Key_Backspace);
      ReplaceBlocks(pair.bare.results, block, 1000, {});
    }));
    QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(pair.bare.input, Qt::Key_Z, Qt::ControlModifier);
    ReplaceBlocks(pair.bare.results, block, 0, removed_results);
  }
  if (pair.window.ResultsBox()->toPlainText() != ResultsText(input->toPlainText())) {
    Fail("the results differ from a full calculation");
  }
  Report("delete_1000_line_selection", pair.lines, Median(cost), Median(floor));
}

// A whole input pasted into an empty box, against the bare box's paste and the evaluation of
// the same lines in one batch (the session's, without a box). The bare box is measured both
// with Qt's own paste and with the plain-text insertion the window's box uses; the insertion of
// the results into the bare results box, which the floor leaves out, is shown beside.
// A start with a saved text of this many lines: the text put back and its results shown in a
// window just made, against pasting the same text into a window that starts empty. A saved text of
// 100,000 lines must show its results within a second of the start.
void RestoreSaved(int lines, int samples) {
  const QString text = InputText(lines);
  QTemporaryDir dir;
  const std::filesystem::path folder = std::filesystem::path(dir.path().toStdString()) / "kept";
  {
    StateStore store(folder);
    SavedState state;
    state.input = text.toStdString();
    store.Save(std::move(state));
    if (!store.Flush()) Fail("the text could not be saved");
  }
  std::vector<double> cost, paste;
  for (int i = 0; i < samples; ++i) {
    // Up to the results shown; closing, which saves the text again, is not part of the start.
    auto window = std::make_unique<MainWindow>();
    std::unique_ptr<KeptState> kept;
    cost.push_back(Cpu([&] {
      kept = std::make_unique<KeptState>(*window, folder);
      window->show();
      Settle();
    }));
    if (window->ResultsBox()->document()->blockCount() != lines + 1) Fail("restore lost lines");
    kept.reset();
    window = std::make_unique<MainWindow>();
    paste.push_back(Cpu([&] {
      window->show();
      window->InputBox()->setFocus();
      QGuiApplication::clipboard()->setText(text);
      QTest::keyClick(window->InputBox(), Qt::Key_V, Qt::ControlModifier);
      Settle();
    }));
  }
  Report("restore_saved", lines, Median(cost), Median(paste));
  {
    // What a save takes of the window's thread while it runs: the snapshot is read a step at a
    // time, and a key pressed meanwhile waits at most for one step. The floor is a key at the
    // end of the same text.
    MainWindow window;
    KeptState kept(window, folder);
    window.show();
    Settle();
    std::vector<double> longest, key;
    for (int i = 0; i < samples; ++i) {
      QTextCursor end(window.InputBox()->document());
      end.movePosition(QTextCursor::End);
      window.InputBox()->setTextCursor(end);
      window.InputBox()->setFocus();
      key.push_back(Cpu([&] { QTest::keyClick(window.InputBox(), Qt::Key_1); }));
      if (!QTest::qWaitFor([&] { return kept.TakingSnapshot(); }, 5000)) Fail("no snapshot");
      double step = 0;
      while (kept.TakingSnapshot()) {
        const double start = CpuMs();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        step = std::max(step, CpuMs() - start);
      }
      longest.push_back(step);
    }
    Report("save_longest_step", lines, Median(longest), Median(key));
  }
}

void BigPaste(int lines, int samples) {
  const QString text = InputText(lines);
  const QString results = ResultsText(text);
  std::vector<double> cost, qt_paste, insert, batch, results_insert;
  for (int i = 0; i < samples; ++i) {
    {
      MainWindow window;
      window.show();
      window.InputBox()->setFocus();
      QGuiApplication::clipboard()->setText(text);
      cost.push_back(
          Cpu([&] { QTest::keyClick(window.InputBox(), Qt::Key_V, Qt::ControlModifier); }));
      if (window.ResultsBox()->document()->blockCount() != lines + 1) Fail("paste lost lines");
    }
    {
      BareWindow bare;
      bare.show();
      bare.input->setFocus();
      QGuiApplication::clipboard()->setText(text);
      qt_paste.push_back(Cpu([&] { QTest::keyClick(bare.input, Qt::Key_V, Qt::ControlModifier); }));
    }
    {
      BareWindow bare;
      bare.show();
      const auto insert_into = [](QPlainTextEdit* box, const QString& inserted) {
        QTextCursor cursor = box->textCursor();
        cursor.insertText(inserted);
        box->setTextCursor(cursor);
        box->ensureCursorVisible();
      };
      insert.push_back(Cpu([&] { insert_into(bare.input, text); }));
      results_insert.push_back(Cpu([&] { insert_into(bare.results, results); }));
    }
    const Text input = BoxStringToText(text);
    const std::vector<std::string_view> views = TextSplitViews(input, "\r\n");
    std::vector<Text> split(views.begin(), views.end());
    batch.push_back(Cpu([&] {
      CalculationSession session;
      session.SetLines(std::move(split));
      if (session.ResultsText("\r\n").empty()) Fail("no results");
    }));
  }
  const double floor = Median(qt_paste) + Median(batch);
  char more[300];
  std::snprintf(more, sizeof more,
                "qt_paste_ms=%.1f insert_ms=%.1f batch_ms=%.1f results_insert_ms=%.1f "
                "ratio_to_insert_and_batch=%.2f ratio_to_insert_batch_and_results=%.2f",
                Median(qt_paste), Median(insert), Median(batch), Median(results_insert),
                Median(cost) / (Median(insert) + Median(batch)),
                Median(cost) / (Median(insert) + Median(batch) + Median(results_insert)));
  Report("paste_into_empty", lines, Median(cost), floor, more);
}

// Typing lines of ten keys ("12345+678" and Return) into an empty box. The bare results box
// gets a line with the first key of each line and has it rewritten with every further key;
// Return changes no result line (a last empty line is no line).
void Typing(int lines) {
  MainWindow window;
  window.show();
  BareWindow bare;
  bare.show();
  const char keys[] = "12345+678";
  const auto type = [&](QPlainTextEdit* box, const std::function<void(int, int)>& after) {
    box->setFocus();
    for (int line = 0; line < lines; ++line) {
      for (int key = 0; keys[key] != '\0'; ++key) {
        QTest::keyClick(box, keys[key]);
        after(line, key);
      }
      QTest::keyClick(box, Qt::Key_Return);
    }
  };
  const double cost = Cpu([&] { type(window.InputBox(), [](int, int) {}); });
  const double floor = Cpu([&] {
    type(bare.input, [&](int line, int key) {
      ReplaceBlocks(bare.results, line, key == 0 ? 0 : 1, QStringLiteral("12345+678=12345678\n"));
    });
  });
  if (window.ResultsBox()->toPlainText() != ResultsText(window.InputBox()->toPlainText())) {
    Fail("the results differ from a full calculation");
  }
  char more[100];
  std::snprintf(more, sizeof more, "keys=%d us_per_key=%.1f", lines * 10,
                cost * 1e3 / (lines * 10));
  Report("typing_into_empty", lines, cost, floor, more);
}

// One line of a million characters pasted into an empty box, in either mode, against the bare
// box's paste and the evaluation of that line.
void LongLine(bool scientific, int samples) {
  std::string line;
  while (line.size() < 1'000'000) line += scientific ? "12.5%+(3.5)^2*" : "1.2.3(4+.5)--";
  line.resize(1'000'000);
  const QString text = QString::fromStdString(line);
  std::vector<double> cost, floor;
  for (int i = 0; i < samples; ++i) {
    MainWindow window;
    window.show();
    static_cast<QCheckBox*>(window.ControlWidget(Control::选择框2))->setChecked(scientific);
    window.InputBox()->setFocus();
    cost.push_back(Cpu([&] { Paste(window.InputBox(), text); }));
    BareWindow bare;
    bare.show();
    bare.input->setFocus();
    Evaluator evaluator;
    floor.push_back(Cpu([&] {
      Paste(bare.input, text);
      bare.results->setPlainText(
          TextToBoxString(TextConcat(CalculateLine(line, {scientific, ""}, evaluator).shown, "=")));
    }));
  }
  Report(scientific ? "long_line_scientific" : "long_line_basic", 1, Median(cost), Median(floor),
         "chars=1000000");
}

// A digit typed into the decimals box, against one setPlainText of all the result lines.
void DecimalsDigit(Pair& pair, int samples) {
  auto* decimals = pair.window.DecimalsBoxWidget();
  std::vector<double> cost, floor;
  const QString results = pair.window.ResultsBox()->toPlainText();
  for (int i = 0; i < samples; ++i) {
    decimals->setFocus();
    cost.push_back(Cpu([&] { QTest::keyClick(decimals, Qt::Key_2); }));
    QTest::keyClick(decimals, Qt::Key_Backspace);
    floor.push_back(Cpu([&] { pair.bare.results->setPlainText(results); }));
  }
  Report("decimals_digit", pair.lines, Median(cost), Median(floor));
}

// Ticking the mode, against evaluating the lines in that mode in one batch and one setPlainText
// of the results.
void ModeTick(Pair& pair, int samples) {
  auto* mode = static_cast<QCheckBox*>(pair.window.ControlWidget(Control::选择框2));
  const QString input = pair.window.InputBox()->toPlainText();
  const Text text = BoxStringToText(input);
  const std::vector<std::string_view> views = TextSplitViews(text, "\r\n");
  std::vector<double> cost, floor;
  for (int i = 0; i < samples; ++i) {
    const QPoint centre = mode->mapTo(&pair.window, mode->rect().center());
    cost.push_back(
        Cpu([&] { QTest::mouseClick(pair.window.windowHandle(), Qt::LeftButton, {}, centre); }));
    if (!mode->isChecked()) Fail("the mode box did not tick");
    QTest::qWait(QApplication::doubleClickInterval() + 10);
    QTest::mouseClick(pair.window.windowHandle(), Qt::LeftButton, {}, centre);
    QTest::qWait(QApplication::doubleClickInterval() + 10);
    floor.push_back(Cpu([&] {
      CalculationSession session;
      session.SetSettings({true, ""});
      session.SetLines({views.begin(), views.end()});
      pair.bare.results->setPlainText(TextToBoxString(session.ResultsText("\r\n")));
    }));
  }
  Report("mode_tick", pair.lines, Median(cost), Median(floor));
}

long ResidentKib() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return 0;
  char line[256];
  long kib = 0;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
  }
  std::fclose(status);
  return kib;
}

// In a process of its own: a window (or a bare window) that has the input pasted into it (and,
// for the bare one, the results set), then its resident memory.
int MemoryChild(bool bare_window, int lines) {
  const QString input = InputText(lines);
  if (bare_window) {
    BareWindow bare;
    bare.show();
    {
      const QString results = ResultsText(input);
      bare.input->setFocus();
      Paste(bare.input, input);
      bare.results->setPlainText(results);
    }
    Settle();
    std::printf("%ld\n", ResidentKib());
  } else {
    MainWindow window;
    window.show();
    window.InputBox()->setFocus();
    Paste(window.InputBox(), input);
    Settle();
    std::printf("%ld\n", ResidentKib());
  }
  return 0;
}

void Memory(const char* self, int lines) {
  long kib[2] = {0, 0};
  for (int bare = 0; bare < 2; ++bare) {
    QProcess child;
    child.start(QString::fromLocal8Bit(self),
                {QStringLiteral("--memory-child"),
                 bare ? QStringLiteral("bare") : QStringLiteral("window"), QString::number(lines)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) Fail("memory child failed");
    kib[bare] = std::atol(child.readAllStandardOutput().trimmed().constData());
  }
  std::printf("case=resident_memory lines=%d window_mib=%.0f bare_mib=%.0f ratio=%.2f\n", lines,
              static_cast<double>(kib[0]) / 1024, static_cast<double>(kib[1]) / 1024,
              static_cast<double>(kib[0]) / static_cast<double>(kib[1]));
  std::fflush(stdout);
}

}  // namespace
}  // namespace orlinde::bench

int main(int argc, char** argv) {
  using namespace orlinde::bench;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  if (args.size() == 4 && args[1] == QStringLiteral("--memory-child")) {
    return MemoryChild(args[2] == QStringLiteral("bare"), args[3].toInt());
  }
  const bool quick = args.contains(QStringLiteral("--quick"));
  // --max-lines N leaves out the larger inputs, for a quick look while working.
  const qsizetype max_at = args.indexOf(QStringLiteral("--max-lines"));
  const int max_lines =
      max_at > 0 && max_at + 1 < args.size() ? args[max_at + 1].toInt() : 1'000'000;
  const qsizetype only_at = args.indexOf(QStringLiteral("--only"));
  if (only_at > 0 && only_at + 1 < args.size()) only = args[only_at + 1].split(u',');
  const int samples = quick ? 7 : 21;
  const bool pairs = Wanted("keystroke_end") || Wanted("keystroke_middle") ||
                     Wanted("return_middle") || Wanted("thousand_lines") ||
                     Wanted("decimals_digit") || Wanted("mode_tick") || Wanted("select_all");
  for (const int lines : {1'000, 10'000, 100'000, 1'000'000}) {
    if (lines > max_lines || !pairs) break;
    Pair pair(lines);
    const int middle = lines / 2;
    if (Wanted("keystroke_end")) {
      Keystrokes(pair, "keystroke_end", lines - 1, Qt::Key_1, samples);
    }
    if (Wanted("keystroke_middle")) {
      Keystrokes(pair, "keystroke_middle", middle, Qt::Key_1, samples);
    }
    if (Wanted("return_middle")) {
      Keystrokes(pair, "return_middle", middle + 1, Qt::Key_Return, samples);
    }
    // Return in the line just typed into, now the widest line the boxes have laid out: a line
    // break shortens it, and Qt's plain-text layout then measures every block again to find the
    // widest. The bare boxes pay that; the window's keep no widest block (gui/qt/box_layout.h).
    if (Wanted("return_middle") && Wanted("keystroke_middle")) {
      Keystrokes(pair, "return_middle_widest_line", middle, Qt::Key_Return, samples);
    }
    if (Wanted("thousand_lines")) ThousandLines(pair, quick ? 3 : 7);
    if (Wanted("select_all")) SelectAll(pair, quick ? 3 : 7);
    if (lines == 100'000) {
      if (Wanted("decimals_digit")) DecimalsDigit(pair, quick ? 3 : 7);
      if (Wanted("mode_tick")) ModeTick(pair, quick ? 1 : 3);
    }
  }
  if (Wanted("typing_into_empty")) {
    for (const int lines : {100, 200, 400}) Typing(lines);
  }
  if (Wanted("long_line")) {
    LongLine(false, quick ? 1 : 3);
    LongLine(true, quick ? 1 : 3);
  }
  if (Wanted("paste_into_empty")) BigPaste(max_lines, quick ? 1 : 3);
  if (Wanted("restore_saved")) {
    for (const int lines : {100'000, 1'000'000}) {
      if (lines <= max_lines) RestoreSaved(lines, quick ? 1 : 3);
    }
  }
  if (Wanted("resident_memory")) Memory(argv[0], max_lines);
  return 0;
}
