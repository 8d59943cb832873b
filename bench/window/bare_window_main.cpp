// orlinde-bare-window [RESULTS_FILE]: the bare window of the benchmarks on its own, for
// measuring a real desktop against the calculator (bench/window/x11_check.sh): the same two
// boxes, where the results box starts with the text of RESULTS_FILE (UTF-8), shown at its end
// as the calculator shows its results. Each edit of the input box then rewrites the result lines
// of the blocks it touched with one edit that cannot be undone, each such line being its input
// line followed by "=": the least a results box that follows the input must do.
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>

#include "window/bare_window.h"

namespace {

// Result block i stands for input block i; both texts end in a line break, so both boxes hold as
// many blocks, the last one empty. The paste that brings in the input whose results the box
// already holds is not followed: until it, the two boxes hold different numbers of blocks.
void Follow(QPlainTextEdit* input, QPlainTextEdit* results) {
  QTextDocument* in = input->document();
  QTextDocument* out = results->document();
  auto blocks = std::make_shared<int>(in->blockCount());
  QObject::connect(in, &QTextDocument::contentsChange, results, [=](int position, int, int added) {
    const int first = in->findBlock(position).blockNumber();
    const int end = std::min(position + added, in->characterCount() - 1);
    const int last = in->findBlock(end).blockNumber();
    const int now = in->blockCount();
    const int former_last = last - (now - *blocks);
    const bool in_step = *blocks == out->blockCount();
    *blocks = now;
    if (!in_step) return;
    QString lines;
    for (QTextBlock block = in->findBlockByNumber(first); block.isValid(); block = block.next()) {
      if (block.blockNumber() > first) lines += u'\n';
      if (!block.text().isEmpty()) lines += block.text() + u'=';
      if (block.blockNumber() == last) break;
    }
    const QTextBlock from = out->findBlockByNumber(first);
    const QTextBlock to = out->findBlockByNumber(std::max(first, former_last));
    if (!from.isValid() || !to.isValid()) return;
    out->setUndoRedoEnabled(false);
    QTextCursor cursor(out);
    cursor.setPosition(from.position());
    cursor.setPosition(to.position() + to.length() - 1, QTextCursor::KeepAnchor);
    cursor.insertText(lines);
    out->setUndoRedoEnabled(true);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  orlinde::bench::BareWindow window;
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) {
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) return 2;
    window.results->setPlainText(QString::fromUtf8(file.readAll()));
    window.results->moveCursor(QTextCursor::End);
    Follow(window.input, window.results);
  }
  // Where the calculator puts itself, so that the same clicks reach the same box.
  if (const QScreen* screen = window.screen()) {
    const QRect area = screen->geometry();
    window.move(area.x() + (area.width() - 428) / 2, area.y() + (area.height() - 367) / 2);
  }
  window.show();
  window.results->ensureCursorVisible();
  window.input->setFocus();
  return QApplication::exec();
}
