/*
 * Provides the painted and composed pieces that sign-in pages are put together from, along with
 * the motion around them. The painted widgets look their colours up while painting, so a theme
 * change needs just a repaint, and the bilingual sections renew their own words on a locale
 * change. The pages keep the sign-in state: they push it in through setters such as setState() and
 * setBusy(), and hear of clicks through callbacks or signals. One animation from
 * makeEntranceAnimation() can drive several EntranceReveal wrappers, each over its own stretch of
 * the run; starting it is left to its owner.
 */
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"

#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/motion.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace sign_in_kit_detail {

QColor tokenAt(const QWidget *widget, ColorToken token) { return ViraroziColors::of(widget).get(token); }

// Expands sideways at a fixed height of 1, so two rules with equal stretch share what a caption
// leaves free.
QFrame *rule(QWidget *parent) {
  auto *line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  bindStyleSheet(line, [](const ViraroziColors &colors) {
    return QStringLiteral("background: %1; border: none;").arg(cssColor(colors, ColorToken::border));
  });
  return line;
}

QLabel *mutedSmall(const QString &text, QWidget *parent) {
  return plainTextLabel(text, kitTextTheme().bodySmall, ColorToken::fgMuted, parent);
}

// The square outlined outside-account button: a mark (or a spinner while its flow runs).
class AltSquareButton final : public QAbstractButton {
 public:
  AltSquareButton(QString mark, QWidget *parent) : QAbstractButton(parent), mark_(std::move(mark)) {
    setFixedSize(56, 56);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    spinner_ = new ButtonSpinner(18, ColorToken::accent, this);
    // Centres the 18px spinner in the 56px square: (56 - 18) / 2 = 19.
    spinner_->move(19, 19);
    spinner_->hide();
  }
  // paintEvent() leaves the mark out while the spinner is visible, so the button has to be painted
  // again on each change.
  void setSpinning(bool spinning) {
    spinner_->setVisible(spinning);
    update();
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so it fades the box and the mark alike. The spinner is a child
    // widget and is not touched by it.
    if (!isEnabled()) painter.setOpacity(0.55);
    // A 1px pen is centred on its path; the half-pixel inset puts the outline on whole pixels and
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(tokenAt(this, hasFocus() ? ColorToken::focusRing : ColorToken::border), hasFocus() ? 2 : 1));
    painter.setBrush(tokenAt(this, underMouse() && isEnabled() ? ColorToken::surfaceSunken : ColorToken::surface));
    painter.drawRoundedRect(box, 12, 12);
    if (spinner_->isVisible()) return;
    QFont font = kitFont(kitTextTheme().titleLarge, 700);
    font.setPixelSize(22);
    painter.setFont(font);
    // The Google mark is drawn as its letter in Google's blue; no logo image is bundled.
    painter.setPen(mark_ == QLatin1String("G") ? QColor(0x42, 0x85, 0xF4) : tokenAt(this, ColorToken::fg));
    painter.drawText(rect(), Qt::AlignCenter, mark_);
  }

 private:
  QString mark_;
  ButtonSpinner *spinner_;
};

// Comes back hidden and without text: retranslate() gives it words and a size, and setState()
// decides whether it shows.
QLabel *lastUsedBadge(QWidget *parent) {
  auto *badge = new QLabel(parent);
  badge->setObjectName(QStringLiteral("login-last-used-badge"));
  badge->setTextFormat(Qt::PlainText);
  QFont font = kitFont(kitTextTheme().labelSmall, 600);
  font.setPixelSize(11);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  badge->setFont(font);
  bindStyleSheet(badge, [](const ViraroziColors &colors) {
    // The border is the accent at 40% opacity. As it is no longer a plain token colour, its rgba()
    // is written out by hand.
    QColor border = colors.get(ColorToken::accent);
    border.setAlphaF(0.4);
    return QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 9px; padding: 1px 6px; }")
        .arg(cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::accentSubtle),
             QStringLiteral("rgba(%1,%2,%3,%4)").arg(border.red()).arg(border.green()).arg(border.blue()).arg(border.alphaF()));
  });
  badge->hide();
  return badge;
}

}  // namespace sign_in_kit_detail

namespace sign_in_kit_detail {

// Sets the three roles that labels, text fields and buttons take their text colour from, so one
// function serves them all. The Disabled group is left alone, and a disabled widget keeps its own
// muted colour.
void paintText(QWidget *widget, const QColor &color) {
  QPalette palette = widget->palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
  }
  widget->setPalette(palette);
}

