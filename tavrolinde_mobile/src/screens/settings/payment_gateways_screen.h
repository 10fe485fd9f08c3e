// The payment gateways page: the shop's own bKash, Nagad and SSLCommerz merchant credentials for online
// payments, each gateway switched on or off, on its test system or live. Credentials only go to the
// server and are never shown again; every save is confirmed with the user's manager PIN.
#pragma once

#include <QString>

namespace tavro {

// A credential field's label ("App key", "Store password"); a key not known is shown as it is.
QString paymentGatewayFieldLabel(const QString &key, bool bn);

}  // namespace tavro
