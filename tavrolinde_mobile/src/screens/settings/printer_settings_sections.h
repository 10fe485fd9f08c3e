// The sections of the printers page, each in a file of its own: the active printer card, the built-in,
// network, Bluetooth and USB printers, the paper width, the print station, the scanner and the cash
// drawer. Each watches the device preferences it shows and acts on them at once; the transient flags of
// a test or a scan live only as long as the section.
#pragma once

#include "tavrolinde_mobile/src/state/print_station_service.h"

#include <QString>

namespace tavro {

// "Last poll 14:05:09 · Result: no jobs · Printed this session: 0": the time in the device's local time,
// the result translated in Bengali (a result it does not know stays as it is), the count in Latin digits.
QString printStationStatusText(const PrintStationStatus &status, bool bn);

}  // namespace tavro