// The token a widget's text colour follows, as a child of the widget.
class ChangingTextColor final : public QObject {
 public:
  // Being a child, it lives exactly as long as the widget needs it. The object name is how
  // refreshTextColor() finds it again.
  ChangingTextColor(QWidget *widget, std::function<ColorToken()> token) : QObject(widget), token(std::move(token)) {
    setObjectName(QStringLiteral("changing-text-color"));
  }
  // Asked again at every painting of the colour and never cached, so it may answer differently as
  // the widget's state changes.
  std::function<ColorToken()> token;
};

}  // namespace sign_in_kit_detail

// Theme changes repaint the text by themselves; when the token's own answer changes, the caller
// must call refreshTextColor(). Bind a widget once, since the refresh looks up a single binding.
// Whatever `token` captures has to stay valid for the widget's life.
void bindChangingTextColor(QWidget *widget, std::function<ColorToken()> token) {
  using namespace sign_in_kit_detail;
  auto *binding = new ChangingTextColor(widget, std::move(token));
  ViraroziColors::watch(widget, [widget, binding](const ViraroziColors &colors) { paintText(widget, colors.get(binding->token())); });
}

void refreshTextColor(QWidget *widget) {
  using namespace sign_in_kit_detail;
  // Direct children only, so a binding that belongs to some widget nested inside is not taken for
  // this one. The cast below relies on that object name being used for nothing else.
  QObject *found = widget->findChild<QObject *>(QStringLiteral("changing-text-color"), Qt::FindDirectChildrenOnly);
  const ViraroziColors *colors = ViraroziColors::find(widget);
  // Not yet under a colour holder: the binding paints it once it is.
  if (!found || !colors) return;
  paintText(widget, colors->get(static_cast<ChangingTextColor *>(found)->token()));
}

// Runs evenly from 0 to 1 in 700 ms and is not started here. It has no easing of its own because
// EntranceReveal::progress() eases each block over its own stretch.
QVariantAnimation *makeEntranceAnimation(QObject *owner) {
  auto *animation = new QVariantAnimation(owner);
  animation->setStartValue(0.0);
  animation->setEndValue(1.0);
  animation->setDuration(700);
  return animation;
}

// Splits the name so that the wordmark can colour its ending: a ten-letter name ending in "linde"
// gives its first five letters and "linde". The match is case-sensitive, the first suffix that
// fits wins, and a name with none comes back whole with an empty second part.
std::pair<QString, QString> wordmarkPartsForVertical(BusinessVertical vertical) {
  const QString name = brandNameFor(vertical);
  // The brand suffix of each product family.
  static const QStringList suffixes{QStringLiteral("linde"), QStringLiteral("strine"), QStringLiteral("dexa"),
                                    QStringLiteral("orn")};
  for (const QString &suffix : suffixes) {
    // The name must be longer than the suffix, so a name that is nothing but the suffix stays
    // whole and the first part is not left empty.
    if (name.endsWith(suffix) && name.size() > suffix.size()) return {name.left(name.size() - suffix.size()), suffix};
  }
  return {name, QString()};
}

// --- LoginBrandTile ---------------------------------------------------------------------------------------

LoginBrandTile::LoginBrandTile(BusinessVertical vertical, int side, QWidget *parent)
    : QWidget(parent), vertical_(vertical), side_(side) {
  // The letter is painted, not text a screen reader could find, so the brand is given as the
  // accessible name.
  setAccessibleName(brandNameFor(vertical));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  repaintOnThemeChange(this);
}

QSize LoginBrandTile::sizeHint() const {
  // Half a side of extra room for the glow, rounded up: a side of 40 asks for 60, about 10 around
  // the tile. paintEvent() works out the same room, so the two must agree.
  const int room = int(std::ceil(side_ * 0.5));
  return {side_ + room, side_ + room};
}

void LoginBrandTile::paintEvent(QPaintEvent *) {
  using namespace sign_in_kit_detail;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int room = int(std::ceil(side_ * 0.5));
  // The tile sits a little above the middle because its glow falls downwards. At a side of 40 it
  // starts at 10 - 2.4 = 7.6, which leaves 12.4 below it and 7.6 above.
  const QRectF tile(room / 2.0, room / 2.0 - side_ * 0.12 / 2, side_, side_);
  const qreal radius = 0.24 * side_;
  QColor glow = tokenAt(this, ColorToken::accent);
  glow.setAlphaF(0.28);
  // Painted before the tile, which then covers the middle and leaves the glow around its edge.
  paintBoxShadows(painter, tile, radius, {BoxShadow{glow, QPointF(0, 0.12 * side_), 0.35 * side_, 0}});
  QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
  gradient.setColorAt(0, tokenAt(this, ColorToken::accentHover));
  gradient.setColorAt(1, tokenAt(this, ColorToken::accentActive));
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawRoundedRect(tile, radius, radius);
  QFont font = kitFont(kitTextTheme().titleLarge, 700);
  // A font's pixel size must be above zero, hence the floor for very small tiles.
  font.setPixelSize(std::max(1, side_ / 2));
  painter.setFont(font);
  painter.setPen(tokenAt(this, ColorToken::accentFg));
  painter.drawText(tile, Qt::AlignCenter, brandNameFor(vertical_).left(1));
}

