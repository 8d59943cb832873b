/*
 * Builds the controls' font from two sources: the fixed preferred family names from the control
 * table, then the installed Simplified Chinese families not already among them, sans-serif-looking
 * ones first. The combined list goes into a QFont with a sans-serif style hint.
 */
#include "gui/qt/start_up.h"

#include <QFontDatabase>
#include <algorithm>
#include <string_view>

#include "gui/common/control_table.h"

namespace orlinde {

namespace {

// Names that mark a sans-serif among Chinese fonts: "Hei" is the Chinese sans-serif style,
// "Song", "Ming" and "Kai" are serif and brush styles.
bool LooksSansSerif(const QString& family) {
  return family.contains(QStringLiteral("Sans"), Qt::CaseInsensitive) ||
         family.contains(QStringLiteral("Hei"), Qt::CaseInsensitive) ||
         family.contains(QStringLiteral("黑"));
}

}  // namespace

QStringList PreferredFontFamilies() {
  QStringList families;
  for (const std::string_view family : kFontFamilies) {
    // The length is passed because a string_view need not end in a null.
    families << QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
  }
  return families;
}

QStringList ChooseFontFamilies(const QStringList& preferred, const QStringList& installed_chinese) {
  QStringList others;
  for (const QString& family : installed_chinese) {
    // The match ignores case, so an installed family already preferred under other capitals is not
    // listed twice.
    if (!preferred.contains(family, Qt::CaseInsensitive)) others << family;
  }
  // The partition is stable, so each group keeps the installed order: installed [A Song, B Hei, C
  // Sans] becomes [B Hei, C Sans, A Song].
  std::stable_partition(others.begin(), others.end(), LooksSansSerif);
  return preferred + others;
}

QStringList ControlFontFamilies() {
  return ChooseFontFamilies(PreferredFontFamilies(),
                            QFontDatabase::families(QFontDatabase::SimplifiedChinese));
}

QFont ControlFont(int pixel_size) {
  QFont font;
  font.setFamilies(ControlFontFamilies());
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixel_size);
  font.setWeight(QFont::Normal);
  return font;
}

}  // namespace orlinde
