/*
 * Builds the landing page's sections as widget trees from the vertical's copy, laid out for a
 * compact, medium or expanded width. The section builders share small helpers for cards, icons,
 * pills, grids and wrapping rows, and hand finished widgets upwards, each parent taking ownership
 * of what it holds. Section texts are looked up through `context` and breakpoints are read during
 * building, so another language or width class needs the sections built again. Colours reach the
 * style sheets through callbacks that receive the current palette. The platform card keeps a hover
 * flag and the workflow section a selected step, and both restyle themselves when that changes.
 * Buttons leave the page through functions copied out of MarketingActions.
 */
#include "tavrolinde_mobile/src/screens/marketing/marketing_sections_p.h"

#include "tavrolinde_mobile/src/screens/marketing/marketing_pos_preview_p.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/accessibility_flags.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tavro {

namespace marketing_sections_detail {

// Picks the English or the Bangla text for the language of `context`. Both literals are decoded as
// UTF-8, which the Bangla text needs; Latin-1 decoding would garble it.
QString mt(const QWidget *context, const char *en, const char *bn) {
  return trEnBn(context, QString::fromUtf8(en), QString::fromUtf8(bn));
}

// The icon is turned into a fixed pixmap here, so the label keeps the colour it was built with.
// `parent` serves both as the owner and as the widget the themed icon is looked up for.
QLabel *iconLabel(const QString &icon, ColorToken color, int size, QWidget *parent) {
  auto *label = new QLabel(parent);
  label->setPixmap(themedIcon(icon, color, parent).pixmap(size, size));
  label->setFixedSize(size, size);
  return label;
}

// A rounded, bordered box with no layout yet; the caller adds one. `key` becomes the object name
// and also the id in the style selector, so fill and border stay on the box and are not inherited
// by labels inside it. It must therefore be usable as a style sheet id: letters, digits and
// hyphens, as the callers pass.
QWidget *card(const QString &key, QWidget *parent, ColorToken fill = ColorToken::surface) {
  auto *box = new QWidget(parent);
  box->setObjectName(key);
  // Lets a plain QWidget paint the background and border its style sheet asks for.
  box->setAttribute(Qt::WA_StyledBackground);
  // Captures are by value because the callback can outlive this call, and with it the `key`
  // reference.
  bindStyleSheet(box, [key, fill](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#%1 { background: %2; border: 1px solid %3; border-radius: 16px; }")
        .arg(key, cssColor(colors, fill), cssColor(colors, ColorToken::border));
  });
  return box;
}

// The caller connects the click. `key` and `variant` are read as Latin-1, so they must stay plain
// ASCII; visible text comes in as a QString that is already translated.
QPushButton *ctaButton(const QString &text, const char *key, const char *variant, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", QString::fromLatin1(variant));
  // Keeps the button from becoming the one that Enter presses when it stands in a dialog.
  button->setAutoDefault(false);
  button->setMinimumHeight(48);
  return button;
}

// An icon and a label in a bordered pill (or bare when `pill` is false).
QWidget *pointItem(const QString &icon, const QString &text, bool pill, QWidget *parent) {
  // `pill` changes three things together: the padding, the text colour and the border set at the
  // end. A bare item has no padding, so its icon lines up with the edge of the row it stands in.
  auto *item = new QWidget(parent);
  auto *row = new QHBoxLayout(item);
  row->setContentsMargins(pill ? 12 : 0, pill ? 8 : 0, pill ? 14 : 0, pill ? 8 : 0);
  row->setSpacing(8);
  row->addWidget(iconLabel(icon, ColorToken::accent, 18, item));
  QLabel *label =
      wrappedPlainTextLabel(kitTextTheme().bodyMedium, 500, pill ? ColorToken::fg : ColorToken::fgMuted, item);
  label->setWordWrap(false);  // an item keeps its line; the row it stands in wraps instead
  label->setText(text);
  row->addWidget(label, 1);
  if (pill) {
    // Every pill has the same object name. That is harmless to the styling because each one
    // carries its own sheet, whose selector matches that pill.
    item->setObjectName(QStringLiteral("marketing-pill"));
    item->setAttribute(Qt::WA_StyledBackground);
    bindStyleSheet(item, [](const ViraroziColors &colors) {
      return QStringLiteral("QWidget#marketing-pill { border: 1px solid %1; border-radius: 20px; }").arg(cssColor(colors, ColorToken::border));
    });
  }
  return item;
}

// Lays `items` out left to right at their own widths, wrapping onto further rows.
QWidget *flow(const QList<QWidget *> &items, int spacing, int runSpacing, QWidget *parent) {
  auto *holder = new QWidget(parent);
  auto *layout = new FlowLayout(spacing, runSpacing, holder);
  layout->setContentsMargins(0, 0, 0, 0);
  for (QWidget *item : items) {
    // Items may arrive with another parent, as the trust strip's do; from here on the holder owns
    // them and deletes them with itself.
    item->setParent(holder);
    layout->addWidget(item);
  }
  return holder;
}

// Lays `items` out `columns` to a row, 12 apart.
QWidget *grid(const QList<QWidget *> &items, int columns, QWidget *parent) {
  // `columns` must be at least 1, since it divides the index. Items fill row by row: with 2
  // columns, item 4 goes to row 4 / 2 = 2, column 4 % 2 = 0, so five items take three rows and the
  // last row is half empty.
  auto *holder = new QWidget(parent);
  auto *layout = new QGridLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  for (int i = 0; i < items.size(); ++i) {
    items.at(i)->setParent(holder);
    layout->addWidget(items.at(i), i / columns, i % columns);
  }
  // Equal stretch shares spare width evenly, so cards with longer text do not get wider columns
  // than their neighbours, as far as minimum widths allow.
  for (int c = 0; c < columns; ++c) layout->setColumnStretch(c, 1);
  return holder;
}

// The small picture at the end of a large feature card, chosen by the feature's icon.
QWidget *microVisual(const MarketingFeature &feature, QWidget *context, QWidget *parent) {
  // The icon name is the only key to the picture. Giving a large feature another icon in the copy
  // therefore also changes its picture, and a name not tested below gets the sync chips.
  const QString icon = QString::fromLatin1(feature.icon);
  auto *visual = new QWidget(parent);
  auto *row = new QHBoxLayout(visual);
  row->setContentsMargins(0, 8, 0, 0);
  row->setSpacing(6);
  // The chip helper may capture by reference because it is used only within this call. The style
  // callback inside it copies `bg` instead, as it can run after the call has ended.
  const auto chip = [&](const QString &text, ColorToken fg, ColorToken bg) {
    QLabel *label = wrappedPlainTextLabel(kitTextTheme().labelSmall, 700, fg, visual);
    label->setWordWrap(false);
    label->setText(text);
    bindStyleSheet(label, [bg](const ViraroziColors &colors) {
      return QStringLiteral("QLabel { background: %1; border-radius: 9px; padding: 3px 10px; }").arg(cssColor(colors, bg));
    });
    return label;
  };
  // Two icons share the lifecycle picture: three chips for an item received, sold and under
  // warranty.
  if (icon == QLatin1String("upc-scan") || icon == QLatin1String("car-front")) {
    visual->setProperty("visual", QStringLiteral("lifecycle"));
    const QString steps[] = {mt(context, "Received", "রিসিভড"), mt(context, "Sold", "বিক্রীত"), mt(context, "Warranty", "ওয়ারেন্টি")};
    for (int i = 0; i < 3; ++i) {
      // A connector goes in front of each chip but the first, which gives chip, line, chip, line,
      // chip.
      if (i > 0) {
        auto *line = new QWidget(visual);
        line->setFixedSize(18, 2);
        line->setAttribute(Qt::WA_StyledBackground);
        // No selector is needed here, as the line has no children that the background could spread
        // to.
        bindStyleSheet(line, [](const ViraroziColors &colors) { return QStringLiteral("background: %1;").arg(cssColor(colors, ColorToken::accent)); });
        row->addWidget(line, 0, Qt::AlignVCenter);
      }
      row->addWidget(chip(steps[i], ColorToken::accentStrong, ColorToken::accentSubtle));
    }
  } else if (icon == QLatin1String("receipt")) {
    visual->setProperty("visual", QStringLiteral("invoice"));
    // This layout has no parent until `addLayout` below adopts it, so the bars are given `visual`
    // as their parent directly.
    auto *bars = new QVBoxLayout;
    bars->setSpacing(6);
    // Two bars of unequal length, 120 and 80 wide, stand for lines of text on an invoice.
    for (int width : {120, 80}) {
      auto *bar = new QWidget(visual);
      bar->setFixedSize(width, 8);
      bar->setAttribute(Qt::WA_StyledBackground);
      bindStyleSheet(bar, [](const ViraroziColors &colors) {
        return QStringLiteral("background: %1; border-radius: 4px;").arg(cssColor(colors, ColorToken::surfaceSunken));
      });
      bars->addWidget(bar);
    }
    row->addLayout(bars);
    row->addStretch(1);
    QLabel *vat = wrappedPlainTextLabel(kitTextTheme().labelSmall, 700, ColorToken::fgMuted, visual);
    vat->setWordWrap(false);
    vat->setText(mt(context, "VAT No. 001240", "ভ্যাট নং ০০১২৪০"));
    row->addWidget(vat);
  } else {
    // The fallback for all other icons: one chip for synced data and one for data still waiting.
    visual->setProperty("visual", QStringLiteral("sync"));
    row->addWidget(chip(QStringLiteral("☁ ") + mt(context, "Synced", "সিঙ্কড"), ColorToken::success, ColorToken::successSubtle));
    row->addWidget(chip(mt(context, "Waiting to sync", "সিঙ্কের অপেক্ষায়"), ColorToken::warningStrong, ColorToken::warningSubtle));
  }
  row->addStretch(1);
  return visual;
}

// `index` counts from 1 and goes into the object names, so the first card is "marketing-feature-1"
// and its picture "marketing-feature-visual-1". Only a large card gets a picture and the taller
// minimum height.
QWidget *featureCard(const MarketingFeature &feature, int index, bool large, QWidget *context, QWidget *parent) {
  QWidget *box = card(QStringLiteral("marketing-feature-") + QString::number(index), parent);
  box->setProperty("large", large);
  box->setMinimumHeight(large ? 200 : 168);
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(18, 18, 18, 18);
  column->setSpacing(8);
  auto *tile = new QLabel(box);
  tile->setFixedSize(40, 40);
  tile->setAlignment(Qt::AlignCenter);
  tile->setPixmap(themedIcon(QString::fromLatin1(feature.icon), ColorToken::accent, box).pixmap(20, 20));
  bindStyleSheet(tile, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 10px; }").arg(cssColor(colors, ColorToken::accentSubtle));
  });
  column->addWidget(tile);
  QLabel *title = wrappedPlainTextLabel(kitTextTheme().titleMedium, 700, ColorToken::fg, box);
  title->setText(feature.title.in(context));
  QLabel *body = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, box);
  body->setText(feature.body.in(context));
  column->addWidget(title);
  column->addWidget(body);
  // Takes up the spare height when the grid makes the card taller than its content. Title and body
  // stay at the top, and a large card's picture stays at the bottom edge.
  column->addStretch(1);
  if (large) {
    QWidget *visual = microVisual(feature, context, box);
    // Replaces nothing: `microVisual` leaves the object name unset and marks the kind of picture
    // in the "visual" property.
    visual->setObjectName(QStringLiteral("marketing-feature-visual-") + QString::number(index));
    column->addWidget(visual);
  }
  return box;
}