// --- LoginWordmark ----------------------------------------------------------------------------------------

LoginWordmark::LoginWordmark(BusinessVertical vertical, int fontSize, QWidget *parent)
    : QWidget(parent), vertical_(vertical), fontSize_(fontSize) {
  setAccessibleName(brandNameFor(vertical));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  repaintOnThemeChange(this);
}

// Hides QWidget::font() with the font that is really drawn. sizeHint() and paintEvent() both take
// it from here, so what is measured is what is painted.
QFont LoginWordmark::font() const {
  QFont f = kitFont(kitTextTheme().headlineMedium, 700);
  f.setPixelSize(fontSize_);
  f.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
  return f;
}

QSize LoginWordmark::sizeHint() const {
  const QFontMetrics metrics(font());
  // The name is measured in one piece though it is painted in two; the 4 extra pixels are room at
  // its end.
  return {metrics.horizontalAdvance(brandNameFor(vertical_)) + 4, metrics.height()};
}

void LoginWordmark::paintEvent(QPaintEvent *) {
  using namespace sign_in_kit_detail;
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font());
  const auto [head, tail] = wordmarkPartsForVertical(vertical_);
  const QFontMetrics metrics(font());
  // drawText() at a point wants the baseline, not the top. In a widget 40 high with a line height
  // of 30 and an ascent of 24 it is 5 + 24 = 29.
  const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
  painter.setPen(tokenAt(this, ColorToken::fg));
  painter.drawText(0, baseline, head);
  if (!tail.isEmpty()) {
    painter.setPen(tokenAt(this, ColorToken::accent));
    // The ending starts where the first part's advance stops, so the two colours read as one word.
    painter.drawText(metrics.horizontalAdvance(head), baseline, tail);
  }
}

// --- LoginAuthCard ----------------------------------------------------------------------------------------

QMargins LoginAuthCard::shadowRoom() {
  // Measured from the dark theme's shadow whatever the theme in use, so the card's margins stay
  // put when the brightness changes; paintEvent() uses the current one. Rounding up keeps a
  // fraction of a pixel from being cut off.
  const QMarginsF extent = shadowExtent(Elevation::overlay(Brightness::dark));
  return QMargins(int(std::ceil(extent.left())), int(std::ceil(extent.top())), int(std::ceil(extent.right())),
                  int(std::ceil(extent.bottom())));
}

LoginAuthCard::LoginAuthCard(QWidget *parent) : QWidget(parent) {
  body_ = new QVBoxLayout(this);
  body_->setSpacing(14);
  // Sets the first margins, and needs body_ to exist already.
  setNarrow(false);
  repaintOnThemeChange(this);
}

// On narrow pages the sides give up shadow room, down to at most 8px, to leave width for the
// fields; top and bottom keep theirs. The contents' margins and the painted card both start from
// this, so they cannot drift apart.
QMargins LoginAuthCard::room() const {
  const QMargins full = shadowRoom();
  if (!narrow_) return full;
  constexpr int kSide = 8;
  return QMargins(std::min(kSide, full.left()), full.top(), std::min(kSide, full.right()), full.bottom());
}

void LoginAuthCard::setNarrow(bool narrow) {
  // Has to be set before room() is asked. If the shadow needs 30 at a side, the contents start at
  // 30 + 28 = 58 on a wide page and at 8 + 20 = 28 on a narrow one.
  narrow_ = narrow;
  // Room for the overlay shadow around the card, then the card's own padding.
  const QMargins around = room();
  const int padding = narrow ? 20 : 28;
  body_->setContentsMargins(around.left() + padding, around.top() + padding, around.right() + padding, around.bottom() + padding);
  update();
}

void LoginAuthCard::paintEvent(QPaintEvent *) {
  using namespace sign_in_kit_detail;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The widget is larger than the card one sees: the shadow is painted in the strip removed here.
  const QRectF card = QRectF(rect()).marginsRemoved(QMarginsF(room()));
  paintBoxShadows(painter, card, 24, Elevation::overlay(ViraroziColors::of(this).brightness()));
  painter.setPen(QPen(tokenAt(this, ColorToken::border), 1));
  painter.setBrush(tokenAt(this, ColorToken::surfaceElevated));
  painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 24, 24);
}

