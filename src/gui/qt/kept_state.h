// KeptState: the Qt window's text, mode, decimals, on-top box and size, kept across runs in a
// state store. Made after the window and before it is shown, it puts back what was saved (the
// text without an undo step, the window centred at its saved size), then hands the store a
// snapshot a second after the last change and on every close: the window's own, the session
// manager's at logout, and the application's end.
#pragma once

#include <QObject>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "gui/common/saved_state.h"

namespace orlinde {

class MainWindow;

class KeptState : public QObject {
 public:
  // The window must outlive this. Load's warning goes to standard error.
  KeptState(MainWindow& window, std::filesystem::path folder);
  ~KeptState() override;

  // What the window holds now, as the store keeps it.
  SavedState Snapshot() const;
  // Whether a snapshot is being taken in steps.
  bool TakingSnapshot() const { return step_.isActive(); }
  // Hands a snapshot to the store at once, and waits for it to be written when `wait`.
  void SaveNow(bool wait);
  bool OwnsState() const { return store_.OwnsState(); }

  // How long after the last change a snapshot is taken.
  static constexpr int kQuietMs = 1000;
  // The input's lines read in one step of a snapshot taken while the window runs, a few
  // milliseconds' worth, so that a key pressed meanwhile never waits for the whole text.
  static constexpr int kLinesPerStep = 5000;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Restore(const SavedState& state);
  void Changed();
  void ShowFailure();
  // Reads the next lines of the input into the snapshot being taken, and hands it over once
  // all are read; starts again when the text changed in between.
  void ContinueSnapshot();
  SavedState Snapshot(bool with_input) const;

  MainWindow& window_;
  StateStore store_;
  QTimer quiet_;
  QTimer step_;
  bool restoring_ = false;
  // The snapshot being taken in steps: the input read so far, the next line to read, and the
  // document's revision it was started at.
  SavedState partial_;
  int next_line_ = 0;
  int revision_ = -1;
};

}  // namespace orlinde
