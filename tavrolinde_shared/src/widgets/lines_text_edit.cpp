#include "tavrolinde_shared/src/widgets/lines_text_edit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tavro {

LinesTextEdit::LinesTextEdit(int minLines, int maxLines, QWidget *parent, int minHeight)
    : QPlainTextEdit(parent), minLines_(std::max(1, minLines)), maxLines_(std::max(minLines_, maxLines)), minHeight_(minHeight) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    cap();
    fit();
  });
  fit();
}

void LinesTextEdit::setMaxLength(int length) {
  maxLength_ = std::max(0, length);
  cap();
}

void LinesTextEdit::cap() {
  if (maxLength_ <= 0) return;
  const QString text = toPlainText();
  if (text.size() <= maxLength_) return;
  int keep = maxLength_;
  if (keep > 0 && text.at(keep - 1).isHighSurrogate()) --keep;
  QTextCursor cursor(document());
  cursor.setPosition(keep);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();  // hears textChanged again, now within the cap
}

int LinesTextEdit::contentLines() const {
  int lines = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    // A block not laid out yet (the field not shown) counts as the one line it at least takes.
    lines += std::max(1, block.layout() ? block.layout()->lineCount() : 1);
  }
  return std::max(1, lines);
}

int LinesTextEdit::lineHeight() const {
  QTextLayout probe(QStringLiteral("Ag \u0985\u09BF"), font());
  probe.beginLayout();
  QTextLine line = probe.createLine();
  line.setLineWidth(10000);
  probe.endLayout();
  const int laid = int(std::ceil(line.height() + std::max<qreal>(0, line.leading())));
  return std::max(QFontMetrics(font()).lineSpacing(), laid);
}

void LinesTextEdit::fit() {
  if (fitting_) return;
  fitting_ = true;
  const int lines = contentLines();
  const int shown = std::clamp(lines, minLines_, maxLines_);
  // What the field's border and padding take: measured once shown (the style sheet's box is known then),
  // else the margins the style sheet gives.
  const QMargins inner = contentsMargins() + viewportMargins();
  const int chrome = isVisible() ? height() - viewport()->height() : inner.top() + inner.bottom();
  const int content = shown * lineHeight() + int(std::ceil(document()->documentMargin() * 2)) + 2;
  const int height = std::max(minHeight_, content + chrome);
  if (this->height() != height || minimumHeight() != height || maximumHeight() != height) setFixedHeight(height);
  // A scroll bar only for text beyond the lines the field may grow to.
  setVerticalScrollBarPolicy(lines > maxLines_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  fitting_ = false;
}

void LinesTextEdit::resizeEvent(QResizeEvent *event) {
  QPlainTextEdit::resizeEvent(event);
  // A new width wraps the text again.
  if (event->size().width() != event->oldSize().width()) fit();
}

void LinesTextEdit::changeEvent(QEvent *event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) fit();
}

void LinesTextEdit::showEvent(QShowEvent *event) {
  QPlainTextEdit::showEvent(event);
  fit();
}

}  // namespace tavro