// --- LoginCardHeader --------------------------------------------------------------------------------------

LoginCardHeader::LoginCardHeader(std::optional<BusinessVertical> vertical, QWidget *parent) : QWidget(parent) {
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  // The tile's widget is 60 across for a side of 40, so the visible tile stands about 10px inside
  // the row's edge. It stays at the top when the texts wrap onto more lines.
  if (vertical) row->addWidget(new LoginBrandTile(*vertical, 40, this), 0, Qt::AlignTop);
  auto *column = new QVBoxLayout;
  column->setSpacing(4);
  title_ = new QLabel(this);
  title_->setTextFormat(Qt::PlainText);
  title_->setWordWrap(true);
  title_->setFont(kitFont(kitTextTheme().titleLarge, 700));
  bindTextColor(title_, ColorToken::fg);
  subtitle_ = sign_in_kit_detail::mutedSmall(QString(), this);
  subtitle_->setWordWrap(true);
  column->addWidget(title_);
  column->addWidget(subtitle_);
  row->addLayout(column, 1);
}

// Both strings come ready translated, so after a language change the caller gives them again.
void LoginCardHeader::setTexts(const QString &title, const QString &subtitle) {
  title_->setText(title);
  subtitle_->setText(subtitle);
}

// --- PrimaryAuthButton ------------------------------------------------------------------------------------

PrimaryAuthButton::PrimaryAuthButton(QString trailingIcon, QWidget *parent)
    : QAbstractButton(parent), icon_(std::move(trailingIcon)) {
  setMinimumHeight(52);
  setMaximumHeight(52);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  spinner_ = new ButtonSpinner(20, ColorToken::accentFg, this);
  spinner_->hide();
  repaintOnThemeChange(this);
}

// Being busy shows the spinner and blocks clicks at the same time, which keeps a second press from
// starting the same work twice.
void PrimaryAuthButton::setBusy(bool busy) {
  busy_ = busy;
  spinner_->setVisible(busy);
  refreshEnabled();
}

void PrimaryAuthButton::setHasAction(bool hasAction) {
  hasAction_ = hasAction;
  refreshEnabled();
}

// The one place that works out the enabled state, from both flags. A setEnabled() from outside
// would be overwritten by the next setBusy() or setHasAction().
void PrimaryAuthButton::refreshEnabled() {
  setEnabled(hasAction_ && !busy_);
  update();
}

