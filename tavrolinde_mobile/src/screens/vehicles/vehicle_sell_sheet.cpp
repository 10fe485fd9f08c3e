/*
 * Builds the form that sells one vehicle unit, optionally from a booking, and sends the sale to
 * the server. The constructor fills the fields and connects them to refresh, which derives what is
 * visible, the financed estimate and the busy state from the fields and members. The submit step
 * checks the input, builds the request and the receipt outcome from the same values, then waits
 * for the answer. An error goes back through setError into the form; a success goes to the onSold
 * callback, which the show function uses to close the sheet with the outcome.
 */
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_sell_sheet_p.h"

#include "tavrolinde_mobile/src/pos/pos_json.h"
#include "tavrolinde_mobile/src/hardware/printer/sale_receipt.h"
#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"
#include "tavrolinde_mobile/src/state/vehicle_bookings.h"
#include "tavrolinde_mobile/src/util/taka_amount.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace tavro {

namespace vehicle_sell_sheet_detail {

// The methods a payment dropdown offers, in this order; on account only arises as a financed remainder.
constexpr std::array<PaymentKind, 5> kSellMethods{PaymentKind::cash, PaymentKind::card, PaymentKind::bkash, PaymentKind::nagad,
                                                 PaymentKind::bank};

// For text that is read, such as notes and labels; the edit fields are filled by
// vehicleWholeTakaText instead, with plain digits and no sign or grouping.
QString sellMoneyText(qint64 paisa, bool bn) {
  MoneyFormatOptions options;
  options.locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(paisa).format(options);
}

}  // namespace vehicle_sell_sheet_detail

using namespace vehicle_sell_sheet_detail;

QString vehicleWholeTakaText(qint64 paisa) {
  // Rounds to the nearest taka, halves away from zero: 12349 paisa gives 123, 12350 gives 124 and
  // -150 gives -2. The negative branch flips the sign first because integer division cuts towards
  // zero, which would round the wrong way after adding 50.
  const qint64 taka = paisa >= 0 ? (paisa + 50) / 100 : -((-paisa + 50) / 100);
  return QString::number(taka);
}

// Works on raw field text while the user is typing, so text that does not parse counts as 0. A
// price of 500000 paisa with a deposit of 50000 and 100000 down leaves 350000. With the price
// still empty the difference is negative and the result is 0.
qint64 vehicleFinancedEstimatePaisa(const QString &priceText, qint64 bookingDepositPaisa, const QString &downText) {
  const qint64 price = paisaOf(priceText).value_or(0);
  const qint64 down = paisaOf(downText).value_or(0);
  // Each term is capped at 10^12 paisa, so the difference cannot overflow.
  const qint64 estimate = price - bookingDepositPaisa - down;
  return estimate < 1 ? 0 : estimate;
}

