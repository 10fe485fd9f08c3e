/*
 * Builds the still parts of the checkout card once in the constructor, then lets one looping
 * animation from 0 to 1 drive the two parts that move. Each change of the animation's value or
 * state reaches tick(), which rewrites the chip when its state flips and asks the strip to
 * repaint. The strip keeps no position of its own: while painting it asks the card, which works
 * the line out from the current cycle value. Two free functions hold the timing rules, and a
 * stopped cycle passes through them as well, so the still card needs no separate drawing code.
 */
#include "tavrolinde_mobile/src/screens/marketing/marketing_pos_preview_p.h"

#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace tavro {

namespace pos_preview_detail {

// The sunken band the scan line sweeps; it paints only itself.
class ScanStrip final : public QWidget {
 public:
  // The card passes itself both as `preview` and as `parent`: the first is read while painting,
  // the second owns the strip and settles the language of its text.
  ScanStrip(const MarketingPosPreview *preview, QWidget *parent) : QWidget(parent), preview_(preview) {
    setObjectName(QStringLiteral("marketing-preview-scan-strip"));
    setMinimumHeight(44);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->addStretch(1);
    auto *icon = new QLabel(this);
    icon->setPixmap(themedIcon(QStringLiteral("upc-scan"), ColorToken::fgMuted, this).pixmap(18, 18));
    QLabel *text = wrappedPlainTextLabel(kitTextTheme().bodySmall, 600, ColorToken::fgMuted, this);
    text->setWordWrap(false);
    text->setText(trEnBn(parent, QStringLiteral("Barcode scanned"), QStringLiteral("বারকোড স্ক্যান হয়েছে")));
    row->addWidget(icon);
    row->addWidget(text);
    row->addStretch(1);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(ColorToken::surfaceSunken));
    painter.drawRoundedRect(rect(), 10, 10);
    // No value means the cycle is stopped or past its sweep; the band is then painted without a
    // line.
    if (const std::optional<qreal> at = preview_->scanLine()) {
      QColor line = colors.get(ColorToken::accent);
      line.setAlphaF(0.8);
      // Keeps the two-pixel line inside the band: its centre runs from 2 to width - 2. On a strip
      // 204 wide, 0.5 gives 2 + 0.5 * 200 = 102, filled from 101 to 103.
      const qreal x = 2 + *at * (width() - 4);
      painter.fillRect(QRectF(x - 1, 4, 2, height() - 8), line);
    }
  }

 private:
  const MarketingPosPreview *preview_;
};

// Used by the chip's style binding and by tick(), so a theme change and a state flip arrive at the
// same colours.
QString chipCss(const ViraroziColors &colors, bool synced) {
  return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 2px 8px; }")
      .arg(cssColor(colors, synced ? ColorToken::success : ColorToken::warningStrong),
           cssColor(colors, synced ? ColorToken::successSubtle : ColorToken::warningSubtle));
}

}  // namespace pos_preview_detail

// The switch comes at exactly half, 3500 ms into a 7000 ms cycle. A stopped card counts as synced
// whatever `t` is.
bool posPreviewShowsSynced(qreal t, bool running) { return !running || t >= 0.5; }

// Stretches the first quarter of the cycle over the whole strip: t = 0.1, or 700 ms, gives 0.1 /
// 0.25 = 0.4 of the way across.
std::optional<qreal> posPreviewScanLine(qreal t, bool running) {
  if (!running) return std::nullopt;
  const qreal p = std::clamp(t / 0.25, 0.0, 1.0);
  // From t = 0.25 on, the clamp holds p at 1, which means the sweep is over. The line therefore
  // vanishes on reaching the right edge instead of resting there for the other three quarters.
  if (p >= 1) return std::nullopt;
  return p;
}

