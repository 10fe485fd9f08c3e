/*
 * Lays out a Z report as lines of text and carries the print through to the printer.
 * buildZReceiptDoc hands the input to a layout object whose block methods append to one shared
 * line list, so the call order in build is the order on paper. Optional blocks return before
 * writing anything, which drops their heading and closing rule as well. printNow takes one
 * snapshot of the report state, builds the document from it, renders it to bytes and sends them,
 * and turns early stops, a refusal by the printer and standard exceptions into outcomes.
 */
#include "tavrolinde_mobile/src/state/z_receipt.h"

#include "tavrolinde_mobile/src/hardware/printer/fake_printer.h"
#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/pharmacist_session_provider.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/state/z_report_rules.h"
#include "tavrolinde_mobile/src/util/vertical.h"

#include <cstdlib>

namespace tavro {

namespace z_receipt_detail {

// The result is still marked UTC but its clock reading is shifted, so it is fit for formatting
// only: 20:30 UTC becomes 02:30 of the next day.
QDateTime plusSixHours(const QDateTime &instant) { return instant.toUTC().addSecs(6 * 3600); }

QString fmtTimeFromEpoch(qint64 epochSeconds) {
  return plusSixHours(QDateTime::fromSecsSinceEpoch(epochSeconds, Qt::UTC)).toString(QStringLiteral("HH:mm"));
}

QString fmtDhaka(const QDateTime &instant) { return plusSixHours(instant).toString(QStringLiteral("yyyy-MM-dd HH:mm")); }

// Meant for a single build: lines_ is never cleared, so a second call would append the whole
// receipt again. The input is held by reference and must outlive the object, which
// buildZReceiptDoc ensures by creating and using it within one expression.
class ZReceiptLayout {
 public:
  // Any code that starts with bn, such as bn-BD, selects Bengali; everything else prints in
  // English.
  explicit ZReceiptLayout(const ZReceiptInput &in)
      : in_(in), bn_(in.languageCode.startsWith(QLatin1String("bn"))), w_(ReceiptWidthChars::cols(in.width)) {}

  ReceiptDoc build() {
    header();
    totals();
    channels();
    vehicleMoney();
    payments();
    cashiers();
    compliance();
    drawer();
    rule();
    field(tr("Cashier sign", "ক্যাশিয়ার স্বাক্ষর"), kSignLine);
    field(tr("Manager sign", "ম্যানেজার স্বাক্ষর"), kSignLine);
    for (int i = 0; i < 3; ++i) lines_.append(QString());
    return ReceiptDoc{in_.width, lines_, QString()};
  }

 private:
  static inline const QString kSignLine = QString(16, QLatin1Char('_'));

  QString tr(const char *en, const char *bn) const { return QString::fromUtf8(bn_ ? bn : en); }
  QString money(qint64 minor) const { return receiptMoneyText(minor, bn_, false); }
  QString countMoney(qint64 count, qint64 minor) const { return QString::number(count) + QStringLiteral(" / ") + money(minor); }
  // A label of Online with a count of 3 reads "Online x3".
  static QString counted(const QString &label, qint64 count) { return label + QStringLiteral(" x") + QString::number(count); }

  void centred(const QString &text) { lines_.append(khataCenter(text, w_)); }
  void pair(const QString &left, const QString &right) { lines_.append(khataLr(left, right, w_)); }
  void field(const QString &label, const QString &value) { lines_.append(receipt_layout::kv(label, value, w_)); }
  void rule() { lines_.append(QString(w_, QLatin1Char('-'))); }

  void header() {
    const ZReportSummary &s = in_.summary;
    // Text that comes in with the report goes through sanitizeForEscPos before it is laid out,
    // while the fixed labels do not. A new text field needs the same treatment.
    centred(sanitizeForEscPos(in_.businessName));
    centred(tr("Z-REPORT", "জেড-রিপোর্ট"));
    centred(tr("Close-of-shift summary", "শিফট ক্লোজিং সারাংশ"));
    rule();
    if (in_.bin) field(tr("BIN", "বিআইএন"), sanitizeForEscPos(*in_.bin));
    if (in_.tin) field(tr("TIN", "টিআইএন"), sanitizeForEscPos(*in_.tin));
    field(tr("Date", "তারিখ"), sanitizeForEscPos(s.date));
    field(tr("Printed", "মুদ্রিত"), fmtDhaka(in_.printedAt));
    // An empty cashier name or branch id drops its line, just as an unset one does.
    if (in_.cashierName && !in_.cashierName->isEmpty()) field(tr("Cashier", "ক্যাশিয়ার"), sanitizeForEscPos(*in_.cashierName));
    if (s.branchId && !s.branchId->isEmpty()) field(tr("Branch", "শাখা"), sanitizeForEscPos(*s.branchId));
    if (s.firstSaleAt) field(tr("First sale", "প্রথম বিক্রয়"), fmtTimeFromEpoch(*s.firstSaleAt));
    if (s.lastSaleAt) field(tr("Last sale", "শেষ বিক্রয়"), fmtTimeFromEpoch(*s.lastSaleAt));
  }

