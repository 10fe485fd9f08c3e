// A bundled icon written out in one colour, for the places that can only name an image file (style sheet
// url()). The files live in a folder of this process and are made once per icon and colour.
#pragma once

#include <QRgb>
#include <QString>

namespace tavro {

// The path of the icon's SVG with its colour replaced; empty when the icon is not bundled.
QString tintedSvgFile(const QString &iconName, QRgb color);

}  // namespace tavro
