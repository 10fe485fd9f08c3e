// The sale of one vehicle unit to a buyer, recorded online: the price, one payment method or a financed sale
// (a down payment and a bank or on-account remainder), the booking it completes and how much of its deposit
// is settled. One request to the server; nothing is queued on the device. After a sale the caller shows the
// sale-completed dialog, from which the receipt prints through the counter's print dialog as a one-line cart.
#pragma once

#include "tavrolinde_mobile/src/db/vehicle_booking_rows.h"
#include "tavrolinde_mobile/src/db/vehicle_unit_rows.h"
#include "tavrolinde_mobile/src/net/vehicle_api_error.h"
#include "tavrolinde_mobile/src/net/vehicle_records.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// What a completed sale hands back: the server's sale number, the price sent, the kind of the part left to
// the bank or the due book (else the chosen method), and what the receipt prints: each tender the sheet
// took, the booking deposit it settled and the model's name as this device's catalogue knows it.
struct VehicleSellOutcome {
  VehicleSellResultDto result;
  qint64 salePricePaisa = 0;
  PaymentKind paymentKind = PaymentKind::cash;
  // The down payment (when one was taken) and the remainder of a financed sale, or the one method of a
  // plain sale, for the price less the deposit settled. Empty on an outcome made elsewhere: the receipt
  // then prints the whole price as `paymentKind`.
  QList<Payment> payments{};
  qint64 depositSettledPaisa = 0;
  std::optional<QString> productName{};
  // The buyer as the receipt names them: "name · phone", or either alone.
  std::optional<QString> buyer{};

  bool operator==(const VehicleSellOutcome &) const = default;
};

// The receipt's payments of a sale: a financed sale's down payment (when above 0) and its remainder (the
// price less the deposit and the down payment, never below 0), with the financing bank as the remainder's
// reference; a plain sale's one method for the price less the deposit.
QList<Payment> vehicleSaleReceiptPayments(qint64 salePricePaisa, qint64 depositSettledPaisa, bool financed,
                                          PaymentKind method, qint64 downPaisa, PaymentKind downMethod,
                                          const std::optional<QString> &financingBank);

// A stored paisa amount as the whole taka a field opens with, halves away from zero ("12501" for 1,250,060).
QString vehicleWholeTakaText(qint64 paisa);

// The financed leg the note estimates: the price less the booking's stored deposit less the down payment,
// never below 0. Texts that give no amount count as 0.
qint64 vehicleFinancedEstimatePaisa(const QString &priceText, qint64 bookingDepositPaisa, const QString &downText);

// The sheet through showAppModalSheet; nothing when dismissed.
QCoro::Task<std::optional<VehicleSellOutcome>> showVehicleSellSheet(QWidget *context, ProviderContainer &container,
                                                                     VehicleUnitRow unit,
                                                                     std::optional<VehicleBookingRow> booking = std::nullopt);

// "Sale completed" with the sale number, "Close" and "Print receipt" (which closes the dialog, then opens the
// print dialog without waiting for it). Completes when the dialog closes.
QCoro::Task<void> showVehicleSaleCompletedDialog(QWidget *context, ProviderContainer &container, VehicleSellOutcome outcome,
                                                 std::optional<QString> productName, VehicleUnitRow unit);

// The receipt's one line: the unit as a product and batch of its own at quantity 1 and the sale price, its
// VIN and registration as the serial text; no discount, no VAT, no customer.
Cart vehicleSaleReceiptCart(const VehicleUnitRow &unit, const std::optional<QString> &productName, qint64 salePricePaisa,
                            bool bn, const QDateTime &now);

// What the print dialog opens with: the cart above under the given name (else the outcome's), the outcome's
// payments, the deposit settled as the receipt's note, the pharmacist on duty, the branch, the site's
// WhatsApp number and the workspace slug.
SalePrintDialogRequest vehicleSaleReceiptRequest(ProviderContainer &container, QWidget *parent, const VehicleSellOutcome &outcome,
                                                 const std::optional<QString> &productName, const VehicleUnitRow &unit);

// Opens the point-of-sale print dialog with that request; completes when it closes. Stores and queues nothing.
QCoro::Task<void> printVehicleSaleReceipt(QWidget *context, ProviderContainer &container, VehicleSellOutcome outcome,
                                          std::optional<QString> productName, VehicleUnitRow unit);

}  // namespace tavro