  void totals() {
    const ZReportSummary &s = in_.summary;
    rule();
    centred(tr("TOTALS", "মোট সারাংশ"));
    pair(tr("Sales", "বিক্রয় সংখ্যা"), QString::number(s.salesCount));
    pair(tr("Gross revenue", "মোট আয়"), money(s.salesTotalMinor));
    pair(tr("Refunds", "রিফান্ড"), countMoney(s.refundsCount, s.refundsTotalMinor));
    pair(tr("Voids", "ভয়েড"), QString::number(s.voidsCount));
    // The summary's own net figure wins when present. Otherwise it is derived: sales of 100000 and
    // refunds of 5000 give 95000 minor units. Voids are not subtracted here.
    pair(tr("Net revenue", "নিট আয়"), money(s.netRevenueMinor.value_or(s.salesTotalMinor - s.refundsTotalMinor)));
    if (s.unbookedDeliveredOrders.count != 0) {
      pair(tr("Not booked", "বিক্রয় লেখা হয়নি"),
           countMoney(s.unbookedDeliveredOrders.count, s.unbookedDeliveredOrders.totalMinor));
    }
    rule();
  }

  void channels() {
    const std::optional<ZReportChannelBreakdown> &c = in_.summary.channelBreakdown;
    // Without online sales the whole split is left out, even when counter sales exist.
    if (!c || c->onlineCount <= 0) return;
    centred(tr("SALES CHANNELS", "বিক্রয় চ্যানেল"));
    pair(counted(tr("Counter", "কাউন্টারে"), c->counterCount), money(c->counterTotalMinor));
    pair(counted(tr("Online", "অনলাইন"), c->onlineCount), money(c->onlineTotalMinor));
    rule();
  }

  void vehicleMoney() {
    const std::optional<ZReportVehicleMoney> &v = in_.summary.vehicleMoney;
    // One positive count among the three is enough to open the block; deposit cash alone is not.
    // Once open, deposits taken prints even as x0, while refunds and purchases each need a count
    // of their own.
    if (!v || (v->depositsTaken.count <= 0 && v->depositsRefunded.count <= 0 && v->purchases.count <= 0)) return;
    centred(tr("VEHICLE MONEY", "গাড়ির ডিপোজিট ও ক্রয়"));
    pair(counted(tr("Deposits taken", "ডিপোজিট নেওয়া"), v->depositsTaken.count), money(v->depositsTaken.totalMinor));
    if (v->depositsRefunded.count > 0) {
      pair(counted(tr("Refunded", "ডিপোজিট ফেরত"), v->depositsRefunded.count), money(v->depositsRefunded.totalMinor));
    }
    pair(tr("Deposit cash in drawer", "ড্রয়ারে ডিপোজিটের নগদ"), money(v->depositCashMinor));
    if (v->purchases.count > 0) pair(counted(tr("Purchases", "গাড়ি ক্রয়"), v->purchases.count), money(v->purchases.totalMinor));
    rule();
  }

  QString paymentLabel(const QString &provider) const {
    // Only a key the rule does not know is the server's own text.
    const QString label = zReportPaymentLabel(provider, bn_);
    return label == provider ? sanitizeForEscPos(provider) : label;
  }

  void payments() {
    if (in_.summary.paymentBreakdown.isEmpty()) return;
    centred(tr("PAYMENTS", "অর্থপ্রদান"));
    for (const ZReportPaymentRow &row : in_.summary.paymentBreakdown) {
      pair(counted(paymentLabel(row.provider), row.count), money(row.totalMinor));
    }
    rule();
  }

  void cashiers() {
    if (in_.summary.cashierBreakdown.isEmpty()) return;
    centred(tr("CASHIERS", "ক্যাশিয়ার সারাংশ"));
    for (const ZReportCashierRow &row : in_.summary.cashierBreakdown) {
      // The name is tested after sanitizing, so one that sanitizes to nothing falls back too: to
      // the online orders label for the user id "system", otherwise to the id itself.
      QString name = sanitizeForEscPos(row.cashierName.value_or(QString()));
      if (name.isEmpty()) {
        name = row.cashierUserId == QLatin1String("system") ? tr("Online orders", "অনলাইন অর্ডার")
                                                             : sanitizeForEscPos(row.cashierUserId);
      }
      pair(counted(name, row.count), money(row.totalMinor));
    }
    rule();
  }

