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
  // Hands a snapshot to the store at once, and waits for it to be written when `wait`.
  void SaveNow(bool wait);
  bool OwnsState() const { return store_.OwnsState(); }

  // How long after the last change a snapshot is taken.
  static constexpr int kQuietMs = 1000;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Restore(const SavedState& state);
  void Changed();
  void ShowFailure();

  MainWindow& window_;
  StateStore store_;
  QTimer quiet_;
  bool restoring_ = false;
};

}  // namespace orlinde
