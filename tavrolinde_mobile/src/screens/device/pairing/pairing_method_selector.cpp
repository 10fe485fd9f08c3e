/*
 * A two-part switch that reports taps and leaves the choice to its host. A click calls onChanged_,
 * and the highlight moves only when setSelected() is called. restyle() brings the check state,
 * font, icon and colour of both buttons in line with selected_. The buttons have transparent
 * backgrounds, so the track and the sliding highlight drawn by paintEvent() show through from
 * behind.
 */
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_method_selector_p.h"

#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVariantAnimation>

namespace tavro {

namespace {

constexpr int kMethodSlideMs = 180;
constexpr int kMethodInset = 2;

qreal methodPositionOf(PairMethod method) { return method == PairMethod::qr ? 0.0 : 1.0; }

}  // namespace

PairingMethodSelector::PairingMethodSelector(PairMethod selected, std::function<void(PairMethod)> onChanged, bool bengali,
                                             QWidget *parent)
    : QWidget(parent), selected_(selected), onChanged_(std::move(onChanged)), slide_(new QVariantAnimation(this)) {
  setObjectName(QStringLiteral("pair-method-selector"));
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(kMethodInset, kMethodInset, kMethodInset, kMethodInset);
  // The gap is twice kMethodInset, which makes the segments line up with the two resting places of
  // the highlight in paintEvent().
  row->setSpacing(4);
  const auto makeSegment = [this, row](const char *key, PairMethod method) {
    auto *button = new QPushButton(this);
    button->setObjectName(QString::fromLatin1(key));
    button->setCheckable(true);
    // Keeps the Enter key in a dialog from pressing a segment as its default button.
    button->setAutoDefault(false);
    button->setMinimumHeight(40);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, method] {
      restyle();  // a click toggles the check; the host decides what is chosen
      if (onChanged_) onChanged_(method);
    });
    row->addWidget(button, 1);
    return button;
  };
  qr_ = makeSegment("pair-method-qr", PairMethod::qr);
  manual_ = makeSegment("pair-method-manual", PairMethod::manual);
  // Both segments must exist by now, because retell() and restyle() use the two of them.
  retell(bengali);
  watchLocale(this, [this] { retell(isBengaliContext(this)); });
  slide_->setStartValue(methodPositionOf(selected_));
  slide_->setEndValue(methodPositionOf(selected_));
  connect(slide_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  ViraroziColors::watch(this, [this](const ViraroziColors &) { restyle(); });
}

// At rest the position comes from selected_ and not from the animation, so it is right even when
// no slide was ever started.
qreal PairingMethodSelector::highlightPosition() const {
  return slide_->state() == QAbstractAnimation::Running ? slide_->currentValue().toReal() : methodPositionOf(selected_);
}

void PairingMethodSelector::setSelected(PairMethod method) {
  // No slide is needed, but the buttons are still styled again so that their checks match the
  // choice.
  if (method == selected_) {
    restyle();
    return;
  }
  // This has to be read before selected_ changes and the slide stops; afterwards it would give the
  // target. A slide turned back at 0.3 starts again from 0.3.
  const qreal from = highlightPosition();
  selected_ = method;
  slide_->stop();
  slide_->setStartValue(from);
  slide_->setEndValue(methodPositionOf(method));
  slide_->setDuration(Motion::resolveMs(kMethodSlideMs));
  slide_->setEasingCurve(QEasingCurve::OutCubic);
  // With a duration of 0 the slide is skipped, and the update() below paints the highlight at its
  // new place.
  if (slide_->duration() > 0) slide_->start();
  restyle();
  update();
}

void PairingMethodSelector::retell(bool bengali) {
  // A gap after the icon.
  qr_->setText(QStringLiteral(" ") + trEnBn(bengali, QStringLiteral("Scan QR"), QStringLiteral("QR স্ক্যান")));
  manual_->setText(QStringLiteral(" ") + trEnBn(bengali, QStringLiteral("Enter token"), QStringLiteral("টোকেন লিখুন")));
}

// setChecked() does not emit clicked, so styling the buttons never calls onChanged_.
void PairingMethodSelector::restyle() {
  const ViraroziColors *colors = ViraroziColors::find(this);
  for (const PairMethod method : {PairMethod::qr, PairMethod::manual}) {
    QPushButton *button = segment(method);
    const bool chosen = method == selected_;
    button->setChecked(chosen);
    const ColorToken tone = chosen ? ColorToken::accent : ColorToken::fgMuted;
    button->setFont(kitFont(kitTextTheme().labelLarge, chosen ? QFont::DemiBold : QFont::Normal));
    button->setIcon(themedIcon(method == PairMethod::qr ? QStringLiteral("qr-code-scan") : QStringLiteral("keyboard"), tone, this));
    // find() may give no colours; then the check, font and icon are set and the style sheet is
    // left as it was.
    if (colors) {
      button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; color: %1; }")
                                .arg(cssColor(*colors, tone)));
    }
  }
}

void PairingMethodSelector::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath track;
  track.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  painter.fillPath(track, colors.get(ColorToken::surfaceSunken));
  painter.setPen(QPen(colors.get(ColorToken::borderSubtle), 1));
  painter.drawPath(track);
  // Half the width less the inset on each side, under the chosen segment.
  const qreal half = width() / 2.0;
  // For a width of 300, half is 150 and the highlight is 146 wide: it runs from 2 to 148 under the
  // QR segment and from 152 to 298 under the manual one.
  const QRectF highlight(kMethodInset + highlightPosition() * half, kMethodInset, half - 2 * kMethodInset,
                         height() - 2 * kMethodInset);
  QPainterPath raised;
  raised.addRoundedRect(highlight, 10, 10);
  // The same shape one pixel lower is painted first, so only its lower edge shows, as a thin
  // shadow.
  painter.fillPath(raised.translated(0, 1), colors.get(ColorToken::border));
  painter.fillPath(raised, colors.get(ColorToken::surfaceElevated));
}

}  // namespace tavro
