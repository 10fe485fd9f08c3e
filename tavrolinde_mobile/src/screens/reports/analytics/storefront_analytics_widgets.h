// The rules the blocks of the website analytics page draw by (the badge against the previous period, the
// sales strip's bars, the funnel's widths and percentages) and the values they are built from; the blocks
// themselves are in storefront_analytics_widgets_p.h.
#pragma once

#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

class QLabel;
class QWidget;

namespace tavro {

// --- Rules the controls draw by ----------------------------------------------------------------------------

enum class SaDeltaDir { up, down, flat };

struct SaDelta {
  bool dash = false;  // a previous figure of 0: the badge is "—" alone
  SaDeltaDir dir = SaDeltaDir::flat;
  QString text;  // "+20.0%", "-10.0%", "0.0%", or "—"
};

// None without a previous figure; else the badge of (c − p) / p × 100, flat within ±0.05.
std::optional<SaDelta> saDelta(double current, std::optional<double> previous);

// The gap between n bars of the sales strip: 4 up to 14, 2 up to 60, else 1.
int saTrendGap(int count);
// The bars of the strip over a box width × height, first value leftmost; an empty rectangle for a value
// that draws none (zero or below).
QList<QRectF> saTrendBars(const QList<qint64> &values, double width, double height);

// The accent width of a bar of `width` at `fraction` (clamped 0 to 1): at least 3 above 0, none at 0.
double saBarWidth(double fraction, double width);
// A funnel step's rate rounded half away from zero to a whole percent: 33.5 → "34%".
QString saWholePercent(double percent);
// Fixed decimals and "%", ASCII digits: (2.5, 2) → "2.50%".
QString saPercent(double percent, int decimals);

// --- Values the funnel bars draw ---------------------------------------------------------------------------

struct SaFunnelStepData {
  QString label;
  QString value;
  double rate = 0;      // percent of sessions
  double fraction = 0;  // of the largest step
};

// One line of body text in the muted colour.
QLabel *saEmptyLine(const QString &text, QWidget *parent);

}  // namespace tavro