// Creates all widgets and fills in their starting text before connecting any signal, because
// refresh follows pointers to nearly all of them. Keep new widgets that refresh touches above the
// connections.
VehicleSellSheet::VehicleSellSheet(ProviderContainer &container, VehicleUnitRow unit, std::optional<VehicleBookingRow> booking,
                                   std::function<void(VehicleSellOutcome)> onSold, QWidget *parent)
    : QWidget(parent), container_(container), unit_(std::move(unit)), booking_(std::move(booking)), onSold_(std::move(onSold)) {
  setObjectName(QStringLiteral("vehicle-sell-sheet"));
  // The language is read once here and kept in bn_; the captions set in the constructor are not
  // translated again later.
  bn_ = isBengaliContext(parent ? parent : this);
  const bool bn = bn_;
  const QString symbol = sessionCurrencySymbol(bn);
  const QPointer<VehicleSellSheet> self(this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 20);
  column->setSpacing(12);
  QLabel *title = entryText(trEnBn(bn, QStringLiteral("Sell / Complete sale"), QStringLiteral("বিক্রি সম্পন্ন করুন")),
                            kitTextTheme().titleLarge, ColorToken::fg, QStringLiteral("vehicle-sell-title"), this);
  title->setFont(kitFont(kitTextTheme().titleLarge, QFont::DemiBold));
  column->addWidget(title);

  buyerName_ = new QLineEdit(this);
  buyerName_->setObjectName(QStringLiteral("vehicle-sell-buyer-name"));
  buyerName_->setText(booking_ ? booking_->buyerName : QString());
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Buyer name"), QStringLiteral("ক্রেতার নাম")), buyerName_, this));
  buyerPhone_ = new QLineEdit(this);
  buyerPhone_->setObjectName(QStringLiteral("vehicle-sell-buyer-phone"));
  buyerPhone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  buyerPhone_->setText(booking_ ? booking_->buyerPhone : QString());
  column->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Buyer phone (optional)"), QStringLiteral("ক্রেতার ফোন (ঐচ্ছিক)")),
                                   buyerPhone_, this));
  // With a booking its agreed price, 0 included; else the unit's list price.
  column->addWidget(amountField(price_, QStringLiteral("vehicle-sell-price"),
                                trEnBn(bn, QStringLiteral("Sale price (%1)"), QStringLiteral("বিক্রয় মূল্য (%1)")).arg(symbol),
                                vehicleWholeTakaText(booking_ ? booking_->agreedPricePaisa : unit_.pricePaisa)));

  method_ = methodDropdown(QStringLiteral("vehicle-sell-payment-method"));
  methodRow_ = entryCaptioned(trEnBn(bn, QStringLiteral("Payment method"), QStringLiteral("পেমেন্ট মাধ্যম")), method_, this);
  column->addWidget(methodRow_);

  financed_ = new QCheckBox(trEnBn(bn, QStringLiteral("Financed (bank/HP) sale"), QStringLiteral("ফাইন্যান্সড (ব্যাংক/HP) বিক্রি")), this);
  financed_->setObjectName(QStringLiteral("vehicle-sell-financed-toggle"));
  column->addWidget(financed_);

  financedBox_ = new QWidget(this);
  auto *financedColumn = new QVBoxLayout(financedBox_);
  financedColumn->setContentsMargins(0, 0, 0, 0);
  financedColumn->setSpacing(12);
  // Starts empty, which the estimate counts as no down payment.
  financedColumn->addWidget(amountField(
      down_, QStringLiteral("vehicle-sell-down-payment"),
      trEnBn(bn, QStringLiteral("Down payment now (%1)"), QStringLiteral("ডাউন পেমেন্ট এখন (%1)")).arg(symbol), QString()));
  downMethod_ = methodDropdown(QStringLiteral("vehicle-sell-down-method"));
  financedColumn->addWidget(
      entryCaptioned(trEnBn(bn, QStringLiteral("Down payment method"), QStringLiteral("ডাউন পেমেন্ট মাধ্যম")), downMethod_, financedBox_));
  bankTiming_ = new QComboBox(financedBox_);
  bankTiming_->setObjectName(QStringLiteral("vehicle-sell-bank-timing"));
  // The item data, not the label, is what refresh and submit compare and what goes out as the
  // tender's method, so these two strings must change together with those comparisons. The first
  // item is the one selected at the start, so a financed sale begins as due from the bank and asks
  // for a customer.
  bankTiming_->addItem(trEnBn(bn, QStringLiteral("Due — settles when the bank disburses"), QStringLiteral("বাকি — ব্যাংক ছাড় করলে সমন্বয়")),
                       QStringLiteral("on_account"));
  bankTiming_->addItem(trEnBn(bn, QStringLiteral("Received today (bank transfer)"), QStringLiteral("আজ পাওয়া গেছে (ব্যাংক ট্রান্সফার)")),
                       QStringLiteral("bank"));
  financedColumn->addWidget(entryCaptioned(trEnBn(bn, QStringLiteral("Bank money"), QStringLiteral("ব্যাংকের টাকা")), bankTiming_, financedBox_));
  financingBank_ = new QLineEdit(financedBox_);
  financingBank_->setObjectName(QStringLiteral("vehicle-sell-financing-bank"));
  financedColumn->addWidget(entryCaptioned(
      trEnBn(bn, QStringLiteral("Financing bank/HP (optional)"), QStringLiteral("ফাইন্যান্সিং ব্যাংক/HP (ঐচ্ছিক)")), financingBank_, financedBox_));
  // Created without text; refresh writes either the prompt or the chosen customer's name.
  customerPick_ = new QPushButton(themedIcon(QStringLiteral("person"), ColorToken::accent, financedBox_), QString(), financedBox_);
  customerPick_->setObjectName(QStringLiteral("vehicle-sell-customer-pick"));
  customerPick_->setProperty("variant", QStringLiteral("outlined"));
  customerPick_->setMinimumHeight(44);
  financedColumn->addWidget(customerPick_);
  note_ = entryText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-sell-financed-note"), financedBox_);
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(true);
  financedColumn->addWidget(note_);
  column->addWidget(financedBox_);

  // The field exists just for a booking that holds a deposit. Elsewhere submit tests the pointer
  // before reading it, and the request then carries no deposit amount.
  if (booking_ && booking_->depositPaisa >= 1) {
    column->addWidget(amountField(
        depositAdjust_, QStringLiteral("vehicle-sell-deposit-adjust"),
        trEnBn(bn, QStringLiteral("Booking deposit to settle (%1)"), QStringLiteral("বুকিং জমা সমন্বয় (%1)")).arg(symbol),
        vehicleWholeTakaText(booking_->depositPaisa)));
    QLabel *onFile = entryText(trEnBn(bn, QStringLiteral("Booking deposit on file: %1"), QStringLiteral("বুকিং-এ জমা ছিল %1"))
                                   .arg(sellMoneyText(booking_->depositPaisa, bn)),
                               kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("vehicle-sell-deposit-on-file"), this);
    onFile->setTextFormat(Qt::PlainText);
    column->addWidget(onFile);
  }

  errorLabel_ = entryText(QString(), kitTextTheme().bodyMedium, ColorToken::danger, QStringLiteral("vehicle-sell-error"), this);
  errorLabel_->setTextFormat(Qt::PlainText);
  errorLabel_->setWordWrap(true);
  column->addWidget(errorLabel_);

  // Button, spinner and label are kept apart because refresh swaps the label for the spinner while
  // a sale is being sent.
  const SettingsSaveButton submit = settingsSaveButton(QStringLiteral("vehicle-sell-submit"), this, 48);
  submit_ = submit.button;
  spinner_ = submit.spinner;
  submitLabel_ = submit.label;
  submitLabel_->setText(trEnBn(bn, QStringLiteral("Complete sale"), QStringLiteral("বিক্রি সম্পন্ন করুন")));
  column->addWidget(submit_);

  // These four inputs affect the estimate or what is visible, so a change redraws the form at
  // once. The name, phone, method, bank and deposit fields are not connected, as submit reads them
  // when the button is pressed.
  connect(price_, &QLineEdit::textChanged, this, [self] {
    if (self) self->refresh();
  });
  connect(down_, &QLineEdit::textChanged, this, [self] {
    if (self) self->refresh();
  });
  connect(financed_, &QCheckBox::toggled, this, [self] {
    if (self) self->refresh();
  });
  connect(bankTiming_, &QComboBox::currentIndexChanged, this, [self] {
    if (self) self->refresh();
  });
  connect(customerPick_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickCustomer(), QStringLiteral("vehicles.sell-customer"));
  });
  connect(submit_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->submit(), QStringLiteral("vehicles.sell"));
  });
  // Sets the first visibility and texts; without it the financed box and the empty error label
  // would show from the start.
  refresh();
}