void PrimaryAuthButton::enterEvent(QEnterEvent *event) {
  // Hover is kept in a flag and repainted by hand, because the glow and the overlay depend on it.
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void PrimaryAuthButton::leaveEvent(QEvent *event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void PrimaryAuthButton::paintEvent(QPaintEvent *) {
  using namespace sign_in_kit_detail;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Applies to everything this painter draws, but not to the spinner, which is a child widget and
  // paints itself.
  painter.setOpacity(paintOpacity());
  QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  if (isDown() && isEnabled()) {
    const QPointF centre = box.center();
    // Pressed, the box shrinks to 98% around its centre (0.49 is half of that): 300 wide becomes
    // 294, 3px less at each side. The label keeps its place and size.
    box = QRectF(centre.x() - box.width() * 0.49, centre.y() - box.height() * 0.49, box.width() * 0.98, box.height() * 0.98);
  }
  if (hovered_ && isEnabled()) paintBoxShadows(painter, box, 8, {BoxShadow{[this] {
    QColor glow = tokenAt(this, ColorToken::accent);
    glow.setAlphaF(0.28);
    return glow;
  }(), QPointF(0, 3), 10, 0}});
  QLinearGradient gradient(box.topLeft(), box.bottomRight());
  gradient.setColorAt(0, tokenAt(this, ColorToken::accentHover));
  gradient.setColorAt(1, tokenAt(this, ColorToken::accentActive));
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawRoundedRect(box, 8, 8);
  const QColor onAccent = tokenAt(this, ColorToken::accentFg);
  if ((hovered_ || isDown()) && isEnabled()) {
    QColor overlay = onAccent;
    overlay.setAlphaF(0.08);
    painter.setBrush(overlay);
    painter.drawRoundedRect(box, 8, 8);
  }
  // Drawn inside the box in the text's colour, so it stands out against the gradient and needs no
  // room around the button.
  if (hasFocus()) {
    painter.setPen(QPen(onAccent, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 7, 7);
  }
  if (busy_) {
    // Centred at each painting, so it follows any new size without a resize handler. The label and
    // icon are left out meanwhile.
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
    return;
  }
  QFont font = kitFont(kitTextTheme().labelLarge, 600);
  font.setPixelSize(15);
  painter.setFont(font);
  painter.setPen(onAccent);
  const QFontMetrics metrics(font);
  const int iconRoom = icon_.isEmpty() ? 0 : 18 + 8;
  // Keeps 16px free at either side, and 26 for the icon with its gap: a button 300 wide leaves 242
  // for the label.
  const QString label = fitText(metrics, text(), width() - 32 - iconRoom);
  const int textWidth = metrics.horizontalAdvance(label);
  // Label, gap and icon are centred as one group. At 300 wide with a label of 100 the text starts
  // at 87 and the icon at 195; the icon ends at 213, which leaves 87 on the right as well.
  const int left = (width() - textWidth - iconRoom) / 2;
  // Two pixels wider than the measured text, so rounding does not cut its last letter.
  painter.drawText(QRect(left, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
  if (!icon_.isEmpty()) {
    painter.drawPixmap(left + textWidth + 8, (height() - 18) / 2, themedPixmap(icon_, ColorToken::accentFg, 18, this));
  }
}

// --- dividers ---------------------------------------------------------------------------------------------

QWidget *makeCaptionDivider(const QString &caption, QWidget *parent) {
  using namespace sign_in_kit_detail;
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  layout->addWidget(rule(row), 1);
  // Without a caption the rule runs unbroken (two rules would leave the spacing as a gap between them).
  if (caption.isEmpty()) return row;
  QLabel *label = mutedSmall(caption, row);
  // The sections below find the label by this name to translate it later.
  label->setObjectName(QStringLiteral("divider-caption"));
  layout->addWidget(label);
  layout->addWidget(rule(row), 1);
  return row;
}

QWidget *makeLoginOAuthDivider(QWidget *parent) {
  // The words follow the parent's language at this moment; AltSignInSection::retranslate() renews
  // them afterwards.
  QWidget *row = makeCaptionDivider(trEnBn(parent, QStringLiteral("or"), QStringLiteral("অথবা")), parent);
  row->setObjectName(QStringLiteral("login-oauth-divider"));
  return row;
}

// --- AltSignInSection -------------------------------------------------------------------------------------

AltSignInSection::AltSignInSection(Setup setup, QWidget *parent) : QWidget(parent), setup_(std::move(setup)) {
  using namespace sign_in_kit_detail;
  // Builds just the ways in that the setup asks for. The pointers of the others stay null, which
  // is why the later methods test each one before use.
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  QWidget *divider = makeLoginOAuthDivider(this);
  divider_ = divider->findChild<QLabel *>(QStringLiteral("divider-caption"));
  column->addWidget(divider);
  if (setup_.google || setup_.apple) {
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addStretch(1);
    // Fills two results: it returns the button and puts its badge into the member passed as
    // `badge`.
    const auto addButton = [&](const char *key, const QString &mark, const std::function<void()> &action,
                               QLabel *&badge) {
      auto *holder = new QWidget(this);
      // The holder is larger than the button, by 20 on either side and 10 above, so the badge can
      // overhang the corner without being clipped. retranslate() sizes it again to the real badge.
      holder->setFixedSize(56 + 40, 56 + 10);
      holders_.append(holder);
      auto *button = new AltSquareButton(mark, holder);
      button->setObjectName(QString::fromLatin1(key));
      button->move(20, 10);
      // The callback is copied into the connection. It may be empty, and calling an empty
      // std::function would throw.
      connect(button, &QAbstractButton::clicked, this, [action] {
        if (action) action();
      });
      // The namespace is spelled out because inside the class the member function of the same name
      // hides this one.
      badge = sign_in_kit_detail::lastUsedBadge(holder);
      row->addWidget(holder);
      return button;
    };
    if (setup_.google) google_ = addButton("login-google-button", QStringLiteral("G"), setup_.onGoogle, googleBadge_);
    if (setup_.apple) apple_ = addButton("login-apple-button", QStringLiteral(""), setup_.onApple, appleBadge_);
    row->addStretch(1);
    column->addLayout(row);
  }
  if (setup_.magicLink) {
    auto *link = new QPushButton(this);
    link->setObjectName(QStringLiteral("login-magic-link-button"));
    link->setProperty("variant", QStringLiteral("text"));
    link->setIcon(themedIcon(QStringLiteral("envelope"), ColorToken::accent, link));
    link->setIconSize(QSize(18, 18));
    link->setCursor(Qt::PointingHandCursor);
    // In a dialog an auto-default button could be pressed by Enter typed in a text field.
    link->setAutoDefault(false);
    // While the link is being sent the spinner stands where the icon was.
    auto *spinner = new ButtonSpinner(18, ColorToken::accent, link);
    spinner->hide();
    magicLinkSpinner_ = spinner;
    connect(link, &QAbstractButton::clicked, this, [this] {
      if (setup_.onMagicLink) setup_.onMagicLink();
    });
    magicLink_ = link;
    column->addWidget(link, 0, Qt::AlignHCenter);
  }
  // Comes last, since it gives words and sizes to the buttons and badges made above.
  retranslate();
}

// Safe to call again at any time. It does more than swap words: a badge's width depends on its
// text, so the holder, the button and the badge are all placed anew.
void AltSignInSection::retranslate() {
  if (divider_) divider_->setText(trEnBn(this, QStringLiteral("or"), QStringLiteral("অথবা")));
  const QString badgeText = trEnBn(this, QStringLiteral("Last used"), QStringLiteral("সর্বশেষ ব্যবহৃত")).toUpper();
  for (QLabel *badge : {googleBadge_, appleBadge_}) {
    if (!badge) continue;
    badge->setText(badgeText);
    // Applies the stylesheet before measuring, so that the font measured below is the one painted.
    badge->ensurePolished();
    // Measured from the text's advance: the label's own hint cuts Bengali short.
    badge->setFixedSize(QFontMetrics(badge->font()).horizontalAdvance(badgeText) + 20, QFontMetrics(badge->font()).height() + 4);
    // Centred on the button's top-right corner; the holder makes room for it on both sides.
    QWidget *holder = badge->parentWidget();
    // Half the badge hangs over the button's right edge, and the left gets the same room to keep
    // the button centred. A badge 90 wide gives 47: the holder is 150, the button ends at 103 and
    // the badge runs from 58 to 148. Narrow badges keep the minimum of 20.
    const int side = std::max(20, badge->width() / 2 + 2);
    holder->setFixedSize(56 + 2 * side, 56 + 10);
    holder->findChild<QAbstractButton *>()->move(side, 10);
    badge->move(side + 56 - badge->width() / 2, 0);
    // The badge overlaps the button, its sibling, and has to be painted above it.
    badge->raise();
  }
  // These buttons paint just a mark, so the accessible name and the tooltip are the only words
  // they have.
  if (google_) google_->setAccessibleName(trEnBn(this, QStringLiteral("Continue with Google"), QStringLiteral("Google দিয়ে চালিয়ে যান")));
  if (apple_) apple_->setAccessibleName(trEnBn(this, QStringLiteral("Continue with Apple"), QStringLiteral("Apple দিয়ে চালিয়ে যান")));
  if (google_) google_->setToolTip(google_->accessibleName());
  if (apple_) apple_->setToolTip(apple_->accessibleName());
  if (magicLink_) {
    magicLink_->setText(trEnBn(this, QStringLiteral("Email me a sign-in link"), QStringLiteral("আমাকে সাইন-ইন লিংক পাঠান")));
  }
}

void AltSignInSection::changeEvent(QEvent *event) {
  // Qt sends this event when the widget's locale changes, also when it is inherited from a parent.
  if (event->type() == QEvent::LocaleChange) retranslate();
  QWidget::changeEvent(event);
}

// Takes the whole state at each call and remembers none of it. `busy` disables all the ways in
// together, while the spinner shows on the active flow alone; with no active flow the comparisons
// are all false.
void AltSignInSection::setState(std::optional<AltSignInFlow> activeFlow, bool busy,
                                std::optional<LastLoginMethod> lastMethod) {
  using sign_in_kit_detail::AltSquareButton;
  if (google_) {
    google_->setEnabled(!busy);
    // The cast holds because the constructor makes these buttons through addButton(), as
    // AltSquareButton.
    static_cast<AltSquareButton *>(google_)->setSpinning(activeFlow == AltSignInFlow::google);
    googleBadge_->setVisible(lastMethod == LastLoginMethod::google);
  }
  if (apple_) {
    apple_->setEnabled(!busy);
    static_cast<AltSquareButton *>(apple_)->setSpinning(activeFlow == AltSignInFlow::apple);
    appleBadge_->setVisible(lastMethod == LastLoginMethod::apple);
  }
  if (magicLink_) {
    magicLink_->setEnabled(!busy);
    const bool sending = activeFlow == AltSignInFlow::magicLink;
    magicLinkSpinner_->setVisible(sending);
    magicLink_->setIcon(sending ? QIcon() : themedIcon(QStringLiteral("envelope"), ColorToken::accent, magicLink_));
    // The icon's place: the button's own left padding, centred on its height (the row keeps the button at
    // its hinted size).
    const int padding = magicLink_->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, magicLink_);
    // The spinner is not in a layout, so it is placed by hand: at least 4px from the left, and for
    // a hinted height of 36 at (36 - 18) / 2 = 9 from the top.
    magicLinkSpinner_->move(std::max(4, padding), (magicLink_->sizeHint().height() - 18) / 2);
  }
}

QWidget *AltSignInSection::lastUsedBadge() const {
  // isHidden() asks about the badge itself. isVisible() would also be false while the page around
  // it has not been shown yet.
  if (googleBadge_ && !googleBadge_->isHidden()) return googleBadge_;
  if (appleBadge_ && !appleBadge_->isHidden()) return appleBadge_;
  return nullptr;
}

// --- LoginSupportSection ----------------------------------------------------------------------------------

LoginSupportSection::LoginSupportSection(QString key, QWidget *parent) : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  // The caption must not be empty: makeCaptionDivider() would then make no label, and caption_ is
  // used below without a test.
  QWidget *divider = makeCaptionDivider(trEnBn(parent, QStringLiteral("Need help?"), QStringLiteral("সাহায্য দরকার?")), this);
  caption_ = divider->findChild<QLabel *>(QStringLiteral("divider-caption"));
  column->addWidget(divider);
  auto *button = new QPushButton(this);
  button->setObjectName(key);
  button->setProperty("variant", QStringLiteral("text"));
  button->setIcon(themedIcon(QStringLiteral("question-circle"), ColorToken::accent, button));
  button->setIconSize(QSize(16, 16));
  button->setAutoDefault(false);
  button_ = button;
  column->addWidget(button, 0, Qt::AlignHCenter);
}

// The label comes translated from the caller. The caption is renewed along with it, so both are in
// the same language after this call.
void LoginSupportSection::setLabel(const QString &label) {
  button_->setText(label);
  caption_->setText(trEnBn(this, QStringLiteral("Need help?"), QStringLiteral("সাহায্য দরকার?")));
}

void LoginSupportSection::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LocaleChange) {
    // Only the caption can be renewed here, because the section does not know the button's label
    // in the other language.
    caption_->setText(trEnBn(this, QStringLiteral("Need help?"), QStringLiteral("সাহায্য দরকার?")));
  }
  QWidget::changeEvent(event);
}

// --- EntranceReveal ---------------------------------------------------------------------------------------

EntranceReveal::EntranceReveal(QVariantAnimation *entrance, QWidget *child, qreal start, qreal end, QPointF offset,
                               QWidget *parent)
    : QWidget(parent), entrance_(entrance), child_(child), start_(start), end_(std::min<qreal>(end, 1)), offset_(offset) {
  // The layout gives the child its place and size; while the block slides in, the child is moved off it.
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(child_);
  // The wrapper takes over the child's policy, so the layout around it treats it as it would the
  // child itself.
  setSizePolicy(child_->sizePolicy());
  auto *effect = new QGraphicsOpacityEffect(child_);
  // The child takes ownership of the effect, and any effect it had before is replaced.
  child_->setGraphicsEffect(effect);
  if (entrance_) connect(entrance_, &QVariantAnimation::valueChanged, this, [this] { apply(); });
  // Turning reduced motion on during the entrance shows the block in place at once.
  connect(&AccessibilityFlags::instance(), &AccessibilityFlags::changed, this, [this] { apply(); });
  // Puts the child in its starting state before the entrance runs, so it does not flash up fully
  // shown first.
  apply();
}

// Turns the shared run into this block's own eased share. With start 0.2 and end 0.7, a run at
// 0.45 is halfway, and the cubic ease makes that 0.875. Without an animation the block is simply
// shown.
qreal EntranceReveal::progress() const {
  if (Motion::reduced() || !entrance_) return 1;
  const qreal t = entrance_->currentValue().toReal();
  // Together these two tests also cover an empty stretch: with start equal to end one of them is
  // always met, and the division below is not reached with zero.
  if (t <= start_) return 0;
  if (t >= end_) return 1;
  return QEasingCurve(QEasingCurve::OutCubic).valueForProgress((t - start_) / (end_ - start_));
}

void EntranceReveal::apply() {
  const qreal p = progress();
  if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(child_->graphicsEffect())) {
    effect->setOpacity(p);
    // An enabled effect draws the child through an off-screen picture at each paint; once fully
    // shown there is no need for it.
    effect->setEnabled(p < 1);
  }
  // The child's resting place is 0,0, as the layout has no margins. An offset of (0, 24) at
  // progress 0.875 leaves it 3px low.
  const QPointF shift = offset_ * (1 - p);
  child_->move(qRound(shift.x()), qRound(shift.y()));
}

