// What both windows do alike, written once: the commands, the recalculations each action starts,
// the decimals box, undo, the clipboard, Ctrl+A, the tab order and an edit script, run against a
// driver that each window's test implements with its toolkit. window_conformance.cpp holds the
// cases; each window's test executable compiles it in and defines OpenWindow.
//
// Texts cross the driver in UTF-8, a box's text with "\r\n" line breaks whatever its toolkit
// holds, and positions count the UTF-16 units of that text, so that a line break counts two in
// either window.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "gui/common/window_services.h"

namespace orlinde::test_support {

enum class Key { kBackspace, kDelete, kEnter, kTab, kEscape, kSpace, kLeft, kA, kV, kZ };

struct BoxSelection {
  int start = 0;
  int end = 0;
  friend bool operator==(const BoxSelection&, const BoxSelection&) = default;
  friend std::ostream& operator<<(std::ostream& out, const BoxSelection& selection) {
    return out << "[" << selection.start << ", " << selection.end << ")";
  }
};

class WindowDriver {
 public:
  virtual ~WindowDriver() = default;

  // Puts the focus in the box and types the characters one at a time, as their keys or an input
  // method deliver them. No line breaks: Enter is a key.
  virtual void Type(Control box, std::string_view utf8) = 0;
  // Puts the text on the clipboard, with the platform's line break for each "\n", puts the focus
  // in the box and presses Ctrl+V there.
  virtual void Paste(Control box, std::string_view utf8) = 0;
  // Puts the focus on the control and presses the key with the modifiers held, as the message
  // loop delivers it.
  virtual void Press(Control control, Key key, ModifierState modifiers = 0) = 0;
  // A left click on a button, a check box or the about link, and a double click.
  virtual void Click(Control control) = 0;
  virtual void DoubleClick(Control control) = 0;
  // Selects from `start` to `end` in the box, the caret at `end`, leaving the focus where it is.
  virtual void Select(Control box, int start, int end) = 0;

  virtual std::string Text(Control box) = 0;
  virtual BoxSelection Selection(Control box) = 0;
  virtual bool IsChecked(Control check_box) = 0;
  // The control that has the keyboard focus, if it is one of the window's.
  virtual std::optional<Control> Focus() = 0;
  // The clipboard's text as other programs read it, or nothing when it holds no text.
  virtual std::optional<std::string> ClipboardText() = 0;
  virtual void SetClipboardText(std::string_view utf8) = 0;
  // The line break that text on this platform's clipboard uses.
  virtual std::string_view ClipboardLineBreak() const = 0;
  // Runs of either recalculation, as the window counts them.
  virtual int Recalculations() = 0;
  virtual bool StaysOnTop() = 0;
  virtual bool IsOpen() = 0;
  // The window's services, for the cases that check what the commands ask of them.
  virtual WindowServices& Services() = 0;
};

// A new window, shown and active, with its own state; defined by each window's test.
std::unique_ptr<WindowDriver> OpenWindow();

}  // namespace orlinde::test_support
