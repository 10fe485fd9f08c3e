#include "tavrolinde_mobile/src/widgets/painted_text_block.h"

#include "tavrolinde_mobile/src/widgets/shaped_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCache>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace tavro {

namespace {

struct WrapKey {
  QString text;
  QFont font;
  int width;
  bool operator==(const WrapKey &) const = default;
};

size_t qHash(const WrapKey &key, size_t seed = 0) { return qHashMulti(seed, key.text, key.font, key.width); }

}  // namespace

PaintedTextBlock::PaintedTextBlock(QWidget *parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  repaintOnThemeChange(this);
}

bool PaintedTextBlock::oneShape(const QString &text) {
  // Texts with tabs or line breaks are measured and painted as a label does; so are right-to-left ones,
  // which the kept lines lay out in their own direction where a label here forces left to right.
  return !text.isEmpty() && !text.isRightToLeft() && std::none_of(text.cbegin(), text.cend(), [](QChar c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
  });
}

void PaintedTextBlock::addLine(const QString &text, const QFont &font, ColorToken tone, bool wrap) {
  lines_.append(Text{text, font, tone, wrap, 0, oneShape(text)});
  forget();
  refreshAccessibleName();
}

void PaintedTextBlock::setLineText(int index, const QString &text) {
  if (index < 0 || index >= lines_.size() || lines_[index].text == text) return;
  lines_[index].text = text;
  lines_[index].oneShape = oneShape(text);
  forget();
  refreshAccessibleName();
}

void PaintedTextBlock::setLineSpacing(int spacing) {
  spacing_ = spacing;
  forget();
}

void PaintedTextBlock::setLineMaxHeight(int index, int height) {
  if (index < 0 || index >= lines_.size()) return;
  lines_[index].maxHeight = height;
  forget();
}

void PaintedTextBlock::setLinesAlignment(Qt::Alignment horizontal) {
  linesAlign_ = horizontal & Qt::AlignHorizontal_Mask;
  update();
}

void PaintedTextBlock::setTrailing(const QString &text, const QFont &font, ColorToken tone, Qt::Alignment vertical, int gap) {
  trailing_ = Text{text, font, tone, false, 0, oneShape(text)};
  trailingAlign_ = vertical;
  trailingGap_ = gap;
  forget();
  refreshAccessibleName();
}

void PaintedTextBlock::setTrailingPatch(ColorToken fill, QMargins padding, int radius) {
  patch_ = fill;
  patchPadding_ = padding;
  patchRadius_ = radius;
  forget();
}

void PaintedTextBlock::setLeading(const QPixmap &glyph, int width, Qt::Alignment vertical) {
  glyph_ = glyph;
  glyphAlign_ = vertical;
  leading_ = width;
  forget();
}

void PaintedTextBlock::setVerticalMargins(int top, int bottom) {
  top_ = top;
  bottom_ = bottom;
  forget();
}

void PaintedTextBlock::refreshAccessibleName() {
  QStringList texts;
  for (const Text &line : lines_) texts.append(line.text);
  if (!trailing_.text.isEmpty()) texts.append(trailing_.text);
  setAccessibleName(texts.join(u'\n'));
}

void PaintedTextBlock::forget() {
  oneLine_.clear();
  trailingSize_ = QSize();
  heights_ = {};
  next_ = 0;
  updateGeometry();
  update();
}

void PaintedTextBlock::changeEvent(QEvent *event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) forget();
  QWidget::changeEvent(event);
}

QFont PaintedTextBlock::fontOf(const Text &text) const { return text.font.resolve(font()); }

QSize PaintedTextBlock::oneLine(const Text &text) const {
  const QFont font = fontOf(text);
  if (text.text.isEmpty()) return QSize(0, QFontMetrics(font).height());
  if (!text.oneShape) return QFontMetrics(font).boundingRect(QRect(0, 0, kTall, kTall), kLabelFlags, text.text).size();
  // From the line kept shaped for this text and font, as a label measures it: the label shaped the text again
  // for each size hint and at every paint, and rows (and a page opened again) repeat most of their texts.
  return shapedLineSize(text.text, font);
}

