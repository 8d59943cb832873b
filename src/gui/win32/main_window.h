// MainWindow: the calculator's one window on Windows, made of the system's own controls (edit
// boxes, buttons, check boxes, static texts, a tooltip), with their bindings to the calculation
// session, the window commands and the status line, and the window services those use. The
// program creates it and runs the message loop, giving each message to PreTranslate first; a test
// does the same.
#pragma once

#include <windows.h>

#include <array>
#include <bitset>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "calc/session.h"
#include "gui/common/colours.h"
#include "gui/common/edit_adapter.h"
#include "gui/common/saved_state.h"
#include "gui/common/status_line.h"
#include "gui/common/window_services.h"

namespace orlinde {

class MainWindow : public WindowServices {
 public:
  // Creates the window, centred on the screen and not yet shown; the focus goes to the input box
  // when it is shown. Null when the system cannot create it.
  static std::unique_ptr<MainWindow> Create(HINSTANCE instance);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  void Show(int show_command);
  HWND Handle() const { return window_; }
  // The window of a control (脚本组件2 has none).
  HWND ControlWindow(Control control) const { return controls_[Index(control)]; }
  // The dots per inch the window is laid out for.
  int Dpi() const { return dpi_; }

  // Keeps the window's text, mode, decimals, on-top box and size in `folder` across runs: puts
  // back what was saved there (the text without an undo step, the window at its saved size and
  // centred), then hands the store a snapshot a second after the last change and at every close,
  // the session's end too. Load's warning goes to standard error. Called once, before Show.
  void KeepState(const std::filesystem::path& folder);
  // What the window holds now, as the store keeps it.
  SavedState Snapshot();
  // Hands the store a snapshot at once, and waits for it to be written when `wait`.
  void SaveState(bool wait);
  // Whether the window keeps its state: false without a store, or when another window holds it.
  bool KeepsState() const { return store_ != nullptr && store_->OwnsState(); }
  // How long after the last change a snapshot is taken.
  static constexpr UINT kQuietMilliseconds = 1000;

  // Keys the window acts on before the control with the focus sees them: Esc closes the window
  // and Tab moves the focus. True when the message was used up.
  bool PreTranslate(const MSG& message);

  // The rows of the results box that the mark of the input's current line covers, as the box
  // numbers its rows (a result line that wraps takes several).
  struct MarkRows {
    int first = 0;
    int last = 0;

    bool operator==(const MarkRows&) const = default;
  };
  std::optional<MarkRows> MarkedRows() const { return mark_; }

  // How many recalculations the bindings ran.
  int recalculations() const { return recalculations_; }
  // How many edits of the input box were followed by reading and comparing its whole text,
  // because their figures were not known (an undo, say).
  int texts_compared() const { return texts_compared_; }
  // Whether lines of a long edit are still to be followed, a step at each turn of the message
  // loop.
  bool FollowingAnEdit() const { return adapter_.Pending(); }

  // The lines the status line's figures are taken over: those a selection in the big box
  // selected in last touches, or every line when it selects nothing.
  std::optional<LineSpan> SelectedLineSpan();
  // The status line's menu, made anew for each showing (the caller destroys it): the commands in
  // their order, each item's identifier its place in the list plus one.
  static HMENU MakeStatusMenu();
  // Puts what a command of the status line's menu gives on the clipboard.
  void RunStatusCommand(StatusCommand command);

  Text GetBoxText(Control box) override;
  void SetBoxText(Control box, const Text& text) override;
  void ReplaceBoxText(Control box, Text text) override;
  bool IsChecked(Control box) override;
  void SetBoxSelection(Control box, int start, int length) override;
  void SetAlwaysOnTop(bool on_top) override;
  bool SetClipboardText(const Text& text) override;

  // Attaches `text` as the tooltip of a control; one tooltip window serves them all.
  void AddTooltip(Control control, const Text& text, bool balloon, bool centred);

 private:
  static std::size_t Index(Control control) { return static_cast<std::size_t>(control); }