// `copy` is read only while the card is built and no reference to it is kept. The texts are
// settled here too, in the language of `parent`, so the fixed labels follow a language change only
// when a new card is made.
MarketingPosPreview::MarketingPosPreview(const MarketingCopy &copy, bool animate, bool compact, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("marketing-pos-preview"));
  setAccessibleName(trEnBn(parent, QStringLiteral("Illustration of a point-of-sale checkout"),
                           QStringLiteral("পয়েন্ট-অফ-সেল চেকআউটের চিত্র")));
  setMaximumWidth(440);
  // A plain QWidget subclass draws a style sheet background only with this attribute. The sheet
  // below names the card by its object name, so the fill, border and radius don't spread to the
  // labels inside.
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#marketing-pos-preview { background: %1; border: 1px solid %2; border-radius: 20px; }")
        .arg(cssColor(colors, ColorToken::surfaceElevated), cssColor(colors, ColorToken::border));
  });
  auto *shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(32);
  shadow->setOffset(0, 10);
  shadow->setColor(QColor(0, 0, 0, 40));
  // The card takes ownership of the effect.
  setGraphicsEffect(shadow);
  auto *column = new QVBoxLayout(this);
  const int inset = compact ? 16 : 22;
  column->setContentsMargins(inset, inset, inset, inset);
  column->setSpacing(12);

  auto *header = new QHBoxLayout;
  auto *posIcon = new QLabel(this);
  posIcon->setPixmap(themedIcon(QStringLiteral("shop-window"), ColorToken::accent, this).pixmap(20, 20));
  QLabel *title = wrappedPlainTextLabel(kitTextTheme().titleSmall, 700, ColorToken::fg, this);
  title->setWordWrap(false);
  title->setText(trEnBn(parent, QStringLiteral("Counter POS"), QStringLiteral("কাউন্টার POS")));
  chip_ = new QLabel(this);
  chip_->setObjectName(QStringLiteral("marketing-preview-sync-chip"));
  chip_->setTextFormat(Qt::PlainText);
  chip_->setFont(kitFont(kitTextTheme().labelSmall, 700));
  // Reads synced_ when it runs, not when it is bound, so restyling for a new theme keeps the
  // colours of the state the chip is in.
  bindStyleSheet(chip_, [this](const ViraroziColors &colors) { return pos_preview_detail::chipCss(colors, synced_); });
  header->addWidget(posIcon);
  header->addWidget(title, 1);
  header->addWidget(chip_);
  column->addLayout(header);

  strip_ = new pos_preview_detail::ScanStrip(this, this);
  column->addWidget(strip_);

  auto *item = new QHBoxLayout;
  QLabel *name = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 600, ColorToken::fg, this);
  name->setWordWrap(false);
  name->setText(copy.previewItem.in(parent));
  QLabel *price = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 600, ColorToken::fg, this);
  price->setWordWrap(false);
  price->setText(QString::fromUtf8(copy.previewPrice));
  item->addWidget(name, 1);
  item->addWidget(price);
  column->addLayout(item);
  QLabel *tag = wrappedPlainTextLabel(kitTextTheme().labelSmall, 600, ColorToken::accent, this);
  tag->setWordWrap(false);
  tag->setText(copy.previewTag.in(parent));
  bindStyleSheet(tag, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 6px; padding: 2px 8px; }").arg(cssColor(colors, ColorToken::accentSubtle));
  });
  column->addWidget(tag, 0, Qt::AlignLeft);
  auto *rule = new QFrame(this);
  rule->setFrameShape(QFrame::HLine);
  rule->setFixedHeight(1);
  bindStyleSheet(rule, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
  });
  column->addWidget(rule);
  auto *total = new QHBoxLayout;
  QLabel *totalLabel = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 500, ColorToken::fgMuted, this);
  totalLabel->setText(trEnBn(parent, QStringLiteral("Total"), QStringLiteral("মোট")));
  QLabel *totalPrice = wrappedPlainTextLabel(kitTextTheme().titleMedium, 800, ColorToken::fg, this);
  totalPrice->setObjectName(QStringLiteral("marketing-preview-total"));
  totalPrice->setWordWrap(false);
  // The illustration sells a single item, so the total repeats its price and no sum is worked out.
  totalPrice->setText(QString::fromUtf8(copy.previewPrice));
  total->addWidget(totalLabel, 1);
  total->addWidget(totalPrice);
  column->addLayout(total);
  QLabel *invoice = wrappedPlainTextLabel(kitTextTheme().labelMedium, 700, ColorToken::success, this);
  invoice->setText(trEnBn(parent, QStringLiteral("✓ Mushak invoice ready · No. 001240"), QStringLiteral("✓ মূসক ইনভয়েস প্রস্তুত · নং ০০১২৪০")));
  bindStyleSheet(invoice, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 6px 10px; }").arg(cssColor(colors, ColorToken::successSubtle));
  });
  column->addWidget(invoice);

  // Comes after chip_ and strip_ because tick() writes to both, and cycle_ itself must be set
  // before the first tick() asks for its state. The default easing is linear, so the value is
  // simply elapsed time: 1750 ms of 7000 is 0.25.
  cycle_ = new QVariantAnimation(this);
  cycle_->setStartValue(0.0);
  cycle_->setEndValue(1.0);
  cycle_->setDuration(kCycleMs);
  // Minus one repeats the cycle until it is stopped.
  cycle_->setLoopCount(-1);
  connect(cycle_, &QVariantAnimation::valueChanged, this, [this] { tick(); });
  // Starting or stopping changes what isRunning() and cycleValue() answer even when the
  // animation's own value stays put, so the state has to trigger a tick as well.
  connect(cycle_, &QVariantAnimation::stateChanged, this, [this] { tick(); });
  tick();
  setAnimate(animate);
}

