// The business identity page: the shop's name, legal entity, BIN, TIN and address as printed on every
// receipt and VAT invoice, with what is still missing for selling and for a valid Mushak invoice, and the
// store logo.
#pragma once

#include <QString>

namespace tavro {

// The identity's checks, on the texts as typed.
struct BusinessIdentityCheck {
  bool nameMissing = false;
  bool addressMissing = false;
  bool binLooksOff = false;
  bool tinLooksOff = false;
  bool binUsable = false;
  bool tinUsable = false;
};
BusinessIdentityCheck checkBusinessIdentity(const QString &name, const QString &bin, const QString &tin,
                                            const QString &address);

}  // namespace tavro
