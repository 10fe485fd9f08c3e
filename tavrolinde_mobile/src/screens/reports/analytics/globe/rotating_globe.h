// What the turning globe of the website analytics is given for each country it shades; the globe's widget
// is in rotating_globe_p.h.
#pragma once

#include <QString>

namespace tavro {

struct GlobeDatum {
  QString code;       // as the caller keys it; handed back by onSelect
  QString numericId;  // the id of the country's outline
  double value = 0;
  bool operator==(const GlobeDatum &) const = default;
};

}  // namespace tavro
