/*
 * Decides how a sale is printed by laying the device's own choice over the shop's default. Both
 * stored values are checked first, and an unknown one is replaced by "thermal" for the shop or
 * "follow" for the device, so the resolved mode is one of the four shop words.
 */
#include "tavrolinde_mobile/src/pos/sale_print_plan.h"

namespace tavro {

bool isSalePrintDefault(const Json &value) {
  const std::optional<QString> text = readString(value);
  return text && (*text == u"thermal" || *text == u"a4" || *text == u"ask" || *text == u"none");
}

QString readSalePrintDefault(const Json &value) {
  // Reading the text without a test is sound because the check has just found it present.
  return isSalePrintDefault(value) ? *readString(value) : QStringLiteral("thermal");
}

bool isDeviceSalePrintChoice(const Json &value) {
  const std::optional<QString> text = readString(value);
  return text && (*text == u"follow" || isSalePrintDefault(value));
}

QString readDeviceSalePrintChoice(const Json &value) {
  return isDeviceSalePrintChoice(value) ? *readString(value) : QStringLiteral("follow");
}

SalePrintPlan resolveSalePrint(const Json &deviceChoice, const Json &shopDefault) {
  const QString shop = readSalePrintDefault(shopDefault);
  const QString device = readDeviceSalePrintChoice(deviceChoice);
  // With the shop on "a4", a device on "follow" gives a4, false, a4, and a device on "none" gives
  // none, true, a4.
  if (device == u"follow") return {shop, false, shop};
  return {device, true, shop};
}

bool salePrintUsesThermalTransport(const QString &mode) { return mode == u"thermal"; }

}  // namespace tavro
