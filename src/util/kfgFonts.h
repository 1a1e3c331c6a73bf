#pragma once

#include <QString>

// Whether a font name is usable: an installed family of exactly that name, or a name that
// fontconfig resolves to an installed font of its own (such as "Arial" to its metric-compatible
// substitute) rather than to the general fallback. An installed family written in another
// letter case does not count; the empty name gives false.
bool kfgFontExists(const QString& pName);
// The first usable name of "Verdana", "Arial", "MS Sans Serif", "Calibri", "Tahoma",
// "Times New Roman", "Courier New", "Open Sans", "Book Antiqua", "Georgia"; "Verdana" when
// none is.
QString kfgDefaultFontName();