  void compliance() {
    const ZReportSummary &s = in_.summary;
    if (s.ncdDispenses.isEmpty() && s.antibioticDispensesCount <= 0) return;
    centred(tr("COMPLIANCE", "কম্প্লায়েন্স"));
    for (const ZReportNcdRow &row : s.ncdDispenses) {
      // The row's count stays with the label and its quantity goes to the right: count 3 and
      // totalQty 90 read "x3" on the left and 90 on the right.
      pair(counted(QStringLiteral("NCD ") + sanitizeForEscPos(row.ncdClass), row.count), QString::number(row.totalQty));
    }
    if (s.antibioticDispensesCount > 0) {
      // Seven dispenses, two of them without a prescription, read "7 (2 no Rx)" in English.
      pair(tr("Antibiotic", "অ্যান্টিবায়োটিক"), QString::number(s.antibioticDispensesCount) + QStringLiteral(" (") +
                                                     QString::number(s.antibioticDispensesWithoutRxCount) +
                                                     QLatin1Char(' ') + tr("no Rx", "রিক্স ছাড়া") + QLatin1Char(')'));
    }
    rule();
  }

  void drawer() {
    centred(tr("CASH DRAWER", "ক্যাশ ড্রয়ার"));
    // The expected total comes from its own function and is not summed from the parts printed
    // below. Nothing here checks that the two agree, so a change to the drawer rules has to keep
    // them in step.
    const qint64 expected = zReportExpectedCash(in_.summary);
    for (const ZReportDrawerPart &part : zReportDrawerParts(in_.summary)) {
      // Direction is carried by sign, not by the amount: a part with sign -1 and amount 5000
      // prints a minus before the money text, and sign 0 prints none.
      const QString sign = part.sign < 0 ? QStringLiteral("-") : part.sign > 0 ? QStringLiteral("+") : QString();
      pair(bn_ ? part.bn : part.en, sign + money(part.amountMinor));
    }
    pair(tr("Expected", "প্রত্যাশিত"), money(expected));
    if (in_.summary.onlineCashMinor > 0) pair(tr("On delivery", "ডেলিভারিতে"), money(in_.summary.onlineCashMinor));
    const std::optional<ZReportDrawerCount> count = zReportDrawerCount(in_.summary, in_.adjustment);
    // Without a count there is no variance to work out, so the block ends with a placeholder and
    // any notes are left out too.
    if (!count) {
      field(tr("Counted", "গণনাকৃত"), tr("not entered", "অপ্রবেশ"));
      return;
    }
    pair(tr("Counted", "গণনাকৃত"), money(count->countedMinor));
    const qint64 diff = count->varianceMinor;
    // The sign is written by hand and only the magnitude goes through money, so a surplus gets an
    // explicit plus: 2500 prints as + and the text of 2500, -2500 as - and the same text. An exact
    // match prints a bare 0.
    const QString variance =
        diff == 0 ? QStringLiteral("0") : QString(diff > 0 ? QLatin1Char('+') : QLatin1Char('-')) + money(std::llabs(diff));
    pair(tr("Variance", "পার্থক্য"), variance);
    // The count is worked out from the summary and the adjustment together, so having one does not
    // prove that the adjustment is set. Notes exist only on the adjustment.
    if (!in_.adjustment) return;
    const QString notes = sanitizeForEscPos(in_.adjustment->notes);
    // Trimming serves the test alone: notes of nothing but spaces print no heading, while other
    // notes keep their spacing.
    if (notes.trimmed().isEmpty()) return;
    lines_.append(tr("Notes", "নোট") + QLatin1Char(':'));
    lines_.append(zReceiptWrap(notes, w_));
  }

  const ZReceiptInput &in_;
  const bool bn_;
  const int w_;
  QStringList lines_;
};

}  // namespace z_receipt_detail

// Ten narrow letters at width 4 give pieces of 4, 4 and 2. A width below 1 returns the text whole.
QStringList zReceiptWrap(const QString &text, int width) {
  if (receipt_layout::displayWidth(text) <= width || width < 1) return {text};
  QStringList pieces;
  QString piece;
  int count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    piece.append(c);
    // A surrogate pair counts as one character and stays together, because a cut between its
    // halves would leave two invalid code units. The inner increment steps over the low half.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) piece.append(text.at(++i));
    if (++count == width) {
      pieces.append(piece);
      piece.clear();
      count = 0;
    }
  }
  // After an exact multiple of width the piece is already empty, so no blank line is added: 8
  // letters at width 4 give two pieces.
  if (!piece.isEmpty()) pieces.append(piece);
  return pieces;
}

