/*
 * Paints one clickable card and keeps it in step with hover, focus, press, search and theme. Input
 * events set a flag and start one of three animations; each animation writes one value (lift,
 * border colour or sink) and asks for a repaint, so painting only reads those values and the
 * theme's colours. Texts run from the module through retranslate into two highlighting labels,
 * which cut them to their width and mark the search match again on each refresh. A theme change
 * goes through restyle, which redraws the pixmaps and sets the border at once.
 */
#include "tavrolinde_mobile/src/screens/more/module_tile_p.h"

#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/tokens/elevation.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tavro {

namespace module_tile_detail {

// The labels show rich text, so a title with & or < in it has to be escaped before it stands
// between tags; unescaped, it would be read as markup.
QString runHtml(const QString &text) { return text.toHtmlEscaped(); }

// A tile is announced as a button named by its title, its description the hint, pressing it opening the module.
class ModuleTileAccessible final : public QAccessibleWidget {
 public:
  explicit ModuleTileAccessible(ModuleTile *tile) : QAccessibleWidget(tile, QAccessible::Button) {}
  QString text(QAccessible::Text t) const override {
    // Both texts are read from the widget at the time of asking, and retranslate sets them there,
    // so a language change needs no work here.
    if (t == QAccessible::Name) return widget()->accessibleName();
    if (t == QAccessible::Description || t == QAccessible::Help) return widget()->accessibleDescription();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString &name) override {
    if (name == pressAction()) static_cast<ModuleTile *>(widget())->open();
  }
};

// Qt offers the factory objects of other classes too. Null for those leaves them to the other
// factories and to Qt's own interfaces, and the qobject_cast is what makes the static cast in
// doAction valid.
QAccessibleInterface *accessibleFactory(const QString &, QObject *object) {
  if (auto *tile = qobject_cast<ModuleTile *>(object)) return new ModuleTileAccessible(tile);
  return nullptr;
}

}  // namespace module_tile_detail

// The result is an index into the text, and a blank query counts as no match, not as a match at 0.
// For "Stock Received" and " REC " the needle becomes "rec" and the result is 6.
std::optional<int> moduleTileMatch(const QString &text, const QString &query) {
  const QString needle = trimText(query).toLower();
  if (needle.isEmpty()) return std::nullopt;
  const qsizetype at = text.toLower().indexOf(needle);
  if (at < 0) return std::nullopt;
  return int(at);
}

HighlightLabel::HighlightLabel(QWidget *parent) : QLabel(parent) {
  setTextFormat(Qt::RichText);
  setWordWrap(false);
  // Ignored lets the layout make the label narrower than its hint; refresh then cuts the text to
  // the width it was given.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void HighlightLabel::setContent(const QString &text, const QString &needle) {
  full_ = text;
  needle_ = needle;
  setAccessibleName(text);
  refresh();
}

// The height is the laid-out line's, not the font's: the text is shown as rich text (for the emphasis), whose line
// stands taller than the font's ascent and descent, and a label held to those cuts the foot of g, p and y.
int HighlightLabel::lineHeight() const { return std::max(fontMetrics().height(), QLabel::sizeHint().height()); }
QSize HighlightLabel::minimumSizeHint() const { return {0, lineHeight()}; }
// The width is that of the full text, so a label once cut still asks for its whole width. The
// height comes from lineHeight, which names QLabel::sizeHint explicitly: a virtual call there
// would come back here and recurse without end.
QSize HighlightLabel::sizeHint() const { return {fontMetrics().horizontalAdvance(full_), lineHeight()}; }

void HighlightLabel::resizeEvent(QResizeEvent *event) {
  QLabel::resizeEvent(event);
  refresh();
}

void HighlightLabel::changeEvent(QEvent *event) {
  QLabel::changeEvent(event);
  // A new font changes what fits, and the accent colour is written into the HTML as a fixed value,
  // so either change means building the text again.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) refresh();
}

