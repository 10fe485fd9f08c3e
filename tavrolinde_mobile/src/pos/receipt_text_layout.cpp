/*
 * Lays out text in a fixed number of columns and formats the dates, times and rates that go into
 * it. The row builders measure with displayWidth and cut with leftCodePoints, so measuring and
 * cutting agree on what a column is. Rows that do not fit are cut, split in two or passed to wrap,
 * depending on the builder. The time functions first turn an instant into Dhaka clock fields,
 * which the formatters then print without any further conversion.
 */
#include "tavrolinde_mobile/src/pos/receipt_text_layout.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QTimeZone>

namespace tavro {

namespace receipt_layout {

int displayWidth(QStringView text) {
  int count = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair moves the index by two but counts once; an unpaired half counts as one.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    ++count;
  }
  return count;
}

QString leftCodePoints(QStringView text, int count) {
  qsizetype i = 0;
  // A count of zero or less takes nothing and gives an empty text.
  for (int taken = 0; taken < count && i < text.size(); ++taken) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    ++i;
  }
  return text.left(i).toString();
}

QString center(const QString &text, int width) {
  const int w = displayWidth(text);
  if (w >= width) return text;
  // Integer division puts the odd column on the right: a 5-column text in 10 columns gets 2 spaces
  // in front.
  return QString((width - w) / 2, QLatin1Char(' ')) + text;
}

QString lr(const QString &left, const QString &right, int width) {
  const int l = displayWidth(left);
  const int r = displayWidth(right);
  // The extra 1 guarantees a space between the two. "Total" and "120.00" in 32 columns leave 32 −
  // 5 − 6 = 21 spaces.
  if (l + r + 1 <= width) return left + QString(width - l - r, QLatin1Char(' ')) + right;
  // Only padding is added here: a right text already longer than the width is not cut.
  return left + QLatin1Char('\n') + right.rightJustified(width, QLatin1Char(' '));
}

QString kv(const QString &key, const QString &value, int width) {
  // The 1 is the colon. "VAT" and "15.00" in 12 columns leave 12 − 3 − 5 − 1 = 3 spaces.
  const int gap = width - displayWidth(key) - displayWidth(value) - 1;
  if (gap > 0) return key + QLatin1Char(':') + QString(gap, QLatin1Char(' ')) + value;
  return leftCodePoints(QString(key + QLatin1Char(':') + value), qMax(0, width));
}

QStringList kvWrapped(const QString &key, const QString &value, int width) {
  // The same gap test as in kv, so kv does not reach its cutting branch from here.
  if (width - displayWidth(key) - displayWidth(value) - 1 > 0) return {kv(key, value, width)};
  return wrap(key + QStringLiteral(": ") + value, width);
}

QStringList labeledRow(const QString &label, const QString &value, int width) {
  // This test also lets a gap of 0 through. A label of 4 and a value of 5 in 10 columns then take
  // kv's cutting branch, which yields exactly 10 columns and loses nothing.
  if (displayWidth(label) + displayWidth(value) + 1 <= width) return {kv(label, value, width)};
  return {label, QStringLiteral("  ") + value};
}

QStringList wrap(const QString &text, int width) {
  if (width < 1) return {text};
  QStringList out;
  for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
    qsizetype indentLength = 0;
    while (indentLength < paragraph.size() &&
           (paragraph[indentLength] == QLatin1Char(' ') || paragraph[indentLength] == QLatin1Char('\t'))) {
      ++indentLength;
    }
    const QString indent = paragraph.left(indentLength);
    const int available = width - int(indentLength);
    // An indent that leaves one column or less gives no room to wrap, so the paragraph goes out as
    // it is, even if it is too wide.
    if (available <= 1) {
      out.append(paragraph);
      continue;
    }
    QStringList words;
    QString word;
    for (const QChar c : paragraph) {
      // The leading indent is dropped here with the other white space and put back in front of
      // each output line.
      if (isUnicodeWhiteSpace(c.unicode())) {
        if (!word.isEmpty()) words.append(word);
        word.clear();
      } else {
        word.append(c);
      }
    }
    if (!word.isEmpty()) words.append(word);

    QString current;
    for (QString w : words) {
      // The line in progress is flushed first, so a long word starts on a line of its own. With 10
      // columns free, a 23-column word gives two full lines, and its last 3 columns can share a
      // line with the next word.
      while (displayWidth(w) > available) {
        if (!current.isEmpty()) {
          out.append(indent + current);
          current.clear();
        }
        const QString piece = leftCodePoints(w, available);
        out.append(indent + piece);
        // The piece's size is in UTF-16 units, as mid expects, so the rest begins exactly where
        // the piece ended.
        w = w.mid(piece.size());
      }
      if (!current.isEmpty()) {
        if (displayWidth(current) + 1 + displayWidth(w) <= available) {
          current += QLatin1Char(' ') + w;
          continue;
        }
        out.append(indent + current);
      }
      current = w;
    }
    // A paragraph without words adds no line, so blank lines between paragraphs disappear once the
    // width is 2 or more.
    if (!current.isEmpty()) out.append(indent + current);
  }
  if (out.isEmpty()) out.append(QString());
  return out;
}

QString fmtDate(const QDateTime &time) {
  const QDate d = time.date();
  return QStringLiteral("%1-%2-%3")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString fmtTime(const QDateTime &time) {
  const QTime t = time.time();
  return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString fmtDateDmy(const QDateTime &time) {
  const QDate d = time.date();
  return QStringLiteral("%1-%2-%3")
      .arg(d.day(), 2, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.year(), 4, 10, QLatin1Char('0'));
}

namespace {
// UTC has no daylight-saving jumps, so adding days to the result keeps its clock time.
QDateTime wallFieldsAsUtc(const QDate &date, const QTime &time) {
  return QDateTime(date, QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
}
}  // namespace

QDateTime toDhaka(const QDateTime &instant, const QByteArray &zoneId) {
  const QTimeZone zone(zoneId);
  if (!zone.isValid() || !instant.isValid()) return toDhakaFixedOffset(instant);
  const QDateTime local = instant.toTimeZone(zone);
  return wallFieldsAsUtc(local.date(), local.time());
}

QDateTime toDhakaFixedOffset(const QDateTime &instant) {
  // The shift may cross midnight: 20:30 UTC on 31 December reads 02:30 on 1 January.
  const QDateTime shifted = instant.toUTC().addSecs(6 * 3600);
  return wallFieldsAsUtc(shifted.date(), shifted.time());
}

QString fmtVatRate(qint64 rateBps) {
  if (rateBps < 1) return QStringLiteral("0%");
  if (rateBps % 100 == 0) return QString::number(rateBps / 100) + QLatin1Char('%');
  // The remainder is padded to two digits so that 1505 reads "15.05%" and not "15.5%".
  return QStringLiteral("%1.%2%").arg(rateBps / 100).arg(rateBps % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace receipt_layout

// Unlike wrap, it splits at spaces only, so a line feed stays inside its word, and a text without
// words gives an empty list rather than one blank line.
QStringList khataWrap(const QString &text, int width) {
  QStringList out;
  QString current;
  for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (current.isEmpty()) {
      current = word;
    } else if (receipt_layout::displayWidth(current) + 1 + receipt_layout::displayWidth(word) > width) {
      out.append(current);
      current = word;
    } else {
      current += QLatin1Char(' ') + word;
    }
  }
  if (!current.isEmpty()) out.append(current);
  return out;
}

}  // namespace tavro
