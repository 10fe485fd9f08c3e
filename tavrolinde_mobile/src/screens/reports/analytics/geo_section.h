// The website analytics' "By country" section: the traffic of the page's range ranked by one of four metrics
// in a list with flags, names, shares and bars, beside (or above) the turning globe that shades the same
// figures. A country is selected from the list (a tap toggles it) or on the globe (a tap selects it); the
// globe's reset clears it. The metric and the selection outlive a change of range; a selected country
// missing from the rows is not shown as selected, and is again when it comes back.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/analytics/globe/rotating_globe.h"
#include "tavrolinde_mobile/src/state/storefront_analytics.h"

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

namespace tavro {

// Whether an installed font draws `flag` in `font`: without a colour emoji font a flag's pair of regional
// symbols shows as two empty boxes, and a country's row is better with its name alone.
bool geoFlagDrawable(const QString &flag, const QFont &font);

enum class GeoMetric { sessions, pageViews, addToCart, orders };

// "count", "views", "add_to_carts", "purchases": the key of the row's figure.
QString geoMetricCode(GeoMetric metric);
QString geoMetricLabel(GeoMetric metric, bool bengali);
qint64 geoMetricValue(const GeoRow &row, GeoMetric metric);

// What the data body shows, worked out from the report, the metric and the stored selection.
struct GeoListRow {
  GeoRow row;
  qint64 value = 0;
  std::optional<double> share;  // percent of the total; none when the total is 0
  double fraction = 0;          // of the top value
  bool selected = false;
};

struct GeoView {
  QList<GeoListRow> rows;  // largest value first
  qint64 top = 0;
  qint64 total = 0;
  std::optional<QString> selection;  // the stored code when some row has it
  QList<GlobeDatum> globe;            // the rows the numeric table knows, in the list's order
};

GeoView geoView(const GeoTrafficReport &report, GeoMetric metric, const std::optional<QString> &selected);

// "37%" (rounded half away from zero) or "—" without a share.
QString geoShareText(const std::optional<double> &share);

}  // namespace tavro
