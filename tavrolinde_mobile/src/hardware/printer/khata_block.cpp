#include "tavrolinde_mobile/src/hardware/printer/khata_block.h"

#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace khata_block_detail {

bool isBengaliCode(const QString &languageCode) { return languageCode.startsWith(QLatin1String("bn")); }

}  // namespace khata_block_detail

KhataLabels khataLabels(const QString &languageCode) {
  if (khata_block_detail::isBengaliCode(languageCode)) {
    return {QStringLiteral("বাকির খাতা"),     QStringLiteral("আগের বাকি"),      QStringLiteral("আগের অগ্রিম"),
            QStringLiteral("এই বিক্রি (খাতা)"), QStringLiteral("মোট বাকি"),       QStringLiteral("*** বাকি আছে ***"),
            QStringLiteral("অগ্রিম জমা"),      QStringLiteral("বকেয়া"),          QStringLiteral("পরিশোধিত"),
            QStringLiteral("হিসাব সময়"),
            QStringLiteral("খাতার ব্যালেন্স নিশ্চিত হয়নি — বিবরণী চেয়ে নিন")};
  }
  return {QStringLiteral("KHATA (DUE ACCOUNT)"),
          QStringLiteral("Previous due"),
          QStringLiteral("Advance before"),
          QStringLiteral("This sale (khata)"),
          QStringLiteral("CLOSING DUE"),
          QStringLiteral("*** DUE ***"),
          QStringLiteral("IN ADVANCE"),
          QStringLiteral("BALANCE"),
          QStringLiteral("SETTLED"),
          QStringLiteral("as of"),
          QStringLiteral("Khata balance not confirmed - ask for a statement")};
}

QString toString(KhataRowKind kind) {
  switch (kind) {
    case KhataRowKind::opening: return QStringLiteral("KhataRowKind.opening");
    case KhataRowKind::charge: return QStringLiteral("KhataRowKind.charge");
    case KhataRowKind::closing: return QStringLiteral("KhataRowKind.closing");
    case KhataRowKind::asOf: return QStringLiteral("KhataRowKind.asOf");
    case KhataRowKind::stamp: return QStringLiteral("KhataRowKind.stamp");
    case KhataRowKind::unknown: break;
  }
  return QStringLiteral("KhataRowKind.unknown");
}

QList<KhataRow> buildKhataRows(const std::optional<QString> &asOfText, std::optional<qint64> balanceAfterMinor,
                               qint64 chargedMinor, const KhataLabels &labels, const KhataMoneyText &money,
                               bool enabled) {
  if (!enabled || chargedMinor < 1) return {};
  if (!balanceAfterMinor) return {KhataRow{KhataRowKind::unknown, labels.unconfirmed, std::nullopt, QString(), false}};
  const qint64 after = *balanceAfterMinor;
  const qint64 before = chargedMinor + after;
  QList<KhataRow> rows;
  if (before < 1) {
    rows.append({KhataRowKind::opening, labels.previousDue, money(before < 0 ? -before : 0), QString(), false});
  } else {
    rows.append({KhataRowKind::opening, labels.advanceBefore, money(before), QString(), false});
  }
  rows.append({KhataRowKind::charge, labels.thisSale, money(chargedMinor), QStringLiteral("+"), false});
  if (after < 0) {
    rows.append({KhataRowKind::closing, labels.closingDue, money(-after), QString(), true});
    rows.append({KhataRowKind::stamp, labels.dueStamp, std::nullopt, QString(), false});
  } else if (after == 0) {
    rows.append({KhataRowKind::closing, labels.balance, money(0), QString(), true});
    rows.append({KhataRowKind::stamp, labels.settledStamp, std::nullopt, QString(), false});
  } else {
    rows.append({KhataRowKind::closing, labels.inAdvance, money(after), QString(), true});
  }
  const QString asOf = asOfText ? trimText(*asOfText) : QString();
  if (!asOf.isEmpty()) {
    rows.append({KhataRowKind::asOf, labels.asOf + QLatin1Char(' ') + asOf, std::nullopt, QString(), false});
  }
  return rows;
}

QStringList buildKhataBlock(const std::optional<QString> &asOfText, std::optional<qint64> balanceAfterMinor,
                            qint64 chargedMinor, int cols, bool enabled, const KhataLabels &labels,
                            const KhataMoneyText &money) {
  const QList<KhataRow> rows = buildKhataRows(asOfText, balanceAfterMinor, chargedMinor, labels, money, enabled);
  if (rows.isEmpty()) return {};
  QStringList entries{QString(cols, QLatin1Char('-')), labels.title};
  for (const KhataRow &row : rows) {
    if (row.kind == KhataRowKind::closing) entries.append(QString(cols, QLatin1Char('=')));
    if (row.value) {
      entries.append(khataLr(row.label, row.sign + *row.value, cols));
    } else if (row.kind == KhataRowKind::stamp) {
      entries.append(khataCenter(row.label, cols));
    } else {
      entries.append(khataWrap(row.label, cols));
    }
  }
  QStringList out;
  for (const QString &entry : entries) out.append(entry.split(QLatin1Char('\n')));
  return out;
}

QStringList buildKhataClosing(qint64 balanceMinor, int cols, const KhataLabels &labels, const KhataMoneyText &money) {
  if (balanceMinor < 0) {
    return {khataLr(labels.closingDue, money(-balanceMinor), cols), khataCenter(labels.dueStamp, cols)};
  }
  if (balanceMinor > 0) return {khataLr(labels.inAdvance, money(balanceMinor), cols)};
  return {khataLr(labels.balance, money(0), cols), khataCenter(labels.settledStamp, cols)};
}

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
  const QString bin = sanitizeForEscPos(trimText(input.bin));
  const QString tin = sanitizeForEscPos(trimText(input.tin));
  if (isPrintableStatutoryId(bin)) lines.append(kv(tr("BIN", "বিআইএন"), bin, cols));
  if (isPrintableStatutoryId(tin)) lines.append(kv(tr("TIN", "টিআইএন"), tin, cols));
  const QString customer = sanitizeForEscPos(input.customerName);
  if (!customer.isEmpty()) lines.append(kv(tr("Customer", "গ্রাহক"), customer, cols));
  const QString phone = sanitizeForEscPos(input.phone);
  if (!phone.isEmpty()) lines.append(kv(tr("Phone", "মোবাইল"), phone, cols));
  const QDateTime t = toDhakaFixedOffset(input.now);
  lines.append(kv(tr("Date", "তারিখ"), fmtDate(t), cols));
  lines.append(kv(tr("Time", "সময়"), fmtTime(t), cols));
  lines.append(rule);

  if (!input.entries.isEmpty()) {
    lines.append(khataLr(tr("Date / Type", "তারিখ / ধরন"), tr("Balance", "বাকি"), cols));
    lines.append(rule);
    for (auto it = input.entries.crbegin(); it != input.entries.crend(); ++it) {
      const StatementEntry &entry = *it;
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
      const qint64 due = entry.runningBalanceMinor < 0 ? -entry.runningBalanceMinor : 0;
      lines.append(khataLr(day + QLatin1Char(' ') + type, money(due), cols));
      const QString reference = sanitizeForEscPos(entry.reference);
      const QString left = QStringLiteral("  ") + (!reference.isEmpty() ? reference
                                                   : entry.isSettlement() ? tr("Paid", "জমা")
                                                                          : tr("Charge", "চার্জ"));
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
  doc.width = input.width;
  doc.lines = lines;
  return doc;
}

}  // namespace tavro