// Hands back two widgets: the edit field through the reference, for later reading, and the
// captioned wrapper as the return value, for the layout.
QWidget *VehicleSellSheet::amountField(QLineEdit *&field, const QString &key, const QString &caption, const QString &text) {
  field = new QLineEdit(this);
  field->setObjectName(key);
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  // The Bengali sign in both languages, as the amount fields of the counter show it.
  setEntryPrefix(field, sessionCurrencySymbol(true) + QLatin1Char(' '));
  field->setText(text);
  return entryCaptioned(caption, field, this);
}

QComboBox *VehicleSellSheet::methodDropdown(const QString &key) {
  auto *box = new QComboBox(this);
  box->setObjectName(key);
  for (const PaymentKind kind : kSellMethods) {
    // The label follows the language while the wire name is stored as item data, so submit reads
    // the same value in both languages.
    const QString wire = paymentKindWireName(kind);
    box->addItem(vehiclePaymentMethodLabel(wire, bn_), wire);
  }
  return box;
}

// Replaces a customer picked earlier, then redraws so that the button shows the new name.
void VehicleSellSheet::attachCustomer(const Customer &customer) {
  customer_ = customer;
  refresh();
}

// Can be called at any time after construction. It writes to labels, the button and visibility but
// never to the connected inputs, so it cannot set off itself again through their signals.
void VehicleSellSheet::refresh() {
  const bool bn = bn_;
  const bool financed = financed_->isChecked();
  const bool onAccount = bankTiming_->currentData().toString() == QLatin1String("on_account");
  // The plain method row and the financed box take turns: one is hidden whenever the other is
  // shown.
  methodRow_->setVisible(!financed);
  financedBox_->setVisible(financed);
  // A customer is asked for when the bank's share stays due, since that due has to be billed to
  // someone.
  customerPick_->setVisible(financed && onAccount);
  customerPick_->setText(customer_ ? customer_->displayName(bn)
                                   : trEnBn(bn, QStringLiteral("Pick the customer to bill the due to"),
                                            QStringLiteral("বাকিটা যে কাস্টমারের খাতায় উঠবে — নির্বাচন করুন")));
  const qint64 estimate = vehicleFinancedEstimatePaisa(price_->text(), booking_ ? booking_->depositPaisa : 0, down_->text());
  note_->setText(trEnBn(bn, QStringLiteral("Financed leg: ~%1 (plus VAT if configured) — the exact amount is recorded at ring time."),
                        QStringLiteral("ফাইন্যান্সড অংশ: ~%1 (VAT থাকলে যোগ হবে) — বিক্রির সময় সার্ভার সঠিক অঙ্ক লিখবে।"))
                     .arg(sellMoneyText(estimate, bn)));
  // The message stays while the user corrects the fields; it goes away when a later attempt passes
  // the checks, or is replaced by that attempt's error.
  errorLabel_->setText(error_ ? vehicleErrorMessage(*error_, bn) : QString());
  errorLabel_->setVisible(error_.has_value());
  submit_->setEnabled(!submitting_);
  spinner_->setVisible(submitting_);
  submitLabel_->setVisible(!submitting_);
}

