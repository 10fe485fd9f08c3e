/*
 * Builds the A4 paper for an order paid by instalments and hands it to the PDF renderer. The
 * render call goes through emiInvoiceDocument, which stacks the shop lines, the facts table, the
 * schedule and the signing lines into one column of blocks. Amounts stay integers in minor units
 * until a cell is written, and financedMinor feeds both the facts and the schedule, so the two
 * start from the same sum. No state is kept between calls.
 */
#include "tavrolinde_mobile/src/hardware/pdf/emi_invoice.h"

#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

// Inside pdf, so that its names serve the helpers without leaking into tavro.
namespace pdf::emi_invoice_detail {

QString emiMoney(qint64 minor, const QString &locale) {
  MoneyFormatOptions options;
  options.locale = locale;
  return Money(minor).format(options);
}

// Midnight UTC is 06:00 of the same date in Dhaka, so reading the time in either zone gives the
// same day.
QString dateText(const QDate &date) { return receipt_layout::fmtDate(QDateTime(date, QTime(0, 0), Qt::UTC)); }

BlockPtr scheduleHeaderCell(const QString &heading, bool alignRight) {
  return padded(text(heading, style(10, true), alignRight ? Align::end : Align::start), 4, 6, 4, 6);
}
BlockPtr scheduleCell(const QString &value, bool bold, bool alignRight) {
  return padded(text(value, style(10, bold), alignRight ? Align::end : Align::start), 4, 5, 4, 5);
}

}  // namespace pdf::emi_invoice_detail

using namespace pdf::emi_invoice_detail;

// A down payment above the price is capped: a price of 300 with 500 paid down finances 0, not
// -200.
qint64 EmiInvoiceData::financedMinor() const {
  if (downPaymentMinor < 0) return totalPriceMinor;
  return totalPriceMinor - qMin(totalPriceMinor, downPaymentMinor);
}

QDate addMonthsClamped(const QDate &date, int months) {
  // Months are counted from zero so that division gives the year: November 2024 plus 3 makes m =
  // 13, one year on and month 2, February 2025. The negative branch rounds downwards: January
  // minus 1 makes m = -1, one year back and month 12.
  const int m = date.month() - 1 + months;
  const int year = date.year() + (m >= 0 ? m / 12 : -((11 - m) / 12));
  const int month = ((m % 12) + 12) % 12 + 1;
  const int days = QDate(year, month, 1).daysInMonth();
  return QDate(year, month, qMin(date.day(), days));
}

QList<EmiInstallment> buildEmiSchedule(const EmiInvoiceData &data) {
  const int n = qMax(1, data.months);
  const qint64 down = qMin(qMax<qint64>(0, data.downPaymentMinor), data.totalPriceMinor);
  qint64 remaining = data.totalPriceMinor - down < 0 ? 0 : data.financedMinor();
  qint64 step = data.monthlyInstallmentMinor;
  // Rounding up keeps the last instalment from being the largest: 10000 over 3 gives a step of
  // 3334, so the rows are 3334, 3334 and 3332.
  if (step <= 0 && remaining > 0) step = (remaining + n - 1) / n;
  // The day is taken in Dhaka time: an order placed at 20:00 UTC on 31 January is already of 1
  // February there, and its first due date is 1 March.
  const QDate start = receipt_layout::toDhaka(data.placedAt).date();
  QList<EmiInstallment> schedule;
  for (int i = 1; i <= n; ++i) {
    // The last row takes all that is left, so the rows add up to the financed amount whatever step
    // was given. For 10000 over 3 months, a step of 6000 gives 6000, 4000 and 0, and a step of
    // 1000 gives 1000, 1000 and 8000.
    const qint64 amount = i == n ? remaining : qMin(step, remaining);
    // Each date is counted from the start date and not from the row before, so a short month does
    // not pull the later ones down: from 31 January the dates run to the end of February, then 31
    // March.
    schedule.append(EmiInstallment{i, addMonthsClamped(start, i), qMax<qint64>(0, amount)});
    remaining -= amount;
  }
  return schedule;
}

QString emiProviderLabel(const QString &provider, bool bengali) {
  const QString trimmed = trimText(provider);
  if (trimmed == QLatin1String("in_house")) return bengali ? QStringLiteral("নিজস্ব") : QStringLiteral("In-house");
  return trimmed;
}