void EntranceReveal::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // On a resize the layout sets the child back to its resting place, so the shift has to be
  // applied again.
  apply();
}

// --- FloatingLoop -----------------------------------------------------------------------------------------

FloatingLoop::FloatingLoop(QWidget *child, qreal amplitude, int periodMs, qreal phase, QWidget *parent)
    : QWidget(parent), child_(child), amplitude_(amplitude), loop_(new QVariantAnimation(this)) {
  // The child is taken over without a layout; place() alone gives it its position and size.
  child_->setParent(this);
  loop_->setStartValue(0.0);
  loop_->setEndValue(1.0);
  // One full cycle is up and back, so a period of 3000 ms makes a run of 6000, repeated without
  // end.
  loop_->setDuration(2 * periodMs);
  loop_->setLoopCount(-1);
  // Up over one period and back over the next; the phase is where the first cycle starts.
  loop_->setEasingCurve(QEasingCurve::Linear);
  loop_->setCurrentTime(int(phase * periodMs));
  connect(loop_, &QVariantAnimation::valueChanged, this, [this] { place(); });
  connect(&AccessibilityFlags::instance(), &AccessibilityFlags::changed, this, [this] { sync(); });
  sync();
}

bool FloatingLoop::isAnimating() const { return loop_->state() == QAbstractAnimation::Running; }

