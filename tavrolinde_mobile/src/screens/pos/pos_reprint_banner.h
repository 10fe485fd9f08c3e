// The strip for the sale just completed: its number and a reminder to reprint when the receipt did not
// print, the WhatsApp and e-mail receipt buttons and "Reprint". While checkout still waits for the
// server's number (at most 6 seconds from completion) it says so and holds back the reprint.
#pragma once

#include "tavrolinde_mobile/src/state/sale_reprint.h"

#include <QString>

namespace tavro {

inline constexpr qint64 kReceiptSettlingWindowMicros = 6'000'000;

// True while the sale is flagged settling and less than 6 seconds have passed since its completion.
bool posReceiptIsSettling(const LastCompletedSale &sale, qint64 nowMicros);
QString posReprintBannerHeadline(const LastCompletedSale &sale, bool bengali, bool settling);

}  // namespace tavro