// A card for one platform whose border turns to a half-transparent accent while the pointer is
// over it. The hover state is kept in a flag and the whole sheet is rebuilt from it, so the bound
// callback and the hover handler both produce their sheet through `css` and cannot disagree.
class PlatformCard final : public QWidget {
 public:
  PlatformCard(int index, const QString &icon, const QString &name, const QString &description, QWidget *context,
               QWidget *parent)
      : QWidget(parent) {
    // The name must be set before the style sheet is bound, because `css` reads it for its
    // selector.
    setObjectName(QStringLiteral("marketing-platform-") + QString::number(index));
    setAttribute(Qt::WA_StyledBackground);
    // Without this attribute Qt sends a plain widget no HoverEnter or HoverLeave, and `event`
    // would never see them.
    setAttribute(Qt::WA_Hover);
    const QString available = mt(context, "available now", "এখনই ব্যবহারযোগ্য");
    // Joins the card's texts into one phrase for screen readers, for example "Android — Scan and
    // manage from the shop floor. (available now)".
    setAccessibleName(name + QStringLiteral(" — ") + description + QStringLiteral(" (") + available + QStringLiteral(")"));
    bindStyleSheet(this, [this](const ViraroziColors &colors) { return css(colors); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    column->addWidget(iconLabel(icon, ColorToken::accent, 24, this));
    QLabel *title = wrappedPlainTextLabel(kitTextTheme().titleSmall, 700, ColorToken::fg, this);
    title->setText(name);
    QLabel *body = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, this);
    body->setText(description);
    QLabel *badge = wrappedPlainTextLabel(kitTextTheme().labelSmall, 700, ColorToken::success, this);
    badge->setText(QStringLiteral("✓ ") + mt(context, "Available now", "এখনই ব্যবহারযোগ্য"));
    column->addWidget(title);
    column->addWidget(body);
    // Pushes the badge to the bottom, so badges line up across a row of cards whose descriptions
    // differ in length.
    column->addStretch(1);
    column->addWidget(badge);
  }
  bool isHovered() const { return hovered_; }

 protected:
  // Updates the flag first, since `css` reads it, then applies the new sheet. If no colours are
  // found for the widget, the flag still changes and the old sheet stays. The event is always
  // passed on to QWidget, so its own handling is kept.
  bool event(QEvent *event) override {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
      hovered_ = event->type() == QEvent::HoverEnter;
      if (const ViraroziColors *colors = ViraroziColors::find(this)) setStyleSheet(css(*colors));
    }
    return QWidget::event(event);
  }