void HighlightLabel::refresh() {
  // Before the first layout the contents can have no width; the fit is then made for at least 1
  // px.
  const int width = std::max(1, contentsRect().width());
  shown_ = fitText(fontMetrics(), full_, width);
  // The part of the text still shown: all of it, or all but the ellipsis that replaced the rest.
  const int kept = shown_ == full_ ? int(shown_.size()) : int(std::max<qsizetype>(0, shown_.size() - 1));
  emphasis_ = {0, 0};
  const std::optional<int> at = moduleTileMatch(full_, needle_);
  // The match is sought in the full text and then clipped to the part still shown. With 6
  // characters kept, a 5-letter needle found at 4 gets min(5, 6 - 4) = 2 emphasised; found at 6 or
  // later it gets none.
  if (at && *at < kept) emphasis_ = {*at, std::min(int(trimText(needle_).size()), kept - *at)};
  if (emphasis_.second == 0) {
    setText(module_tile_detail::runHtml(shown_));
    return;
  }
  const QColor accent = ViraroziColors::of(this).get(ColorToken::accent);
  // The three pieces are cut first and escaped afterwards. Cutting an already escaped string would
  // shift the indices and could split an entity such as &amp;.
  setText(module_tile_detail::runHtml(shown_.left(emphasis_.first)) +
          QStringLiteral("<span style=\"color:%1; font-weight:600\">").arg(accent.name()) +
          module_tile_detail::runHtml(shown_.mid(emphasis_.first, emphasis_.second)) + QStringLiteral("</span>") +
          module_tile_detail::runHtml(shown_.mid(emphasis_.first + emphasis_.second)));
}

// The tile keeps a reference to the module, not a copy, so the module must outlive the tile.
ModuleTile::ModuleTile(const MoreModule &module, QWidget *parent)
    : QWidget(parent),
      module_(module),
      icon_(new QLabel(this)),
      title_(new HighlightLabel(this)),
      description_(new HighlightLabel(this)),
      badgeLabel_(new QLabel(this)),
      chevron_(new QLabel(this)),
      fade_(new QVariantAnimation(this)),
      ring_(new QVariantAnimation(this)),
      press_(new QVariantAnimation(this)) {
  // The static initialiser runs once in the process, with the first tile, however many tiles
  // follow.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(module_tile_detail::accessibleFactory);
    return true;
  }();
  (void)factoryInstalled;
  setObjectName(QStringLiteral("more-module-") + module.id);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  // No explicit minimum height: a layout takes one over the size hints, so a page squeezed to its least (a scrolled
  // grid is) would hold the tile at 56 px and cut the foot of its two lines. The hints below keep 56 as the floor.
  setAttribute(Qt::WA_Hover, true);
  icon_->setFixedSize(38, 38);
  icon_->setAlignment(Qt::AlignCenter);
  title_->setObjectName(QStringLiteral("module-tile-title"));
  description_->setObjectName(QStringLiteral("module-tile-description"));
  title_->setFont(kitFont(kitTextTheme().bodyMedium, QFont::DemiBold));
  description_->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(title_, ColorToken::fg);
  bindTextColor(description_, ColorToken::fgMuted);
  badgeLabel_->setObjectName(QStringLiteral("module-tile-badge"));
  badgeLabel_->setFont(kitFont(kitTextTheme().labelSmall, QFont::Bold));
  badgeLabel_->setAlignment(Qt::AlignCenter);
  bindStyleSheet(badgeLabel_, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 1px 7px; }")
        .arg(cssColor(colors, ColorToken::dangerFg), cssColor(colors, ColorToken::danger));
  });
  // Hidden until setBadge brings a text, as an empty badge would still show its padded, coloured
  // pill.
  badgeLabel_->hide();
  chevron_->setFixedSize(18, 18);

  auto *row = new QHBoxLayout(this);
  row->setSpacing(12);
  row->addWidget(icon_);
  auto *column = new QVBoxLayout();
  column->setSpacing(2);
  column->addWidget(title_);
  column->addWidget(description_);
  row->addLayout(column, 1);
  row->addWidget(badgeLabel_);
  row->addWidget(chevron_);

  fade_->setDuration(160);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    lift_ = value.toReal();
    update();
  });
  ring_->setDuration(160);
  connect(ring_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    border_ = value.value<QColor>();
    update();
  });
  press_->setDuration(120);
  connect(press_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    sink_ = value.toReal();
    update();
  });
  // These three calls need what stands above them: setDense writes to the layout's margins, and
  // restyle uses the icon, the chevron and the ring animation.
  setDense(false);
  retranslate();
  restyle();
  watchLocale(this, [this] { retranslate(); });
  connect(&ViraroziColors::of(this), &ViraroziColors::mapChanged, this, [this] { restyle(); });
}

