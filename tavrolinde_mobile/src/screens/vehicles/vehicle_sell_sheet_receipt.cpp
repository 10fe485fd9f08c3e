// The sale-completed dialog and the receipt of a vehicle sale.
#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/widgets/pos_print_dialog.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_sell_sheet.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

// Builds a product and a batch from the unit alone, with no catalogue or stock lookup. A price of
// 125,000,000 paisa becomes the MRP, the selling price and the unit price alike, so no gap between
// them can read as a discount.
Cart vehicleSaleReceiptCart(const VehicleUnitRow &unit, const std::optional<QString> &productName, qint64 salePricePaisa, bool bn,
                            const QDateTime &now) {
  // A missing VIN or registration is treated like an empty one from here on, so the checks below
  // test for emptiness alone.
  const QString vin = unit.vinChassis.value_or(QString());
  const QString registration = unit.registrationNo.value_or(QString());
  QStringList serial;
  // The VIN comes first and the registration is marked: VIN "AB12" with registration "X-34" gives
  // "AB12 · Reg X-34", and a registration alone gives "Reg X-34".
  if (!vin.isEmpty()) serial.append(vin);
  if (!registration.isEmpty()) serial.append(QStringLiteral("Reg ") + registration);

  Product product;
  // An empty product id counts as missing. A unit that is not tied to a catalogue product then
  // stands in as its own product under the unit's id.
  product.id = unit.productId && !unit.productId->isEmpty() ? *unit.productId : unit.id;
  product.sku = vin.isEmpty() ? unit.id : vin;
  // The name may still be missing after the caller's own fallbacks; the line then prints a general
  // word in the receipt's language instead of a blank.
  product.name = productName && !productName->isEmpty() ? *productName : trEnBn(bn, QStringLiteral("Vehicle"), QStringLiteral("যানবাহন"));
  product.mrpMinor = Money(salePricePaisa);
  product.sellingPriceMinor = Money(salePricePaisa);
  product.packSize = 1;
  product.uom = QStringLiteral("tablet");
  product.soldBy = QStringLiteral("each");
  product.inventoryMode = QStringLiteral("pooled");
  product.status = QStringLiteral("active");
  product.mrpSource = QStringLiteral("tenant");
  product.listed = true;
  product.stockTracked = true;

  Batch batch;
  // The prefix keeps the batch id apart from the product id, which can be the bare unit id when
  // the unit has no product.
  batch.id = QStringLiteral("veh_") + unit.id;
  // Must be copied before the product is moved into the line below; after the move its id can no
  // longer be relied on.
  batch.productId = product.id;
  batch.batchNo = vin.isEmpty() ? unit.id : vin;
  // A filler date: isNoExpiry below marks the batch as one that does not expire.
  batch.expiryDate = now;
  batch.stockQty = 1;
  batch.isNoExpiry = true;

  CartLine line;
  line.product = std::move(product);
  line.batch = std::move(batch);
  line.qty = 1;
  line.unitPrice = Money(salePricePaisa);
  // With neither a VIN nor a registration the serial stays unset instead of becoming an empty
  // text.
  if (!serial.isEmpty()) line.serialNo = serial.join(QStringLiteral(" · "));

  Cart cart;
  cart.lines.append(std::move(line));
  cart.defaultVatRateBps = 0;
  return cart;
}

// Splits the price into tenders. For a price of 1,000,000 paisa, a deposit of 100,000 and a down
// payment of 300,000, afterDeposit is 900,000: a financed sale gives 300,000 by downMethod and
// 600,000 by method, a plain sale one payment of 900,000. A negative deposit or down payment
// counts as 0.
QList<Payment> vehicleSaleReceiptPayments(qint64 salePricePaisa, qint64 depositSettledPaisa, bool financed,
                                          PaymentKind method, qint64 downPaisa, PaymentKind downMethod,
                                          const std::optional<QString> &financingBank) {
  // Amounts are capped at 10^12 paisa each, so the differences cannot overflow.
  const qint64 afterDeposit = std::max<qint64>(0, salePricePaisa - std::max<qint64>(0, depositSettledPaisa));
  QList<Payment> payments;
  // A plain sale ignores the down payment, its method and the bank. Its one payment is added even
  // when the deposit covers the whole price and the amount is 0, so the list is not empty.
  if (!financed) {
    payments.append(Payment{method, Money(afterDeposit), std::nullopt, std::nullopt});
    return payments;
  }
  // The down payment prints as taken, even past the price; the remainder never goes below 0.
  const qint64 down = std::max<qint64>(0, downPaisa);
  // A down payment of 0 gets no row of its own, so the list then holds the remainder alone.
  if (down > 0) payments.append(Payment{downMethod, Money(down), std::nullopt, std::nullopt});
  // An empty bank name becomes no reference at all.
  std::optional<QString> bank;
  if (financingBank && !financingBank->isEmpty()) bank = financingBank;
  // The remainder is added even at 0: with 900,000 left after the deposit and 950,000 paid down,
  // the rows are 950,000 and 0.
  payments.append(Payment{method, Money(std::max<qint64>(0, afterDeposit - down)), std::nullopt, bank});
  return payments;
}