 private:
  // The border is written as #AARRGGBB because a plain #RRGGBB would drop the transparency. An
  // alpha of 0.5 becomes 80 in hex, so a hovered border reads "#80" followed by the accent's six
  // digits.
  QString css(const ViraroziColors &colors) const {
    QColor border = colors.get(hovered_ ? ColorToken::accent : ColorToken::border);
    if (hovered_) border.setAlphaF(0.5);
    return QStringLiteral("QWidget#%1 { background: %2; border: 1px solid %3; border-radius: 16px; }")
        .arg(objectName(), cssColor(colors, ColorToken::surface), border.name(QColor::HexArgb));
  }
  bool hovered_ = false;
};

// Diameter of the circle behind a step's icon, in device-independent pixels. The painted pixmap
// and the tile's icon size both use it; if they differed, the button would scale the circle or
// leave room around it.
constexpr int kStepCircle = 32;

// A workflow tile's look for its state: the step's icon in a circle and its title; the selected tile in the
// accent colours (accent circle, accent-subtle fill, accent border at 55 %, title in the text colour), the
// others neutral (sunken circle, surface fill, border colour, muted title). Sets the tile's icon as well.
QString stepTileStyle(QPushButton *tile, const QString &icon, const ViraroziColors &colors) {
  // The state comes from the "selected" property, so a caller must set that before asking for the
  // style. A tile where it is not yet set counts as not selected.
  const bool on = tile->property("selected").toBool();
  // The pixmap gets as many real pixels as the screen needs, while painting stays in 32-unit
  // coordinates. At a ratio of 2 it holds 64 by 64 pixels and still measures 32 by 32, so the
  // circle looks sharp.
  const qreal ratio = tile->devicePixelRatioF();
  QPixmap circle(QSize(kStepCircle, kStepCircle) * ratio);
  circle.setDevicePixelRatio(ratio);
  // A new pixmap's content is undefined, so the corners outside the circle have to be cleared.
  circle.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is copied into an icon; a pixmap should
    // not be copied while it is being painted on.
    QPainter painter(&circle);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.get(on ? ColorToken::accent : ColorToken::surfaceSunken));
    painter.drawEllipse(QRectF(0, 0, kStepCircle, kStepCircle));
    const int glyph = 18;
    // Centres the glyph: (32 - 18) / 2 leaves 7 on each side.
    const int inset = (kStepCircle - glyph) / 2;
    painter.drawPixmap(inset, inset, themedIcon(icon, on ? ColorToken::accentFg : ColorToken::fgMuted, tile).pixmap(glyph, glyph));
  }
  // Setting the icon here ties it to the style: whenever the sheet is computed again, the circle
  // and glyph are redrawn in the same colours.
  tile->setIcon(QIcon(circle));
  QColor border = colors.get(on ? ColorToken::accent : ColorToken::border);
  // An alpha of 0.55 comes out as 8c in the #AARRGGBB form used below.
  if (on) border.setAlphaF(0.55);
  return QStringLiteral("QPushButton#%1 { background: %2; border: 1px solid %3; border-radius: 12px; color: %4;"
                        " font-weight: 600; padding: 8px 12px; text-align: left; }")
      .arg(tile->objectName(), cssColor(colors, on ? ColorToken::accentSubtle : ColorToken::surface), border.name(QColor::HexArgb),
           cssColor(colors, on ? ColorToken::fg : ColorToken::fgMuted));
}

}  // namespace marketing_sections_detail

