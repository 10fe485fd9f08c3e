// The plain sections of the unit page: the status line, section titles, the photo count line, the booking
// block and the specification grid. Pure text rules are free functions so that they can be checked alone.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_booking_rows.h"
#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLabel;

namespace tavro {

// The grid's rows, label and value, in display order; the year row only with a year, the colour row only
// with a non-empty colour.
QList<std::pair<QString, QString>> vehicleSpecRows(const VehicleUnitRow &unit, bool bn);
// "{n} photo(s)", or "{n} photo(s) · {m} queued" when photos wait in the queue.
QString vehiclePhotoCountLine(qsizetype stored, qsizetype queued, bool bn);

// A section's title in the page's column.
QLabel *vehicleDetailSectionTitle(const QString &text, QWidget *parent);
// A thin line between sections.
QWidget *vehicleDetailDivider(QWidget *parent);
// The status badge in its tone beside the asking price.
QWidget *vehicleDetailStatusLine(const VehicleUnitRow &unit, bool bn, QWidget *parent);
// The label-value table of vehicleSpecRows.
QWidget *vehicleSpecGrid(const VehicleUnitRow &unit, bool bn, QWidget *parent);

struct VehicleBookingBlockSetup {
  std::optional<VehicleBookingRow> booking;
  QString unitStatus;
  bool canManage = false;
  bool bn = false;
  std::function<void()> onComplete;
  std::function<void()> onBook;
  std::function<void()> onSell;
};
// The open booking with "Complete sale", else "Book this unit" and "Sell this unit" for an available unit,
// else "No active booking.".
QWidget *vehicleBookingBlock(const VehicleBookingBlockSetup &setup, QWidget *parent);

}  // namespace tavro
