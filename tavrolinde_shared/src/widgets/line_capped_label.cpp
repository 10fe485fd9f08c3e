#include "tavrolinde_shared/src/widgets/line_capped_label.h"

#include "tavrolinde_shared/src/widgets/capped_lines.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace tavro {

namespace {

// The lines of each label at the last few widths asked about: a layout settling a long list asks each label's
// height many times and at more than one width, and breaking a Bengali text into lines shapes it again each
// time. Forgotten when the text or the font changes, and with the label.
struct KnownLines {
  std::array<std::pair<int, QStringList>, 4> atWidth{};
  int next = 0;
  // How wide each paragraph is on one line, measured once: a text that fits its width needs no breaking.
  std::optional<QList<qreal>> paragraphWidths;
};

const QList<qreal> &paragraphWidthsOf(KnownLines &kept, const QString &text, const QFont &font) {
  if (!kept.paragraphWidths) {
    const QFontMetricsF metrics(font);
    QList<qreal> widths;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) widths << metrics.horizontalAdvance(paragraph);
    kept.paragraphWidths = std::move(widths);
  }
  return *kept.paragraphWidths;
}
QHash<const LineCappedLabel *, KnownLines> &knownLinesOf() {
  static QHash<const LineCappedLabel *, KnownLines> known;
  return known;
}

}  // namespace

LineCappedLabel::LineCappedLabel(int maxLines, ColorToken color, QWidget *parent)
    : QWidget(parent), maxLines_(std::max(1, maxLines)), color_(color) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  repaintOnThemeChange(this);
  connect(this, &QObject::destroyed, [this] { knownLinesOf().remove(this); });
}

void LineCappedLabel::setText(const QString &text) {
  if (text == text_) return;
  text_ = text;
  knownLinesOf().remove(this);
  setAccessibleName(text);  // painted, so a screen reader reads it from here
  updateGeometry();
  update();
}

void LineCappedLabel::setColor(ColorToken color) {
  color_ = color;
  update();
}

void LineCappedLabel::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

QStringList LineCappedLabel::linesAt(int width) const {
  if (text_.isEmpty() || width <= 0) return {};
  if (const auto kept = knownLinesOf().constFind(this); kept != knownLinesOf().cend()) {
    for (const auto &[known, shown] : kept->atWidth) {
      if (known == width) return shown;
    }
  }
  KnownLines &kept = knownLinesOf()[this];
  const QList<qreal> &widths = paragraphWidthsOf(kept, text_, font());
  // Every paragraph on one line, with a pixel to spare for rounding: the lines are the paragraphs.
  const bool oneLineEach = widths.size() <= maxLines_ && std::all_of(widths.begin(), widths.end(), [width](qreal w) { return w <= width - 1; });
  QStringList lines;
  if (oneLineEach) {
    for (const QString &paragraph : text_.split(QLatin1Char('\n'))) lines << paragraph.trimmed();
  } else {
    lines = cappedLines(text_, font(), width, maxLines_);
  }
  kept.atWidth[kept.next] = {width, lines};
  kept.next = (kept.next + 1) % int(kept.atWidth.size());
  return lines;
}

QStringList cappedLines(const QString &text, const QFont &font, int width, int maxLines) {
  QStringList lines;
  if (text.isEmpty() || width <= 0) return lines;
  maxLines = std::max(1, maxLines);
  // Explicit line breaks first, then wrapping at word boundaries within each paragraph.
  for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
    if (paragraph.isEmpty()) {
      lines << QString();
      continue;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
  }
  if (lines.size() <= maxLines) return lines;
  // More text than lines: the last shown line ends in an ellipsis, shortened until it fits. It loses whole
  // letters only: a Bengali vowel sign or virama cut off its consonant would make another word.
  lines.resize(maxLines);
  const QFontMetrics metrics(font);
  QString &last = lines.last();
  QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, last);
  letters.toEnd();
  qsizetype kept = last.size();
  while (kept > 0 && metrics.horizontalAdvance(last.left(kept) + QStringLiteral("…")) > width) {
    kept = letters.toPreviousBoundary();
  }
  last = last.left(std::max<qsizetype>(kept, 0)).trimmed() + QStringLiteral("…");
  return lines;
}

int LineCappedLabel::heightForWidth(int width) const {
  const qsizetype count = linesAt(width).size();
  return static_cast<int>(count) * QFontMetrics(font()).lineSpacing();
}

QSize LineCappedLabel::sizeHint() const {
  qreal widest = 0;
  if (!text_.isEmpty()) {
    for (const qreal width : paragraphWidthsOf(knownLinesOf()[this], text_, font())) widest = std::max(widest, width);
  }
  // A pixel over the measured width, so that the text is known to fit its own wanted width unbroken.
  const int w = std::min(widest > 0 ? int(std::ceil(widest)) + 1 : 0, 480);
  return {w, heightForWidth(std::max(w, 1))};
}

QSize LineCappedLabel::minimumSizeHint() const { return {0, text_.isEmpty() ? 0 : QFontMetrics(font()).lineSpacing()}; }

void LineCappedLabel::changeEvent(QEvent *event) {
  if (event->type() == QEvent::FontChange) {
    knownLinesOf().remove(this);
    updateGeometry();
  }
  QWidget::changeEvent(event);
}

void LineCappedLabel::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setFont(font());
  painter.setPen(ViraroziColors::of(this).get(color_));
  const QFontMetrics metrics(font());
  int y = 0;
  for (const QString &line : shownLines()) {
    painter.drawText(QRect(0, y, width(), metrics.lineSpacing()), int(alignment_ | Qt::AlignVCenter), line);
    y += metrics.lineSpacing();
  }
}

}  // namespace tavro
