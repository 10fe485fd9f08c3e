// The short receipt of the printer settings' test print: proves the path from the program to the paper
// and prints no sale data. English whatever the language of the screens.
#pragma once

#include "tavrolinde_mobile/src/hardware/printer/receipt_doc.h"

namespace tavro {

class Clock;

// Nine lines: the heading, the brand's check line, a rule, today's Dhaka date and time, the result, a
// rule, the closing line and an empty line. Reads the clock once.
ReceiptDoc buildPrinterTestDoc(const QString &brandName, ReceiptWidth width, const Clock &clock);

}  // namespace tavro
