// The window's two big text boxes: Scintilla, whose cost is the edit rather than the length of the
// text, made to answer the edit control's messages as the edit control does. Positions are in
// UTF-16 code units with "\r\n" line breaks, rows are the rows the box shows (a long line wraps
// into several), WM_SETFONT sets the font, the colours are those the parent gives for
// WM_CTLCOLOREDIT, the selection hides without the focus, and the context menu is the system's
// own menu of an edit control, in the system's language. The rest of the window uses the boxes
// as it would use edit controls.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "gui/common/edit_adapter.h"

namespace orlinde {

// The window class of the boxes, Scintilla's with the edit control's answers in front; registered
// once by RegisterTextBoxClass.
inline constexpr wchar_t kTextBoxClass[] = L"OrlindeTextBox";
bool RegisterTextBoxClass(HINSTANCE instance);

// Characters [from, to) of the box give way to `text`, which no undo brings back, without
// scrolling: a caret within the stretch goes after the new text, one after it moves with the text.
void ReplaceTextBoxRange(HWND box, std::size_t from, std::size_t to, std::u16string_view text);

// The box's whole text in UTF-8, as it holds it, with "\n" for its line breaks.
std::string TextBoxUtf8Lines(HWND box);

// Characters [from, from + count) of the box, read without copying the rest of its text.
std::u16string TextBoxRange(HWND box, std::size_t from, std::size_t count);

// A change of a box's text, as the box tells its parent in a WM_NOTIFY: its figures in UTF-16
// units, or none where the box could not tell them (a deletion it keeps no undo of).
struct TextBoxChange {
  std::optional<EditFigures> figures;
};
// The change a WM_NOTIFY tells of; nothing when it tells of none.
std::optional<TextBoxChange> ChangeOfNotification(const NMHDR& header);

// The height of one row of the box's text, in pixels.
int TextBoxRowHeight(HWND box);

}  // namespace orlinde
