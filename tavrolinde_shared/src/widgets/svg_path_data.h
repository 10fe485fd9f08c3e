// SVG path data (the "d" attribute of a <path>) read into a QPainterPath. Qt's SVG module parses path data
// only inside its renderer, so the marks that are drawn from path text use this reader.
#pragma once

#include <QPainterPath>
#include <QStringView>

namespace tavro {

// Appends the commands of `data` (M L H V C S Q T A Z, absolute and relative, implicit repeats, numbers in
// every form SVG allows, arc flags written without separators) to `path`. Returns false when the data is
// malformed; as in SVG renderers, `path` then holds everything before the first bad command.
bool parseSvgPathData(QStringView data, QPainterPath &path);

}  // namespace tavro
