/*
 * Turns a signed balance and the amount of one sale into labelled rows, then into text lines for a
 * given column count. buildKhataRows decides which rows appear and what they say; buildKhataBlock
 * calls it and adds only rules, title and layout, so both show the same figures. buildKhataClosing
 * takes a bare balance and picks its label and stamp by the same sign test. Amounts become text
 * through the money callback, which must be callable; the label, not the number, tells due from
 * advance.
 */
#include "tavrolinde_mobile/src/pos/khata_rows.h"

#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace khata_rows_detail {

bool isBengaliCode(const QString &languageCode) { return languageCode.startsWith(QLatin1String("bn")); }

}  // namespace khata_rows_detail

KhataLabels khataLabels(const QString &languageCode) {
  // Both lists fill KhataLabels by position, so a field added or moved in the struct must be added
  // or moved in both.
  if (khata_rows_detail::isBengaliCode(languageCode)) {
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
    // unknown leaves the switch for the last line, which also answers for a value outside the
    // enum.
    case KhataRowKind::unknown: break;
  }
  return QStringLiteral("KhataRowKind.unknown");
}

QList<KhataRow> buildKhataRows(const std::optional<QString> &asOfText, std::optional<qint64> balanceAfterMinor,
                               qint64 chargedMinor, const KhataLabels &labels, const KhataMoneyText &money,
                               bool enabled) {
  if (!enabled || chargedMinor < 1) return {};
  // A missing balance must not be read as zero, which would print the settled stamp; this one row
  // replaces all figures.
  if (!balanceAfterMinor) return {KhataRow{KhataRowKind::unknown, labels.unconfirmed, std::nullopt, QString(), false}};
  const qint64 after = *balanceAfterMinor;
  // The earlier balance is derived, not passed in: a sale of 500 that leaves -700 gives 500 - 700
  // = -200, so the rows read previous due 200, +500, closing due 700.
  const qint64 before = chargedMinor + after;
  QList<KhataRow> rows;
  // Zero falls on this side, so an account that stood at zero shows a previous due of zero, not an
  // advance.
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
    // The value is tested before the kind; the as-of and unconfirmed rows have no value and are no
    // stamp, so they reach the last branch.
    if (row.value) {
      entries.append(khataLr(row.label, row.sign + *row.value, cols));
    } else if (row.kind == KhataRowKind::stamp) {
      entries.append(khataCenter(row.label, cols));
    } else {
      entries.append(khataWrap(row.label, cols));
    }
  }
  QStringList out;
  // An entry may hold line breaks, so it is split here and each returned item is one line.
  for (const QString &entry : entries) out.append(entry.split(QLatin1Char('\n')));
  return out;
}

QStringList buildKhataClosing(qint64 balanceMinor, int cols, const KhataLabels &labels, const KhataMoneyText &money) {
  // A balance of -700 gives a due line of 700 with its stamp, 0 a zero balance with the settled
  // stamp, and 300 an advance line without a stamp.
  if (balanceMinor < 0) {
    return {khataLr(labels.closingDue, money(-balanceMinor), cols), khataCenter(labels.dueStamp, cols)};
  }
  if (balanceMinor > 0) return {khataLr(labels.inAdvance, money(balanceMinor), cols)};
  return {khataLr(labels.balance, money(0), cols), khataCenter(labels.settledStamp, cols)};
}

}  // namespace tavro
