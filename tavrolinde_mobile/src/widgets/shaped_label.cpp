#include "tavrolinde_mobile/src/widgets/shaped_label.h"

#include <QEvent>
#include <QCache>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextLine>
#include <QTextOption>

#include <climits>
#include <cmath>
#include <memory>
#include <utility>

namespace tavro {

namespace {

struct ShapedLine {
  QTextLayout layout;
  qreal width = 0;    // the glyphs' natural width
  qreal advance = 0;  // the pen's advance, by which drawText aligns a line
  qreal height = 0;
};

// Each text in each font shaped once and kept, the least recently used dropped first: the labels and badges
// that many rows of a list repeat stay shaped while the list is made and painted.
const ShapedLine &shapedLine(const QString &text, const QFont &font) {
  static QCache<std::pair<QString, QFont>, ShapedLine> lines(1024);
  std::pair<QString, QFont> key{text, font};
  if (const ShapedLine *found = lines.object(key)) return *found;
  auto *line = new ShapedLine;
  line->layout.setText(text);
  line->layout.setFont(font);
  QTextOption option;
  option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(QTextOption::ManualWrap);
  line->layout.setTextOption(option);
  line->layout.setCacheEnabled(true);
  line->layout.beginLayout();
  QTextLine only = line->layout.createLine();
  if (only.isValid()) {
    only.setLineWidth(qreal(0x01000000));
    only.setPosition(QPointF(0, 0));
    line->width = only.naturalTextWidth();
    line->advance = only.horizontalAdvance();
    line->height = only.ascent() + only.descent();
  }
  line->layout.endLayout();
  lines.insert(std::move(key), line);
  return *line;
}

}  // namespace

qreal shapedLineWidth(const QString &text, const QFont &font) { return shapedLine(text, font).width; }

QSize shapedLineSize(const QString &text, const QFont &font) {
  if (text.isEmpty()) return {0, 0};
  const ShapedLine &line = shapedLine(text, font);
  return {int(std::ceil(line.width)), int(std::ceil(line.height))};
}

void drawShapedLine(QPainter &painter, const QRectF &box, Qt::Alignment alignment, const QString &text, const QFont &font) {
  if (text.isEmpty()) return;
  const ShapedLine &line = shapedLine(text, font);
  alignment = QStyle::visualAlignment(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment);
  qreal y = box.top();
  if (alignment & Qt::AlignBottom) {
    y += box.height() - line.height;
  } else if (alignment & Qt::AlignVCenter) {
    y += (box.height() - line.height) / 2;
  }
  // The glyphs' box decides whether to clip, the pen's advance where the line starts, as drawText does: a
  // glyph's ink may overhang its advance.
  qreal inkX = box.left();
  qreal penX = box.left();
  if (alignment & Qt::AlignRight) {
    inkX += box.width() - line.width;
    penX += box.width() - line.advance;
  } else if (alignment & Qt::AlignHCenter) {
    inkX += (box.width() - line.width) / 2;
    penX += (box.width() - line.advance) / 2;
  }
  const bool clip = !box.contains(QRectF(inkX, y, line.width, line.height));
  if (clip) {
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
  }
  line.layout.draw(&painter, QPointF(penX, y));
  if (clip) painter.restore();
}

ShapedLabel::ShapedLabel(Mode mode, QWidget *parent) : QLabel(parent), mode_(mode) {
  setTextFormat(Qt::PlainText);
  setWordWrap(mode_ == Mode::wrap);
  if (mode_ == Mode::elide) setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  reshape();
}

void ShapedLabel::setShapedText(const QString &text) {
  if (text == this->text()) return;
  setText(text);
  if (mode_ == Mode::elide) setToolTip(text);
  reshape();
}

void ShapedLabel::reshape() {
  QString text = this->text();
  // As QPainter::drawText reads a text that may break its lines.
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextOption option;
  option.setTextDirection(this->text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(mode_ == Mode::wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
  for (QTextLayout *layout : {&line_, &wrapped_}) {
    layout->clearLayout();
    layout->setText(text);
    layout->setFont(font());
    layout->setTextOption(option);
    // Kept after the layout, so the glyphs shaped for it also paint.
    layout->setCacheEnabled(true);
  }
  lineLaid_ = false;
  wrappedAt_ = -1;
  sizes_.fill({INT_MIN, QSize()});
  elidedAt_ = -1;
  updateGeometry();
  update();
}

ShapedLabel::Laid ShapedLabel::layOut(QTextLayout &layout, const QFont &font, qreal lineWidth) {
  // Line by line as drawText does it: each line's top on a whole pixel, the font's leading between lines.
  const qreal leading = QFontMetricsF(font).leading();
  Laid laid;
  laid.height = -leading;
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(lineWidth);
    laid.height = std::ceil(laid.height + leading);
    line.setPosition(QPointF(0, laid.height));
    laid.height += line.ascent() + line.descent();
    laid.width = std::max(laid.width, line.naturalTextWidth());
  }
  layout.endLayout();
  return laid;
}

const QTextLayout &ShapedLabel::linesAt(qreal lineWidth, Laid *laid) const {
  if (!lineLaid_) {
    lineSize_ = layOut(line_, font(), qreal(0x01000000));
    lineLaid_ = true;
  }
  // With room to spare: a line breaks a little before its text's advance reaches the width (the last glyph's
  // overhang counts), never a line's height before it.
  if (mode_ != Mode::wrap || (line_.lineCount() == 1 && lineSize_.width + QFontMetricsF(font()).height() < lineWidth)) {
    *laid = lineSize_;
    return line_;
  }
  if (wrappedAt_ != lineWidth) {
    wrappedSize_ = layOut(wrapped_, font(), lineWidth);
    wrappedAt_ = lineWidth;
  }
  *laid = wrappedSize_;
  return wrapped_;
}

QSize ShapedLabel::textSize(int lineWidth) const {
  for (const auto &[known, size] : sizes_) {
    if (known == lineWidth) return size;
  }
  Laid laid;
  linesAt(qreal(std::max(0, lineWidth)), &laid);
  const QSize size(int(std::ceil(laid.width)), int(std::ceil(laid.height)));
  sizes_[std::size_t(next_)] = {lineWidth, size};
  next_ = (next_ + 1) % kSizes;
  return size;
}

QSize ShapedLabel::sizeFor(int width) const {
  // QLabel's own reckoning for a plain text with no indent: the margins around the text, and a wrapped text
  // with no width given tries 80 average characters, then half and a quarter of that while it stays short.
  if (minimumWidth() > 0) width = std::max(width, minimumWidth());
  const QMargins margins = contentsMargins();
  const int extra = 2 * margin();
  const QFontMetrics metrics(font());
  const bool tryWidth = width < 0 && mode_ == Mode::wrap;
  if (tryWidth) {
    width = std::min(metrics.averageCharWidth() * 80, maximumSize().width());
  } else if (width < 0) {
    width = 2000;
  }
  width -= extra + margins.left() + margins.right();
  QSize text = textSize(width);
  if (tryWidth && text.height() < 4 * metrics.lineSpacing() && text.width() > width / 2) text = textSize(width / 2);
  if (tryWidth && text.height() < 2 * metrics.lineSpacing() && text.width() > width / 4) text = textSize(width / 4);
  const QSize size(text.width() + extra + margins.left() + margins.right(), text.height() + extra + margins.top() + margins.bottom());
  return size.expandedTo(minimumSize());
}

// Without a text there is nothing to shape, and QLabel answers as for no text at all.
QSize ShapedLabel::sizeHint() const { return text().isEmpty() ? QLabel::sizeHint() : sizeFor(-1); }

QSize ShapedLabel::minimumSizeHint() const {
  if (text().isEmpty()) return QLabel::minimumSizeHint();
  // As QLabel: the height of one line, the width of the widest word (wrapped) or of the whole text.
  const QSize hint = sizeFor(-1);
  QSize least(sizeFor(0).width(), sizeFor(QWIDGETSIZE_MAX).height());
  if (hint.height() < least.height()) least.setHeight(hint.height());
  return least;
}

int ShapedLabel::heightForWidth(int width) const { return text().isEmpty() ? QLabel::heightForWidth(width) : sizeFor(width).height(); }

QString ShapedLabel::shownText() const {
  if (mode_ != Mode::elide) return text();
  const int available = contentsRect().width() - 2 * margin();
  if (elidedAt_ != available) {
    elidedAt_ = available;
    elided_ = textSize(available).width() <= available ? text() : fontMetrics().elidedText(text(), Qt::ElideRight, available);
  }
  return elided_;
}

void ShapedLabel::changeEvent(QEvent *event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) reshape();
}

void ShapedLabel::paintEvent(QPaintEvent *event) {
  if (!isEnabled() || text().isEmpty()) {
    // The style's look of disabled text, and nothing to shape.
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
  const QString shown = shownText();
  if (shown != text()) {
    // Cut: drawn as QLabel draws the cut text it holds.
    painter.drawText(area, int(alignment()), shown);
    return;
  }
  Laid laid;
  const QTextLayout &layout = linesAt(qreal(std::max(0, area.width())), &laid);
  qreal top = area.y();
  if (alignment() & Qt::AlignBottom) {
    top += area.height() - laid.height;
  } else if (alignment() & Qt::AlignVCenter) {
    top += (area.height() - laid.height) / 2;
  }
  qreal textLeft = area.x();
  if (alignment() & Qt::AlignRight) {
    textLeft += area.width() - laid.width;
  } else if (alignment() & Qt::AlignHCenter) {
    textLeft += (area.width() - laid.width) / 2;
  }
  if (!QRectF(area).contains(QRectF(textLeft, top, laid.width, laid.height))) painter.setClipRect(area, Qt::IntersectClip);
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    qreal left = area.x();
    if (alignment() & Qt::AlignRight) {
      left += area.width() - line.horizontalAdvance();
    } else if (alignment() & Qt::AlignHCenter) {
      left += (area.width() - line.horizontalAdvance()) / 2;
    }
    line.draw(&painter, QPointF(left, top));
  }
}

}  // namespace tavro