int PaintedTextBlock::wrappedHeight(const QString &text, const QFont &font, int width) {
  // Breaking a text into lines shapes it anew each time: the heights of the last texts broken are kept for
  // the widths they were broken at, so a list opened again, or rows that repeat a text, break it once.
  static QCache<WrapKey, int> heights(512);
  WrapKey key{text, font, width};
  if (const int *known = heights.object(key)) return *known;
  const int height = QFontMetrics(font).boundingRect(QRect(0, 0, width, kTall), kLabelFlags | Qt::TextWordWrap, text).height();
  heights.insert(std::move(key), new int(height));
  return height;
}

QList<int> PaintedTextBlock::shareHeight(const QList<int> &asked, int space) {
  // As a column of labels shares it: each line first gets an even part of the whole space, those whose
  // part is less than they ask for get what they ask, and the rest share what is left evenly again, each
  // part rounded to the nearest pixel and its remainder carried on to the next (a box layout's fixed-point
  // sharing, in 256ths of a pixel).
  QList<int> sizes = asked;
  int total = 0;
  for (int height : asked) total += height;
  if (space <= total || asked.isEmpty()) return sizes;
  QList<bool> done(asked.size(), false);
  int left = space;
  int open = int(asked.size());
  while (open > 0) {
    qint64 carried = 0;
    bool settled = true;
    for (int i = 0; i < asked.size(); ++i) {
      if (done[i]) continue;
      carried += qint64(left) * 256 / open;
      const int part = int(carried % 256 < 128 ? carried / 256 : carried / 256 + 1);
      carried -= qint64(part) * 256;
      sizes[i] = part;
      if (part < asked[i]) settled = false;
    }
    if (settled) break;
    for (int i = 0; i < asked.size(); ++i) {
      if (done[i] || sizes[i] >= asked[i]) continue;
      sizes[i] = asked[i];
      done[i] = true;
      left -= asked[i];
      --open;
    }
  }
  return sizes;
}

void PaintedTextBlock::paintText(QPainter &painter, const QRect &box, const Text &text, Qt::Alignment horizontal) const {
  // Within its box, as a label's text stays within the label (a Bengali sign's ink may reach past the line).
  painter.save();
  painter.setClipRect(box, Qt::IntersectClip);
  const QFont font = fontOf(text);
  if (text.oneShape && shapedLineWidth(text.text, font) <= box.width()) {
    drawShapedLine(painter, QRectF(box), horizontal | Qt::AlignVCenter, text.text, font);
  } else {
    painter.drawText(box, kPaintFlags | int(horizontal) | Qt::AlignVCenter | Qt::TextForceLeftToRight | (text.wrap ? Qt::TextWordWrap : 0), text.text);
  }
  painter.restore();
}

int PaintedTextBlock::textWidth(int width) const {
  if (trailingSize_.isEmpty() && !trailing_.text.isEmpty()) trailingSize_ = oneLine(trailing_).grownBy(patch_ ? patchPadding_ : QMargins());
  const int trailing = trailing_.text.isEmpty() ? 0 : trailingGap_ + trailingSize_.width();
  return std::max(0, width - leading_ - trailing);
}

int PaintedTextBlock::lineHeight(int index, int width) const {
  if (oneLine_.size() != lines_.size()) oneLine_ = QList<QSize>(lines_.size());
  const Text &line = lines_.at(index);
  // A text measured once on one line needs no breaking at any width it fits in, as most rows' lines do.
  if (oneLine_[index].isEmpty()) oneLine_[index] = oneLine(line);
  const auto capped = [&line](int height) { return line.maxHeight > 0 ? std::min(height, line.maxHeight) : height; };
  if (!line.wrap || line.text.isEmpty() || oneLine_[index].width() <= width) return capped(oneLine_[index].height());
  return capped(wrappedHeight(line.text, fontOf(line), std::max(1, width)));
}

const QList<int> &PaintedTextBlock::lineHeights(int width) const {
  for (const auto &known : heights_) {
    if (known.first == width && known.first > 0) return known.second;
  }
  QList<int> heights;
  for (int i = 0; i < lines_.size(); ++i) heights.append(lineHeight(i, width));
  heights_[next_] = {width, heights};
  const int at = next_;
  next_ = (next_ + 1) % kWidths;
  return heights_[at].second;
}