void VehicleSellSheet::setError(VehicleApiError error) {
  error_ = std::move(error);
  refresh();
}

QCoro::Task<void> VehicleSellSheet::pickCustomer() {
  // The flag stops a second press from opening another customer sheet on top of the first.
  if (picking_) co_return;
  picking_ = true;
  const QPointer<VehicleSellSheet> self(this);
  const std::optional<PosCustomerAttachResult> picked = co_await showPosCustomerAttachSheet(this, container_);
  // A customer chosen after the sheet closed is dropped.
  if (!self) co_return;
  picking_ = false;
  // Dismissing the picker leaves the customer chosen before in place.
  if (picked) attachCustomer(picked->customer);
}

// Checks run in a fixed order and the first failure is shown alone: connection, name and price,
// customer, deposit, down payment. Each of them returns before submitting_ is set, so the button
// stays usable. The deposit check must come before the down payment check, which subtracts the
// deposit from the price.
QCoro::Task<void> VehicleSellSheet::submit() {
  // Disabling the button is a visual matter handled by refresh; this test is what keeps a second
  // call from sending the sale twice while one is running.
  if (submitting_) co_return;
  const QPointer<VehicleSellSheet> self(this);
  // Asked first because the sale is made by the server; nothing here stores it for sending later.
  if (!vehicleServerAvailable(container_)) {
    setError(VehicleApiError(VehicleApiErrorKind::unknown, QStringLiteral("offline")));
    co_return;
  }
  const QString name = trimText(buyerName_->text());
  const std::optional<qint64> price = paisaOf(price_->text());
  // Text that does not parse, zero and negative amounts all end in the same message as a blank
  // name. From here on the price is at least 1 paisa.
  if (name.isEmpty() || !price || *price <= 0) {
    setError(VehicleApiError(VehicleApiErrorKind::validation, QString(), QStringLiteral("bad_request")));
    co_return;
  }
  const bool financed = financed_->isChecked();
  const QString bankMoney = bankTiming_->currentData().toString();
  if (financed && bankMoney == QLatin1String("on_account") && !customer_) {
    setError(VehicleApiError(VehicleApiErrorKind::validation, QString(), QStringLiteral("customer_required")));
    co_return;
  }
  VehicleSellRequest sale;
  sale.buyerName = name;
  sale.salePricePaisa = *price;
  sale.paymentMethod = method_->currentData().toString();
  sale.buyerPhone = trimText(buyerPhone_->text());
  if (booking_) sale.bookingId = booking_->id;
  if (depositAdjust_) sale.depositAdjustPaisa = paisaOf(depositAdjust_->text());
  // Only the deposit the booking holds can count towards the price, and never more than the price itself:
  // the receipt's payments and the deposit settled add up to what the buyer pays.
  const qint64 heldDeposit = booking_ ? std::max<qint64>(0, booking_->depositPaisa) : 0;
  // With 50000 paisa held and a price of 4000000, up to 50000 may be settled. With a price of
  // 30000 the limit drops to 30000. Without a booking the limit is 0.
  if (sale.depositAdjustPaisa.value_or(0) > std::min(heldDeposit, *price)) {
    setError(VehicleApiError(VehicleApiErrorKind::validation, QString(), QStringLiteral("deposit_exceeds_booking")));
    co_return;
  }
  // The field is hidden for a sale that is not financed, so text left in it from before the box
  // was unticked is ignored.
  const qint64 down = financed ? paisaOf(down_->text()).value_or(0) : 0;
  // The down payment is part of what is left to pay once the deposit is settled, never more: a larger one
  // would take more money than the price.
  if (down > std::max<qint64>(0, *price - sale.depositAdjustPaisa.value_or(0))) {
    setError(VehicleApiError(VehicleApiErrorKind::validation, QString(), QStringLiteral("down_payment_exceeds_balance")));
    co_return;
  }
  if (financed) {
    // The down payment goes first with its amount, and is left out when it is 0. The bank's tender
    // follows without an amount, because this form only has an estimate: VAT may come on top, as
    // the note tells the user. A sale that is not financed adds no tenders and relies on
    // paymentMethod.
    if (down > 0) sale.tenders.append(VehicleSellTender{downMethod_->currentData().toString(), down});
    sale.tenders.append(VehicleSellTender{bankMoney, std::nullopt});
    if (customer_) sale.customerId = customer_->id;
    sale.financingBank = trimText(financingBank_->text());
  }
  // A financed sale takes its kind from the bank money choice, as the plain method dropdown is
  // hidden then. Bank money received today gives bank, a due gives on account.
  const PaymentKind kind = financed ? (bankMoney == QLatin1String("bank") ? PaymentKind::bank : PaymentKind::onAccount)
                                    : parsePaymentKindWire(sale.paymentMethod);
  // Filled before the wait from the values that go into the request. The edit fields are not
  // locked while the sale is being sent, so reading them afterwards could put something on the
  // receipt that was not sold.
  VehicleSellOutcome outcome;
  outcome.salePricePaisa = *price;
  outcome.paymentKind = kind;
  // An amount that was never entered counts as 0, and the value is kept from going negative for
  // the receipt.
  outcome.depositSettledPaisa = std::max<qint64>(0, sale.depositAdjustPaisa.value_or(0));
  outcome.payments = vehicleSaleReceiptPayments(*price, outcome.depositSettledPaisa, financed, kind, down,
                                                parsePaymentKindWire(downMethod_->currentData().toString()),
                                                financed ? std::optional<QString>(sale.financingBank) : std::nullopt);
  outcome.productName = catalogueName();
  outcome.buyer = receiptPartyText(sale.buyerName, sale.buyerPhone);
  // Set and drawn before the wait, so that the spinner shows and the button is disabled for as
  // long as the answer takes.
  submitting_ = true;
  error_.reset();
  refresh();
  const QString unitId = unit_.id;
  const std::optional<Result<VehicleSellResultDto, VehicleApiError>> sold = co_await sellVehicleUnit(container_, unitId, sale);
  // An answer that arrives after the sheet closed is dropped.
  if (!self) co_return;
  submitting_ = false;
  // No result at all is turned into the same offline error as the check at the top, so one error
  // path handles both cases.
  const Result<VehicleSellResultDto, VehicleApiError> answer =
      sold ? *sold : Result<VehicleSellResultDto, VehicleApiError>(Err(VehicleApiError(VehicleApiErrorKind::unknown, QStringLiteral("offline"))));
  if (answer.isErr()) {
    // The form keeps its contents and the button works again, so the user can correct the input
    // and retry.
    setError(answer.error());
    co_return;
  }
  refresh();
  outcome.result = answer.value();
  // Kept last on purpose: the callback may close the sheet, so no member should be touched after
  // it.
  if (onSold_) onSold_(std::move(outcome));
}

