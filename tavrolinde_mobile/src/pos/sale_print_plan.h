// How the customer's copy of a sale is produced. The shop's default lives in the tenant's site
// configuration under "sale_print_default": "thermal" (the receipt printer's slip), "a4" (the A4 invoice),
// "ask" (the cashier chooses per sale) or "none" (nothing is printed). A stored value is compared exactly:
// lower case, no trimming. A device may follow the shop ("follow") or choose a mode of its own.
#pragma once

#include <QString>

#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

// True when the value is one of the four mode texts.
bool isSalePrintDefault(const Json &value);

// The stored shop default read back: the value when it is one of the four modes; anything else (missing,
// null, not a text, another text) reads as "thermal".
QString readSalePrintDefault(const Json &value);

// True when the value is "follow" or one of the four mode texts.
bool isDeviceSalePrintChoice(const Json &value);

// The device's stored choice read back: the value when it is a device choice, else "follow".
QString readDeviceSalePrintChoice(const Json &value);

// The mode in effect on this device, whether the device overrides the shop (any choice but "follow",
// even one equal to the shop's), and the shop's default, normalised.
struct SalePrintPlan {
  QString mode;
  bool deviceOverride = false;
  QString shopDefault;

  bool operator==(const SalePrintPlan &other) const = default;
};

SalePrintPlan resolveSalePrint(const Json &deviceChoice, const Json &shopDefault);

// Whether the mode goes to the receipt printer: exactly "thermal".
bool salePrintUsesThermalTransport(const QString &mode);

}  // namespace tavro