int PaintedTextBlock::linesHeight(int width) const {
  int total = spacing_ * std::max(0, int(lines_.size()) - 1);
  for (int height : lineHeights(width)) total += height;
  return total;
}

int PaintedTextBlock::heightForWidth(int width) const {
  const int lines = linesHeight(std::max(1, textWidth(width)));
  const int trailing = trailing_.text.isEmpty() ? 0 : trailingSize_.height();
  return top_ + std::max(lines, trailing) + bottom_;
}

QSize PaintedTextBlock::sizeHint() const {
  // Each line asks for its width on one line, a wrapped one for at most some eighty letters (as a label
  // does); the height is the lines' at that width.
  int widest = 0;
  if (oneLine_.size() != lines_.size()) oneLine_ = QList<QSize>(lines_.size());
  for (int i = 0; i < lines_.size(); ++i) {
    const Text &line = lines_.at(i);
    if (oneLine_[i].isEmpty()) oneLine_[i] = oneLine(line);
    const int width = oneLine_[i].width();
    widest = std::max(widest, line.wrap ? std::min(width, QFontMetrics(fontOf(line)).averageCharWidth() * 80) : width);
  }
  textWidth(0);
  const int width = leading_ + widest + (trailing_.text.isEmpty() ? 0 : trailingGap_ + trailingSize_.width());
  return QSize(width, heightForWidth(width));
}

QSize PaintedTextBlock::minimumSizeHint() const {
  // A one-line text keeps its width, as a label's does; a wrapped one may narrow to a few letters.
  int widest = 0;
  int height = spacing_ * std::max(0, int(lines_.size()) - 1);
  if (oneLine_.size() != lines_.size()) oneLine_ = QList<QSize>(lines_.size());
  for (int i = 0; i < lines_.size(); ++i) {
    if (oneLine_[i].isEmpty()) oneLine_[i] = oneLine(lines_.at(i));
    widest = std::max(widest, lines_.at(i).wrap ? std::min(40, oneLine_[i].width()) : oneLine_[i].width());
    height += lines_.at(i).maxHeight > 0 ? std::min(oneLine_[i].height(), lines_.at(i).maxHeight) : oneLine_[i].height();
  }
  textWidth(0);
  const int trailing = trailing_.text.isEmpty() ? 0 : trailingGap_ + trailingSize_.width();
  const int trailingHeight = trailing_.text.isEmpty() ? 0 : trailingSize_.height();
  return QSize(leading_ + widest + trailing, top_ + std::max(height, trailingHeight) + bottom_);
}

void PaintedTextBlock::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  if (!glyph_.isNull()) {
    // Centred as a label centres its picture.
    const QSize size = glyph_.deviceIndependentSize().toSize();
    painter.drawPixmap(0, glyphAlign_ & Qt::AlignVCenter ? height() / 2 - size.height() / 2 : 0, glyph_);
  }
  const ViraroziColors &colors = ViraroziColors::of(this);
  const int width = textWidth(this->width());
  const int area = height() - top_ - bottom_;
  // Lines share any height beyond what they ask for evenly, each centred in its share, as labels in a
  // column do.
  const QList<int> heights = lineHeights(std::max(1, width));
  const QList<int> sizes = shareHeight(heights, area - spacing_ * std::max(0, int(heights.size()) - 1));
  int y = top_;
  for (int i = 0; i < lines_.size(); ++i) {
    const Text &line = lines_.at(i);
    painter.setFont(fontOf(line));
    painter.setPen(colors.get(line.tone));
    paintText(painter, QRect(leading_, y, width, sizes.at(i)), line, linesAlign_);
    y += sizes.at(i) + spacing_;
  }
  if (!trailing_.text.isEmpty()) {
    const int w = trailingSize_.width();
    QRect box = trailingAlign_ & Qt::AlignTop ? QRect(this->width() - w, top_, w, trailingSize_.height()) : QRect(this->width() - w, top_, w, area);
    if (patch_) {
      paintTonePanel(painter, box, patchRadius_, colors.get(*patch_), std::nullopt, devicePixelRatioF());
      box = box.marginsRemoved(patchPadding_);
    }
    painter.setFont(fontOf(trailing_));
    painter.setPen(colors.get(trailing_.tone));
    paintText(painter, box, trailing_, Qt::AlignLeft);
  }
}

}  // namespace tavro
