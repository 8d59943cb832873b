// The font of the controls.
#pragma once

#include <QFont>
#include <QStringList>

namespace orlinde {

// The Simplified Chinese sans-serifs the window was designed with, in order of preference: the
// one it was drawn for, then those Debian ships (fonts-noto-cjk, fonts-wqy-microhei).
QStringList PreferredFontFamilies();

// The preferred families, followed by the installed families that write Simplified Chinese
// (sans-serif ones first), so that where none of the preferred is installed an installed
// Chinese font is used rather than a Latin default with borrowed glyphs.
QStringList ChooseFontFamilies(const QStringList& preferred, const QStringList& installed_chinese);

// The families tried in order for the controls' text, from the fonts installed here.
QStringList ControlFontFamilies();

// The controls' font, normal weight, at a character height of `pixel_size` pixels.
QFont ControlFont(int pixel_size);

}  // namespace orlinde