// Dropping both connections to tick() first means the stop below reaches no code of this card.
MarketingPosPreview::~MarketingPosPreview() {
  // The cycle would report its stop to labels that are already gone.
  cycle_->disconnect(this);
  cycle_->stop();
}

// Asking for the state already in force leaves the cycle alone, so repeated calls don't throw a
// running sweep back to its start. A stopped cycle starts again from 0.
void MarketingPosPreview::setAnimate(bool animate) {
  if (animate && !isRunning()) {
    cycle_->start();
  } else if (!animate && isRunning()) {
    cycle_->stop();
  }
  tick();
}

bool MarketingPosPreview::isRunning() const { return cycle_->state() == QAbstractAnimation::Running; }

// A stopped animation keeps the value it was stopped at, say 0.3. Reporting 1.0 instead puts the
// card at the end of its cycle.
qreal MarketingPosPreview::cycleValue() const { return isRunning() ? cycle_->currentValue().toReal() : 1.0; }

void MarketingPosPreview::tick() {
  const bool synced = posPreviewShowsSynced(cycleValue(), isRunning());
  // The value changes many times a second, but the text and style sheet are set only on a flip: at
  // the half, and again when the loop wraps to 0.
  if (!chipSet_ || synced != synced_) {
    chipSet_ = true;
    synced_ = synced;
    const QWidget *context = parentWidget() ? parentWidget() : this;
    chip_->setText(synced ? trEnBn(context, QStringLiteral("Synced"), QStringLiteral("সিঙ্কড"))
                          : trEnBn(context, QStringLiteral("Saved locally"), QStringLiteral("লোকালি সংরক্ষিত")));
    // A change of synced_ alone doesn't rerun the binding, so the new colours are applied here.
    // When no colours are found for the chip, only its text changes.
    if (const ViraroziColors *colors = ViraroziColors::find(chip_)) chip_->setStyleSheet(pos_preview_detail::chipCss(*colors, synced));
  }
  // Runs on each tick because the line moves between flips; update() only schedules the paint, so
  // several ticks can share one.
  strip_->update();
}

}  // namespace tavro
