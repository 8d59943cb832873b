// MainWindow: the calculator's one window, its controls, their bindings to the calculation
// session and the window commands, and the window services those use. A test or a benchmark
// creates it like the program does (after a QApplication exists), reaches each control through
// ControlWidget or the typed accessors, and watches the recalculations (each edit's, and the
// calculate button's full one) through calculate_all_runs or the on_calculated_all hook.
#pragma once

#include <QSize>
#include <QWidget>
#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>

#include "calc/session.h"
#include "gui/common/control_table.h"
#include "gui/common/status_line.h"
#include "gui/common/window_services.h"

class QCheckBox;
class QPushButton;

namespace orlinde {

class TextBox;
class DecimalsBox;
class ResultsUpdater;
class HyperlinkLabel;
class ScriptComponent;
class StatusLine;

// Not a Q_OBJECT: the moc cannot read the control names of the window-services header, and the
// window needs no signals or slots of its own.
class MainWindow : public QWidget, public WindowServices {
 public:
  // The client area at the start and at its smallest; the window manager adds the frame around
  // it.
  static constexpr QSize kClientSize{kClientWidth, kClientHeight};
  // What the frame adds, by which the window is centred before the window manager has framed it.
  static constexpr QSize kFrameSize{6, 29};

  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  Text GetBoxText(Control box) override;
  void SetBoxText(Control box, const Text& text) override;
  void ReplaceBoxText(Control box, Text text) override;
  bool IsChecked(Control box) override;
  void SetBoxSelection(Control box, int start, int length) override;
  void SetAlwaysOnTop(bool on_top) override;
  bool SetClipboardText(const Text& text) override;

  // The widget of a control; its objectName is ControlName(control).
  QWidget* ControlWidget(Control control) const { return widgets_[Index(control)]; }
  TextBox* InputBox() const { return input_; }
  TextBox* ResultsBox() const { return results_; }
  DecimalsBox* DecimalsBoxWidget() const { return decimals_; }
  StatusLine* StatusLineWidget() const { return status_; }

  // The lines the status line's figures are taken over: those a selection in the box that was
  // selected in last touches, or every line when it selects nothing.
  std::optional<LineSpan> SelectedLineSpan() const;
  // Runs the status line's menu item at this place of its menu.
  void RunStatusMenuItem(int item);
  // Shows a notice in the status line until the figures change.
  void ShowStatusNotice(const QString& notice);

  // Centres the window, at its size, on its screen.
  void CentreOnScreen();

  // The full recalculation of the calculate button: every line of the input anew.
  void CalculateAll();
  // The recalculation of every other binding: the input's edits since the last one, and the
  // mode and decimals as the controls hold them, with only the changed result lines rewritten.
  // The results box ends as CalculateAll would leave it.
  void Recalculate();
  // Runs of either.
  int calculate_all_runs() const { return calculate_all_runs_; }

  // Called after every run of either; empty by default.
  std::function<void()> on_calculated_all;

  // Whether the results box is known to hold the session's result lines, one block each, so that
  // the next recalculation rewrites only what changes. For tests.
  bool results_in_step() const;
  // How many times the input's changes could not be placed, so that all of it was read anew.
  int unplaced_input_changes() const;

  bool always_on_top() const;

 protected:
  // A left press on the background, a label or a picture moves the window like its title bar.
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static std::size_t Index(Control control) { return static_cast<std::size_t>(control); }

  void CreateControls();
  void BindEvents();
  void Register(Control control, QWidget* widget, const QString& accessible_name,
                const QString& description = {});
  void LayOutControls();
  void UpdateStatus();
  // Scrolls the results so that the result of the input's current line is in view, and marks it.
  void FollowInputLine();
  void OnWidgetTextChanged(Control box);
  void RaiseTextChanged(Control box);
  void ReplaceInputText(const Text& text);
  void NormaliseDecimalsBox();

  std::array<QWidget*, kControlCount> widgets_{};
  TextBox* input_ = nullptr;
  TextBox* results_ = nullptr;
  DecimalsBox* decimals_ = nullptr;
  HyperlinkLabel* about_ = nullptr;
  ScriptComponent* script_ = nullptr;
  StatusLine* status_ = nullptr;
  std::unique_ptr<CalculationSession> session_;
  std::unique_ptr<ResultsUpdater> updater_;

  // Boxes whose own change notifications are held back while the program replaces their text.
  std::bitset<kControlCount> silenced_;
  int calculate_all_runs_ = 0;
  // The box whose selection the status line follows: the one selected in last.
  Control selection_box_ = Control::编辑框1;

  // The move that follows the mouse where the window manager offers none.
  struct Drag {
    QPoint press_global;
    QPoint window_start;
  };
  std::optional<Drag> drag_;
};

}  // namespace orlinde
