/*
 * Turns a customer's account into a column-aligned list of text lines for the receipt printer. The
 * paper width fixes a column count first, and the shared khata and receipt layout helpers then fit
 * the rows to that count. One language code drives the captions, the money text and the closing
 * rows. Free text such as names, phone and references goes through sanitizeForEscPos before it is
 * laid out.
 */
#include "tavrolinde_mobile/src/hardware/printer/khata_block.h"

#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace khata_block_detail {

// A prefix test, so both "bn" and "bn-BD" select Bengali; it is case-sensitive, and an empty code
// gives English.
bool isBengaliCode(const QString &languageCode) { return languageCode.startsWith(QLatin1String("bn")); }

}  // namespace khata_block_detail

ReceiptDoc buildStatementDoc(const StatementDocInput &input) {
  using namespace receipt_layout;
  const bool bn = khata_block_detail::isBengaliCode(input.languageCode);
  const int cols = ReceiptWidthChars::cols(input.width);
  const auto tr = [bn](const char *en, const char *bengali) {
    return bn ? QString::fromUtf8(bengali) : QString::fromUtf8(en);
  };
  const KhataMoneyText money = [bn](qint64 minor) { return receiptMoneyText(minor, bn, false); };
  const QString rule(cols, QLatin1Char('-'));
  const QString doubleRule(cols, QLatin1Char('='));

  QStringList lines;
  lines.append(khataCenter(sanitizeForEscPos(input.shopName), cols));
  lines.append(khataCenter(tr("DUE STATEMENT (KHATA)", "বাকির খাতা"), cols));
  lines.append(rule);
  // Trimmed and sanitized before the check, so isPrintableStatutoryId judges exactly the text that
  // would be printed.
  const QString bin = sanitizeForEscPos(trimText(input.bin));
  const QString tin = sanitizeForEscPos(trimText(input.tin));
  if (isPrintableStatutoryId(bin)) lines.append(kv(tr("BIN", "বিআইএন"), bin, cols));
  if (isPrintableStatutoryId(tin)) lines.append(kv(tr("TIN", "টিআইএন"), tin, cols));
  const QString customer = sanitizeForEscPos(input.customerName);
  if (!customer.isEmpty()) lines.append(kvWrapped(tr("Customer", "গ্রাহক"), customer, cols));
  const QString phone = sanitizeForEscPos(input.phone);
  if (!phone.isEmpty()) lines.append(kv(tr("Phone", "মোবাইল"), phone, cols));
  // The printed date and time follow Dhaka's offset, whatever time zone input.now carries.
  const QDateTime t = toDhakaFixedOffset(input.now);
  lines.append(kv(tr("Date", "তারিখ"), fmtDate(t), cols));
  lines.append(kv(tr("Time", "সময়"), fmtTime(t), cols));
  lines.append(rule);

  if (!input.entries.isEmpty()) {
    lines.append(khataLr(tr("Date / Type", "তারিখ / ধরন"), tr("Balance", "বাকি"), cols));
    lines.append(rule);
    for (auto it = input.entries.crbegin(); it != input.entries.crend(); ++it) {
      const StatementEntry &entry = *it;
      // Only two types are told apart by name; a type other than these is captioned as an
      // on-account sale.
      QString type;
      if (entry.type == u"refund_credit") {
        type = tr("Refund cr.", "ফেরত জমা");
      } else if (entry.type == u"settlement") {
        type = tr("Payment", "আদায়");
      } else {
        type = tr("On-acct sale", "বাকি বিক্রি");
      }
      // An entry without a readable time is dated at the epoch: no 1970 date on paper.
      const bool dated = entry.at.isValid() && entry.at.toMSecsSinceEpoch() != 0;
      const QString day = dated ? fmtDate(toDhakaFixedOffset(entry.at)) : QStringLiteral("-");
      // Only debt is shown as due: a running balance of -12500 paisa passes 12500 to money, while
      // an advance of +3000 passes 0.
      const qint64 due = entry.runningBalanceMinor < 0 ? -entry.runningBalanceMinor : 0;
      lines.append(khataLr(day + QLatin1Char(' ') + type, money(due), cols));
      const QString reference = sanitizeForEscPos(entry.reference);
      const QString left = QStringLiteral("  ") + (!reference.isEmpty() ? reference
                                                   : entry.isSettlement() ? tr("Paid", "জমা")
                                                                          : tr("Charge", "চার্জ"));
      // The stored sign is dropped because isSettlement() alone picks the printed one; a charge
      // stored as -5000 could otherwise show two minus signs.
      const qint64 magnitude = entry.amountMinor < 0 ? -entry.amountMinor : entry.amountMinor;
      const QString amount = QLatin1String(entry.isSettlement() ? "+" : "-") + money(magnitude);
      lines.append(khataLr(left, amount, cols));
    }
  } else {
    lines.append(khataCenter(tr("No on-account activity", "কোনো লেনদেন নেই"), cols));
  }
  lines.append(doubleRule);
  lines.append(buildKhataClosing(input.balanceMinor, cols, khataLabels(input.languageCode), money));
  lines.append(doubleRule);
  if (input.truncated) lines.append(khataCenter(tr("Recent activity shown", "সাম্প্রতিক লেনদেন দেখানো হয়েছে"), cols));
  lines.append(khataCenter(tr("This is not a tax invoice", "এটি কোনো রসিদ নয়"), cols));
  lines.append({QString(), QString(), QString()});

  ReceiptDoc doc;
  // The width must be the one cols came from, since the lines above are already laid out to that
  // count.
  doc.width = input.width;
  doc.lines = lines;
  return doc;
}

}  // namespace tavro
