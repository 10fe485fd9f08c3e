// A plain-text label that shapes its text once. QLabel measures and paints through QFontMetrics and
// QPainter::drawText, and each of those shapes the whole text again: its wanted and least sizes try up to five
// widths, each height asked at a new width is one more, and every paint another. For Bengali text, shaping is
// most of what a list row costs when it is made or given a new text. This label keeps one shaped layout per
// text and font, answers the same sizes QLabel would from it and paints it.
//
// Wrapped, it is a word-wrapping QLabel; on one line, an unwrapped QLabel; eliding, one line cut with an
// ellipsis to the width it gets, the whole text in its tooltip. text() stays the whole text in every mode.
#pragma once

#include <QLabel>
#include <QTextLayout>

#include <array>

class QPainter;

namespace tavro {

// The width of `text` on one line in `font`, from the line shaped once for that text and font (the last
// thousand or so are kept: the labels and badges that many rows of a list repeat).
qreal shapedLineWidth(const QString &text, const QFont &font);
// The size a label of that one line asks for (its width and height rounded up), from the same shaped line.
QSize shapedLineSize(const QString &text, const QFont &font);
// Draws `text` on one line in `font` and the painter's pen inside `box` (clipped to it when it leaves it), placed by
// `alignment` as QPainter::drawText places it, from that same shaped line.
void drawShapedLine(QPainter &painter, const QRectF &box, Qt::Alignment alignment, const QString &text, const QFont &font);

class ShapedLabel : public QLabel {
 public:
  enum class Mode { wrap, line, elide };

  explicit ShapedLabel(Mode mode, QWidget *parent = nullptr);

  // Replaces the text (plain, never rich); the same text again changes nothing.
  void setShapedText(const QString &text);
  // The text as painted at the current width: all of it, or cut with an ellipsis when it does not fit.
  QString shownText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  int heightForWidth(int width) const override;

 protected:
  void changeEvent(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  struct Laid {
    qreal width = 0;   // the widest line's natural width
    qreal height = 0;  // from the first line's top to the last line's bottom
  };
  // Lines as QPainter::drawText positions them, `lineWidth` wide.
  static Laid layOut(QTextLayout &layout, const QFont &font, qreal lineWidth);
  // The layout that holds the text in lines of `lineWidth`: the text on one line while it fits in that
  // width with room to spare (laid out once), otherwise the text wrapped at that width. Laying a text out
  // again shapes it again, so the one line serves every width it fits.
  const QTextLayout &linesAt(qreal lineWidth, Laid *laid) const;
  // The label's size at `width` (negative: the width QLabel prefers for a wrapped text), as QLabel works it out.
  QSize sizeFor(int width) const;
  QSize textSize(int lineWidth) const;
  void reshape();

  Mode mode_;
  mutable QTextLayout line_;  // on the fewest lines: one unless the text breaks its lines itself
  mutable bool lineLaid_ = false;
  mutable Laid lineSize_;
  mutable QTextLayout wrapped_;
  mutable qreal wrappedAt_ = -1;  // the line width its lines are at now; -1 none
  mutable Laid wrappedSize_;
  static constexpr int kSizes = 6;
  mutable std::array<std::pair<int, QSize>, kSizes> sizes_{};  // (text width, text size); width INT_MIN empty
  mutable int next_ = 0;
  mutable int elidedAt_ = -1;
  mutable QString elided_;
};

}  // namespace tavro
