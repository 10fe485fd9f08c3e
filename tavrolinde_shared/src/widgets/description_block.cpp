/*
 * Shows a parsed description as a column of labels and folds it when it is taller than a given
 * number of lines. setText rebuilds the labels and shows them at full height; a zero-delay timer
 * then measures the content at its real width and decides whether the toggle is needed. From there
 * applyState turns the measured, overflows and expanded flags into a height limit on the viewport,
 * at once or through an animation. A hidden block is not measured; showEvent and resizeEvent try
 * again. The generation counter discards a measurement queued for an earlier text.
 */
#include "tavrolinde_shared/src/widgets/description_block.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace tavro {

namespace description_detail {

// Height the widget needs at this width, wrapped text included. A width of zero or less, as before
// the first layout, gives 0 rather than a meaningless wrap.
int laidOutHeight(const QWidget *widget, int width) {
  if (width <= 0) return 0;
  return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

// Shows the top of its content: the content is laid out at its full height, the viewport may be shorter.
class DescriptionViewport final : public QWidget {
 public:
  DescriptionViewport(QWidget *content, QWidget *parent) : QWidget(parent), content_(content) {
    content_->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  // None: as tall as the content.
  void setLimit(std::optional<int> limit) {
    limit_ = limit;
    updateGeometry();
  }
  int fullHeight(int width) const { return laidOutHeight(content_, width); }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    // The limit is a ceiling, not a target: with a limit of 211, content of 500 gets 211 and
    // content of 100 gets 100.
    const int full = fullHeight(width);
    return limit_ ? std::min(*limit_, full) : full;
  }
  QSize sizeHint() const override {
    const int width = content_->sizeHint().width();
    return {width, heightForWidth(width)};
  }
  QSize minimumSizeHint() const override { return {0, 0}; }

 protected:
  // No layout manages the content, so it is placed by hand at its full height; a shorter viewport
  // simply clips the bottom, since a child is not drawn outside its parent.
  void resizeEvent(QResizeEvent *) override { content_->setGeometry(0, 0, width(), fullHeight(width())); }

 private:
  QWidget *content_;
  std::optional<int> limit_;
};

QString bodyHtml(const QString &text) {
  return QStringLiteral("<div style=\"line-height:165%\">") + text.toHtmlEscaped() + QStringLiteral("</div>");
}

QLabel *makeBodyLabel(const QString &text, int weight, const QString &key) {
  auto *label = new QLabel;
  label->setObjectName(key);
  label->setTextFormat(Qt::RichText);
  label->setText(bodyHtml(text));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  label->setFont(TextStyle{16, weight, QColor(), 1.65, appFontFamilies()}.font());
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

void colorLabel(QLabel *label, const QColor &color) {
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
}

}  // namespace description_detail

DescriptionBlock::DescriptionBlock(int collapsedLines, QWidget *parent)
    : QWidget(parent), collapsedLines_(collapsedLines) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  content_ = new QWidget;
  auto *contentLayout = new QVBoxLayout(content_);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->setSpacing(8);
  viewport_ = new description_detail::DescriptionViewport(content_, this);
  layout->addWidget(viewport_);

  toggleRow_ = new QWidget(this);
  auto *toggleLayout = new QHBoxLayout(toggleRow_);
  toggleLayout->setContentsMargins(0, 4, 0, 0);
  toggle_ = new QPushButton(toggleRow_);
  toggle_->setObjectName(QStringLiteral("description-show-more"));
  toggle_->setProperty(kVariantProperty, QStringLiteral("text"));
  toggle_->setMinimumHeight(48);
  toggleLayout->addWidget(toggle_);
  toggleLayout->addStretch(1);
  toggleRow_->hide();
  layout->addWidget(toggleRow_);
  connect(toggle_, &QPushButton::clicked, this, [this] { toggle(); });

  ViraroziColors::watch(this, [this](const ViraroziColors &colors) {
    // The object name tells the bullet glyphs, drawn in the accent, from the other text.
    for (QLabel *label : content_->findChildren<QLabel *>()) {
      const bool glyph = label->objectName() == QLatin1String("description-bullet-glyph");
      description_detail::colorLabel(label, colors.get(glyph ? ColorToken::accent : ColorToken::fg));
    }
  });
  watchLocale(this, [this] { retranslate(); });
  retranslate();
}

void DescriptionBlock::setText(const QString &text) {
  // An unchanged text keeps its measurement and its expanded state.
  if (text == text_ && measured_) return;
  text_ = text;
  rebuild();
}

int DescriptionBlock::contentHeight() const { return viewport_->fullHeight(viewport_->width()); }

void DescriptionBlock::rebuild() {
  // A measurement still queued for the old text sees the changed number and returns; clearing the
  // scheduled flag lets the new text queue its own.
  ++generation_;
  measured_ = overflows_ = expanded_ = false;
  measureScheduled_ = false;
  if (resize_) resize_->stop();
  auto *contentLayout = static_cast<QVBoxLayout *>(content_->layout());
  // takeAt hands over the layout item but not the widget, which belongs to content_, so both are
  // released separately. A bullet row is a nested layout and has to be emptied the same way first.
  while (QLayoutItem *item = contentLayout->takeAt(0)) {
    if (QWidget *widget = item->widget()) widget->deleteLater();
    if (QLayout *inner = item->layout()) {
      while (QLayoutItem *innerItem = inner->takeAt(0)) {
        if (QWidget *widget = innerItem->widget()) widget->deleteLater();
        delete innerItem;
      }
    }
    delete item;
  }
  const ViraroziColors *colors = ViraroziColors::find(this);
  const QColor fg = colors ? colors->get(ColorToken::fg) : QColor();
  const QColor accent = colors ? colors->get(ColorToken::accent) : QColor();
  for (const description_detail::Seg &seg : description_detail::parseDescription(text_)) {
    using description_detail::SegKind;
    if (seg.kind == SegKind::bullet) {
      // The glyph and its text are separate labels, so wrapped lines align under the text and not
      // under the bullet.
      auto *row = new QHBoxLayout;
      row->setSpacing(0);
      auto *glyph = description_detail::makeBodyLabel(QStringLiteral("\u2022  "), 400,
                                                     QStringLiteral("description-bullet-glyph"));
      glyph->setTextInteractionFlags(Qt::NoTextInteraction);
      glyph->setWordWrap(false);
      auto *body = description_detail::makeBodyLabel(seg.text, 400, QStringLiteral("description-bullet"));
      description_detail::colorLabel(glyph, accent);
      description_detail::colorLabel(body, fg);
      row->addWidget(glyph, 0, Qt::AlignTop);
      row->addWidget(body, 1);
      contentLayout->addLayout(row);
      continue;
    }
    const bool heading = seg.kind == SegKind::heading;
    auto *label = description_detail::makeBodyLabel(
        seg.text, heading ? 600 : 400,
        heading ? QStringLiteral("description-heading") : QStringLiteral("description-paragraph"));
    description_detail::colorLabel(label, fg);
    contentLayout->addWidget(label);
  }
  contentLayout->activate();
  applyState(false);
  scheduleMeasure();
}

void DescriptionBlock::scheduleMeasure() {
  if (measured_ || measureScheduled_ || !isVisible()) return;
  measureScheduled_ = true;
  const int generation = generation_;
  // After the frame has been laid out; the timer dies with the block, so a closed block is not measured.
  QTimer::singleShot(0, this, [this, generation] {
    // Checked before the flag is touched: a stale timer must not clear the flag that now belongs
    // to the new text's timer.
    if (generation != generation_) return;
    measureScheduled_ = false;
    measure();
  });
}

void DescriptionBlock::measure() {
  if (measured_) return;
  measured_ = true;
  // For 8 lines the collapsed height is 8 * 16 * 1.65 = 211.2, so content of 212 pixels still
  // shows whole and 213 brings the toggle.
  overflows_ = overflows(contentHeight(), collapsedLines_);
  applyState(false);
}

void DescriptionBlock::toggle() {
  if (!overflows_) return;
  expanded_ = !expanded_;
  retranslate();
  applyState(true);
}

void DescriptionBlock::applyState(bool animate) {
  toggleRow_->setVisible(measured_ && overflows_);
  // Content that fits, or has not been measured yet, is shown whole.
  if (!measured_ || !overflows_) {
    viewport_->setLimit(std::nullopt);
    return;
  }
  const int collapsed = static_cast<int>(std::lround(collapsedHeightFor(collapsedLines_)));
  const int full = contentHeight();
  const int target = expanded_ ? full : collapsed;
  const int duration = animate ? Motion::resolveMs(200) : 0;
  // An animation stopped early emits no finished signal, so its handler does not overwrite the
  // limit set below.
  if (resize_) resize_->stop();
  if (duration <= 0) {
    viewport_->setLimit(expanded_ ? std::nullopt : std::optional<int>(collapsed));
    return;
  }
  auto *animation = new QVariantAnimation(this);
  resize_ = animation;
  // Starting from the present height lets a click in mid-animation turn round without a jump.
  animation->setStartValue(viewport_->height());
  animation->setEndValue(target);
  animation->setDuration(duration);
  QEasingCurve standard(QEasingCurve::BezierSpline);
  standard.addCubicBezierSegment(QPointF(0.2, 0), QPointF(0, 1), QPointF(1, 1));
  animation->setEasingCurve(standard);
  connect(animation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { viewport_->setLimit(value.toInt()); });
  connect(animation, &QVariantAnimation::finished, this, [this, collapsed] {
    // Expanded ends with no limit rather than a fixed number, so the block still grows when a
    // narrower width wraps the text onto more lines.
    viewport_->setLimit(expanded_ ? std::nullopt : std::optional<int>(collapsed));
  });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DescriptionBlock::retranslate() {
  toggle_->setText(expanded_ ? trEnBn(this, QStringLiteral("Show less"), QStringLiteral("কম দেখুন"))
                             : trEnBn(this, QStringLiteral("Show more"), QStringLiteral("আরও দেখুন")));
  toggle_->setIcon(themedIcon(expanded_ ? QStringLiteral("chevron-up") : QStringLiteral("chevron-down"),
                              ColorToken::accent, this));
}

void DescriptionBlock::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  scheduleMeasure();
}

void DescriptionBlock::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  scheduleMeasure();
}

}  // namespace tavro