using namespace marketing_sections_detail;

// Each limit belongs to the wider class: 599 is compact, 600 and 899 are medium, 900 is expanded.
// Zero or a negative width counts as compact.
MarketingBreakpoint marketingBreakpointFor(int width) {
  if (width < 600) return MarketingBreakpoint::compact;
  if (width < 900) return MarketingBreakpoint::medium;
  return MarketingBreakpoint::expanded;
}

// Wraps a section's content in a band that spans the page and takes ownership of it. The band
// carries the object name and the accessible name; a sunken band also paints its own fill across
// the full width, beyond the centred content.
QWidget *marketingSection(const QString &key, const QString &label, QWidget *content, bool sunken, QWidget *parent) {
  auto *band = new QWidget(parent);
  band->setObjectName(key);
  band->setAccessibleName(label);
  band->setProperty("sunken", sunken);
  if (sunken) {
    band->setAttribute(Qt::WA_StyledBackground);
    bindStyleSheet(band, [key](const ViraroziColors &colors) {
      return QStringLiteral("QWidget#%1 { background: %2; }").arg(key, cssColor(colors, ColorToken::surfaceSunken));
    });
  }
  auto *row = new QHBoxLayout(band);
  row->setContentsMargins(20, 40, 20, 40);
  content->setParent(band);
  // Replaces any maximum width the content had set for itself.
  content->setMaximumWidth(1280);
  row->addStretch(1);
  // The large stretch gives the content nearly all the width until it reaches its maximum; then
  // the two side stretches share the rest and centre it. In a band 1440 wide, 1400 remains inside
  // the margins, the content takes 1280 and about 60 is left on each side.
  row->addWidget(content, 1000);
  row->addStretch(1);
  return band;
}

QWidget *marketingSectionHeading(const QString &title, const QString &subtitle, QWidget *parent) {
  auto *heading = new QWidget(parent);
  auto *column = new QVBoxLayout(heading);
  column->setContentsMargins(0, 0, 0, 8);
  column->setSpacing(6);
  QLabel *titleLabel = wrappedPlainTextLabel(kitTextTheme().headlineSmall, 800, ColorToken::fg, heading);
  titleLabel->setText(title);
  column->addWidget(titleLabel);
  // With an empty subtitle no label is made at all, so no blank line or extra spacing appears
  // under the title.
  if (!subtitle.isEmpty()) {
    QLabel *sub = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, heading);
    sub->setText(subtitle);
    column->addWidget(sub);
  }
  return heading;
}

