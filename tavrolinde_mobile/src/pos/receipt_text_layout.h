// The column work of thermal documents: widths, centring, label-and-value rows and word wrapping in a
// fixed number of columns, and the date, time and VAT-rate texts receipts print. Widths count Unicode code
// points (a Bengali vowel sign is one column, so is a character outside the basic plane); no cut ever
// leaves half a surrogate pair. All digits are ASCII whatever the language.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tavro {

namespace receipt_layout {

// The number of code points.
int displayWidth(QStringView text);

// The first `count` code points of `text`.
QString leftCodePoints(QStringView text, int count);

// (width − text width) / 2 spaces before a text narrower than `width`; otherwise the text unchanged. No
// spaces on the right.
QString center(const QString &text, int width);

// left, spaces, right: exactly `width` columns when left + right + 1 fit; otherwise left, a line feed and
// right padded on the left to `width` UTF-16 units (one entry holding two printed lines).
QString lr(const QString &left, const QString &right, int width);

// key, ":", spaces, value: exactly `width` columns when there is a gap of at least one space; otherwise
// key, ":" and value with no space, cut to `width` code points.
QString kv(const QString &key, const QString &value, int width);

// kv(key, value) when it fits with a gap; otherwise "key: value" word-wrapped to `width` (a name and a phone
// number that do not fit go on in the next line rather than being cut).
QStringList kvWrapped(const QString &key, const QString &value, int width);

// One line kv(label, value) when label + value + 1 fit, else the label and then two spaces and the value.
QStringList labeledRow(const QString &label, const QString &value, int width);

// Word wrap by paragraphs (split at line feeds): each paragraph keeps its leading spaces and tabs as the
// indent of every line it makes, runs of white space collapse, a word longer than the line is cut into
// pieces of exactly the available code points. Width below 1 gives the text unchanged; nothing at all
// gives one empty line.
QStringList wrap(const QString &text, int width);

// "2024-03-05", "09:05", "05-03-2024" of the fields as they stand (pass a value from toDhaka).
QString fmtDate(const QDateTime &time);
QString fmtTime(const QDateTime &time);
QString fmtDateDmy(const QDateTime &time);

// The Dhaka wall-clock reading of an instant through the zone database, seconds kept and milliseconds
// dropped; the instant plus six hours when the zone cannot be found. The result carries the Dhaka fields
// under the UTC time spec, so the machine's own zone never shifts them.
QDateTime toDhaka(const QDateTime &instant, const QByteArray &zoneId = QByteArrayLiteral("Asia/Dhaka"));
// The statement's reading: always the instant in UTC plus six hours.
QDateTime toDhakaFixedOffset(const QDateTime &instant);

// Basis points as a percent: below 1 "0%", whole percents "15%", else two decimals "7.50%".
QString fmtVatRate(qint64 rateBps);

}  // namespace receipt_layout

// The khata forms of the same column functions (the due statement and the khata block use them).
inline QString khataCenter(const QString &text, int width) { return receipt_layout::center(text, width); }
inline QString khataLr(const QString &left, const QString &right, int width) {
  return receipt_layout::lr(left, right, width);
}
// Greedy fill at single spaces, without indent; a word longer than the line stays whole on its own line.
QStringList khataWrap(const QString &text, int width);

}  // namespace tavro
