/*
 * Builds the layout blocks and text lines that the A4 documents are put together from. Optional
 * shop fields pass through trimmedOrEmpty first, so a missing field and a blank one both drop
 * their line. The statutory line is made in one place and feeds both the block header and the
 * plain-text header, which keeps their numbers and labels alike. Nothing here holds state.
 */
#include "tavrolinde_mobile/src/hardware/pdf/a4_blocks.h"

#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro::pdf {

// The columns share the width 2 : 3, so a 500 pt table gives the key 200 pt and the value 300 pt.
BlockPtr kvTable(const QList<KeyValue> &rows) {
  QList<TableRow> tableRows;
  for (const KeyValue &kv : rows) {
    tableRows.append(TableRow{{padded(text(kv.first, style(10, false, palette::secondary)), 2, 5, 2, 5),
                               padded(text(kv.second, style(10, true), Align::end), 2, 5, 2, 5)},
                              std::nullopt});
  }
  TableStyle tableStyle;
  tableStyle.rowRuleWidth = 0.5;
  tableStyle.rowRuleColor = palette::rule;
  return table({2, 3}, std::nullopt, tableRows, tableStyle);
}

// Both gaps sit inside the kept block, so the spacing moves with the heading when it goes to the
// next page with what follows.
BlockPtr sectionHeading(const QString &heading) {
  return keepWithNext(column({gap(16), text(heading, style(11, true, QColor(0, 0, 0), 0.5)), gap(4)}));
}

// The flexible spaces centre the line: (200 - 180) / 2 leaves 10 pt on each side.
BlockPtr sigLine(const QString &caption) {
  BoxStyle lineBox;
  lineBox.width = 180;
  const BlockPtr line = box(rule(0.7, QColor(0, 0, 0)), lineBox);
  BoxStyle columnBox;
  columnBox.width = 200;
  return box(column({row({flexSpace(), fixedItem(line, 180), flexSpace()}), gap(3),
                     text(caption, style(9), Align::center)}),
             columnBox);
}

// The row needs at least 400 pt. On an A4 page 595 pt wide with 40 pt margins, 515 pt remain, so
// 115 pt lie between the two columns.
BlockPtr sigLineRow(const QString &left, const QString &right) {
  return row({fixedItem(sigLine(left), 200), flexSpace(), fixedItem(sigLine(right), 200)});
}

BlockPtr divider() { return rule(0.5, palette::grid, 18); }

BlockPtr centredShopHeader(const QString &name, const std::optional<QString> &address,
                           const std::optional<QString> &bin, const std::optional<QString> &tin, bool bengali) {
  QList<BlockPtr> blocks;
  const QString shop = trimText(name);
  if (!shop.isEmpty()) blocks.append(text(shop, style(18, true), Align::center));
  const QString place = trimmedOrEmpty(address);
  if (!place.isEmpty()) blocks.append(text(place, style(9), Align::center));
  const QString ids = statutoryLine(bin, tin, bengali, QStringLiteral("   "));
  if (!ids.isEmpty()) blocks.append(text(ids, style(9, false, palette::secondary), Align::center));
  return column(blocks);
}

QString statutoryLine(const std::optional<QString> &bin, const std::optional<QString> &tin, bool bengali,
                      const QString &separator) {
  const QString b = trimmedOrEmpty(bin);
  const QString t = trimmedOrEmpty(tin);
  const bool binOk = isPrintableStatutoryId(b);
  const bool tinOk = isPrintableStatutoryId(t);
  // A number that is not printable counts as missing. With only the BIN printable the line still
  // names both, the TIN as "-"; with neither there is no line at all.
  if (!binOk && !tinOk) return {};
  return (bengali ? QStringLiteral("বিআইএন") : QStringLiteral("BIN")) + QStringLiteral(": ") +
         (binOk ? b : QStringLiteral("-")) + separator + (bengali ? QStringLiteral("টিআইএন") : QStringLiteral("TIN")) +
         QStringLiteral(": ") + (tinOk ? t : QStringLiteral("-"));
}

QStringList shopHeaderLines(const QString &name, const std::optional<QString> &address,
                            const std::optional<QString> &bin, const std::optional<QString> &tin, bool bengali,
                            const QString &separator) {
  QStringList lines;
  const QString shop = trimText(name);
  if (!shop.isEmpty()) lines.append(shop);
  const QString place = trimmedOrEmpty(address);
  if (!place.isEmpty()) lines.append(place);
  const QString ids = statutoryLine(bin, tin, bengali, separator);
  if (!ids.isEmpty()) lines.append(ids);
  return lines;
}

// Date and time are both read from the converted value, so they agree around midnight: 20:30 UTC
// on 9 March gives 02:30 on 10 March.
QString dhakaDateTimeText(const QDateTime &instant) {
  const QDateTime dhaka = receipt_layout::toDhaka(instant);
  return receipt_layout::fmtDate(dhaka) + QLatin1Char(' ') + receipt_layout::fmtTime(dhaka);
}

QString dhakaDateText(const QDateTime &instant) { return receipt_layout::fmtDate(receipt_layout::toDhaka(instant)); }

QString trimmedOrEmpty(const std::optional<QString> &value) { return value ? trimText(*value) : QString(); }

}  // namespace tavro::pdf
