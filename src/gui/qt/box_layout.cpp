#include "gui/qt/box_layout.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace orlinde {

BoxDocumentLayout::BoxDocumentLayout(QTextDocument* document, QPlainTextEdit* box)
    : QPlainTextDocumentLayout(document), box_(box) {}

// Qt's layout takes the width of the one block left as the widest when a document comes down to
// one block, and the next block laid out wider would take the record (and name itself in it). So
// the change is taken in with the layout's signals held back, so that nothing is laid out before
// the box has set the record back to its width; it does so whenever it is given its document.
void BoxDocumentLayout::documentChanged(int from, int removed, int added) {
  const int blocks = document()->blockCount();
  const bool down_to_one = blocks == 1 && blocks_ != 1;
  blocks_ = blocks;
  if (!down_to_one || box_->document() != document()) {
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
    return;
  }
  {
    const QSignalBlocker quiet(this);
    QPlainTextDocumentLayout::documentChanged(from, removed, added);
  }
  box_->setDocument(document());
  emit documentSizeChanged(documentSize());
  requestUpdate();
}

void UseBoxDocumentLayout(QPlainTextEdit* box) {
  auto* document = new QTextDocument(box);
  auto* layout = new BoxDocumentLayout(document, box);
  document->setDocumentLayout(layout);
  layout->setPaintDevice(box->viewport());
  document->setDefaultFont(box->font());
  document->setUndoRedoEnabled(false);
  // The record is made to name the last of three blocks: laid out first, before the box sets the
  // record to its width, it is the widest. The line break before it is then taken away. The
  // layout moves the record along with the blocks after a change, counting from the change's
  // last block, which is now the record's block's former neighbour: the record stays put, past
  // the last block, and stays past the last block through every change after, as blocks come
  // and go before it. The box then takes the document, setting the record to its width, and the
  // text is taken away.
  QTextCursor cursor(document);
  cursor.insertText(QStringLiteral("\n\n."));
  layout->blockBoundingRect(document->lastBlock());
  QTextCursor(document->lastBlock()).deletePreviousChar();
  box->setDocument(document);
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  document->setUndoRedoEnabled(true);
  document->setModified(false);
}

}  // namespace orlinde
