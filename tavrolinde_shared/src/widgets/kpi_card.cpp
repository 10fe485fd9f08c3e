/*
 * Builds a key-figure card from two layers: the outer widget paints the shadows, and a child
 * surface on top paints the rounded box and holds the icon tile, texts and trend chip. Pointer
 * enter and leave change the hover state, which moves progress_ between 0 and 1, by animation or
 * at once. surfaceRect() turns that progress into a position shared by the child's geometry, the
 * shadows and the click test, so the three move together. The content is built once from setup_;
 * afterwards only the value's font and shown text change, when the available width does.
 */
#include "tavrolinde_shared/src/widgets/kpi_card.h"

#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace tavro {
namespace kpi_card_detail {

// The card surface: fill, outline and rounded corners; the content is laid out inside it.
class CardSurface final : public QWidget {
 public:
  explicit CardSurface(QWidget *parent) : QWidget(parent) { repaintOnThemeChange(this); }

 protected:
  void paintEvent(QPaintEvent *) override {
    const ViraroziColors &colors = ViraroziColors::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A 1-pixel pen is centred on its path, so the half-pixel inset keeps the whole outline inside
    // the widget: at 200 wide the path runs from 0.5 to 199.5 and the line covers 0 to 200.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, KpiCard::kRadius, KpiCard::kRadius);
    painter.fillPath(shape, colors.get(ColorToken::surface));
    painter.setPen(QPen(colors.get(ColorToken::border), 1));
    painter.drawPath(shape);
  }
};

// The icon on its tinted tile: 16 pixels with 6 of space around, 4-pixel corners.
class ToneTile final : public QWidget {
 public:
  ToneTile(QString icon, ColorToken tone, QWidget *parent) : QWidget(parent), icon_(std::move(icon)), tone_(tone) {
    setObjectName(QStringLiteral("kpi-card-icon-tile"));
    setFixedSize(28, 28);
    repaintOnThemeChange(this);
  }
  ColorToken tone() const { return tone_; }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ViraroziColors::of(this).get(kpiToneTileColor(tone_)));
    painter.drawRoundedRect(rect(), 4, 4);
    painter.drawPixmap(QRect(6, 6, 16, 16), themedPixmap(icon_, tone_, 16, this));
  }

 private:
  QString icon_;
  ColorToken tone_;
};

// Announces the card as a button only when it has an action.
class KpiCardAccessible final : public QAccessibleWidget {
 public:
  // The role is chosen once, here. It stays right because a card's action cannot change after
  // construction.
  explicit KpiCardAccessible(KpiCard *card)
      : QAccessibleWidget(card, card->hasAction() ? QAccessible::Button : QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return static_cast<KpiCard *>(widget())->spokenDescription();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    return static_cast<KpiCard *>(widget())->hasAction() ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString &name) override {
    auto *card = static_cast<KpiCard *>(widget());
    // Runs the same callback as a click or key press, but without touching the pressed state.
    // Other action names are ignored.
    if (name == pressAction() && card->hasAction()) card->setup().action();
  }
};

// KpiCard declares no Q_OBJECT, so its class name cannot tell it from a plain QWidget; the cast
// does. Null leaves the object to Qt's other factories.
QAccessibleInterface *kpiCardAccessibleFactory(const QString &, QObject *object) {
  if (auto *card = dynamic_cast<KpiCard *>(object)) return new KpiCardAccessible(card);
  return nullptr;
}

QLabel *cardLabel(const QString &text, const QFont &font, ColorToken color, const char *name, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  // Caller text such as "<b>" is shown literally instead of being taken for markup.
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  bindTextColor(label, color);
  return label;
}

}  // namespace kpi_card_detail

TokenPill::Look kpiTrendLook(KpiTrend trend) {
  switch (trend) {
    case KpiTrend::up:
      return {QStringLiteral("arrow-up"), ColorToken::success, ColorToken::successSubtle};
    case KpiTrend::down:
      return {QStringLiteral("arrow-down"), ColorToken::danger, ColorToken::dangerSubtle};
    case KpiTrend::flat:
      return {QStringLiteral("dash-lg"), ColorToken::fgMuted, ColorToken::surfaceSunken};
  }
  // Reached only by a value outside the three enumerators.
  return {};
}

ColorToken kpiToneTileColor(ColorToken tone) {
  switch (tone) {
    case ColorToken::accent:
      return ColorToken::accentSubtle;
    case ColorToken::danger:
      return ColorToken::dangerSubtle;
    case ColorToken::warning:
      return ColorToken::warningSubtle;
    case ColorToken::success:
      return ColorToken::successSubtle;
    case ColorToken::info:
      return ColorToken::infoSubtle;
    default:
      return ColorToken::surfaceSunken;
  }
}

