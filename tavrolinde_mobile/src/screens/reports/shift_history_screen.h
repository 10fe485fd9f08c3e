// The cash-drawer shifts the server keeps for the workspace ("/home/reports/shift/history"), in its order,
// a page of 25 at a time behind "Load more", with each shift's state, float, count and times. Read only.
#pragma once

#include "tavrolinde_mobile/src/state/shift_history.h"

namespace tavro {

// "05 Mar, 15:07" of the instant plus six hours (Bengali month names and digits in Bengali); "—" for 0
// or less.
QString shiftHistoryDhakaDateTime(qint64 epochSeconds, bool bn);

}  // namespace tavro
