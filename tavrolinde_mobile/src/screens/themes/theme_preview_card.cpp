/*
 * Draws a theme as a clickable card: a painted storefront sketch above a title, a badge and a
 * description. The theme's id picks a palette of hex strings, which the sketch turns into colours
 * on each paint, while the card's own frame takes its colours from the program's tokens. The card
 * does not change its own selected or current state on a click; it runs the callback, and its
 * owner sets both states through the setters.
 */
#include "tavrolinde_mobile/src/screens/themes/theme_preview_card_p.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace theme_preview_card_detail {

struct PaletteRow {
  const char *id;
  ThemePalette palette;
};

// The strings fill ThemePalette by position: background, ink, accent, border. The id has to equal
// ThemeId's id exactly, or themePaletteFor uses its fallback.
const PaletteRow kPalettes[] = {
    {"minimal", {QStringLiteral("#FFFFFF"), QStringLiteral("#0A0A0A"), QStringLiteral("#171717"), QStringLiteral("#E5E5E5")}},
    {"clinical", {QStringLiteral("#FFFFFF"), QStringLiteral("#0F172A"), QStringLiteral("#3282B8"), QStringLiteral("#CBD5E1")}},
    {"warm", {QStringLiteral("#FFFBF0"), QStringLiteral("#3D2914"), QStringLiteral("#E8843D"), QStringLiteral("#E8D5B0")}},
    {"modern", {QStringLiteral("#171717"), QStringLiteral("#FAFAFA"), QStringLiteral("#10B981"), QStringLiteral("#262626")}},
    {"classic", {QStringLiteral("#F6F1E3"), QStringLiteral("#1C2434"), QStringLiteral("#24407E"), QStringLiteral("#CCC5B0")}},
};

// Works on a copy, so the caller's colour stays opaque. Alpha runs from 0 to 255: 20 is about 8
// percent, 120 about 47.
QColor withAlpha(QColor colour, int alpha) {
  colour.setAlpha(alpha);
  return colour;
}

// Half the height as radius makes the ends round. It leaves its own brush and no pen on the
// painter, so callers must set theirs again before drawing further shapes.
void pill(QPainter &painter, const QRectF &box, const QColor &colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}

// A product tile: the picture block, the name bar and the price bar.
void productTile(QPainter &painter, const QRectF &box, const QColor &ink, const QColor &accent, const QColor &border) {
  painter.setPen(QPen(border, 1));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel inset centres the one-pixel line on whole pixels, which keeps it sharp and
  // inside the box.
  painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  const QRectF inner = box.adjusted(6, 6, -6, -6);
  // Gap, name bar, gap and price bar, 14 in all, are reserved below the picture. A tile 69 high
  // has 57 inside its padding, so the picture gets 43; in a very low tile it shrinks to 0.
  const qreal bars = 4 + 4 + 2 + 4;
  const QRectF image(inner.left(), inner.top(), inner.width(), qMax<qreal>(0, inner.height() - bars));
  painter.setPen(Qt::NoPen);
  painter.setBrush(withAlpha(ink, 20));
  painter.drawRoundedRect(image, 4, 4);
  const qreal nameTop = image.bottom() + 4;
  pill(painter, QRectF(inner.left(), nameTop, qMin<qreal>(30, inner.width()), 4), ink);
  pill(painter, QRectF(inner.left(), nameTop + 4 + 2, qMin<qreal>(18, inner.width()), 4), accent);
}

// A sketch of a storefront in the theme's colours: header, rule, two product tiles and an accent bar.
class MockupMiniature final : public QWidget {
 public:
  MockupMiniature(ThemePalette palette, QWidget *parent) : QWidget(parent), palette_(std::move(palette)) {
    setFixedHeight(120);
    // Lets clicks on the sketch reach the card, which is the button; the labels and the badge get
    // the same attribute.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor background = themeHexToColor(palette_.background);
    const QColor ink = themeHexToColor(palette_.ink);
    const QColor accent = themeHexToColor(palette_.accent);
    const QColor border = themeHexToColor(palette_.border);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(border, 1));
    painter.setBrush(background);
    painter.drawRoundedRect(box, 8, 8);
    const QRectF inner = QRectF(rect()).adjusted(8, 8, -8, -8);
    // Header: the logo dot, the shop name bar, the cart dot.
    const qreal headerHeight = 10;
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawEllipse(QRectF(inner.left(), inner.top(), 10, 10));
    const qreal cartLeft = inner.right() - 8;
    // Fills the space between the dot and the cart with a gap on both sides. For a sketch 220 wide
    // the bar runs from 24 to 196; in a very narrow one its width stops at 0.
    pill(painter, QRectF(inner.left() + 10 + 6, inner.top() + 2, qMax<qreal>(0, cartLeft - 8 - (inner.left() + 16)), 6), ink);
    painter.setBrush(withAlpha(ink, 120));
    painter.drawEllipse(QRectF(cartLeft, inner.top() + 1, 8, 8));
    // The rule under the header.
    const qreal ruleTop = inner.top() + headerHeight + 8;
    painter.fillRect(QRectF(inner.left(), ruleTop, inner.width(), 1), border);
    // Two product tiles sharing what is left above the accent bar.
    const qreal tilesTop = ruleTop + 1 + 8;
    const qreal tilesBottom = inner.bottom() - 2 - 6;
    const qreal tileWidth = (inner.width() - 8) / 2;
    // At the fixed height of 120 the tiles start at 8 + 10 + 8 + 1 + 8 = 35 and end at 112 - 8 =
    // 104, so they are 69 high.
    const qreal tileHeight = qMax<qreal>(0, tilesBottom - tilesTop);
    productTile(painter, QRectF(inner.left(), tilesTop, tileWidth, tileHeight), ink, accent, border);
    productTile(painter, QRectF(inner.left() + tileWidth + 8, tilesTop, tileWidth, tileHeight), ink, accent, border);
    pill(painter, QRectF(inner.left(), inner.bottom() - 2, inner.width(), 2), accent);
  }

 private:
  ThemePalette palette_;
};

}  // namespace theme_preview_card_detail

