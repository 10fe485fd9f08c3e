// What the A4 documents share: the grey palette, the key/value table, the section heading, the signing
// line, the divider, the statutory line of the shop header and the Dhaka date texts.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/pdf_layout.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace tavro::pdf {

namespace palette {
inline const QColor ink{0x1A, 0x1A, 0x1A};
// Address, statutory line, dates and secondary rows ("muted").
inline const QColor secondary{0x61, 0x61, 0x61};
// Column headings, captions and small labels ("faint").
inline const QColor label{0x75, 0x75, 0x75};
// Rules, box borders, table row lines.
inline const QColor rule{0xE0, 0xE0, 0xE0};
// Table heading rows, the QR card, thin lines under body rows.
inline const QColor shade{0xF5, 0xF5, 0xF5};
// Grid lines and dividers.
inline const QColor grid{0xBD, 0xBD, 0xBD};
// Heading rows of the gridded tables.
inline const QColor headerFill{0xEE, 0xEE, 0xEE};
}  // namespace palette

using KeyValue = QPair<QString, QString>;

inline TextStyle style(qreal size, bool bold = false, const QColor &color = QColor(0, 0, 0), qreal letterSpacing = 0,
                       qreal lineSpacing = 0) {
  return TextStyle{size, bold, color, letterSpacing, lineSpacing};
}

// Two columns 2 : 3: the key at 10 pt secondary, the value at 10 pt bold right-aligned, padding 2 / 5, a
// 0.5 pt rule between rows and under the last one.
BlockPtr kvTable(const QList<KeyValue> &rows);
// 11 pt bold, letter spacing 0.5, 16 pt above and 4 below.
BlockPtr sectionHeading(const QString &text);
// A 200 pt column: a 180 pt line of 0.7 pt black, 3 pt, the caption at 9 pt centred.
BlockPtr sigLine(const QString &caption);
// Two signing lines at the left and right edges.
BlockPtr sigLineRow(const QString &left, const QString &right);
// An 18 pt band with a 0.5 pt grey line across.
BlockPtr divider();

// The centred shop header of the claim slip and the buyback voucher, each line only when not empty: the
// trimmed name at 18 pt bold, the trimmed address at 9 pt, the statutory line (three spaces apart) at 9 pt
// secondary.
BlockPtr centredShopHeader(const QString &name, const std::optional<QString> &address,
                           const std::optional<QString> &bin, const std::optional<QString> &tin, bool bengali);

// The header lines of a shop: the trimmed name and address when not empty, then, when the BIN or the TIN is
// printable, "BIN: <bin or ->" `separator` "TIN: <tin or ->" (Bengali labels in Bengali).
QStringList shopHeaderLines(const QString &name, const std::optional<QString> &address,
                            const std::optional<QString> &bin, const std::optional<QString> &tin, bool bengali,
                            const QString &separator);
// Only the statutory line of those; empty when neither number is printable.
QString statutoryLine(const std::optional<QString> &bin, const std::optional<QString> &tin, bool bengali,
                      const QString &separator);

// "2024-03-09 14:05" of an instant in Dhaka time; "2024-03-09" for the date alone.
QString dhakaDateTimeText(const QDateTime &instant);
QString dhakaDateText(const QDateTime &instant);

// The English or the Bengali text of a fixed label.
inline QString bilingual(bool bengali, const char *en, const char *bn) {
  return QString::fromUtf8(bengali ? bn : en);
}

// One entry of a table of wire values and their English and Bengali labels.
struct WireLabel {
  const char *wire;
  const char *en;
  const char *bn;
};
// The label of `value`, or the value itself when the table does not hold it.
template <size_t N>
QString wireLabel(const WireLabel (&table)[N], const QString &value, bool bengali) {
  for (const WireLabel &entry : table) {
    if (value == QLatin1String(entry.wire)) return QString::fromUtf8(bengali ? entry.bn : entry.en);
  }
  return value;
}

// A text with white space at both ends removed; empty for none.
QString trimmedOrEmpty(const std::optional<QString> &text);

}  // namespace tavro::pdf