// Puts the copy and the buttons beside the counter preview when expanded, and above it otherwise.
// All blocks share the one `entrance` animation, which the caller passes in; nothing here starts
// it.
QWidget *marketingHero(const MarketingCopy &copy, MarketingBreakpoint breakpoint, QVariantAnimation *entrance,
                       const MarketingActions &actions, QWidget *context) {
  const bool expanded = breakpoint == MarketingBreakpoint::expanded;
  auto *hero = new QWidget(context);
  // The cast gives both branches of the conditional a common type, QBoxLayout, so the code below
  // can fill a row or a column alike.
  QBoxLayout *layout = expanded ? static_cast<QBoxLayout *>(new QHBoxLayout(hero)) : new QVBoxLayout(hero);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(32);
  auto *copyBlock = new QWidget(hero);
  auto *column = new QVBoxLayout(copyBlock);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  QLabel *eyebrow = wrappedPlainTextLabel(kitTextTheme().labelMedium, 700, ColorToken::success, copyBlock);
  eyebrow->setText(copy.eyebrow.in(context));
  eyebrow->setWordWrap(false);  // a short pill, sized to its text
  bindStyleSheet(eyebrow, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 12px; padding: 4px 12px; }").arg(cssColor(colors, ColorToken::successSubtle));
  });
  QLabel *headline = wrappedPlainTextLabel(expanded ? kitTextTheme().displaySmall : kitTextTheme().headlineMedium, 800,
                                           ColorToken::fg, copyBlock);
  headline->setObjectName(QStringLiteral("marketing-hero-headline"));
  headline->setText(copy.headline.in(context));
  QLabel *subhead = wrappedPlainTextLabel(kitTextTheme().bodyLarge, 400, ColorToken::fgMuted, copyBlock);
  subhead->setText(copy.subhead.in(context));
  auto *buttons = new QWidget(copyBlock);
  auto *buttonColumn = new QVBoxLayout(buttons);
  buttonColumn->setContentsMargins(0, 0, 0, 0);
  buttonColumn->setSpacing(10);
  QPushButton *signUp = ctaButton(mt(context, "Create a workspace", "ওয়ার্কস্পেস তৈরি করুন"), "marketing-hero-signup", "filled", buttons);
  QPushButton *signIn = ctaButton(mt(context, "Sign in", "সাইন ইন"), "marketing-hero-signin", "outlined", buttons);
  QPushButton *pair = ctaButton(mt(context, "Pair this device", "এই ডিভাইস পেয়ার করুন"), "marketing-hero-pair", "text", buttons);
  pair->setIcon(themedIcon(QStringLiteral("qr-code"), ColorToken::accent, pair));
  // The handler copies the function, because `actions` is only a reference and may be gone when
  // the click comes. Naming the button as the context object ends the connection when the button
  // is destroyed.
  QObject::connect(signUp, &QPushButton::clicked, signUp, [go = actions.go] { go(QStringLiteral("/signup")); });
  QObject::connect(signIn, &QPushButton::clicked, signIn, [go = actions.go] { go(QStringLiteral("/login")); });
  QObject::connect(pair, &QPushButton::clicked, pair, [open = actions.pair] { open(); });
  // Expanded keeps the two main buttons at their own width, packed left, with pairing below them.
  // The narrower layouts stack them at full width and centre the pairing button.
  if (expanded) {
    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(signUp);
    row->addWidget(signIn);
    row->addStretch(1);
    buttonColumn->addLayout(row);
    buttonColumn->addWidget(pair, 0, Qt::AlignLeft);
  } else {
    buttonColumn->addWidget(signUp);
    buttonColumn->addWidget(signIn);
    buttonColumn->addWidget(pair, 0, Qt::AlignHCenter);
  }
  // Each block gets a later pair of fractions than the one before, from 0.0 and 0.5 for the
  // eyebrow to 0.24 and 0.8 for the buttons, with the preview last at 0.35 and 1.0. A block added
  // between them should take values between its neighbours' to keep the order.
  column->addWidget(new EntranceReveal(entrance, eyebrow, 0.0, 0.5, QPointF(0, 16), copyBlock), 0, Qt::AlignLeft);
  column->addWidget(new EntranceReveal(entrance, headline, 0.08, 0.6, QPointF(0, 16), copyBlock));
  column->addWidget(new EntranceReveal(entrance, subhead, 0.16, 0.7, QPointF(0, 16), copyBlock));
  column->addWidget(new EntranceReveal(entrance, buttons, 0.24, 0.8, QPointF(0, 16), copyBlock));
  column->addStretch(1);
  // Reduced motion is read once, while the hero is built. The narrower layouts pass false whatever
  // that setting says.
  const bool animate = expanded && !AccessibilityFlags::instance().reducedMotion();
  auto *preview = new MarketingPosPreview(copy, animate, !expanded, context);
  auto *previewHolder = new QWidget(hero);
  auto *previewRow = new QHBoxLayout(previewHolder);
  previewRow->setContentsMargins(0, 0, 0, 0);
  previewRow->addStretch(1);
  // The offset follows the layout: sideways when the preview stands beside the copy, downwards
  // when it stands below.
  auto *previewReveal = new EntranceReveal(entrance, preview, 0.35, 1.0, expanded ? QPointF(20, 0) : QPointF(0, 14), previewHolder);
  // The reveal is no wider than its card, so the stretches either side centre the card in its part.
  previewReveal->setMaximumWidth(preview->maximumWidth());
  previewRow->addWidget(previewReveal, 10);
  previewRow->addStretch(1);
  // Stretches of 11 and 9 share the space 55 to 45. With 1280 across and the 32 gap taken off,
  // 1248 is left, or about 686 for the copy and 562 for the preview, if their size limits allow
  // it. In the stacked layout the same factors act on height.
  layout->addWidget(copyBlock, 11);
  layout->addWidget(previewHolder, 9);
  return hero;
}

// The second point's icon and title come from the vertical's signature feature and the first one's
// text from its lead; the other three are the same for every vertical.
QWidget *marketingTrustStrip(const MarketingCopy &copy, QWidget *context) {
  const QList<QPair<QString, QString>> points = {
      {QStringLiteral("wifi-off"), copy.trustLead.in(context)},
      {QString::fromLatin1(copy.signatureFeature.icon), copy.signatureFeature.title.in(context)},
      {QStringLiteral("receipt"), mt(context, "Mushak-ready receipts", "মুশক-প্রস্তুত রসিদ")},
      {QStringLiteral("laptop"), mt(context, "Web, mobile & desktop", "ওয়েব, মোবাইল ও ডেস্কটপ")},
      {QStringLiteral("globe"), mt(context, "Bangla & English", "বাংলা ও ইংরেজি")},
  };
  QList<QWidget *> items;
  // The items are made with `context` as a temporary parent; `flow` moves them into its holder.
  for (const auto &point : points) items.push_back(pointItem(point.first, point.second, false, context));
  return flow(items, 24, 12, context);
}

