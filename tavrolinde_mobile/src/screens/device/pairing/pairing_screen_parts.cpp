/*
 * Draws the pairing card and the pinned action bar by hand, and builds the labels, notice boxes,
 * scroll areas and centred rows that go with them. The two painted widgets look their colours up
 * inside paintEvent, so a repaint is enough to follow a theme change, while the label and notice
 * builders bind their colours to tokens. The builders return widgets parented to the one passed
 * in, which then owns them through Qt. The fade works on a panel that already exists and hangs its
 * effect and animation on it.
 */
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_screen_parts.h"
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_screen_parts_p.h"

#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace tavro {

namespace {

constexpr int kPairCardRadius = 16;
constexpr int kPanelFadeMs = 180;

}  // namespace

PairCardFrame::PairCardFrame(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pair-card"));
  repaintOnThemeChange(this);
}

// The margins are the shadow's reach plus the padding, so a layout inside the card stays within
// the box that paintEvent draws. The constructor sets no margins, so even a flat card needs one
// call with false to get its 16 px.
void PairCardFrame::setRaised(bool raised) {
  raised_ = raised;
  // The reach of the shadows is the same in both brightnesses.
  const QMarginsF reach = shadowExtent(raised_ ? Elevation::medium(Brightness::light) : ShadowList{});
  // A narrow card keeps more of its width for the token.
  const int pad = raised_ ? 24 : 16;
  setContentsMargins(int(reach.left()) + pad, int(reach.top()) + pad, int(reach.right()) + pad, int(reach.bottom()) + pad);
  update();
}

void PairCardFrame::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  const ShadowList shadows = raised_ ? Elevation::medium(colors.brightness()) : ShadowList{};
  const QMarginsF reach = shadowExtent(shadows);
  // The half pixel centres the 1 px border pen on whole pixels: a box from 0 to 100 becomes 0.5 to
  // 99.5, and the line then covers 0 to 1 and 99 to 100.
  const QRectF box = QRectF(rect()).marginsRemoved(reach).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The shadows go first, so that the surface and its border lie over them.
  if (raised_) paintBoxShadows(painter, box, kPairCardRadius, shadows);
  QPainterPath path;
  path.addRoundedRect(box, kPairCardRadius, kPairCardRadius);
  painter.fillPath(path, colors.get(ColorToken::surface));
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.drawPath(path);
}

PairPrimaryButton::PairPrimaryButton(QWidget *parent)
    : QPushButton(parent), spinner_(new ButtonSpinner(16, ColorToken::fgMuted, this)) {
  setProperty("variant", QStringLiteral("filled"));
  setAutoDefault(false);
  setMinimumHeight(46);
  spinner_->hide();
}

// Only the ring changes here; the text and the enabled state stay with the caller. A new text
// should be set before this call, because place() measures the text and otherwise runs only on a
// resize.
void PairPrimaryButton::setBusy(bool busy) {
  spinner_->setVisible(busy);
  place();
}

void PairPrimaryButton::resizeEvent(QResizeEvent *event) {
  QPushButton::resizeEvent(event);
  place();
}

// The ring goes 8 px before the centred text. With a button 300 wide, a text of 100 and a ring of
// 16, x is 100 - 16 - 8 = 76, so the ring ends at 92 and the text starts at 100. A long text would
// push x below zero; the floor of 8 keeps the ring inside the button.
void PairPrimaryButton::place() {
  const int textWidth = fontMetrics().horizontalAdvance(text());
  const int x = std::max(8, (width() - textWidth) / 2 - spinner_->width() - 8);
  spinner_->move(x, (height() - spinner_->height()) / 2);
}

PairStickyActionBar::PairStickyActionBar(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pair-sticky-bar"));
  slot_ = new QVBoxLayout(this);
  slot_->setContentsMargins(16, 12, 16, 16);
  repaintOnThemeChange(this);
}

void PairStickyActionBar::paintEvent(QPaintEvent *) {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPainter painter(this);
  painter.fillRect(rect(), colors.get(ColorToken::surface));
  painter.fillRect(QRect(0, 0, width(), 1), colors.get(ColorToken::borderSubtle));
}

QLabel *pairLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                  std::optional<int> weight) {
  auto *label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setFont(kitFont(style, weight));
  bindTextColor(label, tone);
  return label;
}

QWidget *pairNoticeBox(const QString &key, const QString &icon, const QString &text, ColorToken tone,
                       ColorToken fill, QWidget *parent, QLabel **label) {
  auto *box = new QWidget(parent);
  box->setObjectName(key);
  box->setAttribute(Qt::WA_StyledBackground, true);
  // The key is both the object name and the id selector, so the border falls on this box and not
  // on the labels in it. It must therefore be a valid style sheet id.
  bindStyleSheet(box, [key, tone, fill](const ViraroziColors &colors) {
    return QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
        .arg(key, cssColor(colors, fill), cssColor(colors, tone));
  });
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto *symbol = new QLabel(box);
  symbol->setPixmap(themedPixmap(icon, tone, 18, box));
  row->addWidget(symbol, 0, Qt::AlignTop);
  auto *words = pairLabel(text, kitTextTheme().bodyMedium, ColorToken::fg, box);
  // A QLabel guesses by default whether its text is rich; plain format shows markup characters as
  // they are.
  words->setTextFormat(Qt::PlainText);
  row->addWidget(words, 1);
  if (label) *label = words;
  return box;
}

QScrollArea *pairScrollArea(QWidget *content, QWidget *parent) {
  auto *scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // setWidget() turns on the content's background fill. The second selector reaches the content
  // through the viewport between them and lets what lies behind show.
  scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  scroll->setWidget(content);
  return scroll;
}

// The child has the only stretch, so it grows first and the spacers share what its maximum leaves
// over. With a maximum of 480, a row of 800 gives 160 on each side, and a row of 360 gives the
// child everything.
QWidget *pairCentred(QWidget *child, int maxWidth, QWidget *parent) {
  auto *holder = new QWidget(parent);
  auto *row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  child->setMaximumWidth(maxWidth);
  row->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  row->addWidget(child, 1);
  row->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
  return holder;
}

void pairFadeIn(QWidget *panel) {
  const int duration = Motion::resolveMs(kPanelFadeMs);
  if (duration <= 0) return;
  auto *effect = new QGraphicsOpacityEffect(panel);
  // Set before the effect is installed, so the panel is not painted at full opacity first.
  effect->setOpacity(0);
  panel->setGraphicsEffect(effect);
  auto *fade = new QVariantAnimation(panel);
  fade->setStartValue(0.0);
  fade->setEndValue(1.0);
  fade->setDuration(duration);
  // The effect is the connection's context, so the lambda is dropped once the effect is deleted.
  QObject::connect(fade, &QVariantAnimation::valueChanged, effect, [effect](const QVariant &v) { effect->setOpacity(v.toReal()); });
  // Taking the effect off also deletes it, and the panel paints directly again.
  QObject::connect(fade, &QVariantAnimation::finished, panel, [panel] { panel->setGraphicsEffect(nullptr); });
  fade->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace tavro
