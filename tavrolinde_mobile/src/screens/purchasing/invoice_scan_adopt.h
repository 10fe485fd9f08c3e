// Turning a scanned line the shop has never stocked into a product of its catalogue. The server's product
// list is searched first for a product of the same name (the user may use it instead of making a second
// one); creation is the shop's own add-product form in a sheet, opened with the line's name, which hands
// back the id of the product it created or found; the line is then bound to that product as fetched back.
#pragma once

#include "tavrolinde_mobile/src/state/invoice_scan_products.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

// True: use the existing product; false: create a new one; none: dismissed.
QCoro::Task<std::optional<bool>> showInvoiceScanAdoptDuplicateDialog(QWidget *context, bool bengali, QString existingName);

// The add-product form in a sheet; the id of the product to bind, or none when left without one. `onSkip`
// and `progressLabel` are given during a walk only; the skip action closes the sheet itself.
QCoro::Task<std::optional<QString>> showInvoiceScanAdoptSheet(QWidget *context, ProviderContainer &container, Router *router, bool bengali,
                                                             QString lineName, std::function<void()> onSkip,
                                                             std::optional<QString> progressLabel);

}  // namespace tavro
