/*
 * Turns the text cells of a row into the JSON object to send, or into the first issue that stops
 * it. coerceImportRow works in a fixed order: text columns, pack, money cells, the choice of
 * price, then the optional number and flags. The order matters, because the piece price check
 * multiplies by the pack size written earlier. coerceImportRows runs this over a list and
 * separates wire rows from issues, and importRowIssueText later words an issue from the code,
 * column and cell it carries.
 */
#include "tavrolinde_mobile/src/state/product_import_rows.h"

#include "tavrolinde_mobile/src/state/product_money.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/uom.h"

#include <algorithm>
#include <utility>

namespace tavro {

namespace product_import_rows_detail {

QString importCell(const ImportRow &row, const char *column) {
  // A column the file does not have reads as empty text, so callers treat an absent column and a
  // blank cell alike.
  return trimText(row.value(QString::fromLatin1(column)));
}

void copyWhenNotEmpty(Json &wire, const ImportRow &row, const char *column) {
  const QString value = importCell(row, column);
  // A blank cell leaves the key out instead of sending an empty string.
  if (!value.isEmpty()) wire[column] = value.toStdString();
}

std::optional<bool> importYesNo(const QString &cell) {
  const QString value = trimText(cell);
  // Blank is kept apart from false, so the caller can leave the key out. Any other text that is
  // not true, 1 or yes gives false, "no" and "0" included.
  if (value.isEmpty()) return std::nullopt;
  const QString lower = value.toLower();
  return lower == QLatin1String("true") || lower == QLatin1String("1") || lower == QLatin1String("yes");
}

// The digits of a money cell in ASCII, its grouping commas gone, trimmed.
QString foldedMoneyText(const QString &cell) {
  QString folded;
  folded.reserve(cell.size());
  for (const QChar c : cell) {
    const char16_t u = c.unicode();
    // Commas are dropped wherever they stand, so "1,10,000" and "110,000" both become 110000.
    if (u == u',') continue;
    // Bengali digits are contiguous in Unicode, so the offset from U+09E6 is the digit's value:
    // U+09E7 becomes '1'.
    folded.append(u >= 0x09E6 && u <= 0x09EF ? QChar(char16_t(u'0' + (u - 0x09E6))) : c);
  }
  return trimText(folded);
}

// A read money cell: its digits without leading zeros and the power of ten they are scaled by.
struct ScaledDigits {
  bool negative = false;
  // Empty when the amount is zero, since leading zeros are removed. The value is these digits
  // times ten to the scale: "11.50" is held as 1150 with scale -2.
  QString digits;
  qint64 scale = 0;
};

// Sign, digits with at most one point, an optional exponent; none for any other text.
std::optional<ScaledDigits> scaledDigits(const QString &text) {
  ScaledDigits read;
  qsizetype i = 0;
  const qsizetype n = text.size();
  if (i < n && (text[i] == u'+' || text[i] == u'-')) read.negative = text[i++] == u'-';
  QString fraction;
  bool point = false;
  bool anyDigit = false;
  // Stops at the first character that is neither a digit nor the first point. If that character
  // does not begin an exponent, the end-of-text check further down refuses the cell, as with
  // "1.2.3" or "12tk".
  for (; i < n; ++i) {
    const QChar c = text[i];
    if (c == u'.' && !point) {
      point = true;
    } else if (c >= u'0' && c <= u'9') {
      anyDigit = true;
      (point ? fraction : read.digits).append(c);
    } else {
      break;
    }
  }
  // Catches a lone sign or point, while ".5" and "5." pass.
  if (!anyDigit) return std::nullopt;
  qint64 exponent = 0;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    ++i;
    bool exponentNegative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) exponentNegative = text[i++] == u'-';
    // An exponent needs a digit, so "1e" and "1e+" are refused.
    if (i == n) return std::nullopt;
    for (; i < n; ++i) {
      if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
      // Far past any amount either way; saturating keeps the arithmetic below in range.
      exponent = std::min<qint64>(exponent * 10 + (text[i].unicode() - u'0'), 1'000'000);
    }
    if (exponentNegative) exponent = -exponent;
  }
  if (i != n) return std::nullopt;
  read.digits += fraction;
  // Each fraction digit joined to the whole part lowers the scale by one. "1.1e3" becomes digits
  // 11 with scale 3 - 1 = 2, which is 1100.
  read.scale = exponent - fraction.size();
  qsizetype lead = 0;
  while (lead < read.digits.size() && read.digits[lead] == u'0') ++lead;
  // With the zeros gone, the digit count shows the size of the amount, which the 13-digit test in
  // importMoneyCell relies on. "0.05" ends as 5 with scale -2.
  read.digits = read.digits.mid(lead);
  return read;
}

}  // namespace product_import_rows_detail

