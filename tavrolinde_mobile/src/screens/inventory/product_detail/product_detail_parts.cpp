/*
 * Provides the building blocks of the product page: badges, cards, banners, wrapping rows, and the
 * header, figures, side panel and loading placeholder made from them. The larger widgets read a
 * Product once in their constructor and lay out labels from it, so a changed product needs new
 * widgets. The exception is the promotion line under the figures, which watches a provider and
 * rebuilds itself. Two containers compute their own geometry, using one routine both to measure
 * and to place so that the two cannot disagree. Object names are set throughout so that single
 * parts can be found.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_parts_p.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/pos/promotions.h"
#include "tavrolinde_mobile/src/pos/batch_eligibility.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/product_promotions.h"
#include "tavrolinde_mobile/src/pos/pack_text.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/image_lightbox.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/product_thumb.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/dosage_forms.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/accessible_heading.h"
#include "tavrolinde_shared/src/widgets/responsive_detail_layout.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace {

// A fill and the text colour that belongs on it, handed out together so that a badge cannot mix
// the two from different tones.
struct DetailToneColours {
  ColorToken background;
  ColorToken text;
};

// No tone at all is a case of its own: accent text on the sunken surface, unlike neutral, which
// has muted text on that surface. The switch has no default, so a compiler can warn when a tone is
// added; the last return covers a value outside the enum.
DetailToneColours detailBadgeColours(std::optional<BadgeTone> tone) {
  if (!tone) return {ColorToken::surfaceSunken, ColorToken::accent};
  switch (*tone) {
    case BadgeTone::neutral: return {ColorToken::surfaceSunken, ColorToken::fgMuted};
    case BadgeTone::accent: return {ColorToken::accentSubtle, ColorToken::accentStrong};
    case BadgeTone::success: return {ColorToken::successSubtle, ColorToken::successStrong};
    case BadgeTone::warning: return {ColorToken::warningSubtle, ColorToken::warningStrong};
    case BadgeTone::danger: return {ColorToken::dangerSubtle, ColorToken::dangerStrong};
    case BadgeTone::info: return {ColorToken::infoSubtle, ColorToken::infoStrong};
  }
  return {ColorToken::surfaceSunken, ColorToken::accent};
}

// Gives the pale fill for a banner. Tones other than the four listed fall back to the sunken
// surface, and detailStrongTone falls back to the normal text colour for the same ones, so the
// pair stays consistent. A tone added here has to be added there too.
ColorToken detailSubtleTone(ColorToken tone) {
  switch (tone) {
    case ColorToken::warning: return ColorToken::warningSubtle;
    case ColorToken::danger: return ColorToken::dangerSubtle;
    case ColorToken::success: return ColorToken::successSubtle;
    case ColorToken::info: return ColorToken::infoSubtle;
    default: return ColorToken::surfaceSunken;
  }
}

ColorToken detailStrongTone(ColorToken tone) {
  switch (tone) {
    case ColorToken::warning: return ColorToken::warningStrong;
    case ColorToken::danger: return ColorToken::dangerStrong;
    case ColorToken::success: return ColorToken::successStrong;
    case ColorToken::info: return ColorToken::infoStrong;
    default: return ColorToken::fg;
  }
}

// Takes the amount in minor units and leaves the scaling and digits to Money; only the locale is
// chosen here.
QString detailMoneyText(qint64 minor, bool bengali) {
  MoneyFormatOptions options;
  options.locale = bengali ? QStringLiteral("bn_BD") : QStringLiteral("en_BD");
  return Money(minor).format(options);
}

QString detailGradeLetter(LicenseGrade grade) {
  switch (grade) {
    case LicenseGrade::a: return QStringLiteral("A");
    case LicenseGrade::b: return QStringLiteral("B");
    case LicenseGrade::c: return QStringLiteral("C");
  }
  // Reached only for a value outside the enum; the caller then shows an empty text.
  return QString();
}

QString detailNcdLetter(NcdClass ncd) {
  switch (ncd) {
    case NcdClass::a: return QStringLiteral("A");
    case NcdClass::b: return QStringLiteral("B");
    case NcdClass::c: return QStringLiteral("C");
  }
  return QString();
}

// Makes a missing text and one of blanks look the same, so callers need a single isEmpty test
// before showing a line.
QString detailTrimmedOr(const std::optional<QString> &text) { return text ? text->trimmed() : QString(); }

// A line with a struck-through amount.
QLabel *detailStruckMoney(const QString &text, const QString &key, QWidget *parent) {
  QLabel *label = detailText(text, kitTextTheme().bodyMedium, ColorToken::fgMuted, parent);
  // The strike is added to a copy of the label's own font, which keeps the size and weight that
  // the text style gave it.
  QFont font = label->font();
  font.setStrikeOut(true);
  label->setFont(font);
  label->setObjectName(key);
  return label;
}

// The tiles of the figures in rows of equal columns, 8 apart.
class DetailTileGrid final : public QWidget {
 public:
  static constexpr int kGap = 8;
  explicit DetailTileGrid(QWidget *parent) : QWidget(parent) {
    // The height depends on how many columns fit, and a parent layout asks for heightForWidth only
    // if the size policy says so.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  // Only records the tile; it gets its position at the grid's next resize. Add the tiles before
  // the grid is laid out, as the figures do.
  void add(QWidget *tile) {
    tile->setParent(this);
    tiles_.append(tile);
  }
  int columns() const { return productStatsColumns(width()); }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return place(width, false); }
  // The preferred width is that of four columns, 720, and the least width is 160 for two. Both
  // heights are measured from the tiles and not fixed. The minimum height uses the present width
  // once that exceeds 160, so a wide grid does not demand the height of a narrow one.
  QSize sizeHint() const override { return {4 * 180, heightForWidth(4 * 180)}; }
  QSize minimumSizeHint() const override { return {2 * 80, heightForWidth(std::max(width(), 160))}; }

 protected:
  void resizeEvent(QResizeEvent *) override { place(width(), true); }

 private:
  // Walks the tiles row by row and returns the total height; geometry is set only when apply is
  // true, so measuring has no side effects. At width 400 there are 2 columns, each (400 - 8) / 2 =
  // 196 wide, with the second at x = 204. Every tile in a row gets the height of the tallest one.
  int place(int width, bool apply) const {
    const int columns = productStatsColumns(width);
    // One gap fewer than there are columns is taken off before dividing. The lower bound of 1
    // keeps the width positive when the grid is narrower than its gaps.
    const int tileWidth = std::max(1, (width - (columns - 1) * kGap) / columns);
    int y = 0;
    for (int start = 0; start < tiles_.size(); start += columns) {
      int rowHeight = 0;
      for (int i = start; i < std::min<int>(start + columns, tiles_.size()); ++i) {
        // A widget whose height does not depend on its width answers -1, and its size hint is used
        // instead.
        rowHeight = std::max(rowHeight, tiles_[i]->heightForWidth(tileWidth) > 0 ? tiles_[i]->heightForWidth(tileWidth)
                                                                                 : tiles_[i]->sizeHint().height());
      }
      if (apply) {
        for (int i = start; i < std::min<int>(start + columns, tiles_.size()); ++i) {
          tiles_[i]->setGeometry((i - start) * (tileWidth + kGap), y, tileWidth, rowHeight);
        }
      }
      y += rowHeight + kGap;
    }
    // Each row added a gap below itself, so the last one is taken off again. With no tiles this
    // would be -8, hence the floor at 0.
    return std::max(0, y - kGap);
  }
  QList<QWidget *> tiles_;
};

// Stacks label, caption, value and note from the top; caption and note take no room when absent.
// The value carries valueKey itself, while the tile and the note get it with "-tile" and "-note"
// appended, so each valueKey should occur once on the page.
QWidget *detailHighlightTile(const QString &label, const QString &value, const QString &valueKey,
                       const std::optional<QString> &caption, const std::optional<QString> &note, QWidget *parent) {
  auto *tile = new TonePanel(ColorToken::surface, ColorToken::borderSubtle, 10, parent);
  tile->setObjectName(valueKey + QStringLiteral("-tile"));
  auto *column = new QVBoxLayout(tile);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(2);
  QLabel *title = detailText(label, kitTextTheme().labelMedium, ColorToken::fgMuted, tile);
  title->setWordWrap(true);
  column->addWidget(title);
  if (caption) {
    QLabel *line = detailText(*caption, kitTextTheme().bodySmall, ColorToken::fgSubtle, tile);
    line->setWordWrap(true);
    column->addWidget(line);
  }
  QLabel *figure = detailText(value, kitTextTheme().titleLarge, ColorToken::fg, tile, QFont::DemiBold);
  figure->setObjectName(valueKey);
  figure->setWordWrap(true);
  column->addWidget(figure);
  if (note) {
    QLabel *line = detailText(*note, kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
    line->setObjectName(valueKey + QStringLiteral("-note"));
    line->setWordWrap(true);
    column->addWidget(line);
  }
  // The grid stretches a tile to its row's height; this takes up the spare room so that the texts
  // stay together at the top.
  column->addStretch(1);
  return tile;
}

// The header's picture: tapping it opens the gallery full screen.
class HeroPicture final : public QWidget {
 public:
  HeroPicture(ProviderContainer &container, const Product &product, QWidget *parent)
      : QWidget(parent), container_(container), gallery_(product.galleryImages()), name_(product.name) {
    setObjectName(QStringLiteral("product-detail-image-tap"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // A carousel needs at least two pictures. With one or none the thumbnail is built from
    // imageUrl, and not from the gallery list.
    if (gallery_.size() >= 2) {
      box->addWidget(new ProductImageCarousel(container, gallery_, this));
    } else {
      ProductThumb::Setup setup;
      setup.imageUrl = product.imageUrl;
      setup.side = 104;
      box->addWidget(new ProductThumb(container, setup, this));
    }
    // The hand cursor follows the same test as the click below, so a header without pictures does
    // not look clickable.
    if (!gallery_.isEmpty()) setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    QWidget::mouseReleaseEvent(event);
    if (gallery_.isEmpty() || event->button() != Qt::LeftButton) return;
    // The lightbox gets the full gallery and the product's name, both copied in the constructor,
    // so the Product passed in need not live as long as this widget.
    fireAndForget(showImageLightbox(this, container_, gallery_, name_), "product-detail-lightbox");
  }

 private:
  // Held as a reference, so the container has to outlive the picture.
  ProviderContainer &container_;
  QStringList gallery_;
  QString name_;
};

}  // namespace

QLabel *detailText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                   std::optional<int> weight) {
  return plainTextLabel(text, style, tone, parent, weight);
}

// Adding the body to the card's layout makes the card its parent, so the body may have been
// created under another widget, as the page's sections do.
QWidget *detailCard(QWidget *body, QWidget *parent, bool sunken) {
  auto *card = new TonePanel(sunken ? ColorToken::surfaceSunken : ColorToken::surface, ColorToken::border, 12, parent);
  auto *box = new QVBoxLayout(card);
  box->setContentsMargins(16, 14, 16, 14);
  box->addWidget(body);
  return card;
}

// One tone sets everything: it colours the border as it is, its subtle form fills the panel, and
// its strong form colours icon, title and text. The text label is named key plus "-text".
QWidget *detailBanner(const QString &key, ColorToken tone, const QString &icon, const std::optional<QString> &title,
                      const QString &text, QWidget *parent) {
  auto *banner = new TonePanel(detailSubtleTone(tone), tone, 10, parent);
  banner->setObjectName(key);
  auto *row = new QHBoxLayout(banner);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto *glyph = new QLabel(banner);
  glyph->setPixmap(themedIcon(icon, detailStrongTone(tone), banner).pixmap(20, 20));
  // Aligned to the top so that the icon stays beside the first line when the text wraps over
  // several.
  row->addWidget(glyph, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  if (title) lines->addWidget(detailText(*title, kitTextTheme().titleSmall, detailStrongTone(tone), banner, QFont::DemiBold));
  QLabel *body = detailText(text, kitTextTheme().bodyMedium, detailStrongTone(tone), banner);
  body->setObjectName(key + QStringLiteral("-text"));
  body->setWordWrap(true);
  lines->addWidget(body);
  row->addLayout(lines, 1);
  return banner;
}

DetailBadge::DetailBadge(const QString &label, std::optional<BadgeTone> tone, QWidget *parent)
    : TokenPill(parent), tone_(tone) {
  // Only the colours have a fallback for a missing tone; tone_ keeps the empty value it was given.
  const DetailToneColours colours = detailBadgeColours(tone);
  setFont(kitFont(kitTextTheme().labelSmall, QFont::DemiBold));
  setLook({QString(), colours.text, colours.background});
  setText(label);
}

FlagButton::FlagButton(const QString &label, const QString &icon, std::function<void()> action, QWidget *parent)
    : QPushButton(label, parent), icon_(icon) {
  // A dynamic property that a style sheet or style can select on; it is set here, before the
  // button is first shown.
  setProperty("variant", QStringLiteral("text"));
  setIcon(themedIcon(icon, ColorToken::fgMuted, this));
  setIconSize({16, 16});
  setMinimumHeight(48);
  setCursor(Qt::PointingHandCursor);
  // An empty std::function would throw when called, so a button without an action simply does
  // nothing.
  connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
}

// Busy means disabled, which also stops a second click while the first action is still running.
// The caller has to clear it again, on failure too.
void FlagButton::setBusy(bool busy) { setEnabled(!busy); }

DetailWrapRow::DetailWrapRow(int gap, QWidget *parent) : QWidget(parent), gap_(gap) {
  // Wrapping makes the height depend on the width, so the policy has to tell the parent layout to
  // ask for it.
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// Takes over a child made without a parent, as the header's badges are. updateGeometry makes the
// parent layout ask again, since a further child may need another line.
void DetailWrapRow::add(QWidget *child) {
  child->setParent(this);
  items_.append(child);
  updateGeometry();
}

// Describes all children on a single line, with a gap counted after each. Two badges 50 and 70
// wide with a gap of 6 give 50 + 6 + 70 + 6 = 132.
QSize DetailWrapRow::sizeHint() const {
  int w = 0, h = 0;
  for (QWidget *item : items_) {
    w += item->sizeHint().width() + gap_;
    h = std::max(h, item->sizeHint().height());
  }
  return {w, h};
}

// A least width of 0 lets the row be squeezed to any width and wrap instead of pushing its
// surroundings wider. Before the first layout the width may be 0, so at least 1 is used for
// measuring.
QSize DetailWrapRow::minimumSizeHint() const { return {0, heightForWidth(std::max(width(), 1))}; }

void DetailWrapRow::resizeEvent(QResizeEvent *) { place(width(), true); }

// Fills lines from left to right and returns the height, setting geometry only when asked. Take a
// width of 100, a gap of 6 and children 40, 50 and 30 wide, each 20 high: the second ends at 46 +
// 50 = 96 and stays, the third would end at 102 + 30 = 132 and starts a line at y = 26, so the
// height is 46. No children give 0.
int DetailWrapRow::place(int width, bool apply) const {
  int x = 0, y = 0, line = 0;
  for (QWidget *item : items_) {
    const QSize size = item->sizeHint();
    // The test for x > 0 means the first child of a line never wraps. Without it, a child wider
    // than the row would leave an empty line above itself.
    if (x > 0 && x + size.width() > width) {
      x = 0;
      y += line + gap_;
      line = 0;
    }
    // A child wider than the whole row is cut to the row's width.
    if (apply) item->setGeometry(x, y, std::min(size.width(), width), size.height());
    x += size.width() + gap_;
    line = std::max(line, size.height());
  }
  return y + line;
}

QWidget *productMetaRow(const QString &label, const QString &value, const std::optional<QString> &icon,
                        const std::optional<QString> &valueKey, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *line = new QHBoxLayout(row);
  line->setContentsMargins(0, 2, 0, 2);
  line->setSpacing(6);
  if (icon) {
    auto *glyph = new QLabel(row);
    glyph->setPixmap(themedIcon(*icon, ColorToken::fgMuted, row).pixmap(14, 14));
    line->addWidget(glyph);
  }
  QLabel *name = detailText(label, kitTextTheme().bodySmall, ColorToken::fgMuted, row);
  name->setWordWrap(true);
  // The label column is 96 wide. With an icon, its 14 pixels and the 6 of spacing come off,
  // leaving 76, so values line up between rows with and without one. A change to the icon size or
  // spacing has to be made here as well.
  name->setFixedWidth(icon ? 96 - 20 : 96);
  line->addWidget(name);
  QLabel *shown = detailText(value, kitTextTheme().bodyMedium, ColorToken::fg, row, QFont::Medium);
  shown->setWordWrap(true);
  if (valueKey) shown->setObjectName(*valueKey);
  line->addWidget(shown, 1);
  return row;
}

// The factor has to be worked out first, because the piece unit is chosen from the form and the
// factor together. Both words then come from that one token and so speak of the same unit.
PackFigures packFiguresOf(const Product &product, bool bengali) {
  PackFigures figures;
  figures.factor = sellablePackFactor(product.uom, product.form, product.packSize, product.uomHierarchyJson);
  const QString token = packPieceUomToken(product.form, figures.factor);
  figures.unitWord = uomWordLocalized(token, bengali);
  figures.countWord = packUnitCountWord(token, bengali);
  return figures;
}

// One column per full 180 of width, never fewer than 2 or more than 4: 300 gives 2, 540 gives 3
// and 900 gives 4. The grid measures and places with this same function.
int productStatsColumns(int width) { return std::clamp(width / 180, 2, 4); }

QString variantScopeLabel(const Product &product, bool bengali) {
  // A label of nothing but blanks counts as missing, so a variant always shows some text.
  const QString label = detailTrimmedOr(product.variantLabel);
  if (!label.isEmpty()) return label;
  return trEnBn(bengali, QStringLiteral("(unlabelled)"), QStringLiteral("(লেবেলহীন)"));
}

ProductDetailHero::ProductDetailHero(ProviderContainer &container, const Product &product, bool notPharmacy,
                                     bool outOfStock, QWidget *parent)
    : QWidget(parent) {
  // The language is taken from the parent if there is one and fixed for the life of the widget;
  // the texts below are not translated again.
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *body = new QWidget(this);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto *top = new QHBoxLayout;
  top->setSpacing(14);
  top->addWidget(new HeroPicture(container, product, body), 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(3);
  QLabel *name = detailText(product.name, kitTextTheme().headlineSmall, ColorToken::fg, body, QFont::DemiBold);
  name->setObjectName(QStringLiteral("product-detail-brand-name"));
  name->setWordWrap(true);
  lines->addWidget(name);
  // Trimming serves only to decide whether there is something to show; the text itself appears as
  // stored. The same holds for the maker, barcode and storage lines below.
  if (!notPharmacy && !detailTrimmedOr(product.genericName).isEmpty()) {
    QLabel *generic = detailText(*product.genericName, kitTextTheme().bodyLarge, ColorToken::fgMuted, body, QFont::DemiBold);
    generic->setObjectName(QStringLiteral("product-detail-generic"));
    generic->setWordWrap(true);
    lines->addWidget(generic);
  }
  if (!notPharmacy) {
    // Strength and form share a line, and joining a list avoids a stray separator when one is
    // missing: "500 mg" with a form labelled "Tablet" gives "500 mg · Tablet", while either alone
    // stands by itself. With neither, no line is added.
    QStringList parts;
    if (!detailTrimmedOr(product.strength).isEmpty()) parts.append(*product.strength);
    const QString form = dosageFormLabel(product.form, bn);
    if (!form.isEmpty()) parts.append(form);
    if (!parts.isEmpty()) lines->addWidget(detailText(parts.join(QStringLiteral(" · ")), kitTextTheme().bodyMedium, ColorToken::fgMuted, body));
  }
  if (!detailTrimmedOr(product.manufacturer).isEmpty()) {
    // The Bengali text puts a "manufacturer" prefix before the name; the English one shows the
    // name alone.
    const QString maker = bn ? QStringLiteral("প্রস্তুতকারক: ") + *product.manufacturer : *product.manufacturer;
    QLabel *line = detailText(maker, kitTextTheme().bodyMedium, ColorToken::fgMuted, body);
    line->setWordWrap(true);
    lines->addWidget(line);
  }
  if (product.hasVariantGroup()) {
    QLabel *pill = detailText(trEnBn(bn, QStringLiteral("Variant: "), QStringLiteral("ভ্যারিয়েন্ট: ")) + variantScopeLabel(product, bn),
                              kitTextTheme().bodyMedium, ColorToken::accentStrong, body, QFont::DemiBold);
    pill->setObjectName(QStringLiteral("product-detail-variant-pill"));
    lines->addWidget(pill);
  }
  // This row is never empty, because every product gets either the listed or the hidden badge at
  // its end. The medicine badges are left out for a shop that is not a pharmacy, even if the
  // product has those flags.
  auto *badges = new DetailWrapRow(6, body);
  badges->setObjectName(QStringLiteral("product-detail-badges"));
  if (outOfStock) badges->add(new DetailBadge(trEnBn(bn, QStringLiteral("Out of stock"), QStringLiteral("স্টক নেই")), BadgeTone::danger));
  if (!notPharmacy) {
    if (product.ncdClass) badges->add(new DetailBadge(QStringLiteral("NCD ") + detailNcdLetter(*product.ncdClass), BadgeTone::warning));
    if (product.isAntibiotic) badges->add(new DetailBadge(trEnBn(bn, QStringLiteral("Antibiotic"), QStringLiteral("অ্যান্টিবায়োটিক")), BadgeTone::warning));
    if (product.rxRequired) badges->add(new DetailBadge(trEnBn(bn, QStringLiteral("Rx required"), QStringLiteral("প্রেসক্রিপশন লাগবে")), BadgeTone::info));
  }
  if (product.listed) {
    badges->add(new DetailBadge(trEnBn(bn, QStringLiteral("Listed online"), QStringLiteral("অনলাইনে আছে")), BadgeTone::success));
  } else {
    badges->add(new DetailBadge(trEnBn(bn, QStringLiteral("Hidden online"), QStringLiteral("অনলাইনে লুকানো")), BadgeTone::neutral));
  }
  lines->addWidget(badges);
  top->addLayout(lines, 1);
  column->addLayout(top);
  auto *divider = new QFrame(body);
  divider->setFrameShape(QFrame::HLine);
  bindTextColor(divider, ColorToken::border);
  column->addWidget(divider);
  // The SKU row is always present, while barcode and storage appear only when filled in.
  column->addWidget(productMetaRow(QStringLiteral("SKU"), product.sku, std::nullopt, QStringLiteral("product-detail-sku"), body));
  if (!detailTrimmedOr(product.barcode).isEmpty()) {
    column->addWidget(productMetaRow(trEnBn(bn, QStringLiteral("Barcode"), QStringLiteral("বারকোড")), *product.barcode,
                                     std::nullopt, QStringLiteral("product-detail-barcode"), body));
  }
  if (!detailTrimmedOr(product.storageLocation).isEmpty()) {
    column->addWidget(productMetaRow(trEnBn(bn, QStringLiteral("Storage"), QStringLiteral("সংরক্ষণ")), *product.storageLocation,
                                     QStringLiteral("geo-alt"), QStringLiteral("product-detail-storage"), body));
  }
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The body was created under this widget and moves into the card here, after its content is
  // complete.
  outer->addWidget(detailCard(body, this));
}

ProductDetailStats::ProductDetailStats(ProviderContainer &container, const Product &product, qint64 totalStock,
                                       bool notPharmacy, bool gadget, BusinessVertical vertical,
                                       std::optional<qint64> modelTotal, std::optional<qint64> variantCount,
                                       QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("product-detail-stats"));
  const bool bn = isBengaliContext(parent ? parent : this);
  const PackFigures pack = packFiguresOf(product, bn);
  // A factor of 1 means the product is sold as single pieces; then there is no caption, no price
  // per piece, and the plain labels are used. This test also keeps the division by the factor
  // below away from zero.
  const bool isPack = pack.factor > 1;
  const qint64 price = product.sellingPriceMinor.minor();
  std::optional<QString> packCaption;
  if (isPack) {
    // Passing both values to one arg call fills them in a single pass, so a percent sign inside
    // the first cannot be taken for a marker.
    packCaption = trEnBn(bn, QStringLiteral("per pack of %1 %2"), QStringLiteral("%1 %2-এর প্যাক প্রতি"))
                      .arg(localizedInt(pack.factor, bn), pack.countWord);
  }
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto *grid = new DetailTileGrid(this);
  grid->setObjectName(QStringLiteral("product-detail-tiles"));
  std::optional<QString> pieceNote;
  if (isPack) {
    // Whole-number division drops the remainder: a pack at 1000 minor units with 30 pieces shows
    // 33 for each. The figure is for display only, and the pack price above it stays exact. The
    // Bengali text names the unit before the amount, which the numbered markers allow.
    pieceNote = trEnBn(bn, QStringLiteral("%1 per %2"), QStringLiteral("প্রতি %2 %1"))
                    .arg(detailMoneyText(price / pack.factor, bn), pack.unitWord);
  }
  grid->add(detailHighlightTile(isPack ? trEnBn(bn, QStringLiteral("Pack price"), QStringLiteral("প্যাকের দাম"))
                                 : trEnBn(bn, QStringLiteral("Selling price"), QStringLiteral("বিক্রয় মূল্য")),
                          detailMoneyText(price, bn), QStringLiteral("product-detail-selling-price"), packCaption, pieceNote, grid));
  if (!notPharmacy) {
    grid->add(detailHighlightTile(isPack ? trEnBn(bn, QStringLiteral("Pack MRP"), QStringLiteral("প্যাকের এমআরপি"))
                                         : trEnBn(bn, QStringLiteral("MRP"), QStringLiteral("এমআরপি")),
                            detailMoneyText(product.mrpMinor.minor(), bn), QStringLiteral("product-detail-mrp"), packCaption,
                            std::nullopt, grid));
  }
  const QString wire = businessVerticalWireName(vertical);
  // For a member of a variant group the label names the variant, because the quantity is that of
  // this one product and the total over all variants has its own tile.
  const QString onHandLabel = product.hasVariantGroup()
                                  ? trEnBn(bn, QStringLiteral("On hand (%1)"), QStringLiteral("হাতে আছে (%1)")).arg(variantScopeLabel(product, bn))
                                  : trEnBn(bn, QStringLiteral("On hand"), QStringLiteral("হাতে আছে"));
  // A product that does not track stock shows a dash with an explanation under it, and not a
  // quantity of zero, which would read as sold out.
  grid->add(detailHighlightTile(onHandLabel, product.stockTracked ? stockQtyText(product, totalStock, bn) : QStringLiteral("—"),
                          QStringLiteral("product-detail-on-hand"), std::nullopt,
                          product.stockTracked ? std::nullopt : std::optional<QString>(noStockExplanation(wire, bn)), grid));
  // Needs both a group and a known total. If the total is there without a variant count, the label
  // is built with 0.
  if (product.hasVariantGroup() && modelTotal) {
    grid->add(detailHighlightTile(lookupAppLocalizations(localeOf(bn ? AppLanguage::bn : AppLanguage::en))
                                .modelAcrossVariants(variantCount.value_or(0)),
                            localizedInt(*modelTotal, bn), QStringLiteral("product-detail-on-hand-variant"), std::nullopt,
                            std::nullopt, grid));
  }
  if (!gadget) {
    grid->add(detailHighlightTile(trEnBn(bn, QStringLiteral("Pack size"), QStringLiteral("প্যাকের আকার")),
                            localizedInt(pack.factor, bn) + QChar(u' ') + pack.countWord, QStringLiteral("product-detail-pack-size"),
                            std::nullopt, std::nullopt, grid));
  }
  column->addWidget(grid);
  // Shown only if the earlier price is strictly higher. With equal prices, or a lower earlier one,
  // the row is left out, so no discount is claimed where there is none.
  if (product.compareAtPriceMinor && price < product.compareAtPriceMinor->minor()) {
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    line->addWidget(detailText(trEnBn(bn, QStringLiteral("Was: "), QStringLiteral("আগে ছিল: ")), kitTextTheme().bodyMedium, ColorToken::fgMuted, this));
    line->addWidget(detailStruckMoney(detailMoneyText(product.compareAtPriceMinor->minor(), bn), QStringLiteral("product-detail-compare-at"), this));
    auto *off = new DetailBadge(trEnBn(bn, QStringLiteral("%1% off"), QStringLiteral("%1% ছাড়")).arg(localizedInt(compareAtPercentOff(product), bn)),
                                BadgeTone::success, this);
    off->setObjectName(QStringLiteral("product-detail-percent-off"));
    line->addWidget(off);
    line->addStretch(1);
    column->addLayout(line);
  }
  // The promotion line follows the active promotions as they load.
  auto *promo = new QWidget(this);
  promo->setObjectName(QStringLiteral("product-detail-promo-") + product.id);
  auto *promoRow = new QHBoxLayout(promo);
  promoRow->setContentsMargins(0, 0, 0, 0);
  promoRow->setSpacing(6);
  // Stays hidden until the watcher below finds a discount, so the row takes no space while the
  // promotions load.
  promo->hide();
  column->addWidget(promo);
  QPointer<QWidget> promoGuard(promo);
  const Clock *clock = container.read(clockProvider);
  // The callback can run long after the constructor has returned, so it copies the product and
  // does not keep the reference. The promo widget is the watch's owner as well as the guarded
  // pointer, and promoRow is its layout, so the layout can be used once the guard has passed. The
  // clock is a plain pointer and has to outlive the widget.
  watch(promo, container, runningPromotionsProvider(), [promoGuard, promoRow, product, bn, clock](const AsyncValue<QList<PromotionRule>> &rules) {
    if (!promoGuard) return;
    // Promotions that are still loading or failed to load count as an empty list.
    const QList<PromotionRule> list = rules.hasValue() ? rules.value() : QList<PromotionRule>{};
    // The time is read at each run of the callback, not at construction. The line is therefore
    // worked out again when the promotions change, but not by the mere passing of time.
    const EffectiveUnitPrice effective = effectiveUnitPrice(clock->nowMillis(), product, list);
    // Clears what an earlier run left, or each update would add a second price beside the first.
    // takeAt hands over the layout item, which is deleted here, while its widget goes later
    // through the event loop. The stretch has no widget, hence the test.
    while (QLayoutItem *item = promoRow->takeAt(0)) {
      if (item->widget()) item->widget()->deleteLater();
      delete item;
    }
    if (effective.promoDiscountMinor < 1) {
      promoGuard->hide();
      return;
    }
    // A discount larger than the price stops at zero: 5000 less 750 gives 4250, while 5000 less
    // 6000 gives 0 and not a negative amount.
    const qint64 promoPrice = std::max<qint64>(0, effective.listPriceMinor - effective.promoDiscountMinor);
    promoRow->addWidget(detailText(trEnBn(bn, QStringLiteral("On sale: "), QStringLiteral("অফারে: ")), kitTextTheme().bodyMedium, ColorToken::successStrong, promoGuard));
    QLabel *now = detailText(detailMoneyText(promoPrice, bn), kitTextTheme().titleMedium, ColorToken::successStrong, promoGuard, QFont::DemiBold);
    now->setObjectName(QStringLiteral("product-detail-promo-price"));
    promoRow->addWidget(now);
    promoRow->addWidget(detailStruckMoney(detailMoneyText(effective.listPriceMinor, bn), QStringLiteral("product-detail-promo-was"), promoGuard));
    // A promotion without a name still gets a badge, with a general text.
    const QString name = effective.promoName && !effective.promoName->isEmpty()
                             ? *effective.promoName
                             : trEnBn(bn, QStringLiteral("On sale"), QStringLiteral("অফারে"));
    promoRow->addWidget(new DetailBadge(name, BadgeTone::accent, promoGuard));
    promoRow->addStretch(1);
    promoGuard->show();
  });
}

ProductDetailSidePanel::ProductDetailSidePanel(const Product &product, qint64 totalStock, bool outOfStock,
                                               bool notPharmacy, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("product-detail-side-panel"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *body = new QWidget(this);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  auto *head = new QHBoxLayout;
  auto *glyph = new QLabel(body);
  glyph->setPixmap(themedIcon(QStringLiteral("info-circle"), ColorToken::accent, body).pixmap(18, 18));
  head->addWidget(glyph);
  QLabel *title = detailText(trEnBn(bn, QStringLiteral("At a glance"), QStringLiteral("এক নজরে")), kitTextTheme().titleMedium, ColorToken::fg, body, QFont::DemiBold);
  markAccessibleHeading(title);
  head->addWidget(title, 1);
  column->addLayout(head);
  // Captures the local variables by reference, which holds only because it is called within this
  // constructor and never stored.
  const auto badgeRow = [&](const QString &label, const QString &text, BadgeTone tone, const QString &key) {
    auto *row = new QHBoxLayout;
    row->addWidget(detailText(label, kitTextTheme().bodyMedium, ColorToken::fgMuted, body), 1);
    auto *badge = new DetailBadge(text, tone, body);
    badge->setObjectName(key);
    row->addWidget(badge);
    column->addLayout(row);
  };
  badgeRow(trEnBn(bn, QStringLiteral("Availability"), QStringLiteral("প্রাপ্যতা")),
           outOfStock ? trEnBn(bn, QStringLiteral("Out of stock"), QStringLiteral("স্টক নেই")) : trEnBn(bn, QStringLiteral("In stock"), QStringLiteral("স্টকে আছে")),
           outOfStock ? BadgeTone::danger : BadgeTone::success, QStringLiteral("product-detail-availability"));
  // Starts from the stored value and the neutral tone, so a status not listed below still appears,
  // as it is and untranslated. Archived is translated but keeps the neutral tone.
  QString status = product.status;
  BadgeTone statusTone = BadgeTone::neutral;
  if (product.status == QLatin1String("active")) {
    status = trEnBn(bn, QStringLiteral("Active"), QStringLiteral("সক্রিয়"));
    statusTone = BadgeTone::success;
  } else if (product.status == QLatin1String("draft")) {
    status = trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("খসড়া"));
    statusTone = BadgeTone::warning;
  } else if (product.status == QLatin1String("archived")) {
    status = trEnBn(bn, QStringLiteral("Archived"), QStringLiteral("আর্কাইভ করা"));
  }
  badgeRow(trEnBn(bn, QStringLiteral("Status"), QStringLiteral("অবস্থা")), status, statusTone, QStringLiteral("product-detail-status"));
  badgeRow(trEnBn(bn, QStringLiteral("Storefront"), QStringLiteral("অনলাইন দোকান")),
           product.listed ? trEnBn(bn, QStringLiteral("Listed"), QStringLiteral("তালিকাভুক্ত")) : trEnBn(bn, QStringLiteral("Hidden"), QStringLiteral("লুকানো")),
           product.listed ? BadgeTone::success : BadgeTone::neutral, QStringLiteral("product-detail-storefront"));
  column->addWidget(productMetaRow(trEnBn(bn, QStringLiteral("On hand"), QStringLiteral("হাতে আছে")), stockQtyText(product, totalStock, bn),
                                   std::nullopt, QStringLiteral("product-detail-side-on-hand"), body));
  // A product with no catalogue source passes this comparison, since an empty optional differs
  // from "surgical". The grade row therefore depends on three things: a pharmacy, a source other
  // than surgical, and a grade being set.
  if (!notPharmacy && product.catalogSource != std::optional<QString>(QStringLiteral("surgical")) && product.minLicenseGrade) {
    column->addWidget(productMetaRow(trEnBn(bn, QStringLiteral("Min license grade"), QStringLiteral("ন্যূনতম লাইসেন্স গ্রেড")),
                                     detailGradeLetter(*product.minLicenseGrade), std::nullopt,
                                     QStringLiteral("product-detail-min-license-grade"), body));
  }
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(detailCard(body, this));
  // Keeps the card at its natural height at the top when the column is taller than its content.
  outer->addStretch(1);
}

// Mirrors the outline of the loaded page, a header card, a row of tiles and a side card, so that
// little moves when the real content replaces it. It needs no product and reads no state.
ProductDetailSkeleton::ProductDetailSkeleton(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("product-detail-skeleton"));
  auto *main = new QWidget(this);
  auto *column = new QVBoxLayout(main);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto *header = new QWidget(main);
  auto *headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(14);
  // The same side of 104 as the header's thumbnail, and the spacing of 14 above matches as well;
  // change them together.
  headerRow->addWidget(new Skeleton(104, 104, 12, header));
  auto *bars = new QVBoxLayout;
  bars->setSpacing(10);
  // Three bars of unequal length stand for the lines of text beside the picture.
  for (int width : {180, 120, 140}) bars->addWidget(new Skeleton(width, 14, 6, header));
  bars->addStretch(1);
  headerRow->addLayout(bars, 1);
  column->addWidget(detailCard(header, main));
  auto *blocks = new QHBoxLayout;
  blocks->setSpacing(8);
  blocks->addWidget(new Skeleton(std::nullopt, 72, 10, main));
  blocks->addWidget(new Skeleton(std::nullopt, 72, 10, main));
  column->addLayout(blocks);
  column->addWidget(detailCard(Skeleton::lines(5, 8, 14, main), main));
  column->addStretch(1);
  QWidget *side = detailCard(Skeleton::lines(5, 8, 14, this), this);
  auto *layout = new ResponsiveDetailLayout(main, side, {360, 16, 900}, this);
  auto *scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // With the bar always present, the width left for the content does not depend on its height, so
  // the layout cannot jump between widths when a bar appears.
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The scroll area becomes the owner of the layout widget here; it resizes it to the viewport
  // because widgetResizable is set.
  scroll->setWidget(layout);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 16, 16, 16);
  outer->addWidget(scroll);
}

}  // namespace tavro
