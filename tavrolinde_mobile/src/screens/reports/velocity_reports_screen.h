// Velocity and trends ("/home/reports/velocity"): which products sold fastest and slowest over the last 7,
// 14 or 30 days, and how revenue or the transaction count moved over that window against the period
// before. Three tabs under one window selector; online only, read only.
//
// The tabs are made for their window: a new window makes new tabs, so Trends starts again on "Revenue" and
// "Day". Each tab watches its own report while it exists, fails and retries on its own, and keeps what it
// shows while a refresh (F5, "Retry") runs; a refresh that fails leaves a crash-log breadcrumb.
#pragma once

#include "tavrolinde_mobile/src/state/velocity_reports.h"

#include <QColor>
#include <QList>
#include <QRectF>

#include <optional>

class QPainter;

namespace tavro {

// "—" for a value that is not finite, a whole number without decimals, else one decimal: 3.26 → "3.3".
QString velocityNumber(double value);
// The tile's muted line: "3.3/day • stock 40 • 12d left" ("প্রতিদিন 3.3 • মজুদ 40 • 12 দিন বাকি").
QString velocityTileDetail(const VelocityRow &row, bool bn);
// The delta chip's text: "—" when absent, "+0.0%" from 0 up, "-12.3%" below.
QString trendDeltaText(const std::optional<double> &changePct);
// A total as the report's metric reads it: money for "revenue", else the plain integer.
QString trendValueText(const QString &metric, qint64 value, bool bn);

// The bars of a series in a drawing area W × H: baseline at H − 16, each bar centred in its slot of W / n,
// 0.6 of the slot clamped to 2..28 wide, the highest reaching 4 below the top. None when every value is 0
// or less (only the baseline is drawn), and none for an empty series.
QList<QRectF> trendBarRects(const QList<qint64> &series, qreal width, qreal height);
// Paints the baseline and the bars (the last in `lastColour`) into the area.
void paintTrendBars(QPainter &painter, const QRectF &area, const QList<qint64> &series, const QColor &barColour,
                    const QColor &lastColour, const QColor &baseColour);

}  // namespace tavro
