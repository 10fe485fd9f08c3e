#include "tavrolinde_mobile/src/state/product_import_rows.h"

#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/uom.h"

namespace tavro {

namespace product_import_rows_detail {

QString importCell(const ImportRow &row, const char *column) {
  return trimText(row.value(QString::fromLatin1(column)));
}

void copyWhenNotEmpty(Json &wire, const ImportRow &row, const char *column) {
  const QString value = importCell(row, column);
  if (!value.isEmpty()) wire[column] = value.toStdString();
}

std::optional<bool> importYesNo(const QString &cell) {
  const QString value = trimText(cell);
  if (value.isEmpty()) return std::nullopt;
  const QString lower = value.toLower();
  return lower == QLatin1String("true") || lower == QLatin1String("1") || lower == QLatin1String("yes");
}

}  // namespace product_import_rows_detail

QString ImportRowIssue::toString() const {
  static const char *const names[] = {"packUnreadable", "priceBoth", "priceMissing"};
  return QStringLiteral("ImportRowIssue(ImportRowIssueCode.%1, %2)")
      .arg(QString::fromLatin1(names[static_cast<int>(code)]), detail.value_or(QStringLiteral("null")));
}

std::optional<qint64> importWholeNumber(const QString &cell) {
  const QString value = trimText(cell);
  qsizetype start = 0;
  if (value.startsWith(QLatin1Char('+')) || value.startsWith(QLatin1Char('-'))) start = 1;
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
  ImportPackFields fields{*spec, buildPackHierarchyJson(spec->piecesPerStrip, spec->stripsPerBox)};
  return fields;
}

QString importPackEcho(const QString &text) {
  const QString trimmed = trimText(text);
  if (trimmed.isEmpty()) return QString();
  const std::optional<ImportPackFields> fields = importPackFieldsFor(trimmed);
  if (!fields) return QStringLiteral("?");
  const PackSpec &spec = fields->spec;
  if (spec.stripsPerBox && spec.piecesPerStrip) {
    return QStringLiteral("%1 (%2×%3)").arg(spec.packSize).arg(*spec.stripsPerBox).arg(*spec.piecesPerStrip);
  }
  return QString::number(spec.packSize);
}

ImportCoercedRow coerceImportRow(const ImportRow &row) {
  using namespace product_import_rows_detail;
  Json wire = Json::object();
  wire["name"] = importCell(row, "name").toStdString();
  for (const char *column : {"sku", "name_bn", "generic_name", "strength"}) copyWhenNotEmpty(wire, row, column);
  QString form = importCell(row, "dosage_form");
  if (form.isEmpty()) form = importCell(row, "form");
  if (!form.isEmpty()) wire["dosage_form"] = form.toStdString();
  for (const char *column : {"manufacturer", "base_uom", "ncd_class"}) copyWhenNotEmpty(wire, row, column);

  const QString pack = importCell(row, "pack_size");
  if (!pack.isEmpty()) {
    const std::optional<ImportPackFields> fields = importPackFieldsFor(pack);
    if (!fields) return ImportRowIssue{ImportRowIssueCode::packUnreadable, pack};
    wire["pack_size"] = fields->spec.packSize;
    if (fields->uomHierarchyJson) wire["uom_hierarchy_json"] = fields->uomHierarchyJson->toStdString();
  }
  if (const auto mrp = importWholeNumber(row.value(QStringLiteral("mrp_minor")))) wire["mrp_minor"] = *mrp;
  const std::optional<qint64> packPrice = importWholeNumber(row.value(QStringLiteral("selling_price_minor")));
  const std::optional<qint64> piecePrice = importWholeNumber(row.value(QStringLiteral("selling_price_per_piece_minor")));
  if (packPrice && piecePrice) return ImportRowIssue{ImportRowIssueCode::priceBoth, std::nullopt};
  if (!packPrice && !piecePrice) return ImportRowIssue{ImportRowIssueCode::priceMissing, std::nullopt};
  if (packPrice) {
    wire["selling_price_minor"] = *packPrice;
  } else {
    wire["selling_price_per_piece_minor"] = *piecePrice;
  }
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
    case ImportRowIssueCode::priceMissing:
      break;
  }
  return bn ? QStringLiteral("দাম: selling_price_minor (পুরো প্যাক) বা selling_price_per_piece_minor (একটি পিস) লাগবে")
            : QStringLiteral("price: needs selling_price_minor (whole pack) or selling_price_per_piece_minor (one piece)");
}

}  // namespace tavro