// Swings between minus and plus the amplitude, and is 0 when the loop stands still. With an
// amplitude of 6 the run gives -6 at its start, 0 at a quarter and +6 halfway, then goes back the
// same way.
qreal FloatingLoop::currentOffset() const {
  if (!isAnimating()) return 0;
  const qreal t = loop_->currentValue().toReal();
  const qreal there = t < 0.5 ? t * 2 : (1 - t) * 2;  // 0 → 1 → 0
  const qreal eased = QEasingCurve(QEasingCurve::InOutSine).valueForProgress(there);
  return (eased - 0.5) * 2 * amplitude_;
}

// Called at the start and whenever the accessibility flags change. The state is tested first so
// that a running loop is not disturbed by a change that does not concern it.
void FloatingLoop::sync() {
  if (Motion::reduced()) {
    if (isAnimating()) loop_->stop();
  } else if (!isAnimating()) {
    loop_->start();
  }
  // A stopped loop sends no more values, so the child is brought to its resting place here.
  place();
}

void FloatingLoop::place() {
  // The child gets its hinted size, raised to its minimum; the wrapper's own size has the last
  // word, so the child does not grow past it.
  const QSize inner = child_->sizeHint().expandedTo(child_->minimumSize()).boundedTo(size());
  // Adding the amplitude keeps the position from going negative: with 6 the child's top moves
  // between 0 and 12 and rests at 6.
  child_->setGeometry(QRect(QPoint((width() - inner.width()) / 2, int(amplitude_ + currentOffset())), inner));
}