void ModuleTile::retranslate() {
  const QString title = navLabelOf(this, module_.label);
  const QString description = navLabelOf(this, module_.description);
  const QString needle = query_.value_or(QString());
  title_->setContent(title, needle);
  description_->setContent(description, needle);
  setAccessibleName(title);
  setAccessibleDescription(description);
}

void ModuleTile::restyle() {
  const ViraroziColors &colors = ViraroziColors::of(this);
  QPixmap square(38, 38);
  square.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is handed to the label. The 19 px icon
    // sits at 9 because (38 - 19) / 2 is 9.5, taken down to a whole pixel.
    QPainter painter(&square);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(ColorToken::accentSubtle));
    painter.drawRoundedRect(QRectF(0, 0, 38, 38), 10, 10);
    painter.drawPixmap(QRect(9, 9, 19, 19), themedPixmap(module_.icon, ColorToken::accent, 19, this));
  }
  icon_->setPixmap(square);
  restyleChevron();
  // A new theme takes its colours at once; only the tile's own state changes fade.
  ring_->stop();
  border_ = colors.get(borderToken());
  update();
}

void ModuleTile::restyleChevron() {
  // The colour follows hovered_, so callers must set that flag before they call this.
  chevron_->setPixmap(
      themedPixmap(QStringLiteral("chevron-right"), hovered_ ? ColorToken::accent : ColorToken::fgMuted, 18, this));
}

void ModuleTile::fadeBorder() {
  const QColor target = ViraroziColors::of(this).get(borderToken());
  // A fade already heading for this colour is left to run; a restart would make it longer. This
  // happens when a focused tile is also selected, since both states ask for the focus ring.
  if (ring_->state() == QAbstractAnimation::Running && ring_->endValue().value<QColor>() == target) return;
  ring_->stop();
  if (target == border_) return;
  // Starting from the colour painted now, not from the last target, keeps a fade cut off halfway
  // from jumping.
  ring_->setStartValue(border_);
  ring_->setEndValue(target);
  ring_->start();
}

void ModuleTile::sinkTo(qreal end) {
  press_->stop();
  // The start is the present depth, so a press let go at 0.4 rises from 0.4 instead of dropping to
  // 1 first.
  press_->setStartValue(sink_);
  press_->setEndValue(end);
  press_->start();
}

void ModuleTile::setBadge(std::optional<int> badge) {
  badge_ = badge;
  const QString text = badgeText(badge);
  badgeLabel_->setText(text);
  badgeLabel_->setVisible(!text.isEmpty());
}

void ModuleTile::setDense(bool dense) {
  dense_ = dense;
  layout()->setContentsMargins(12, dense ? 8 : 12, 12, dense ? 8 : 12);
}

void ModuleTile::setQuery(std::optional<QString> query) {
  if (query == query_) return;
  query_ = std::move(query);
  retranslate();
}

void ModuleTile::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  fadeBorder();
}

ColorToken ModuleTile::borderToken() const {
  // Focus and selection win over hover, so moving the pointer over a focused tile leaves its ring
  // as it is.
  if (focused_ || selected_) return ColorToken::focusRing;
  if (hovered_) return ColorToken::borderStrong;
  return ColorToken::border;
}

