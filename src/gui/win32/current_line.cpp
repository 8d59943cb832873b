#include <algorithm>

#include "gui/common/colours.h"
#include "gui/win32/main_window.h"

namespace orlinde {

namespace {

int RowOfCharacter(HWND box, std::size_t position) {
  return static_cast<int>(SendMessageW(box, EM_LINEFROMCHAR, position, 0));
}

}  // namespace

void MainWindow::FollowInputLine() {
  const HWND results = ControlWindow(Control::编辑框2);
  // While the results box holds someone's typing, or lines of a long paste are still to come, its
  // lines are not the input's.
  if (results_changed_elsewhere_ || adapter_.Pending()) {
    followed_line_ = static_cast<std::size_t>(-1);
    SetMark(std::nullopt);
    return;
  }
  const std::size_t line = adapter_.InputPlace(input_caret_).line;
  followed_line_ = line;
  // The box's own rows, which a long result line wraps into several of: the control counts them
  // itself, and scrolls by them.
  const BoxRange range = adapter_.ResultLineRange(line);
  const int first = RowOfCharacter(results, range.from);
  const int last = range.to > range.from ? RowOfCharacter(results, range.to - 1) : first;
  RECT format{};
  SendMessageW(results, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const int rows = std::max(static_cast<int>(format.bottom - format.top) / results_row_height_, 1);
  const int top = static_cast<int>(SendMessageW(results, EM_GETFIRSTVISIBLELINE, 0, 0));
  // As little as brings the line into view; a line taller than the box shows its start.
  int scroll = 0;
  if (first < top) {
    scroll = first - top;
  } else if (last >= top + rows) {
    scroll = std::min(first, last - rows + 1) - top;
  }
  if (scroll != 0) SendMessageW(results, EM_LINESCROLL, 0, scroll);
  // The line after a last line break has no result to mark.
  SetMark(line < session_.LineCount() ? std::optional<MarkRows>(MarkRows{first, last})
                                      : std::nullopt);
}

RECT MainWindow::MarkRect() const {
  RECT rect{};
  if (!mark_) return rect;
  const HWND results = ControlWindow(Control::编辑框2);
  RECT format{};
  SendMessageW(results, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  RECT client{};
  GetClientRect(results, &client);
  const int top = static_cast<int>(SendMessageW(results, EM_GETFIRSTVISIBLELINE, 0, 0));
  // Rows far out of view stay out of view, without their pixels overflowing.
  const int first = std::clamp(mark_->first - top, -1, 10000);
  const int last = std::clamp(mark_->last - top, -1, 10000);
  // Across the whole width, as a selection of the whole line would be, within the text's area.
  const RECT row{client.left, format.top + first * results_row_height_, client.right,
                 format.top + (last + 1) * results_row_height_};
  const RECT area{client.left, format.top, client.right, format.bottom};
  IntersectRect(&rect, &row, &area);
  return rect;
}

void MainWindow::SetMark(std::optional<MarkRows> rows) {
  // Both the old place and the new one are painted again, even where they are the same rows:
  // the box's own scrolling may have carried the mark's pixels away from them.
  const HWND results = ControlWindow(Control::编辑框2);
  RECT old_place = MarkRect();
  if (!IsRectEmpty(&old_place)) InvalidateRect(results, &old_place, TRUE);
  mark_ = rows;
  RECT new_place = MarkRect();
  if (!IsRectEmpty(&new_place)) InvalidateRect(results, &new_place, TRUE);
}

void MainWindow::PaintMark(HRGN painted) {
  const RECT place = MarkRect();
  if (IsRectEmpty(&place)) return;
  const HWND results = ControlWindow(Control::编辑框2);
  const HDC dc = GetDC(results);
  if (dc == nullptr) return;
  // Only over what was painted just now: laid again over pixels that already carry it, the mark
  // would darken them.
  SelectClipRgn(dc, painted);
  const HDC source = CreateCompatibleDC(dc);
  const HBITMAP pixel = CreateCompatibleBitmap(dc, 1, 1);
  if (source != nullptr && pixel != nullptr) {
    const HGDIOBJ former = SelectObject(source, pixel);
    SetPixel(source, 0, 0, GetSysColor(COLOR_HIGHLIGHT));
    // The caret is drawn by inverting pixels: hidden while the mark is drawn under it.
    HideCaret(results);
    GdiAlphaBlend(dc, place.left, place.top, place.right - place.left, place.bottom - place.top,
                  source, 0, 0, 1, 1, BLENDFUNCTION{AC_SRC_OVER, 0, kCurrentResultMarkOpacity, 0});
    ShowCaret(results);
    SelectObject(source, former);
  }
  if (pixel != nullptr) DeleteObject(pixel);
  if (source != nullptr) DeleteDC(source);
  ReleaseDC(results, dc);
}

}  // namespace orlinde