std::optional<QString> VehicleSellSheet::catalogueName() const {
  // Without a catalogue open the receipt names the vehicle by the word alone, its chassis as the serial.
  std::optional<QString> name = vehicleProductName(container_, unit_.productId);
  // An empty name is treated like a missing one, so the caller has a single case for a vehicle
  // without a name.
  if (name && name->isEmpty()) return std::nullopt;
  return name;
}

// Completes with the outcome once the sheet closes after a sale. The container is captured by
// reference and has to live until then.
QCoro::Task<std::optional<VehicleSellOutcome>> showVehicleSellSheet(QWidget *context, ProviderContainer &container,
                                                                     VehicleUnitRow unit, std::optional<VehicleBookingRow> booking) {
  ModalContentBuilder<VehicleSellOutcome> build = [&container, unit = std::move(unit),
                                                   booking = std::move(booking)](ModalRoute<VehicleSellOutcome> &route) -> QWidget * {
    // The unit and booking are constant inside the builder, so the sheet gets its own copies. The
    // callback holds the route by reference, so the route must exist for as long as the sheet can
    // report a sale.
    return new VehicleSellSheet(container, unit, booking, [&route](VehicleSellOutcome outcome) { route.close(std::move(outcome)); },
                                route.context());
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  return showAppModalSheet<VehicleSellOutcome>(context, std::move(build), options);
}

}  // namespace tavro
