/*
 * Shows the device kinds as a column of cards and reports a tap without acting on it.
 * DeviceTypeSelector builds one card per record of deviceKindInfos(), or a single dimmed card when
 * locked. A click only reaches onChanged_, because the card's nextCheckState() is empty; the mark
 * moves when setSelected() is called. Each card then fades its frame from the old state to the new
 * one. A language switch runs from the selector's retell() down to every card.
 */
#include "tavrolinde_mobile/src/screens/device/pairing/device_type_selector_p.h"

#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSizePolicy>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace tavro {

namespace {

constexpr int kKindCardFadeMs = 160;

// Mixes the four channels linearly, so t = 0 gives a and t = 1 gives b. An alpha going from 0 to
// 0.07 stands at 0.035 when t is 0.5.
QColor kindCardMix(const QColor &a, const QColor &b, qreal t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

}  // namespace

// The emphasis animation is created but not started here, so a card built as selected is painted
// in its final look without a fade.
PairKindCard::PairKindCard(const DeviceKindInfo &info, bool selected, bool enabled, bool bengali, QWidget *parent)
    : QAbstractButton(parent), info_(info), emphasis_(new QVariantAnimation(this)) {
  // DeviceTypeSelector::setSelected() finds the chosen card by this name, so the prefix must stay
  // the same in both places.
  setObjectName(QStringLiteral("pair-kind-") + info.kind);
  // This has to come before setChecked(), which does nothing on a button that isn't checkable.
  setCheckable(true);
  setChecked(selected);
  // A button keeps its preferred width; the card narrows with its column instead, its description wrapping.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  auto *tile = new QLabel(this);
  tile->setFixedSize(36, 36);
  tile->setAlignment(Qt::AlignCenter);
  tile->setPixmap(themedPixmap(info.icon, ColorToken::accent, 20, this));
  bindStyleSheet(tile, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 8px; }").arg(cssColor(colors, ColorToken::accentSubtle));
  });
  row->addWidget(tile, 0, Qt::AlignTop);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  title_ = new QLabel(this);
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  bindTextColor(title_, ColorToken::fg);
  texts->addWidget(title_);
  // A kind without a description has none in either language.
  if (!info.descriptionEn.isEmpty() || !info.descriptionBn.isEmpty()) {
    note_ = new QLabel(this);
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(note_, ColorToken::fgMuted);
    texts->addWidget(note_);
  }
  // title_ and, where there is one, note_ must exist by now. mark_ does not exist yet, so retell()
  // must not touch it.
  retell(bengali);
  row->addLayout(texts, 1);
  mark_ = new QLabel(this);
  mark_->setObjectName(QStringLiteral("pair-kind-mark"));
  mark_->setFixedSize(22, 22);
  row->addWidget(mark_, 0, Qt::AlignVCenter);
  connect(emphasis_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  // The callback writes to mark_, so it is registered only after the label has been made.
  ViraroziColors::watch(this, [this](const ViraroziColors &) { refreshMark(); });
  setTappable(enabled);
}

// Selecting the state the card already has returns early and leaves a running fade alone.
// Otherwise the fade starts from what is on screen: a card deselected at 0.4 goes from 0.4 to 0,
// not from 1 to 0.
void PairKindCard::setSelected(bool selected) {
  if (selected == isChecked()) return;
  setChecked(selected);
  // This must be read before stop(), after which the state is no longer Running and the value
  // reached would be lost.
  const qreal from = emphasis_->state() == QAbstractAnimation::Running ? emphasis_->currentValue().toReal()
                                                                        : (selected ? 0.0 : 1.0);
  emphasis_->stop();
  emphasis_->setStartValue(from);
  emphasis_->setEndValue(selected ? 1.0 : 0.0);
  emphasis_->setDuration(Motion::resolveMs(kKindCardFadeMs));
  // With a duration of 0 nothing is started, and paintEvent() takes the end state straight from
  // isChecked().
  if (emphasis_->duration() > 0) emphasis_->start();
  refreshMark();
  update();
}

// The button's own text is never painted, since paintEvent() is overridden; the child labels show
// it. The accessible name joins both parts, as in "Label. Description", or is the label alone when
// this language has no description.
void PairKindCard::retell(bool bengali) {
  const QString label = bengali ? info_.labelBn : info_.labelEn;
  const QString description = bengali ? info_.descriptionBn : info_.descriptionEn;
  setText(label);
  setAccessibleName(description.isEmpty() ? label : label + QStringLiteral(". ") + description);
  title_->setText(label);
  if (note_) note_->setText(description);
}

// Mouse clicks are stopped by hitButton(), which reads tappable_. Without a focus policy the card
// can't be reached with Tab either.
void PairKindCard::setTappable(bool tappable) {
  tappable_ = tappable;
  setFocusPolicy(tappable ? Qt::StrongFocus : Qt::NoFocus);
  setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (tappable) {
    // Qt deletes the installed effect when it is replaced by null, so the card returns to full
    // opacity.
    setGraphicsEffect(nullptr);
  } else if (!graphicsEffect()) {
    // Created only when no effect is set, so disabling a card twice keeps the first one.
    auto *dim = new QGraphicsOpacityEffect(this);
    dim->setOpacity(0.85);
    setGraphicsEffect(dim);
  }
}

bool PairKindCard::hitButton(const QPoint &pos) const { return tappable_ && rect().contains(pos); }