void ModuleTile::open() {
  // A module without onOpen ignores clicks, keys and the accessible press alike, since they all
  // come through here.
  if (module_.onOpen) openMoreModule(module_, this);
}

QSize ModuleTile::sizeHint() const { return QWidget::sizeHint().expandedTo(QSize(0, kMinHeight)); }
QSize ModuleTile::minimumSizeHint() const { return QWidget::minimumSizeHint().expandedTo(QSize(0, kMinHeight)); }

void ModuleTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  // The inset of 0.6 is half the 1.2 pen width, which keeps the outline inside the widget instead
  // of clipped at its edge.
  QRectF box = QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6);
  // At full sink a box 400 wide loses 400 * 0.005 = 2 on each side and is drawn 396 wide, about
  // the same centre.
  if (sink_ > 0) {
    // Pressed: the card sinks by one percent.
    const qreal dx = box.width() * 0.005 * sink_;
    const qreal dy = box.height() * 0.005 * sink_;
    box.adjust(dx, dy, -dx, -dy);
  }
  // The shadow is painted before the card, which then covers its inner part. Its opacity grows
  // with lift_, so it fades in with the hover.
  if (lift_ > 0) {
    ShadowList shadows = Elevation::medium(colors.brightness());
    for (BoxShadow &shadow : shadows) shadow.color.setAlphaF(shadow.color.alphaF() * lift_);
    paintBoxShadows(painter, box, 12, shadows);
  }
  QColor fill = colors.get(ColorToken::surface);
  const QColor raised = colors.get(ColorToken::surfaceElevated);
  // Each channel moves in a straight line from the resting to the raised colour: lift 0 gives the
  // first, 0.5 the middle, 1 the second.
  fill = QColor::fromRgbF(fill.redF() + (raised.redF() - fill.redF()) * lift_,
                          fill.greenF() + (raised.greenF() - fill.greenF()) * lift_,
                          fill.blueF() + (raised.blueF() - fill.blueF()) * lift_);
  painter.setPen(QPen(border_, 1.2));
  painter.setBrush(fill);
  painter.drawRoundedRect(box, 12, 12);
}

void ModuleTile::enterEvent(QEnterEvent *event) {
  QWidget::enterEvent(event);
  hovered_ = true;
  fade_->stop();
  // Starting from the present lift lets a pointer that returns during the fade-out pick it up
  // where it stands.
  fade_->setStartValue(lift_);
  fade_->setEndValue(1.0);
  fade_->start();
  restyleChevron();
  fadeBorder();
}

void ModuleTile::leaveEvent(QEvent *event) {
  QWidget::leaveEvent(event);
  hovered_ = false;
  if (pressed_) sinkTo(0);
  // With the flag cleared, a release that comes after the pointer has left no longer opens the
  // module.
  pressed_ = false;
  fade_->stop();
  fade_->setStartValue(lift_);
  fade_->setEndValue(0.0);
  fade_->start();
  restyleChevron();
  fadeBorder();
}

void ModuleTile::focusInEvent(QFocusEvent *event) {
  QWidget::focusInEvent(event);
  focused_ = true;
  fadeBorder();
}

void ModuleTile::focusOutEvent(QFocusEvent *event) {
  QWidget::focusOutEvent(event);
  focused_ = false;
  fadeBorder();
}

void ModuleTile::mousePressEvent(QMouseEvent *event) {
  // Other buttons go to the base class, which ignores them so that a parent can take them. The
  // left press is kept here, which makes this tile receive the release as well.
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  sinkTo(1);
}

void ModuleTile::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  sinkTo(0);
  // A press dragged off the card and let go outside opens nothing. The pressed state is cleared
  // before open(), so it is not left set by whatever the module does.
  if (rect().contains(event->position().toPoint())) open();
}

void ModuleTile::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
      // The key stays accepted because the base class is not called, so a parent does not act on
      // the same Enter or Space.
      open();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace tavro
