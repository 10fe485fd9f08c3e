/*
 * Builds CSV text in layers: a typed value becomes its text, any text that is not a number gets
 * the formula guard and then the quoting, cells are joined into lines, and lines into a document.
 * Both document forms share the same cell path, so a change to csvCell reaches them both. Nothing
 * is kept between calls, and the text becomes bytes only in csvBytes.
 */
#include "tavrolinde_mobile/src/util/csv.h"

#include "tavrolinde_mobile/src/util/well_formed_utf16.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QMetaType>

namespace tavro {

namespace csv_detail {

QString decimalText(const CsvDecimal &number) {
  if (number.decimals <= 0) return QString::number(number.units);
  // 10^18 is the largest power of ten a qint64 holds, so `decimals` must not exceed 18.
  qint64 scale = 1;
  for (int i = 0; i < number.decimals; ++i) scale *= 10;
  // Unsigned, so the lowest qint64 has a magnitude too.
  const quint64 magnitude = number.units < 0 ? 0 - quint64(number.units) : quint64(number.units);
  // The sign is written apart because a whole part of zero would lose it, and the remainder is
  // padded to the full count of decimals. With -5 units and 2 decimals the scale is 100, so "-",
  // "0" and "05" make "-0.05".
  return (number.units < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / quint64(scale)) + u'.' +
         QStringLiteral("%1").arg(magnitude % quint64(scale), number.decimals, 10, QLatin1Char('0'));
}

bool isNumber(const QVariant &value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      // CsvDecimal gets its type id at run time, so it cannot be a case label above.
      return value.metaType() == QMetaType::fromType<CsvDecimal>();
  }
}

QString valueText(const QVariant &value) {
  if (!value.isValid() || value.isNull()) return QString();
  if (value.metaType() == QMetaType::fromType<CsvDecimal>()) return decimalText(value.value<CsvDecimal>());
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
      return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::Float:
      return QString::number(double(value.toFloat()), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
      return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
      return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    default:
      return value.toString();
  }
}

bool startsLikeFormula(const QString &text) {
  if (text.isEmpty()) return false;
  switch (text.front().unicode()) {
    case u'\t':
    case u'\r':
    case u'+':
    case u'-':
    case u'=':
    case u'@':
      return true;
    default:
      return false;
  }
}

bool needsQuotes(const QString &text) {
  // Over the raw units: every cell of an export is looked at, and a QChar loop costs calls per unit.
  const auto *const begin = reinterpret_cast<const char16_t *>(text.constData());
  const char16_t *const end = begin + text.size();
  for (const char16_t *at = begin; at != end; ++at) {
    if (*at == u',' || *at == u'"' || *at == u'\n' || *at == u'\r') return true;
  }
  return false;
}

QString joinedCells(const QVariantList &cells) {
  QString line;
  // An empty or null cell still gets its separator, which keeps the columns aligned: three null
  // cells give ",,".
  for (qsizetype i = 0; i < cells.size(); ++i) {
    if (i > 0) line += u',';
    line += csvCell(cells[i]);
  }
  return line;
}

}  // namespace csv_detail

QString neutralizeCsvFormula(const QString &text) {
  return csv_detail::startsLikeFormula(text) ? u'\'' + text : text;
}

QString csvEscape(const QString &text) {
  if (!csv_detail::needsQuotes(text)) return text;
  QString quoted = text;
  // The inner quotes are doubled before the outer pair is added, otherwise the outer pair would be
  // doubled too. The text 5" wide becomes "5"" wide".
  quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

QVariant csvDecimal(qint64 units, int decimals) { return QVariant::fromValue(CsvDecimal{units, decimals}); }

// A null value of a number type skips the number branch and ends as an empty cell. The text =1,2
// first becomes '=1,2 and then "'=1,2".
QString csvCell(const QVariant &value) {
  // A number cannot be a formula, and a guarded one is text a spreadsheet leaves out of its sums.
  if (!value.isNull() && csv_detail::isNumber(value)) return csv_detail::valueText(value);
  // The guard comes before quoting, so the apostrophe ends up inside the quotes.
  return csvEscape(neutralizeCsvFormula(csv_detail::valueText(value)));
}

QString csvDocument(const QVariantList &header, const QList<QVariantList> &rows) {
  QString out(QChar(0xFEFF));
  out += csv_detail::joinedCells(header);
  // The break is written before each row, so a document without rows is the mark and the header
  // alone.
  for (const QVariantList &row : rows) {
    out += QStringLiteral("\r\n");
    out += csv_detail::joinedCells(row);
  }
  return out;
}

QString csvDocumentLf(const QVariantList &header, const QList<QVariantList> &rows) {
  QString out = csv_detail::joinedCells(header) + u'\n';
  for (const QVariantList &row : rows) {
    out += csv_detail::joinedCells(row);
    out += u'\n';
  }
  return out;
}

QByteArray csvBytes(const QString &csv) { return wellFormedUtf16(csv).toUtf8(); }

}  // namespace tavro