// Builds one tile per step and a detail card below that shows the chosen step. The copy must hold
// at least one step, because the constructor ends by selecting step 0.
MarketingWorkflowSection::MarketingWorkflowSection(const MarketingCopy &copy, MarketingBreakpoint breakpoint, QWidget *context)
    : QWidget(context), copy_(copy), context_(context) {
  setObjectName(QStringLiteral("marketing-workflow"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  column->addWidget(marketingSectionHeading(copy.workflowHeading.in(context), QString(), this));
  const bool expanded = breakpoint == MarketingBreakpoint::expanded;
  // The tile layout joins the section only at `addLayout` further down, so every widget put into
  // it is given `this` as its parent directly.
  QBoxLayout *tiles = expanded ? static_cast<QBoxLayout *>(new QHBoxLayout) : new QVBoxLayout;
  tiles->setSpacing(8);
  for (int i = 0; i < int(copy.workflowSteps.size()); ++i) {
    // Chevrons pointing right make sense only between tiles in a row, so the stacked layouts leave
    // them out.
    if (i > 0 && expanded) tiles->addWidget(iconLabel(QStringLiteral("chevron-right"), ColorToken::fgSubtle, 16, this), 0, Qt::AlignVCenter);
    const MarketingWorkflowStep &step = copy.workflowSteps.at(size_t(i));
    auto *tile = new QPushButton(step.title.in(context), this);
    // Object names count from 1, while `select` and `tiles_` count from 0:
    // "marketing-workflow-step-1" is index 0.
    tile->setObjectName(QStringLiteral("marketing-workflow-step-") + QString::number(i + 1));
    // Adds the step number, in the digits of the current language, which the tile's visible text
    // does not show.
    tile->setAccessibleName(localizedInt(i + 1, isBengaliContext(context)) + QStringLiteral(". ") + step.title.in(context));
    tile->setIconSize(QSize(kStepCircle, kStepCircle));
    tile->setMinimumHeight(56);
    tile->setAutoDefault(false);
    tile->setCheckable(true);  // announces which step is selected
    const QString icon = QString::fromLatin1(step.icon);
    // Kept on the tile so that `select` can rebuild the style later without looking up the step's
    // icon again.
    tile->setProperty("stepIcon", icon);
    bindStyleSheet(tile, [tile, icon](const ViraroziColors &colors) { return stepTileStyle(tile, icon, colors); });
    // `i` is captured by value; a reference would dangle once the loop is over.
    connect(tile, &QPushButton::clicked, this, [this, i] { select(i); });
    tiles_.push_back(tile);
    tiles->addWidget(tile, 1);
  }
  column->addLayout(tiles);
  QWidget *detail = card(QStringLiteral("marketing-workflow-detail"), this);
  auto *detailColumn = new QVBoxLayout(detail);
  detailColumn->setContentsMargins(18, 16, 18, 16);
  detailTitle_ = wrappedPlainTextLabel(kitTextTheme().titleMedium, 700, ColorToken::fg, detail);
  detailTitle_->setObjectName(QStringLiteral("marketing-workflow-detail-title"));
  detailBody_ = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, detail);
  detailColumn->addWidget(detailTitle_);
  detailColumn->addWidget(detailBody_);
  column->addWidget(detail);
  // Has to come last, as it writes to the tiles and to both detail labels. It also gives the first
  // tile its selected look, since none has the "selected" property until now.
  select(0);
}

// Marks one tile as selected, restyles all of them and fills the detail card. `index` counts from
// 0 and must name an existing step, because it is used to read the step's text.
void MarketingWorkflowSection::select(int index) {
  selected_ = index;
  for (int i = 0; i < tiles_.size(); ++i) {
    QWidget *tile = tiles_.at(i);
    const bool on = i == index;
    // Must be set before the restyling below, which reads it to choose the colours and the icon.
    tile->setProperty("selected", on);
    // A click on a checkable button has already toggled it by the time this runs. Setting the
    // state outright keeps the selected tile checked when it is clicked again, and unchecks the
    // one selected before. The cast holds because the constructor puts only push buttons into the
    // list.
    static_cast<QPushButton *>(tile)->setChecked(on);
    if (const ViraroziColors *colors = ViraroziColors::find(tile)) {
      // Changing a property does not recompute the sheet, so it is built and applied here. If no
      // colours are found, the tile keeps its old look while the selection itself still changes.
      tile->setStyleSheet(stepTileStyle(static_cast<QPushButton *>(tile), tile->property("stepIcon").toString(), *colors));
    }
  }
  const MarketingWorkflowStep &step = copy_.workflowSteps.at(size_t(index));
  detailTitle_->setText(localizedInt(index + 1, isBengaliContext(context_)) + QStringLiteral(". ") + step.title.in(context_));
  detailBody_->setText(step.body.in(context_));
}

// The first two features in the copy become large cards and the rest small ones, so their order
// decides which get a picture. With six features, the four small cards form one row when expanded,
// two rows of two at medium width and a single column when compact.
QWidget *marketingBento(const MarketingCopy &copy, MarketingBreakpoint breakpoint, QWidget *context) {
  auto *section = new QWidget(context);
  auto *column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(marketingSectionHeading(copy.featuresHeading.in(context), QString(), section));
  const bool compact = breakpoint == MarketingBreakpoint::compact;
  // Two lists are kept because each size goes into its own grid with its own number of columns.
  QList<QWidget *> large;
  QList<QWidget *> small;
  for (int i = 0; i < int(copy.features.size()); ++i) {
    (i < 2 ? large : small).push_back(featureCard(copy.features.at(size_t(i)), i + 1, i < 2, context, section));
  }
  column->addWidget(grid(large, compact ? 1 : 2, section));
  column->addWidget(grid(small, compact ? 1 : breakpoint == MarketingBreakpoint::medium ? 2 : 4, section));
  return section;
}

// Takes no copy: the platforms and their texts are the same for every vertical.
QWidget *marketingPlatforms(MarketingBreakpoint breakpoint, QWidget *context) {
  auto *section = new QWidget(context);
  auto *column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(marketingSectionHeading(
      mt(context, "One business. Every screen.", "এক ব্যবসা। প্রতিটি স্ক্রিনে।"),
      mt(context, "Use it at the counter, on the shop floor or while managing remotely — your data stays synchronized across every supported platform.",
         "কাউন্টারে, শপ ফ্লোরে বা দূরে বসে পরিচালনায় ব্যবহার করুন — আপনার ডেটা প্রতিটি সাপোর্টেড প্ল্যাটফর্মে সিঙ্ক থাকে।"),
      section));
  // Each row holds an icon name, then the name and the description in English and Bangla. The
  // product names are alike in both languages, but each still needs both entries because `mt` is
  // given a pair.
  const struct {
    const char *icon, *nameEn, *nameBn, *en, *bn;
  } platforms[] = {
      {"globe", "Web POS", "ওয়েব POS", "Start instantly in any supported browser.", "যেকোনো সাপোর্টেড ব্রাউজারে সাথে সাথে শুরু করুন।"},
      {"phone", "Android", "Android", "Scan and manage from the shop floor.", "শপ ফ্লোর থেকে স্ক্যান ও পরিচালনা করুন।"},
      {"phone-fill", "iOS", "iOS", "Access sales and operations on the move.", "চলার পথে বিক্রয় ও অপারেশন দেখুন।"},
      {"pc-display", "Windows", "Windows", "Full desktop counter experience.", "পূর্ণাঙ্গ ডেস্কটপ কাউন্টার অভিজ্ঞতা।"},
      {"laptop", "macOS", "macOS", "Premium desktop POS and management.", "প্রিমিয়াম ডেস্কটপ POS ও ব্যবস্থাপনা।"},
  };
  QList<QWidget *> cards;
  int index = 1;
  for (const auto &p : platforms) {
    cards.push_back(new PlatformCard(index++, QString::fromLatin1(p.icon), mt(context, p.nameEn, p.nameBn), mt(context, p.en, p.bn),
                                     context, section));
  }
  // Five columns match the five platforms, so the expanded layout is a single row; at medium width
  // they fall into rows of two, two and one. Adding a platform would start a second row unless
  // this number changes too.
  const int n = breakpoint == MarketingBreakpoint::compact ? 1 : breakpoint == MarketingBreakpoint::medium ? 2 : 5;
  column->addWidget(grid(cards, n, section));
  return section;
}

// Needs no breakpoint, since the pills wrap by themselves to whatever width there is.
QWidget *marketingBangladesh(const MarketingCopy &copy, QWidget *context) {
  auto *section = new QWidget(context);
  auto *column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(marketingSectionHeading(
      mt(context, "Built around how Bangladesh's shops actually work", "বাংলাদেশের দোকান যেভাবে চলে, সেভাবেই তৈরি"), QString(), section));
  const QList<QPair<QString, QString>> items = {
      {QStringLiteral("receipt"), mt(context, "Mushak numbering with BIN/TIN", "BIN/TIN সহ মুশক নম্বরিং")},
      {QString::fromLatin1(copy.signatureFeature.icon), copy.signatureFeature.title.in(context)},
      {QStringLiteral("wifi-off"), mt(context, "Keeps selling through internet interruptions", "ইন্টারনেট বিভ্রাটেও বিক্রি চলে")},
      {QStringLiteral("globe"), mt(context, "Runs fully in Bangla or English", "সম্পূর্ণ বাংলা বা ইংরেজিতে চলে")},
      {QStringLiteral("people"), mt(context, "Multiple branches, one owner view", "একাধিক শাখা, এক মালিক-ভিউ")},
  };
  QList<QWidget *> pills;
  for (const auto &item : items) pills.push_back(pointItem(item.first, item.second, true, section));
  column->addWidget(flow(pills, 12, 12, section));
  return section;
}

// Pairs a text block with a three-step picture of an offline sale, side by side when expanded and
// stacked otherwise. The picture is fixed: it does not reflect the device's real connection or
// queue.
QWidget *marketingOffline(MarketingBreakpoint breakpoint, QWidget *context) {
  const bool expanded = breakpoint == MarketingBreakpoint::expanded;
  auto *section = new QWidget(context);
  QBoxLayout *layout = expanded ? static_cast<QBoxLayout *>(new QHBoxLayout(section)) : new QVBoxLayout(section);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(24);
  auto *text = new QWidget(section);
  auto *column = new QVBoxLayout(text);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(marketingSectionHeading(
      mt(context, "The counter keeps moving, even when the internet stops.", "ইন্টারনেট থেমে গেলেও কাউন্টার চলতে থাকে।"),
      mt(context, "Sales are recorded on the device first and synchronized when the connection returns — the queue at the counter never waits for the network.",
         "বিক্রি আগে ডিভাইসে নথিভুক্ত হয়, সংযোগ ফিরলে সিঙ্ক হয় — কাউন্টারের লাইন কখনো নেটওয়ার্কের অপেক্ষায় থাকে না।"),
      text));
  // Writing std::pair on each entry turns the literals, which differ in length, into plain
  // pointers. All three then have the same type, which the braced list needs in order to be looped
  // over.
  for (const auto &[en, bn] : {std::pair{"Ring up sales with no connection", "সংযোগ ছাড়াই বিক্রি করুন"},
                               std::pair{"Receipts print at the counter as normal", "রসিদ যথারীতি কাউন্টারে প্রিন্ট হয়"},
                               std::pair{"Everything syncs the moment you reconnect", "সংযোগ ফিরলেই সবকিছু সিঙ্ক হয়ে যায়"}}) {
    // The row has no parent until the column adopts it at the end of the loop, so its widgets are
    // created directly on `text`.
    auto *row = new QHBoxLayout;
    row->addWidget(iconLabel(QStringLiteral("check-circle-fill"), ColorToken::success, 18, text));
    QLabel *label = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 500, ColorToken::fg, text);
    label->setText(mt(context, en, bn));
    row->addWidget(label, 1);
    column->addLayout(row);
  }
  column->addStretch(1);
  QWidget *timeline = card(QStringLiteral("marketing-offline-timeline"), section);
  // Describes the picture as a whole for screen readers and says that it is an illustration.
  timeline->setAccessibleName(mt(context, "Illustration: a sale saved offline synchronizes when the connection returns",
                                 "চিত্র: অফলাইনে সংরক্ষিত বিক্রি সংযোগ ফিরলে সিঙ্ক হয়"));
  auto *rows = new QVBoxLayout(timeline);
  rows->setContentsMargins(16, 16, 16, 16);
  rows->setSpacing(6);
  // Each state has its own text and background colours, moving from warning through info to
  // success.
  const struct {
    const char *icon, *en, *bn;
    ColorToken fg, bg;
  } states[] = {{"wifi-off", "Sale saved on this device", "বিক্রি এই ডিভাইসে সংরক্ষিত", ColorToken::warningStrong, ColorToken::warningSubtle},
                {"arrow-repeat", "Connection restored", "সংযোগ ফিরে এসেছে", ColorToken::info, ColorToken::infoSubtle},
                {"cloud-check", "Synced to your workspace", "আপনার ওয়ার্কস্পেসে সিঙ্কড", ColorToken::success, ColorToken::successSubtle}};
  for (int i = 0; i < 3; ++i) {
    // An arrow precedes each state but the first, so three states get two arrows.
    if (i > 0) rows->addWidget(iconLabel(QStringLiteral("arrow-down"), ColorToken::fgSubtle, 16, timeline), 0, Qt::AlignHCenter);
    auto *row = new QWidget(timeline);
    row->setObjectName(QStringLiteral("marketing-offline-row-") + QString::number(i + 1));
    row->setAttribute(Qt::WA_StyledBackground);
    // The background and the name are copied out for the callback, because the `states` array ends
    // with this function.
    const ColorToken bg = states[i].bg;
    const QString key = row->objectName();
    bindStyleSheet(row, [key, bg](const ViraroziColors &colors) {
      return QStringLiteral("QWidget#%1 { background: %2; border-radius: 10px; }").arg(key, cssColor(colors, bg));
    });
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 10, 12, 10);
    line->addWidget(iconLabel(QString::fromLatin1(states[i].icon), states[i].fg, 18, row));
    QLabel *label = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 600, states[i].fg, row);
    label->setText(mt(context, states[i].en, states[i].bn));
    line->addWidget(label, 1);
    rows->addWidget(row);
  }
  // The same 11 to 9 split as in the hero, so the two sections divide alike when expanded.
  layout->addWidget(text, 11);
  layout->addWidget(timeline, 9);
  return section;
}