ImportMoneyCell importMoneyCell(const QString &cell) {
  using namespace product_import_rows_detail;
  const QString text = foldedMoneyText(cell);
  if (text.isEmpty()) return {};
  std::optional<ScaledDigits> read = scaledDigits(text);
  if (!read) return {std::nullopt, ImportRowIssueCode::moneyUnreadable};
  // Zero is settled before the sign and the scale are looked at, so "-0" and "0e9" are both a
  // plain 0.
  if (read->digits.isEmpty()) return {qint64(0), std::nullopt};
  if (read->negative) return {std::nullopt, ImportRowIssueCode::moneyNegative};
  // Digits scaled below one paisa must all be zeros: paisa are whole.
  while (read->scale < 0 && read->digits.endsWith(u'0')) {
    read->digits.chop(1);
    ++read->scale;
  }
  // "1100.00" arrives as 110000 with scale -2 and loses two zeros, ending as 1100 with scale 0.
  // "11.5" is 115 with scale -1, has no zero to drop and is refused here.
  if (read->scale < 0) return {std::nullopt, ImportRowIssueCode::moneyFraction};
  // The cap has 13 digits: an amount with more is above it, whatever they are.
  if (read->digits.size() + read->scale > 13) return {std::nullopt, ImportRowIssueCode::moneyOverCap};
  // The digit test above keeps the result below ten to the 13th, so neither loop can overflow 64
  // bits, and the second runs at most 12 times.
  qint64 paisa = 0;
  for (const QChar c : std::as_const(read->digits)) paisa = paisa * 10 + (c.unicode() - u'0');
  for (qint64 i = 0; i < read->scale; ++i) paisa *= 10;
  // Still needed after the digit test, because an amount of 13 digits can be above the cap.
  if (paisa > kProductMoneyCapMinor) return {std::nullopt, ImportRowIssueCode::moneyOverCap};
  return {paisa, std::nullopt};
}

QString ImportRowIssue::toString() const {
  // Indexed by the enum's value, so the names must stay in the order of ImportRowIssueCode, with
  // one for each code.
  static const char *const names[] = {"packUnreadable", "priceBoth",    "priceMissing", "moneyUnreadable",
                                      "moneyNegative",  "moneyOverCap", "moneyFraction"};
  return QStringLiteral("ImportRowIssue(ImportRowIssueCode.%1, %2)")
      .arg(QString::fromLatin1(names[static_cast<int>(code)]), detail.value_or(QStringLiteral("null")));
}