QList<pdf::KeyValue> emiInvoiceFactRows(const EmiInvoiceData &data, bool bn, const QString &moneyLocale) {
  using namespace pdf;
  const auto tr = [bn](const char *en, const char *bengali) { return pdf::bilingual(bn, en, bengali); };
  QList<KeyValue> rows;
  rows.append({tr("Invoice no.", "ইনভয়েস নং"), data.invoiceNumber});
  // The Bengali paper writes every figure in Bengali digits, as its money does; the order number stays as it is.
  rows.append({tr("Date", "তারিখ"), toBengaliDigits(dhakaDateTimeText(data.placedAt), bn)});
  const QString customer = trimmedOrEmpty(data.customerName);
  if (!customer.isEmpty()) rows.append({tr("Customer", "গ্রাহক"), customer});
  const QString phone = trimmedOrEmpty(data.customerPhone);
  if (!phone.isEmpty()) rows.append({tr("Phone", "ফোন"), phone});
  rows.append({tr("Total price", "মোট মূল্য"), emiMoney(data.totalPriceMinor, moneyLocale)});
  // The capped figure is printed, so that total price less down payment equals the financed amount
  // on the next row. A zero or negative down payment gets no row.
  const qint64 down = qMin(data.downPaymentMinor, data.totalPriceMinor);
  if (data.downPaymentMinor >= 0 && down > 0) rows.append({tr("Down payment", "ডাউন পেমেন্ট"), emiMoney(down, moneyLocale)});
  rows.append({tr("Financed amount", "অর্থায়িত পরিমাণ"), emiMoney(data.financedMinor(), moneyLocale)});
  const QString months = localizedInt(data.months, bn);
  rows.append({tr("Tenure", "মেয়াদ"), bn ? months + QStringLiteral(" মাস")
                                          : months + (data.months == 1 ? QStringLiteral(" month") : QStringLiteral(" months"))});
  rows.append({tr("Monthly instalment", "মাসিক কিস্তি"), emiMoney(data.monthlyInstallmentMinor, moneyLocale)});
  const QString provider = emiProviderLabel(trimmedOrEmpty(data.provider), bn);
  if (!provider.isEmpty()) rows.append({tr("Provider", "প্রোভাইডার"), provider});
  return rows;
}

QStringList emiInvoiceHeaderLines(const EmiInvoiceShop &shop, bool bengali) {
  using namespace pdf;
  return shopHeaderLines(shop.shopName, shop.address, shop.bin, shop.tin, bengali, QStringLiteral("   "));
}

pdf::PdfDocumentSpec emiInvoiceDocument(const EmiInvoiceData &data, bool bn, const EmiInvoiceShop &shop) {
  using namespace pdf;
  const auto tr = [bn](const char *en, const char *bengali) { return pdf::bilingual(bn, en, bengali); };
  QList<BlockPtr> blocks;
  const QStringList header = emiInvoiceHeaderLines(shop, bn);
  for (qsizetype i = 0; i < header.size(); ++i) {
    blocks << text(header[i], i == 0 ? style(18, true) : style(9, false, palette::secondary), Align::center);
  }
  blocks << gap(12)
         << text(tr("INSTALMENT (EMI) INVOICE", "কিস্তি (EMI) ইনভয়েস"), style(14, true, QColor(0, 0, 0), 1), Align::center)
         << divider() << kvTable(emiInvoiceFactRows(data, bn, bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD")))
         << sectionHeading(tr("INSTALMENT SCHEDULE", "কিস্তি সূচি"));

  const QString locale = bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  const TableRow head{{scheduleHeaderCell(QStringLiteral("#"), false),
                       scheduleHeaderCell(tr("Due date", "নির্ধারিত তারিখ"), false),
                       scheduleHeaderCell(tr("Amount", "পরিমাণ"), true)},
                      palette::shade};
  QList<TableRow> rows;
  qint64 sum = 0;
  for (const EmiInstallment &step : buildEmiSchedule(data)) {
    // The total is added up from the printed rows, so the foot of the table matches its column.
    sum += step.amountMinor;
    rows.append(TableRow{{scheduleCell(localizedInt(step.number, bn), false, false),
                          scheduleCell(toBengaliDigits(dateText(step.dueDate), bn), false, false),
                          scheduleCell(emiMoney(step.amountMinor, locale), false, true)},
                         std::nullopt});
  }
  rows.append(TableRow{{scheduleCell(QString(), false, false), scheduleCell(tr("Total financed", "মোট অর্থায়িত"), true, false),
                        scheduleCell(emiMoney(sum, locale), true, true)},
                       palette::shade});
  TableStyle lines;
  lines.headerRuleWidth = 0.5;
  lines.headerRuleColor = palette::rule;
  lines.rowRuleWidth = 0.5;
  lines.rowRuleColor = palette::rule;
  // The note goes with the signing lines: a long schedule never leaves them alone on a sheet of their own.
  blocks << table({1, 3, 2}, head, rows, lines) << gap(12)
         << keepWithNext(text(tr("This instalment schedule is informational. The EMI plan does not change the total price; the "
                    "final schedule follows the financing provider's terms.",
                    "এই কিস্তি সূচি শুধুমাত্র তথ্যের জন্য — EMI পরিকল্পনা মোট মূল্য পরিবর্তন করে না। চূড়ান্ত সূচি অর্থায়ন "
                    "প্রদানকারীর শর্ত অনুযায়ী প্রযোজ্য।"),
                 style(8, false, palette::secondary, 0, 2), Align::justify))
         << gap(48) << sigLineRow(tr("Customer signature", "গ্রাহকের স্বাক্ষর"), tr("Authorised by", "অনুমোদনকারী"));
  return PdfDocumentSpec{column(blocks), PageMargins{40, 40, 40, 40}, data.invoiceNumber};
}

// Data and shop are taken by value because a coroutine keeps its parameters in its own frame;
// references could outlive the caller's objects.
QCoro::Task<QByteArray> renderEmiInvoiceA4Pdf(EmiInvoiceData data, bool bengali, EmiInvoiceShop shop) {
  co_return pdf::renderPdf(emiInvoiceDocument(data, bengali, shop));
}

}  // namespace tavro
