#include "gui/qt/start_up.h"

namespace orlinde {

QStringList ControlFontFamilies() {
  return {QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
          QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
          QStringLiteral("WenQuanYi Micro Hei")};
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
