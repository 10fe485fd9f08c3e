/*
 * Turns free text into a list of headings, paragraphs and bullets. The text is trimmed, cut into
 * blocks at blank lines, and each block's lines are read once in order. A bullet or a heading
 * becomes a segment at once, while other lines wait in a buffer that a bullet or the block's end
 * flushes into one paragraph.
 */
#include "tavrolinde_shared/src/widgets/description_parse.h"

#include "tavrolinde_shared/src/utils/text.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavro::description_detail {

namespace {

constexpr qsizetype kHeadingMaxLength = 48;

void flushParagraphInto(QList<Seg> &segments, QStringList &buffer) {
  if (buffer.isEmpty()) return;
  segments.append(Seg{SegKind::paragraph, buffer.join(QLatin1Char(' '))});
  buffer.clear();
}

}  // namespace

std::optional<QStringView> bulletMarkerOf(QStringView line) {
  if (line.startsWith(QChar(0x2022))) return line.mid(1);
  for (const QChar marker : {QChar(0x2013), QChar(u'-'), QChar(u'*')}) {
    if (!line.startsWith(marker)) continue;
    // A lone marker is tested first because at(1) needs a second character. "- 5" is a bullet,
    // "-5" is ordinary text.
    if (line.size() == 1) return line.mid(1);
    const QChar next = line.at(1);
    if (next == u' ' || next == u'\t') return line.mid(1);
  }
  return std::nullopt;
}

bool endsSentence(QStringView line) {
  if (line.isEmpty()) return false;
  const QChar last = line.back();
  return last == u'.' || last == QChar(0x0964) || last == u'!' || last == u'?' || last == u':';
}

QList<Seg> parseDescription(const QString &text) {
  static const QRegularExpression blankLine(QStringLiteral("\n[ \t]*\n"));
  QList<Seg> segments;
  const QString whole = trimText(text);
  if (whole.isEmpty()) return segments;

  for (const QString &block : whole.split(blankLine)) {
    QStringList lines;
    for (const QString &raw : block.split(QLatin1Char('\n'))) {
      QString line = trimText(raw);
      if (!line.isEmpty()) lines.append(std::move(line));
    }
    QStringList buffer;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      const QString &line = lines.at(i);
      if (const auto rest = bulletMarkerOf(line)) {
        flushParagraphInto(segments, buffer);
        segments.append(Seg{SegKind::bullet, trimText(*rest)});
      } else if (buffer.isEmpty() && line.size() < kHeadingMaxLength && !endsSentence(line) &&
                 i + 1 < lines.size()) {
        // The buffer stays empty here, so titles can follow each other: "Sizes", "Small", "Large"
        // gives two headings and then a paragraph, as the last line has nothing after it.
        segments.append(Seg{SegKind::heading, line});
      } else {
        buffer.append(line);
      }
    }
    flushParagraphInto(segments, buffer);
  }
  return segments;
}

}  // namespace tavro::description_detail