std::optional<qint64> importWholeNumber(const QString &cell) {
  const QString value = trimText(cell);
  qsizetype start = 0;
  if (value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'))) start = 1;
  // The sign is skipped for this test but stays in the text that is converted, so "-5" gives -5.
  // "1,000" and "2.5" stop here.
  if (!isAllAsciiDigits(QStringView(value).mid(start))) return std::nullopt;
  bool ok = false;
  // toLongLong takes the leading '+' and refuses what does not fit 64 bits.
  const qint64 number = value.toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return number;
}

std::optional<ImportPackFields> importPackFieldsFor(const QString &text) {
  const QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return std::nullopt;
  std::optional<PackSpec> spec = parsePackSpec(trimmed);
  if (!spec) return std::nullopt;
  // The hierarchy comes from the same parsed spec as the pack size, so the two fields describe one
  // reading of the text.
  ImportPackFields fields{*spec, buildPackHierarchyJson(spec->piecesPerStrip, spec->stripsPerBox)};
  return fields;
}

QString importPackEcho(const QString &text) {
  const QString trimmed = trimText(text);
  // Blank has to be tested here, because importPackFieldsFor gives none for blank and unreadable
  // text alike and the echo tells them apart.
  if (trimmed.isEmpty()) return QString();
  const std::optional<ImportPackFields> fields = importPackFieldsFor(trimmed);
  if (!fields) return QStringLiteral("?");
  const PackSpec &spec = fields->spec;
  // The breakdown needs both counts; with just one of them the total is shown alone.
  if (spec.stripsPerBox && spec.piecesPerStrip) {
    return QStringLiteral("%1 (%2×%3)").arg(spec.packSize).arg(*spec.stripsPerBox).arg(*spec.piecesPerStrip);
  }
  return QString::number(spec.packSize);
}

ImportCoercedRow coerceImportRow(const ImportRow &row) {
  using namespace product_import_rows_detail;
  Json wire = Json::object();
  // Written without the blank test of the other text columns, so the key exists even when the name
  // is empty.
  wire["name"] = importCell(row, "name").toStdString();
  for (const char *column : {"sku", "name_bn", "generic_name", "strength"}) copyWhenNotEmpty(wire, row, column);
  // Two column names are accepted for one key, and a filled dosage_form wins over form.
  QString form = importCell(row, "dosage_form");
  if (form.isEmpty()) form = importCell(row, "form");
  if (!form.isEmpty()) wire["dosage_form"] = form.toStdString();
  for (const char *column : {"manufacturer", "base_uom", "ncd_class"}) copyWhenNotEmpty(wire, row, column);

  const QString pack = importCell(row, "pack_size");
  if (!pack.isEmpty()) {
    const std::optional<ImportPackFields> fields = importPackFieldsFor(pack);
    // A filled pack cell that cannot be read refuses the row. A blank one leaves the key out, and
    // the price check below then counts the pack as 1.
    if (!fields) return ImportRowIssue{ImportRowIssueCode::packUnreadable, pack, std::nullopt};
    wire["pack_size"] = fields->spec.packSize;
    if (fields->uomHierarchyJson) wire["uom_hierarchy_json"] = fields->uomHierarchyJson->toStdString();
  }
  std::optional<qint64> mrp;
  std::optional<qint64> packPrice;
  std::optional<qint64> piecePrice;
  // Each column is paired with the variable it fills. The order also decides which cell is
  // reported when several are bad, since the first refusal returns.
  for (const auto &[column, amount] : {std::pair{"mrp_minor", &mrp}, std::pair{"selling_price_minor", &packPrice},
                                       std::pair{"selling_price_per_piece_minor", &piecePrice}}) {
    const QString cell = importCell(row, column);
    const ImportMoneyCell read = importMoneyCell(cell);
    if (read.refused) return ImportRowIssue{*read.refused, QString::fromLatin1(column), cell};
    *amount = read.paisa;
  }
  // A blank mrp_minor cell is no issue and leaves the key out, although the file must have the
  // column.
  if (mrp) wire["mrp_minor"] = *mrp;
  // Presence is tested, not value: a price of 0 counts as given, so 0 in one column and 110 in the
  // other is still refused as both.
  if (packPrice && piecePrice) return ImportRowIssue{ImportRowIssueCode::priceBoth, std::nullopt, std::nullopt};
  if (!packPrice && !piecePrice) return ImportRowIssue{ImportRowIssueCode::priceMissing, std::nullopt, std::nullopt};
  if (packPrice) {
    wire["selling_price_minor"] = *packPrice;
  } else {
    // The product keeps the pack's price: a piece price that makes it pass the cap is refused as the form
    // refuses it.
    const qint64 packSize = wire.contains("pack_size") ? wire["pack_size"].get<qint64>() : 1;
    qint64 stored = 0;
    // The overflow test runs first, so the product is compared with the cap only when it is exact.
    // A piece price of 110 in a pack of 30 is checked as 3300.
    if (__builtin_mul_overflow(*piecePrice, std::max<qint64>(packSize, 1), &stored) || stored > kProductMoneyCapMinor) {
      return ImportRowIssue{ImportRowIssueCode::moneyOverCap, QStringLiteral("selling_price_per_piece_minor"),
                            importCell(row, "selling_price_per_piece_minor")};
    }
    // The piece price is sent as it was read; the multiplied amount served the check alone.
    wire["selling_price_per_piece_minor"] = *piecePrice;
  }
  // Unlike the money cells, a reorder level that is not a whole number does not refuse the row:
  // "2.5" leaves the key out.
  if (const auto reorder = importWholeNumber(row.value(QStringLiteral("reorder_level")))) wire["reorder_level"] = *reorder;
  if (const auto antibiotic = importYesNo(row.value(QStringLiteral("is_antibiotic")))) wire["is_antibiotic"] = *antibiotic;
  if (const auto rx = importYesNo(row.value(QStringLiteral("rx_required")))) wire["rx_required"] = *rx;
  return wire;
}

ImportCoercedRows coerceImportRows(const QList<ImportRow> &rows) {
  ImportCoercedRows result;
  for (int i = 0; i < rows.size(); ++i) {
    ImportCoercedRow coerced = coerceImportRow(rows.at(i));
    if (auto *issue = std::get_if<ImportRowIssue>(&coerced)) {
      // Issues are keyed by the row's place in the input, while the wire rows close up. If the
      // second of three rows fails, rows holds two entries and issues has the key 1, so a position
      // in rows is not an input index.
      result.issues.insert(i, *issue);
    } else {
      result.rows.append(std::get<Json>(std::move(coerced)));
    }
  }
  return result;
}

QString importRowIssueText(const ImportRowIssue &issue, bool bn) {
  switch (issue.code) {
    case ImportRowIssueCode::packUnreadable: {
      const QString detail = issue.detail.value_or(QString());
      return bn ? QStringLiteral("pack_size: “%1” পড়া গেল না — ইনভয়েসে যেভাবে আছে সেভাবে লিখুন (3x10, 30's, 1 Bot, 100ML)").arg(detail)
                : QStringLiteral("pack_size: can’t read “%1” — write it as on the invoice (3x10, 30's, 1 Bot, 100ML)").arg(detail);
    }
    case ImportRowIssueCode::priceBoth:
      return bn ? QStringLiteral("দাম: এই সারিতে selling_price_minor আর selling_price_per_piece_minor দুটোই আছে — একটি রাখুন")
                : QStringLiteral("price: this row has both selling_price_minor and selling_price_per_piece_minor — keep one");
    // Leaves the switch for the text at the end of the function.
    case ImportRowIssueCode::priceMissing:
      break;
    case ImportRowIssueCode::moneyUnreadable:
    case ImportRowIssueCode::moneyNegative:
    case ImportRowIssueCode::moneyOverCap:
    case ImportRowIssueCode::moneyFraction: {
      // Both values go into one arg call, so a "%2" typed in the file's cell is shown as it is and
      // not taken for a placeholder.
      const QString lead = QStringLiteral("%1: “%2” ").arg(issue.detail.value_or(QString()), issue.cell.value_or(QString()));
      if (issue.code == ImportRowIssueCode::moneyFraction) {
        return lead + (bn ? QStringLiteral("পূর্ণ পয়সা নয় — টাকার কলামগুলো পয়সায় (১০০ টাকা = 10000)")
                          : QStringLiteral("is not a whole number of paisa — money columns are in paisa (") +
                                sessionCurrencySymbol(false) + QStringLiteral(" 100 = 10000)"));
      }
      // Unreadable and negative amounts share one message; the quoted cell in the lead shows which
      // it was.
      return lead + QStringLiteral("— ") +
             (issue.code == ImportRowIssueCode::moneyOverCap ? productMoneyCapMessage(bn) : productPriceNotANumberMessage(bn));
    }
  }
  return bn ? QStringLiteral("দাম: selling_price_minor (পুরো প্যাক) বা selling_price_per_piece_minor (একটি পিস) লাগবে")
            : QStringLiteral("price: needs selling_price_minor (whole pack) or selling_price_per_piece_minor (one piece)");
}

}  // namespace tavro