// The closing card repeats the ways to sign-up and sign-in. The headline and the sign-up label
// come from the vertical's copy, while the sign-in label is fixed.
QWidget *marketingFinalCta(const MarketingCopy &copy, BusinessVertical vertical, MarketingBreakpoint breakpoint,
                           const MarketingActions &actions, QWidget *context) {
  const bool compact = breakpoint == MarketingBreakpoint::compact;
  // The one card here that does not use the default surface fill.
  QWidget *box = card(QStringLiteral("marketing-final-cta"), context, ColorToken::surfaceElevated);
  auto *column = new QVBoxLayout(box);
  const int inset = compact ? 20 : 40;
  column->setContentsMargins(inset, inset, inset, inset);
  column->setSpacing(14);
  column->addWidget(new LoginBrandTile(vertical, 48, box), 0, Qt::AlignHCenter);
  QLabel *ready = wrappedPlainTextLabel(kitTextTheme().titleSmall, 700, ColorToken::accent, box);
  ready->setAlignment(Qt::AlignHCenter);
  ready->setText(mt(context, "Ready when your counter is.", "আপনার কাউন্টার প্রস্তুত হলেই আমরা প্রস্তুত।"));
  QLabel *headline = wrappedPlainTextLabel(kitTextTheme().headlineSmall, 800, ColorToken::fg, box);
  headline->setObjectName(QStringLiteral("marketing-final-headline"));
  headline->setAlignment(Qt::AlignHCenter);
  headline->setText(copy.finalHeadline.in(context));
  column->addWidget(ready);
  column->addWidget(headline);
  // The object names differ from those of the hero's buttons, so both pairs can be told apart on
  // the same page.
  QPushButton *signUp = ctaButton(copy.finalCtaLabel.in(context), "marketing-final-signup", "filled", box);
  QPushButton *signIn = ctaButton(mt(context, "Sign in", "সাইন ইন"), "marketing-final-signin", "outlined", box);
  QObject::connect(signUp, &QPushButton::clicked, signUp, [go = actions.go] { go(QStringLiteral("/signup")); });
  QObject::connect(signIn, &QPushButton::clicked, signIn, [go = actions.go] { go(QStringLiteral("/login")); });
  // Compact stacks the buttons at the card's full width; both wider classes keep them at their own
  // width, centred between two stretches.
  if (compact) {
    column->addWidget(signUp);
    column->addWidget(signIn);
  } else {
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(signUp);
    row->addWidget(signIn);
    row->addStretch(1);
    column->addLayout(row);
  }
  QLabel *platforms = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgSubtle, box);
  platforms->setAlignment(Qt::AlignHCenter);
  platforms->setText(mt(context, "Web, Android, iOS, Windows and macOS", "ওয়েব, Android, iOS, Windows ও macOS"));
  column->addWidget(platforms);
  return box;
}

}  // namespace tavro
