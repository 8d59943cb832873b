// The layout of a text box's document: Qt's plain-text layout, kept from measuring every block
// of the document again while the box is edited.
//
// Qt's plain-text layout records the widest line it has laid out and the block holding it (for
// the horizontal scroll range); when that block is laid out again narrower, it measures every
// block of the document to find the next widest, creating a text layout for each block it has
// not laid out. At a million lines that costs some tens of milliseconds, many times a key's own
// work, and it comes with any key that narrows the line being typed (Backspace, Return), when
// that line is the widest one laid out. In a box wrapped at its width no line is wider than the
// box, so this layout keeps the record at the box's width and has it name no block: then no
// block is ever the widest, and nothing is measured again. The horizontal scroll range, all the
// record is used for, stays empty, as it is with lines wrapped at the box's width anyway.
#pragma once

#include <QPlainTextDocumentLayout>

class QPlainTextEdit;
class QTextDocument;

namespace orlinde {

class BoxDocumentLayout : public QPlainTextDocumentLayout {
  Q_OBJECT

 public:
  // The layout of `document`, shown in `box`.
  BoxDocumentLayout(QTextDocument* document, QPlainTextEdit* box);

 protected:
  void documentChanged(int from, int removed, int added) override;

 private:
  QPlainTextEdit* box_;
  int blocks_ = 1;  // the document's block count as the layout last saw it
};

// Gives `box`, before any text is put in it, an empty document of its own laid out by a
// BoxDocumentLayout, whose widest-line record names no block.
void UseBoxDocumentLayout(QPlainTextEdit* box);

}  // namespace orlinde