// The parameter is moved into setup_ before the body runs, so everything below must read setup_,
// never setup.
KpiCard::KpiCard(Setup setup, QWidget *parent)
    : QWidget(parent), setup_(std::move(setup)), surface_(new kpi_card_detail::CardSurface(this)),
      lift_(new QVariantAnimation(this)) {
  using namespace kpi_card_detail;
  // The static initialiser runs for the first card only; the factory then serves later cards as
  // well.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(kpiCardAccessibleFactory);
    return true;
  }();
  (void)factoryInstalled;

  surface_->setObjectName(QStringLiteral("kpi-card-surface"));
  auto *column = new QVBoxLayout(surface_);
  column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
  column->setSpacing(0);

  auto *top = new QHBoxLayout;
  top->setSpacing(8);
  // Top alignment keeps the tile beside the first line when the label wraps; the label's stretch
  // gives it the rest of the row.
  top->addWidget(new ToneTile(setup_.icon, toneToken(), surface_), 0, Qt::AlignTop);
  QLabel *label = cardLabel(setup_.label, kitFont(kitTextTheme().labelMedium, 500), ColorToken::fgMuted,
                            "kpi-card-label", surface_);
  label->setWordWrap(true);
  top->addWidget(label, 1);
  column->addLayout(top);
  column->addSpacing(12);

  QFont valueFont = kitFont(kitTextTheme().headlineMedium, 700);
  value_ = cardLabel(setup_.value, valueFont, ColorToken::fg, "kpi-card-value", surface_);
  // One line of the figure in either script, whole: Bengali digits come from a fallback font that stands
  // taller than the font's own size says.
  QTextLayout sample(QString::fromUtf8("Tk ৳১২৫০"), valueFont);
  sample.beginLayout();
  const QTextLine line = sample.createLine();
  sample.endLayout();
  // Fixed from the full-size font, so the caption below stays put when fitValue() shrinks the
  // figure. With a line height of 33.4 and a size of 28, the larger of 33.4 and 32.2 rounds up to
  // 34, plus 2 gives 36.
  value_->setFixedHeight(static_cast<int>(std::ceil(std::max<qreal>(line.height(), kitTextTheme().headlineMedium.size * 1.15))) + 2);
  column->addWidget(value_);
  if (setup_.caption) {
    column->addSpacing(4);
    column->addWidget(cardLabel(*setup_.caption, kitFont(kitTextTheme().bodySmall), ColorToken::fgMuted,
                                "kpi-card-caption", surface_));
  }
  // Both parts are needed; otherwise chip_ stays null and no gap is left for it.
  if (setup_.trend && setup_.trendLabel) {
    column->addSpacing(8);
    chip_ = new TokenPill(surface_);
    chip_->setObjectName(QStringLiteral("kpi-card-trend"));
    chip_->setLook(kpiTrendLook(*setup_.trend));
    chip_->setText(*setup_.trendLabel);
    column->addWidget(chip_, 0, Qt::AlignLeft);
  }
  // Takes up the spare height of a card taller than its content, which keeps the rows together at
  // the top.
  column->addStretch(1);

  if (hasAction()) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }
  setAttribute(Qt::WA_Hover);
  setAccessibleName(spokenDescription());

  lift_->setStartValue(0.0);
  lift_->setEndValue(1.0);
  // The standard easing: a quick start that settles gently.
  QEasingCurve standard(QEasingCurve::BezierSpline);
  standard.addCubicBezierSegment(QPointF(0.2, 0), QPointF(0, 1), QPointF(1, 1));
  lift_->setEasingCurve(standard);
  connect(lift_, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
    // The child must move and this widget must repaint on each step, since the shadows' place and
    // opacity also come from progress_.
    progress_ = v.toDouble();
    placeSurface();
    update();
  });
  setContentsMargins(shadowRoom());
  repaintOnThemeChange(this);
}

QMargins KpiCard::shadowRoom() {
  // Room for the larger (lifted, dark) shadows and the lift itself, so both looks fit without a relayout.
  const QMarginsF reach = shadowExtent(Elevation::medium(Brightness::dark));
  // Only the top gets the extra kLift, because the surface moves upwards. A top reach of 10.4
  // becomes 11 + 2 = 13.
  return QMargins(int(std::ceil(reach.left())), int(std::ceil(reach.top())) + kLift, int(std::ceil(reach.right())),
                  int(std::ceil(reach.bottom())));
}

void KpiCard::setShadowRoom(const QMargins &room) {
  if (room == contentsMargins()) return;
  setContentsMargins(room);
  // New margins change contentsRect() without a resizeEvent, so the surface and the value are
  // brought up to date here.
  placeSurface();
  fitValue();
}

QRect KpiCard::surfaceRect() const {
  // Rounds to whole pixels: with a lift of 2, progress below 0.25 gives 0, from 0.25 gives 1 and
  // from 0.75 gives 2.
  const int offset = static_cast<int>(std::lround(kLift * progress_));
  return contentsRect().translated(0, -offset);
}

void KpiCard::placeSurface() { surface_->setGeometry(surfaceRect()); }

