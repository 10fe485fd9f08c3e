// What the five tabs of the dealer's report page share: the Dhaka day count and its phrases, the labels of
// document bands and of people, whole-number rounding and the way a tab hands its CSV to the share bridge.
// The share button, the bucket bar, the tappable figure tile and the frame every tab is built in are in
// report_bits_p.h.
#pragma once

#include "tavrolinde_mobile/src/state/vehicle_reports.h"
#include "tavrolinde_shared/src/tokens/color_token.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QWidget;

namespace tavro {

class ProviderContainer;

// --- Days, phrases and labels ----------------------------------------------------------------------------

// Whole Dhaka calendar days from the day of `nowMillis` to the day of `instant`, both read at the fixed
// UTC+6 offset: 0 on the same Dhaka day, negative when the instant's day is earlier.
qint64 daysUntilDhaka(const QDateTime &instant, qint64 nowMillis);

// "2 days overdue" / "expires today" / "expires in 1 day" (Bengali "2 দিন পার", "আজ শেষ", "1 দিনে শেষ").
QString holdPhrase(qint64 days, bool bn);
// "2d overdue" / "today" / "in 1d".
QString expiryPhrase(qint64 days, bool bn);
// "Expired", "Within 30 days", "Within 60 days"; empty for any other band or none.
QString docBandLabel(const std::optional<QString> &band, bool bn);
// No assignee id: "Unassigned" (whatever the name); then the name; then "Deleted user (<id>)".
QString assigneeLabel(const VehicleLeadConversionAssigneeDto &row, bool bn);
// The name; then with no id "No salesman recorded"; then "Deleted user (<id>)".
QString salesmanLabel(const VehicleSalesmanRollupDto &row, bool bn);

// `numerator` ÷ `denominator` rounded to a whole number, halves away from zero (−5 / 2 → −3); 0 when the
// denominator is 0. Computed in 128 bits, so no product overflows.
qint64 roundedQuotient(qint64 numerator, qint64 denominator);
// count ÷ total × 100 rounded that way; 0 when the total is below 1.
qint64 bucketPercent(qint64 count, qint64 total);
// The filled share of a bucket bar: 0 without a count, else the percent, but never below 2 %.
double bucketFill(qint64 count, qint64 total);

// The Dhaka calendar date in the English "yMMMd" form ("Mar 5, 2025"), as the shared files write dates.
QString vehicleReportCsvDate(const QDateTime &instant);
// The Dhaka date in the screen's language, for subtitles.
QString vehicleReportShownDate(const QDateTime &instant, bool bn);

// --- Sharing ---------------------------------------------------------------------------------------------

// Hands the CSV's UTF-8 bytes (a byte-order mark first) to the share bridge under the file name and the
// subject. When the bridge answers that nothing was shared and the tab is still on screen: "Sharing
// cancelled" and nothing else.
QCoro::Task<void> shareVehicleReportCsv(QPointer<QWidget> tab, ProviderContainer &container, QString csv, QString fileName,
                                        QString subject);

// A text label shown as typed, one line or wrapping.
QLabel *vehicleReportText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                          std::optional<int> weight = std::nullopt, bool wrap = false);

}  // namespace tavro