// Reserves the whole swing and a pixel for rounding, so an amplitude of 6 adds 13 and the child is
// not clipped at its lowest point.
QSize FloatingLoop::sizeHint() const { return child_->sizeHint() + QSize(0, int(2 * amplitude_) + 1); }

void FloatingLoop::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  place();
}

// `onSixDigits` is called without a test, so it must not be empty.
QLineEdit *makeSixDigitCodeField(const QString &objectName, QWidget *parent, std::function<void()> onSixDigits) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(objectName);
  field->setAlignment(Qt::AlignCenter);
  field->setMaxLength(6);
  field->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
  QFont codeFont = kitFont(kitTextTheme().headlineSmall, 600);
  codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 8);
  field->setFont(codeFont);
  field->setMinimumHeight(56);
  QObject::connect(field, &QLineEdit::textChanged, field, [field, onSixDigits = std::move(onSixDigits)](const QString &text) {
    QString digits;
    for (const QChar ch : text) {
      // Compared with the ASCII digits on purpose: QChar::isDigit() would also accept Bengali
      // digits.
      if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits += ch;
    }
    digits.truncate(6);
    if (digits != text) {
      // Setting the text raises textChanged again, and that inner call finds clean digits and does
      // the count. Returning afterwards keeps six digits from being reported twice: "12a4" becomes
      // "124" in one extra round.
      field->setText(digits);  // letters and signs are dropped, also from a paste
      return;
    }
    // Runs at every change that ends in six digits, so deleting one and typing another reports
    // again; the callback has to cope with repeats.
    if (digits.size() == 6) onSixDigits();
  });
  return field;
}

}  // namespace tavro
