#include "gui/qt/box_text.h"

#include <algorithm>

#include "gui/common/box_text.h"
#include "text/codec.h"

namespace orlinde {

namespace {

std::u16string_view Utf16View(const QString& s) {
  return {reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())};
}

QString Utf16ToQString(const std::u16string& s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

// Every "\r\n" becomes "\n", in one pass over the converted text (QString::replace takes
// several times as long on the results of a million lines).
QString WithLineBreak(std::string_view text) {
  std::u16string s = TextToUtf16(text);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') continue;
    s[kept++] = s[i];
  }
  s.resize(kept);
  return Utf16ToQString(s);
}

}  // namespace

Text BoxStringToText(const QString& box_string) {
  QString s = box_string;
  s.replace(QChar(u'\n'), QStringLiteral("\r\n"));
  return Utf16ToText(Utf16View(s));
}

QString TextToBoxString(std::string_view text) { return WithLineBreak(text); }

Stretch ChangedStretch(const QString& current, const QString& wanted) {
  const DifferingRange range = FindDifferingRange(Utf16View(current), Utf16View(wanted));
  return {static_cast<int>(range.from), static_cast<int>(range.to),
          static_cast<int>(range.to_now)};
}

QString ClipboardString(std::string_view text) { return WithLineBreak(text); }

int BoxPositionOfTextOffset(const QString& box_string, int offset) {
  return static_cast<int>(Utf16IndexOfTextOffset(Utf16View(box_string), offset, 2));
}

ModifierState ModifierStateOf(Qt::KeyboardModifiers modifiers) {
  ModifierState state = 0;
  if (modifiers & Qt::ControlModifier) state |= kModifierCtrl;
  if (modifiers & Qt::ShiftModifier) state |= kModifierShift;
  if (modifiers & Qt::AltModifier) state |= kModifierAlt;
  return state;
}

int VirtualKeyOf(int qt_key) {
  if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) ||
      (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)) {
    return qt_key;  // Qt gives these keys their capital ASCII codes, as virtual keys do
  }
  switch (qt_key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    default: return 0;
  }
}

bool DecimalsBoxRefusesTypedText(const QString& text, Qt::KeyboardModifiers modifiers) {
  if (modifiers & Qt::ControlModifier) return false;
  const std::u16string_view typed = Utf16View(text);
  // Enter and Tab reach the box as keys that it does not put in, so they need no refusing.
  if (typed.find_first_of(u"\r\n\t") != std::u16string_view::npos) return false;
  return std::any_of(typed.begin(), typed.end(), DecimalsBoxRefusesCharacter);
}

}  // namespace orlinde