ReceiptDoc buildZReceiptDoc(const ZReceiptInput &input) { return z_receipt_detail::ZReceiptLayout(input).build(); }

// The clock is kept as a plain pointer and must outlive the controller.
ZReportPrintController::ZReportPrintController(std::shared_ptr<PosHardware> hardware, std::shared_ptr<Printer> printer,
                                               StateReader readState, QString businessName, std::optional<QString> bin,
                                               std::optional<QString> tin, std::optional<QString> cashierName,
                                               const Clock &clock)
    : hardware_(std::move(hardware)),
      printer_(std::move(printer)),
      readState_(std::move(readState)),
      businessName_(std::move(businessName)),
      bin_(std::move(bin)),
      tin_(std::move(tin)),
      cashierName_(std::move(cashierName)),
      clock_(&clock) {}

// The summary is checked before the printer, so with neither the outcome is noSummary. The
// arguments are taken by value because the coroutine can resume after the caller's own objects are
// gone.
QCoro::Task<ZReportPrintOutcome> ZReportPrintController::printNow(QString languageCode, ReceiptWidth width) {
  // The state is read once, so a report that changes during the waits below does not alter this
  // print. An empty reader yields the default idle state and ends as noSummary.
  const ZReportState state = readState_ ? readState_() : ZReportState{};
  if (!state.isReady()) co_return ZReportPrintOutcome{ZReportPrintOutcomeKind::noSummary, QString()};
  // A FakePrinter counts as no printer, so printing to it is never reported as ok.
  if (!printer_ || dynamic_cast<FakePrinter *>(printer_.get())) {
    co_return ZReportPrintOutcome{ZReportPrintOutcomeKind::noPrinter, QString()};
  }
  // The coroutine holds its own share of the printer, which keeps it alive until printBytes has
  // finished.
  std::shared_ptr<Printer> printer = printer_;
  try {
    // The connect answer is discarded and the print is tried regardless, so the outcome rests on
    // printBytes. A standard exception thrown while connecting still ends as failed.
    if (hardware_) (void)co_await hardware_->connectPrinter();
    ZReceiptInput input;
    input.adjustment = state.adjustment;
    input.bin = bin_;
    input.businessName = businessName_;
    input.cashierName = cashierName_;
    input.languageCode = languageCode;
    input.printedAt = clock_->nowUtc();
    // The dereference relies on the isReady check above, which includes that the summary has a
    // value.
    input.summary = *state.summary;
    input.tin = tin_;
    input.width = width;
    ReceiptDoc doc = buildZReceiptDoc(input);
    const QByteArray bytes = co_await renderEscPos(std::move(doc));
    const bool printed = co_await printer->printBytes(bytes);
    if (printed) co_return ZReportPrintOutcome{ZReportPrintOutcomeKind::ok, QString()};
    co_return ZReportPrintOutcome{ZReportPrintOutcomeKind::failed, QStringLiteral("Printer rejected the document")};
  } catch (const std::exception &failure) {
    co_return ZReportPrintOutcome{ZReportPrintOutcomeKind::failed, QString::fromUtf8(failure.what())};
  }
}

const Provider<std::shared_ptr<ZReportPrintController>> zReportPrintControllerProvider{
    QStringLiteral("zReportPrintControllerProvider"), [](Ref &ref) {
      std::shared_ptr<PosHardware> hardware = ref.watch(posHardwareProvider);
      const std::optional<BranchContext> branch = ref.watch(branchContextProvider);
      const std::optional<PharmacistSession> pharmacist = ref.watch(pharmacistSessionProvider);
      std::shared_ptr<Printer> printer = ref.watch(posPrinterProvider);
      const QString brand = ref.watch(brandNameProvider);
      const Clock *clock = ref.watch(clockProvider);
      // The copied Ref lets the reader fetch the report at print time. Watching the report here
      // would rebuild the controller on every change of it, whereas a change of branch,
      // pharmacist, printer or brand is meant to reach the constructor arguments.
      Ref later = ref;
      auto readState = [later]() mutable { return later.container().read(zReportControllerProvider); };
      return std::make_shared<ZReportPrintController>(
          std::move(hardware), std::move(printer), std::move(readState),
          businessNameOrBrand(branch ? std::optional<QString>(branch->businessName) : std::nullopt, brand),
          branch ? std::optional<QString>(branch->bin) : std::nullopt,
          branch ? std::optional<QString>(branch->tin) : std::nullopt,
          pharmacist ? std::optional<QString>(pharmacist->displayName) : std::nullopt, *clock);
    }};

}  // namespace tavro