// A figure wider than the card (crores of taka in a narrow grid) is set smaller, down to half its size,
// rather than cut off at the card's edge.
void KpiCard::fitValue() {
  // Starts from the full size each time, so a card that widens again gets its larger figure back.
  const QFont full = kitFont(kitTextTheme().headlineMedium, 700);
  QFont font = full;
  const int room = surfaceRect().width() - 2 * kPadding;
  const QString &text = setup_.value;
  if (room > 0 && QFontMetrics(font).horizontalAdvance(text) > room) {
    // Glyph widths do not scale quite linearly with the size: step down from the estimate until it fits.
    const bool pixels = full.pixelSize() > 0;
    // A QFont is sized in pixels or in points, and the unit not in use reads as -1.
    const qreal size = pixels ? full.pixelSize() : full.pointSizeF();
    // With 168 pixels of room and a text 240 wide the first try is 0.7, then 0.65 and so on. The
    // clamp lands on 0.5 exactly, which ends the loop even if the text is still too wide.
    qreal scale = std::max(0.5, qreal(room) / qreal(QFontMetrics(full).horizontalAdvance(text)));
    for (;; scale = std::max(0.5, scale - 0.05)) {
      if (pixels) {
        // Pixel sizes are whole numbers; rounding down avoids exceeding the estimate, so 28 at 0.7
        // gives 19.
        font.setPixelSize(std::max(1, int(std::floor(size * scale))));
      } else {
        font.setPointSizeF(size * scale);
      }
      if (scale <= 0.5 || QFontMetrics(font).horizontalAdvance(text) <= room) break;
    }
  }
  if (value_->font() != font) value_->setFont(font);
  // A name that is too long even at half size (a top product's) ends in an ellipsis instead of at the edge.
  const QString shown = room > 0 ? QFontMetrics(font).elidedText(text, Qt::ElideRight, room) : text;
  if (value_->text() != shown) value_->setText(shown);
}

QSize KpiCard::sizeHint() const {
  const QMargins m = contentsMargins();
  QSize inner = surface_->sizeHint();
  // The minimum height applies to the surface alone; the shadow margins are added outside it.
  inner.setHeight(std::max(inner.height(), kMinHeight));
  return inner.grownBy(m);
}

QSize KpiCard::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  QSize inner = surface_->minimumSizeHint();
  inner.setHeight(std::max(inner.height(), kMinHeight));
  return inner.grownBy(m);
}

QString KpiCard::spokenDescription() const {
  // A semantic label that is set but empty still wins. Without one, "Sales", "Tk 500" and "Today"
  // read as "Sales, Tk 500, Today".
  if (setup_.semanticLabel) return *setup_.semanticLabel;
  QString text = setup_.label + QStringLiteral(", ") + setup_.value;
  if (setup_.caption) text += QStringLiteral(", ") + *setup_.caption;
  return text;
}

void KpiCard::setHovered(bool hovered) {
  if (hovered_ == hovered) return;
  const bool wasLifted = isLifted();
  hovered_ = hovered;
  // A card without an action records the hover but never lifts, so it stops here.
  if (wasLifted == isLifted()) return;
  const qreal target = isLifted() ? 1.0 : 0.0;
  lift_->stop();
  const int duration = Motion::resolveMs(kLiftDurationMs);
  if (duration <= 0) {
    // With no duration the animation is not started, so its per-step work is done here once.
    progress_ = target;
    placeSurface();
    update();
    return;
  }
  // Starts from the current progress, so a pointer leaving at 0.6 brings the card down from there
  // without a jump.
  lift_->setStartValue(progress_);
  lift_->setEndValue(target);
  lift_->setDuration(duration);
  lift_->start();
}

void KpiCard::enterEvent(QEnterEvent *event) {
  QWidget::enterEvent(event);
  setHovered(true);
}

void KpiCard::leaveEvent(QEvent *event) {
  QWidget::leaveEvent(event);
  setHovered(false);
}

void KpiCard::mousePressEvent(QMouseEvent *event) {
  if (!hasAction() || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  event->accept();
}

void KpiCard::mouseReleaseEvent(QMouseEvent *event) {
  if (!hasAction() || event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  // The release must fall on the surface: letting go over the shadow margin, or after dragging off
  // the card, cancels the click.
  const bool inside = surfaceRect().contains(event->position().toPoint());
  // Cleared before the action runs, and also when the release is outside, so no old press carries
  // over to a later release.
  const bool wasPressed = std::exchange(pressed_, false);
  event->accept();
  if (wasPressed && inside) setup_.action();
}

void KpiCard::keyPressEvent(QKeyEvent *event) {
  if (hasAction() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
    setup_.action();
    return;
  }
  QWidget::keyPressEvent(event);
}

void KpiCard::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  placeSurface();
  // The lift moves the surface but never changes its width: only a resize can change what fits.
  fitValue();
}

void KpiCard::paintEvent(QPaintEvent *) {
  const Brightness brightness = ViraroziColors::of(this).brightness();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF card = surfaceRect();
  // The resting and lifted shadows cross-fade with the lift.
  if (progress_ < 1) {
    painter.setOpacity(1 - progress_);
    paintBoxShadows(painter, card, kRadius, Elevation::low(brightness));
  }
  if (progress_ > 0) {
    // At progress 0.3 the low shadow is drawn at 0.7 opacity and the medium one at 0.3; at either
    // end only one is drawn.
    painter.setOpacity(progress_);
    paintBoxShadows(painter, card, kRadius, Elevation::medium(brightness));
  }
}

}  // namespace tavro