// Gathers what the print dialog needs from the outcome and from the providers as they stand at
// this moment. It reads and assembles without waiting, so a later change of branch, session or
// settings does not reach a request already built.
SalePrintDialogRequest vehicleSaleReceiptRequest(ProviderContainer &container, QWidget *parent, const VehicleSellOutcome &outcome,
                                                 const std::optional<QString> &productName, const VehicleUnitRow &unit) {
  const bool bn = isBengaliContext(parent);
  // One clock reading serves both the cart and createdAt, so the two cannot differ.
  const QDateTime now = container.read(clockProvider)->nowUtc();
  // An empty name counts as none given. If the outcome has no name either, the cart falls back to
  // its general word.
  const std::optional<QString> name = productName && !productName->isEmpty() ? productName : outcome.productName;
  SalePrintDialogRequest request;
  request.parent = parent;
  request.branch = container.read(branchContextProvider);
  request.cart = vehicleSaleReceiptCart(unit, name, outcome.salePricePaisa, bn, now);
  request.createdAt = now;
  request.languageCode = bn ? QStringLiteral("bn") : QStringLiteral("en");
  request.payments = outcome.payments;
  if (request.payments.isEmpty()) request.payments = {Payment{outcome.paymentKind, Money(outcome.salePricePaisa), std::nullopt, std::nullopt}};
  if (outcome.depositSettledPaisa > 0) {
    // The deposit was taken when the booking was made; the receipt says it counts towards this price.
    request.saleComment = trEnBn(bn, QStringLiteral("Booking deposit settled: %1"), QStringLiteral("বুকিং জমা সমন্বয়: %1"))
                              .arg(receiptMoneyText(outcome.depositSettledPaisa, bn, true));
  }
  // The deposit is a line of the tenders: with it they add up to the price.
  request.depositSettledMinor = std::max<qint64>(0, outcome.depositSettledPaisa);
  request.pharmacist = container.read(pharmacistSessionProvider);
  request.saleNo = outcome.result.saleNo;
  // The buyer goes on the request as plain text, because the cart itself carries no customer.
  request.customer = outcome.buyer;
  if (const auto workspace = container.read(activeWorkspaceProvider)) request.workspaceSlug = workspace->slug;
  // The settings may not be loaded yet. The number is then left unset and the receipt goes ahead
  // without it.
  const AsyncValue<SiteConfig> config = container.read(siteConfigProvider);
  if (config.hasValue()) request.whatsAppNumber = config.value().whatsappWaMeNumber;
  return request;
}

// The outcome, name and unit are taken by value because this coroutine may run on after its caller
// has finished. The container is a reference and must outlive the printing; the context is passed
// on as the dialog's parent.
QCoro::Task<void> printVehicleSaleReceipt(QWidget *context, ProviderContainer &container, VehicleSellOutcome outcome,
                                          std::optional<QString> productName, VehicleUnitRow unit) {
  SalePrintDialogRequest request = vehicleSaleReceiptRequest(container, context, outcome, productName, unit);
  co_await showPosPrintDialog(container, std::move(request));
}

// The buttons only settle the route's result. Printing starts after the co_await, when this dialog
// has already closed, so the two dialogs are not stacked.
QCoro::Task<void> showVehicleSaleCompletedDialog(QWidget *context, ProviderContainer &container, VehicleSellOutcome outcome,
                                                 std::optional<QString> productName, VehicleUnitRow unit) {
  const bool bn = isBengaliContext(context);
  // The calling widget can be destroyed while the dialog is open. The guarded pointer then turns
  // null, which a raw pointer would not show.
  const QPointer<QWidget> caller(context);
  // The language and sale number are captured by value, so the builder does not depend on the
  // outcome, which is moved away later.
  ModalContentBuilder<bool> build = [bn, saleNo = outcome.result.saleNo](ModalRoute<bool> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    panel->setObjectName(QStringLiteral("vehicle-sale-completed"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    QLabel *title = entryText(trEnBn(bn, QStringLiteral("Sale completed"), QStringLiteral("বিক্রি সম্পন্ন হয়েছে")), kitTextTheme().titleLarge,
                              ColorToken::fg, QStringLiteral("vehicle-sale-completed-title"), panel);
    title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
    column->addWidget(title);
    QLabel *number = entryText(trEnBn(bn, QStringLiteral("Sale No: %1"), QStringLiteral("বিক্রয় নং: %1")).arg(saleNo),
                               kitTextTheme().bodyLarge, ColorToken::fg, QStringLiteral("vehicle-sale-completed-number"), panel);
    // The number comes from the server; plain text shows it literally, where the label's automatic
    // format could take markup-like characters as rich text.
    number->setTextFormat(Qt::PlainText);
    column->addWidget(number);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *close = new QPushButton(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")), panel);
    close->setObjectName(QStringLiteral("vehicle-sale-completed-close"));
    close->setProperty("variant", QStringLiteral("text"));
    auto *print = new QPushButton(trEnBn(bn, QStringLiteral("Print receipt"), QStringLiteral("রসিদ প্রিন্ট করুন")), panel);
    print->setObjectName(QStringLiteral("vehicle-sell-print-receipt"));
    print->setProperty("variant", QStringLiteral("filled"));
    buttons->addWidget(close);
    buttons->addWidget(print);
    column->addLayout(buttons);
    // The panel is the context object of both connections, so they end with it and the captured
    // route is not used by a click after the panel is gone. Dismissing yields no result, while
    // "Print receipt" yields true.
    QObject::connect(close, &QPushButton::clicked, panel, [&route] { route.dismiss(); });
    QObject::connect(print, &QPushButton::clicked, panel, [&route] { route.close(true); });
    return panel;
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 420;
  const std::optional<bool> printAsked = co_await showAppModalSheet<bool>(context, std::move(build), options);
  // Testing for a result is enough, since true is the one value the dialog closes with. If the
  // caller is gone there is no parent for the print dialog, so nothing is printed.
  if (!printAsked || !caller) co_return;
  // The dialog is closed; the printing runs on without being waited for.
  fireAndForget(printVehicleSaleReceipt(caller, container, std::move(outcome), std::move(productName), std::move(unit)),
                QStringLiteral("vehicles.sale-receipt"));
}

}  // namespace tavro