  explicit MainWindow(HINSTANCE instance);

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK PanelProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT CALLBACK BoxProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                       DWORD_PTR data);
  static LRESULT CALLBACK DecimalsProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                            UINT_PTR id, DWORD_PTR data);
  static LRESULT CALLBACK LinkProcedure(HWND window, UINT message, WPARAM w, LPARAM l, UINT_PTR id,
                                        DWORD_PTR data);
  static LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                          UINT_PTR id, DWORD_PTR data);
  static LRESULT CALLBACK AccessibleProcedure(HWND window, UINT message, WPARAM w, LPARAM l,
                                              UINT_PTR id, DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM w, LPARAM l);

  void CreateControls();
  void ApplyDpi(int dpi);
  // Places every control for the client area's size.
  void LayOutControls();
  // The window's size with its frame at `dpi`: at the designed client size, at a given one, and
  // at the present client size carried over to `dpi`.
  SIZE OuterSize(int dpi) const;
  SIZE OuterSizeOf(SIZE client, int dpi) const;
  SIZE ScaledOuterSize(int dpi) const;
  void CentreOnScreen();
  void UpdateColours();
  void OnCommand(Control control, int notification);
  LRESULT OnControlColour(HDC dc, HWND control, bool edit);
  void MoveFocus(bool backwards);
  void NormaliseDecimalsBox();

  // The status line: its figures, which follow the recalculations and the selections, and its
  // menu.
  void UpdateStatus();
  void ShowStatusMenu(LPARAM where);
  // After every recalculation: the selections as they are now, the figures.
  void AfterRecalculation();
  // After a message that may have moved a big box's selection (the box sends no notification
  // of its own for that): what changed is followed.
  void SelectionMayHaveChanged(Control box);
  // The line and column of a character of a big box, as the session numbers lines.
  LinePlace PlaceInBox(Control box, std::size_t position);

  // The results follow the input's current line: its result is scrolled into view (never by
  // moving the results box's caret or selection) and marked.
  void FollowInputLine();
  void SetMark(std::optional<MarkRows> rows);
  // Where the mark lies in the results box's client area now; empty when it is out of view.
  RECT MarkRect() const;
  // Draws the mark over what the results box has just painted in `painted`.
  void PaintMark(HRGN painted);

  // The recalculations of the bindings.
  void InputChanged();
  // Brings the results in step with the input's latest edit.
  void FollowInputEdit();
  void SettingsChanged();
  void CalculateAll();
  Settings ReadSettings();
  void ApplyResultsEdit(const BoxEdit& edit);
  // Follows the next lines of a long edit of the input box, and asks to be called again, after
  // the window has painted, while lines are left.
  void ContinueInputEdit();
  void AdaptStep(std::chrono::steady_clock::duration took);
  static constexpr UINT_PTR kContinueInputTimer = 1;

  // The kept state: a change starts the quiet second again, after which a snapshot is saved; a
  // failed save, told on the store's thread, reaches the window as a message of its own.
  void StateChanged();
  void RestoreState(const SavedState& state);
  void ShowStateFailure();
  static constexpr UINT_PTR kSaveStateTimer = 2;
  static constexpr UINT kStateFailureMessage = WM_APP + 1;

  void RewriteResults();
  void RaiseTextChanged(Control box);
  // A big box's text changed; the figures of the change, where the box could tell them.
  void TextBoxChanged(Control box, std::optional<EditFigures> figures);

  HWND EditWindow(Control box) const;
  std::optional<Control> ControlOf(HWND window) const;

  HINSTANCE instance_;
  bool com_initialised_ = false;
  std::unique_ptr<StateStore> store_;
  bool restoring_ = false;
  HWND window_ = nullptr;
  HWND panel_ = nullptr;
  HWND tooltip_ = nullptr;
  std::array<HWND, kControlCount> controls_{};
  HWND focus_ = nullptr;  // the control that had the focus when the window was last active
  HWND pressed_ = nullptr;  // the button or check box the mouse holds down

  int dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT link_font_ = nullptr;
  HICON small_icon_ = nullptr;
  HICON big_icon_ = nullptr;
  HICON decimals_picture_ = nullptr;

  HBRUSH background_ = nullptr;
  HBRUSH box_background_ = nullptr;
  WindowColours colours_{};
  bool link_hovered_ = false;
  std::u16string status_text_;

  CalculationSession session_;
  EditAdapter adapter_{session_, u"\r\n"};
  // The last edit of the input box, whose figures the box or the program told.
  std::optional<EditFigures> known_edit_;
  // How many lines of a long edit one step follows: adapted as steps go, so that each takes about
  // a quarter of a second and the window paints several times a second meanwhile.
  std::size_t step_lines_ = 20000;
  // The results box was changed by someone else (the user typing into it): the next
  // recalculation writes it whole.
  bool results_changed_elsewhere_ = false;
  // Boxes whose own change notifications are held back while the program changes their text.
  std::bitset<kControlCount> silenced_;
  // Each big box's selection as last seen, and the one selected in last, whose selection the
  // status line counts.
  struct KnownSelection {
    DWORD start = 0;
    DWORD end = 0;

    bool operator==(const KnownSelection&) const = default;
  };
  static KnownSelection SelectionOf(HWND box);
  KnownSelection known_input_selection_;
  KnownSelection known_results_selection_;
  Control selection_box_ = Control::编辑框1;
  // Where the input's caret is, which end of its selection moved last, and the line it was on
  // when the results last followed it.
  std::size_t input_caret_ = 0;
  std::size_t followed_line_ = static_cast<std::size_t>(-1);
  std::optional<MarkRows> mark_;
  // The height of a row of the results box, which an edit control takes from its font.
  int results_row_height_ = 1;
  int recalculations_ = 0;
  int texts_compared_ = 0;
};

}  // namespace orlinde
