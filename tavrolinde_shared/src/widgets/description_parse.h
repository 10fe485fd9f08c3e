// The small line grammar of product descriptions: paragraphs split by blank lines, short title lines, and
// bulleted lists written with "•", "–", "-" or "*". Descriptions are typed by people or pasted from
// catalogues, so the grammar is forgiving and never fails: any text gives a list of segments.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tavro::description_detail {

// In this order.
enum class SegKind { heading, paragraph, bullet };

struct Seg {
  SegKind kind;
  QString text;

  bool operator==(const Seg &) const = default;
};

// The text after the bullet marker (untrimmed) when the line is a bullet; none otherwise. The line is
// expected trimmed. "•" makes a bullet whatever follows it; "–", "-" and "*" only when they are the whole
// line or are followed by a space or a tab.
std::optional<QStringView> bulletMarkerOf(QStringView line);

// The line ends in ".", "।", "!", "?" or ":".
bool endsSentence(QStringView line);

// Blocks at blank lines ("\n[ \t]*\n"), lines trimmed and empty ones dropped; a short line (under 48 UTF-16
// units) that opens a paragraph, ends in no sentence mark and is followed by another line of its block is
// a heading; other lines gather into paragraphs joined by single spaces.
QList<Seg> parseDescription(const QString &text);

}  // namespace tavro::description_detail