namespace tpcd = theme_preview_card_detail;

ThemePalette themePaletteFor(const QString &themeId) {
  for (const tpcd::PaletteRow &row : tpcd::kPalettes) {
    if (themeId == QLatin1String(row.id)) return row.palette;
  }
  return ThemePalette{QStringLiteral("#FFFFFF"), QStringLiteral("#171717"), QStringLiteral("#737373"), QStringLiteral("#E5E5E5")};
}

// "#3282B8" becomes 0x3282B8, which the shifts split into 50, 130 and 184. Any length other than
// six after removing one "#" skips the parsing and leaves ok false, which gives black.
QColor themeHexToColor(const QString &text) {
  QString digits = text;
  const qsizetype hash = digits.indexOf(QLatin1Char('#'));
  if (hash >= 0) digits.remove(hash, 1);
  bool ok = false;
  const uint value = digits.size() == 6 ? digits.toUInt(&ok, 16) : 0;
  // toUInt takes a sign or a "0x"; six hexadecimal digits exactly, nothing else.
  const bool hex = ok && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
  });
  if (!hex) return QColor(0, 0, 0);
  return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

ThemePreviewCard::ThemePreviewCard(const ThemeId &theme, std::function<void()> onTap, QWidget *parent)
    : QAbstractButton(parent), theme_(theme) {
  setObjectName(QStringLiteral("theme-card-") + theme.id);
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(48);
  setFocusPolicy(Qt::StrongFocus);
  repaintOnThemeChange(this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(8);
  column->addWidget(new tpcd::MockupMiniature(themePaletteFor(theme.id), this));
  auto *row = new QHBoxLayout;
  row->setSpacing(6);
  auto *title = new LineCappedLabel(1, ColorToken::fg, this);
  title->setObjectName(QStringLiteral("theme-card-title"));
  title->setFont(kitFont(kitTextTheme().titleSmall, 600));
  title->setText(theme.title);
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(title, 1);
  badge_ = new TokenPill(this);
  badge_->setObjectName(QStringLiteral("theme-current-badge"));
  badge_->setLook(TokenPill::Look{QString(), ColorToken::successStrong, ColorToken::successSubtle});
  badge_->setText(QStringLiteral("Current"));
  badge_->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Matches the initial current_ of false. setCurrent returns early on an unchanged value, so it
  // would not hide the badge on a first call with false.
  badge_->hide();
  row->addWidget(badge_, 0, Qt::AlignVCenter);
  column->addLayout(row);
  auto *description = new LineCappedLabel(2, ColorToken::fgMuted, this);
  description->setObjectName(QStringLiteral("theme-card-description"));
  description->setFont(kitFont(kitTextTheme().bodySmall, 400));
  description->setText(theme.description);
  description->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(description);
  column->addStretch(1);
  connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
    if (onTap) onTap();
  });
  // Gives the card its first accessible name; later only a real change in setCurrent renews it.
  updateAccessibleName();
}

void ThemePreviewCard::setSelected(bool selected) {
  // The gallery calls this for all its cards on each refresh; the early return spares the
  // unchanged ones a repaint.
  if (selected_ == selected) return;
  selected_ = selected;
  setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
  update();
}

void ThemePreviewCard::setCurrent(bool current) {
  if (current_ == current) return;
  current_ = current;
  badge_->setVisible(current);
  updateAccessibleName();
}

void ThemePreviewCard::updateAccessibleName() {
  setAccessibleName(theme_.title + QStringLiteral(" theme") + (current_ ? QStringLiteral(" (current)") : QString()));
}

// QAbstractButton draws nothing itself, so the frame, the fill and the focus mark are all painted
// here. The colours are looked up on each paint, so a repaint is enough to pick up changed ones.
void ThemePreviewCard::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  const qreal width = selected_ ? 2 : 1;
  // A pen is centred on its path, so insetting by half its width keeps the whole line inside the
  // widget: 1 pixel when selected, half a pixel otherwise.
  const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
  painter.setPen(QPen(colors.get(selected_ ? ColorToken::accent : ColorToken::border), width));
  painter.setBrush(colors.get(ColorToken::surface));
  painter.drawRoundedRect(box, 12, 12);
  // The dashed inner line keeps keyboard focus distinct from selection, which uses the same accent
  // colour on the outer frame.
  if (hasFocus()) {
    painter.setPen(QPen(colors.get(ColorToken::accent), 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 10, 10);
  }
}

}  // namespace tavro