QSize PairKindCard::sizeHint() const { return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint(); }

// A pixmap carries its colour with it, so the ring is rendered again after a theme change as well
// as after a change of state. It switches at once while the frame fades.
void PairKindCard::refreshMark() {
  mark_->setPixmap(isChecked() ? themedPixmap(QStringLiteral("check-circle-fill"), ColorToken::accent, 20, this)
                              : themedPixmap(QStringLiteral("circle"), ColorToken::borderStrong, 20, this));
}

void PairKindCard::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  // The animation's value counts only while it runs; at rest the checked state decides.
  const qreal t = emphasis_->state() == QAbstractAnimation::Running ? emphasis_->currentValue().toReal()
                                                                     : (isChecked() ? 1.0 : 0.0);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal stroke = 1.0 + 0.5 * t;
  QPainterPath card;
  // Moving in by half the stroke keeps the whole outline inside the widget: at t = 1 the stroke is
  // 1.5 wide and the inset 0.75.
  card.addRoundedRect(QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2), 12, 12);
  QColor faint = colors.get(ColorToken::accent);
  faint.setAlphaF(0.07);
  const QColor surface = colors.get(ColorToken::surface);
  painter.fillPath(card, surface);
  // The transparent end has the accent's own red, green and blue, so the fade changes only the
  // alpha and passes through no darker tone.
  painter.fillPath(card, kindCardMix(QColor(faint.red(), faint.green(), faint.blue(), 0), faint, t));
  painter.setPen(QPen(kindCardMix(colors.get(ColorToken::border), colors.get(ColorToken::accent), t), stroke));
  painter.drawPath(card);
  if (hasFocus()) {
    painter.setPen(QPen(colors.get(ColorToken::focusRing), 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
  }
}

DeviceTypeSelector::DeviceTypeSelector(QString selected, std::function<void(const QString &)> onChanged, bool enabled,
                                       bool bengali, bool locked, QWidget *parent)
    : QWidget(parent), selected_(std::move(selected)), onChanged_(std::move(onChanged)), locked_(locked) {
  setObjectName(QStringLiteral("pair-kind-selector"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto *heading = new QHBoxLayout;
  heading->setSpacing(6);
  title_ = new QLabel(this);
  title_->setFont(kitFont(kitTextTheme().labelLarge, QFont::DemiBold));
  bindTextColor(title_, ColorToken::fg);
  heading->addWidget(title_);
  if (locked_) {
    auto *lock = new QLabel(this);
    lock->setObjectName(QStringLiteral("pair-kind-lock"));
    lock->setPixmap(themedPixmap(QStringLiteral("lock"), ColorToken::fgMuted, 14, this));
    heading->addWidget(lock);
  }
  heading->addStretch(1);
  column->addLayout(heading);
  if (locked_) {
    // deviceKindInfo() returns a record for an unknown kind too, so a locked selector still has a
    // card, labelled with the kind itself. No click handler is connected to it.
    auto *card = new PairKindCard(deviceKindInfo(selected_), true, false, bengali, this);
    cards_ << card;
    column->addWidget(card);
    lockedNote_ = new QLabel(this);
    lockedNote_->setObjectName(QStringLiteral("pair-kind-locked-note"));
    lockedNote_->setWordWrap(true);
    lockedNote_->setFont(kitFont(kitTextTheme().bodySmall));
    bindTextColor(lockedNote_, ColorToken::fgMuted);
    column->addWidget(lockedNote_);
  } else {
    for (const DeviceKindInfo &info : deviceKindInfos()) {
      auto *card = new PairKindCard(info, info.kind == selected_, enabled, bengali, this);
      // The kind is copied into the handler, which outlives the loop variable.
      connect(card, &QAbstractButton::clicked, this, [this, kind = info.kind] {
        if (onChanged_) onChanged_(kind);
      });
      cards_ << card;
      column->addWidget(card);
    }
  }
  // The heading and the locked note were created without text and get it here.
  retell(bengali);
  // A language switched while the cards show: the texts turn, the chosen kind and the focus stay.
  watchLocale(this, [this] { retell(isBengaliContext(this)); });
}

void DeviceTypeSelector::retell(bool bengali) {
  title_->setText(trEnBn(bengali, QStringLiteral("Device type"), QStringLiteral("ডিভাইস ধরন")));
  if (lockedNote_) {
    lockedNote_->setText(trEnBn(bengali, QStringLiteral("This token fixes the device type, so it can't be changed."),
                                QStringLiteral("এই টোকেনটি ডিভাইসের ধরন নির্ধারণ করে দিয়েছে, তাই এটি পরিবর্তন করা যাবে না।")));
  }
  for (PairKindCard *card : std::as_const(cards_)) card->retell(bengali);
}

// A locked selector ignores the call. A kind without a card clears every mark, while selected()
// still returns that kind.
void DeviceTypeSelector::setSelected(const QString &kind) {
  if (locked_) return;
  selected_ = kind;
  for (PairKindCard *card : cards_) card->setSelected(card->objectName() == QStringLiteral("pair-kind-") + kind);
}

// A locked card stays dimmed as it was built. Otherwise only the tapping changes; the chosen kind
// keeps its mark.
void DeviceTypeSelector::setSelectorEnabled(bool enabled) {
  if (locked_) return;
  for (PairKindCard *card : cards_) card->setTappable(enabled);
}

}  // namespace tavro
