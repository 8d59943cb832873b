// A bare window with the calculator's two text boxes, plain QPlainTextEdits laid out, sized,
// wrapped and lettered like the real ones, and nothing behind them: what any program showing the
// same two texts pays. The floors of the window benchmarks are measured on it.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include "gui/qt/start_up.h"

namespace orlinde::bench {

class BareWindow : public QWidget {
 public:
  BareWindow() {
    setWindowTitle(QStringLiteral("Bare"));
    setFixedSize(422, 338);
    setFont(ControlFont(12));
    results = Box(1, 216, 120);
    input = Box(1, 32, 144);
  }

  QPlainTextEdit* input = nullptr;
  QPlainTextEdit* results = nullptr;

 private:
  QPlainTextEdit* Box(int left, int top, int height) {
    auto* box = new QPlainTextEdit(this);
    box->setGeometry(left, top, 420, height);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setWordWrapMode(QTextOption::WrapAnywhere);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
  }
};

}  // namespace orlinde::bench
