/*
 * Builds the detail page of one product and builds it again when its data, language or width class
 * changes. Provider watches, locale changes and resizes go through scheduleRebuild(), while the
 * constructor calls rebuild() directly for the first page. rebuild() reads the product from the
 * container, refills the header actions and swaps in a body, an error, a not-found notice or a
 * skeleton. buildBody() makes most cards afresh, but takes those with state of their own from
 * kept(), which moves a live widget into the new page. The banner functions hold the rules for the
 * warnings and return no text when a warning does not apply.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_detail_screen_p.h"

#include "tavrolinde_mobile/src/screens/inventory/edit_unit_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/product_unit_detail_sheet.h"
#include "tavrolinde_mobile/src/widgets/rebuild_later.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/state/catalog_specs.h"
#include "tavrolinde_mobile/src/pos/batch_eligibility.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/pos/pack_rules.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_add_variants_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_batches_section_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_actions.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_detail_parts_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_serialize_toggle_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/product_variants_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/product_detail/quick_add_stock_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/product_actions.h"
#include "tavrolinde_mobile/src/state/variant_group_stock.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/product_units_section.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/uom.h"
#include "tavrolinde_shared/src/widgets/accessible_heading.h"
#include "tavrolinde_shared/src/widgets/description_block.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/responsive_detail_layout.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

QString pageGradeText(LicenseGrade grade) {
  switch (grade) {
    case LicenseGrade::a: return QStringLiteral("A");
    case LicenseGrade::b: return QStringLiteral("B");
    case LicenseGrade::c: return QStringLiteral("C");
  }
  // Reached only for a value outside the three grades; the result is then a null string.
  return QString();
}

QLabel *pageSpecLine(const QString &text, ColorToken tone, QWidget *parent, std::optional<int> weight = std::nullopt) {
  QLabel *label = detailText(text, kitTextTheme().bodyMedium, tone, parent, weight);
  // The page does not scroll sideways, so long text has to fold instead of widening the card.
  label->setWordWrap(true);
  return label;
}

// One label and value line of the specification, the label in a 128-wide muted column.
QWidget *pageSpecRow(const CatalogSpecRow &row, QWidget *parent) {
  auto *line = new QWidget(parent);
  auto *box = new QHBoxLayout(line);
  box->setContentsMargins(0, 1, 0, 1);
  QLabel *label = pageSpecLine(row.label, ColorToken::fgMuted, line);
  label->setFixedWidth(128);
  // Top alignment keeps the label level with the first line of a value that wraps.
  box->addWidget(label, 0, Qt::AlignTop);
  box->addWidget(pageSpecLine(row.value, ColorToken::fg, line), 1);
  return line;
}

// The specification card: shown only once the fetch has given a specification that is not empty.
class CatalogSpecsCard final : public QWidget {
 public:
  // The width class is fixed for the life of the card; when it changes, the screen builds a new
  // card.
  CatalogSpecsCard(ProviderContainer &container, const QString &productId, bool wide, QWidget *parent)
      : QWidget(parent), wide_(wide) {
    setObjectName(QStringLiteral("product-detail-specs-card"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    hide();
    watch(this, container, productCatalogSpecsProvider(productId), [this](const AsyncValue<std::optional<CatalogSpecs>> &value) {
      // Four states end up hidden: no value yet, a failed fetch, a product without a
      // specification, and a specification with nothing in it. The order matters, since each test
      // makes the next dereference valid.
      if (!value.hasValue() || !value.value() || value.value()->isEmpty()) {
        hide();
        return;
      }
      showSpecs(*value.value());
    });
  }

 private:
  void showSpecs(const CatalogSpecs &specs) {
    // A new value replaces the whole card. The old one is deleted when control returns to the
    // event loop and leaves the layout then; card_ is pointed at the new card further down, so it
    // does not keep the old address.
    if (card_) card_->deleteLater();
    const bool bn = isBengaliContext(this);
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel *title = detailText(specs.fromCatalog ? trEnBn(bn, QStringLiteral("From the shared catalogue"), QStringLiteral("শেয়ার করা ক্যাটালগ থেকে"))
                                                 : trEnBn(bn, QStringLiteral("Specifications"), QStringLiteral("বিবরণী")),
                               kitTextTheme().titleMedium, ColorToken::fg, body, QFont::DemiBold);
    title->setObjectName(QStringLiteral("product-detail-specs-title"));
    markAccessibleHeading(title);
    column->addWidget(title);
    // Captures locals by reference, so this helper must not outlive the call.
    const auto group = [&](const QString &text) {
      column->addSpacing(4);
      column->addWidget(detailText(text, kitTextTheme().labelLarge, ColorToken::fgMuted, body, QFont::DemiBold));
    };
    if (!specs.keyFeatures.isEmpty()) {
      group(trEnBn(bn, QStringLiteral("Key features"), QStringLiteral("মূল বৈশিষ্ট্য")));
      for (const QString &feature : specs.keyFeatures) column->addWidget(pageSpecLine(QStringLiteral("•  ") + feature, ColorToken::fg, body));
    }
    for (const CatalogSpecSection &section : specs.sections) {
      if (!section.title.isEmpty()) group(section.title);
      // A prose section shows only the values of its rows, over the full width; row labels are
      // dropped.
      if (section.isProse()) {
        for (const CatalogSpecRow &row : section.rows) column->addWidget(pageSpecLine(row.value, ColorToken::fg, body));
        continue;
      }
      // A single row would leave half of a two-column grid empty, so it takes the plain full-width
      // form even on a wide page.
      if (wide_ && section.rows.size() >= 2) {
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(2);
        // Fills the grid from left to right, then down: of five rows, the first four land in
        // (0,0), (0,1), (1,0) and (1,1), and the fifth in (2,0).
        for (int i = 0; i < section.rows.size(); ++i) grid->addWidget(pageSpecRow(section.rows[i], body), i / 2, i % 2);
        // Equal stretch gives both columns the same share of the width, whatever the length of
        // their values.
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        column->addLayout(grid);
      } else {
        for (const CatalogSpecRow &row : section.rows) column->addWidget(pageSpecRow(row, body));
      }
    }
    if (specs.description) {
      group(trEnBn(bn, QStringLiteral("Description"), QStringLiteral("বর্ণনা")));
      auto *description = new DescriptionBlock(8, body);
      description->setText(*specs.description);
      column->addWidget(description);
    }
    if (specs.warranty) {
      column->addWidget(pageSpecLine(trEnBn(bn, QStringLiteral("Warranty: "), QStringLiteral("ওয়ারেন্টি: ")) + *specs.warranty, ColorToken::fg, body));
    }
    card_ = detailCard(body, this);
    layout()->addWidget(card_);
    show();
  }

  bool wide_;
  QWidget *card_ = nullptr;
};

// Takes the place of the stock sections for a product whose stock is not tracked. The badge and
// the explanation are chosen by the wire name of the vertical, and the last line is the same for
// all of them.
QWidget *serviceNoStockCard(BusinessVertical vertical, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  const QString wire = businessVerticalWireName(vertical);
  auto *body = new QWidget(parent);
  auto *row = new QHBoxLayout(body);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  auto *glyph = new QLabel(body);
  glyph->setPixmap(themedIcon(QStringLiteral("tools"), ColorToken::accent, body).pixmap(24, 24));
  row->addWidget(glyph, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(4);
  lines->addWidget(detailText(serviceBadgeLabel(wire, bn), kitTextTheme().titleMedium, ColorToken::fg, body, QFont::DemiBold));
  lines->addWidget(pageSpecLine(noStockExplanation(wire, bn), ColorToken::fgMuted, body));
  lines->addWidget(pageSpecLine(trEnBn(bn, QStringLiteral("Add it from the POS at the time of sale — its price and warranty are set there."),
                                   QStringLiteral("বিক্রির সময় POS থেকে যোগ করুন — এর দাম ও ওয়ারেন্টি সেখানেই ঠিক হয়।")),
                            ColorToken::fgMuted, body));
  row->addLayout(lines, 1);
  QWidget *card = detailCard(body, parent);
  card->setObjectName(QStringLiteral("product-detail-service-no-stock"));
  return card;
}

}  // namespace

// A product without stock tracking is not out of stock even though its total is 0; without the
// first test a service would be marked as sold out.
bool productOutOfStock(const Product &product, qint64 totalStock) { return product.stockTracked && totalStock == 0; }

std::optional<QString> licenseGradeBannerText(const Product &product, std::optional<LicenseGrade> branchGrade, bool bn) {
  // No banner when the product sets no minimum, when the branch's grade is unknown, or when the
  // grade suffices. The two presence tests come first because gradeMeets receives the dereferenced
  // values. If a branch of grade C does not meet a minimum of B, the English text reads "Min
  // license grade B exceeds this branch's grade (C)."
  if (!product.minLicenseGrade || !branchGrade || gradeMeets(*branchGrade, *product.minLicenseGrade)) return std::nullopt;
  return trEnBn(bn, QStringLiteral("Min license grade %1 exceeds this branch's grade (%2)."),
                QStringLiteral("ন্যূনতম লাইসেন্স গ্রেড %1 এই শাখার গ্রেডের (%2) চেয়ে উঁচু।"))
      .arg(pageGradeText(*product.minLicenseGrade), pageGradeText(*branchGrade));
}

std::optional<QString> packPriceBannerText(const Product &product, bool bn) {
  // Unwraps the optional price into an optional count of minor units; a missing compare-at price
  // stays missing and does not turn into 0.
  const std::optional<qint64> compareAt =
      product.compareAtPriceMinor ? std::optional<qint64>(product.compareAtPriceMinor->minor()) : std::nullopt;
  if (!isPerPiecePriceSuspect(product.uom, compareAt, product.form, product.inventoryMode, product.mrpMinor.minor(),
                              product.packSize, product.sellingPriceMinor.minor(), product.soldBy, product.uomHierarchyJson)) {
    return std::nullopt;
  }
  // The number in the text is the pack factor worked out from the pack size and the unit
  // hierarchy, so it can differ from packSize alone.
  return trEnBn(bn,
                QStringLiteral("This selling price looks per-piece — set the price for the whole pack (%1 pcs), or the product "
                               "stays hidden from your website. Fix it in Edit."),
                QStringLiteral("এই বিক্রয়মূল্য প্রতি পিসের মনে হচ্ছে — পুরো প্যাকের (%1 পিস) দাম দিন, নইলে পণ্যটি আপনার "
                               "ওয়েবসাইটে লুকানো থাকবে। সম্পাদনা থেকে ঠিক করুন।"))
      .arg(localizedInt(packFactorWithUom(product.packSize, product.uomHierarchyJson), bn));
}

std::optional<QString> looseOnlyBannerText(const Product &product, qint64 totalStock, bool bn) {
  // The message is about the online store, so an unlisted product does not get it, however little
  // stock is left.
  if (!product.listed || !isLooseOnlyStock(product.uom, product.form, product.inventoryMode, product.packSize,
                                           product.soldBy, totalStock, product.uomHierarchyJson)) {
    return std::nullopt;
  }
  // The factor serves the text only; isLooseOnlyStock has already made the decision. With 7 pieces
  // on hand and a factor of 10, the text says 7 in stock, less than one full pack of 10.
  const qint64 factor = sellablePackFactor(product.uom, product.form, product.packSize, product.uomHierarchyJson);
  return trEnBn(bn,
                QStringLiteral("You have %1 in stock, which is less than one full pack of %2. Your online store takes orders in "
                               "whole packs, so it shows this as out of stock until the next pack arrives. The counter can "
                               "still sell every one of them loose."),
                QStringLiteral("আপনার স্টকে %1টি আছে, যা %2টির এক পূর্ণ প্যাকের কম। অনলাইন দোকান পুরো প্যাকে অর্ডার নেয়, "
                               "তাই পরের প্যাক আসা পর্যন্ত এটি স্টক নেই দেখায়। কাউন্টারে এগুলোর প্রতিটি খুচরা বিক্রি করা যায়।"))
      .arg(localizedInt(totalStock, bn), localizedInt(factor, bn));
}

ProductDetailScreen::ProductDetailScreen(ProviderContainer &container, Router *router, QString productId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), productId_(std::move(productId)) {
  setObjectName(QStringLiteral("product-detail-screen"));
  // Asks the parent for the language where there is one, as that is the place this page will be
  // shown in.
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  QToolButton *back = nullptr;
  // Without a route to return to there is no button, and back stays null; the header is given that
  // null and the locale handler below tests for it.
  if (router_ && router_->canPop()) {
    back = new QToolButton(this);
    back->setObjectName(QStringLiteral("product-detail-back"));
    back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
    back->setAutoRaise(true);
    back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    QPointer<Router> target(router_);
    connect(back, &QToolButton::clicked, this, [target] {
      // The pop waits for the next turn of the event loop, so the click handler has returned
      // before the router can tear down this screen and the button with it. The route is tested
      // again because the stack may have changed in between.
      QTimer::singleShot(0, target, [target] {
        if (target && target->canPop()) target->pop();
      });
    });
  }
  actions_ = new QWidget(this);
  actions_->setObjectName(QStringLiteral("product-detail-actions"));
  auto *actionRow = new QHBoxLayout(actions_);
  actionRow->setContentsMargins(0, 0, 0, 0);
  actionRow->setSpacing(2);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Product detail"), QStringLiteral("পণ্যের বিস্তারিত")), QString(),
                                        {actions_}, back, this);
  outer->addWidget(header);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("product-detail-scroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A bar that came and went with the content's height would change the page's width and wrap its
  // text anew.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  outer->addWidget(scroll_, 1);
  // The value passed in is ignored, because rebuild() reads what it needs from the container
  // again. One callback can therefore serve providers of different types.
  const auto again = [this](const auto &) { scheduleRebuild(); };
  watch(this, container_, productDetailProvider(productId_), again);
  watch(this, container_, branchContextProvider, again);
  watch(this, container_, businessTypeProvider, again);
  watch(this, container_, appDatabaseProvider, again);
  watch(this, container_, activeWorkspaceProvider, again);
  watch(this, container_, isGadgetProvider, again);
  // Runs at once, so the screen already has a page, if only the skeleton, when the constructor
  // returns.
  rebuild();
  // A language switched while the page is open: the page is built again in it from what the device holds,
  // at the place it was scrolled to; the cards that keep their own state follow it themselves.
  watchLocale(this, [this, header, back] {
    // The header is made once and is not part of rebuild(), so its title and tooltip are changed
    // here; the actions and the body follow with the rebuild.
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Product detail"), QStringLiteral("পণ্যের বিস্তারিত")));
    if (back) back->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    scheduleRebuild();
  });
}

void ProductDetailScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Measures the window and not this widget, just as rebuild() does; the two tests must use the
  // same width and limit, or wide_ would not settle.
  const bool wide = window()->width() >= 900;
  // Only crossing the limit costs a rebuild: going from 880 to 950 does, going from 950 to 1200
  // does not. wide_ is left for rebuild() to update.
  if (wide != wide_) scheduleRebuild();
}

void ProductDetailScreen::scheduleRebuild() {
  rebuildLater(this, rebuildPending_, [this] { rebuild(); });
}

void ProductDetailScreen::rebuild() {
  // Set before anything is built, since both rebuildActions() and buildBody() pass it on.
  wide_ = window()->width() >= 900;
  const bool bn = isBengaliContext(this);
  const AsyncValue<std::optional<ProductWithBatches>> value = container_.read(productDetailProvider(productId_));
  rebuildActions(value);
  QWidget *page = nullptr;
  // The order of the cases decides what wins. A product that is present is shown even if an error
  // is also recorded; an error comes before "not found"; a value without a product means the local
  // catalog has no such record; and what remains is still loading.
  if (value.hasValue() && value.value()) {
    page = buildBody(*value.value());
  } else if (value.hasError()) {
    page = new QWidget(scroll_);
    auto *box = new QVBoxLayout(page);
    QString message;
    // The error is held as an exception pointer, so it has to be thrown again to reach its text.
    // Anything not derived from std::exception has no what() and shows as "?".
    try {
      std::rethrow_exception(value.error());
    } catch (const std::exception &error) {
      message = QString::fromUtf8(error.what());
    } catch (...) {
      message = QStringLiteral("?");
    }
    QLabel *text = detailText(trEnBn(bn, QStringLiteral("Failed to load product: "), QStringLiteral("পণ্য লোড করা যায়নি: ")) + message,
                              kitTextTheme().bodyLarge, ColorToken::danger, page);
    text->setObjectName(QStringLiteral("product-detail-error"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    box->addWidget(text, 1, Qt::AlignCenter);
  } else if (value.hasValue()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("search");
    setup.title = trEnBn(bn, QStringLiteral("Product not found"), QStringLiteral("পণ্য পাওয়া যায়নি"));
    setup.message = trEnBn(bn, QStringLiteral("No record in the local catalog for this id."),
                           QStringLiteral("এই আইডির কোনো রেকর্ড স্থানীয় ক্যাটালগে নেই।"));
    auto *empty = new EmptyState(setup, scroll_);
    empty->setObjectName(QStringLiteral("product-detail-not-found"));
    page = empty;
  } else {
    page = new ProductDetailSkeleton(scroll_);
  }
  // A body built again (the product changed, the language switched) opens where the old one was scrolled to.
  const int scrolled = scroll_->verticalScrollBar()->value();
  // takeWidget() hands the old page to this method, whereas setWidget() on its own would delete it
  // at once. By now buildBody() has moved the kept cards it reuses into the new page, so they
  // survive. When the new page is an error, a notice or a skeleton, they stay in the old body and
  // are deleted with it.
  QWidget *old = scroll_->takeWidget();
  if (old) old->deleteLater();
  scroll_->setWidget(page);
  // The scroll bar clamps the value to its range, so a page that has become shorter opens at its
  // end.
  if (scrolled > 0) scroll_->verticalScrollBar()->setValue(scrolled);
}

void ProductDetailScreen::rebuildActions(const AsyncValue<std::optional<ProductWithBatches>> &value) {
  QLayout *row = actions_->layout();
  // takeAt() passes the layout item to the caller, and deleting the item does not delete its
  // widget, so the two are released separately. The widget goes through deleteLater() because one
  // of these controls may be what set off the change.
  while (QLayoutItem *item = row->takeAt(0)) {
    if (QWidget *old = item->widget()) old->deleteLater();
    delete item;
  }
  const ProductDetailActionContext context{this, &container_, router_.data()};
  // Runs for each load state, as the whole AsyncValue is passed on and the builder chooses the
  // controls to suit it.
  for (QWidget *control : buildProductDetailActions(context, value, isBengaliContext(this), wide_, productId_, actions_)) {
    row->addWidget(control);
  }
}

// Returns the widget stored under the key, moved to the new parent, or makes one when there is
// none or the earlier one has been destroyed. The key alone identifies the widget: on a hit, make
// is not called, so values it captured do not reach the existing card. Two cards must not share a
// key.
QWidget *ProductDetailScreen::kept(const QString &key, QWidget *parent, const std::function<QWidget *(QWidget *)> &make) {
  QPointer<QWidget> &slot = kept_[key];
  // The slot is a QPointer, so it turns null by itself when the widget is deleted with a page that
  // did not reuse it.
  if (!slot) {
    slot = make(parent);
  } else {
    // A new parent hides the widget; a card that was showing itself stays shown.
    const bool shown = !slot->isHidden();
    // isHidden() tells whether the card itself was hidden, regardless of its ancestors, so a card
    // that had chosen to stay hidden is not brought up by the move.
    slot->setParent(parent);
    if (shown) slot->show();
  }
  return slot;
}

// The caller must have found a product. The finished page is returned unattached, and rebuild()
// places it in the scroll area.
QWidget *ProductDetailScreen::buildBody(const ProductWithBatches &loaded) {
  const bool bn = isBengaliContext(this);
  const Product &product = loaded.product;
  const bool notPharmacy = container_.read(isNonViraroziProvider);
  const bool gadget = container_.read(isGadgetProvider);
  const BusinessVertical vertical = container_.read(businessTypeProvider);
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  const bool outOfStock = productOutOfStock(product, loaded.stockOnHand);
  std::optional<qint64> modelTotal;
  std::optional<qint64> variantCount;
  // The model figures cover all variants in the group that the device knows: stocks of 3 and 5
  // give a total of 8 and a count of 2. With no entries both stay unset, which the statistics can
  // tell apart from a total of 0.
  if (product.hasVariantGroup()) {
    const QHash<QString, qint64> stock = variantGroupStockOnDevice(container_, product.variantGroupId->trimmed());
    if (!stock.isEmpty()) {
      qint64 total = 0;
      for (qint64 each : stock) total += each;
      modelTotal = total;
      variantCount = stock.size();
    }
  }

  // Built inside the page so that its texts and colours follow the window's language and theme.
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll_);
  holder->setObjectName(QStringLiteral("product-detail-body"));
  auto *main = new QWidget(holder);
  auto *column = new QVBoxLayout(main);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(new ProductDetailHero(container_, product, notPharmacy, outOfStock, main));
  // A missing catalog source compares unequal to "surgical", so such a product still goes through
  // the grade check.
  if (!notPharmacy && product.catalogSource != std::optional<QString>(QStringLiteral("surgical"))) {
    // An unknown branch becomes an unknown grade, and licenseGradeBannerText then gives no banner.
    const std::optional<LicenseGrade> branchGrade = branch ? std::optional<LicenseGrade>(branch->licenseGrade) : std::nullopt;
    if (const std::optional<QString> text = licenseGradeBannerText(product, branchGrade, bn)) {
      column->addWidget(detailBanner(QStringLiteral("product-detail-license-grade-banner"), ColorToken::warning,
                                     QStringLiteral("shield-exclamation"),
                                     trEnBn(bn, QStringLiteral("Above this branch's license grade"), QStringLiteral("এই শাখার লাইসেন্স গ্রেডের ওপরে")),
                                     *text, main));
    }
  }
  if (const std::optional<QString> text = packPriceBannerText(product, bn)) {
    column->addWidget(detailBanner(QStringLiteral("product-detail-pack-price-banner"), ColorToken::warning,
                                   QStringLiteral("exclamation-triangle"), std::nullopt, *text, main));
  }
  if (const std::optional<QString> text = looseOnlyBannerText(product, loaded.stockOnHand, bn)) {
    column->addWidget(detailBanner(QStringLiteral("product-detail-loose-only-banner"), ColorToken::info,
                                   QStringLiteral("info-circle"), std::nullopt, *text, main));
  }
  column->addWidget(new ProductDetailStats(container_, product, loaded.stockOnHand, notPharmacy, gadget, vertical, modelTotal,
                                           variantCount, main));
  // Quick entry books a plain count, so it is offered only for tracked stock without serial units
  // and outside a variant group; a group id that is absent or only blanks counts as none.
  if (gadget && product.stockTracked && !product.isSerialized() && trimText(product.variantGroupId.value_or(QString())).isEmpty()) {
    // Kept so that a half-typed quantity and its request id outlive a rebuild, including the one
    // that follows when its own success invalidates the product. If the condition stops holding,
    // the widget is not moved and goes with the old page.
    QWidget *quick = kept(QStringLiteral("quick-add-stock"), main, [this](QWidget *parent) {
      // No callback is needed, as the watch on the product already brings the page up to date.
      return new QuickAddStock(container_, productId_, {}, parent);
    });
    column->addWidget(quick, 0, Qt::AlignLeft);
  }
  // This card and the next two are added for each product, with no condition here. They receive
  // the product's id and not the loaded record, so being kept leaves them with no copy from an
  // earlier load.
  column->addWidget(kept(QStringLiteral("serialize"), main, [this](QWidget *parent) {
    return new ProductSerializeToggleCard(container_, productId_, parent);
  }));
  column->addWidget(kept(QStringLiteral("add-variants"), main, [this](QWidget *parent) {
    return new ProductAddVariantsCard(container_, productId_, parent);
  }));
  column->addWidget(kept(QStringLiteral("variants"), main, [this](QWidget *parent) {
    return new ProductVariantsCard(container_, router_.data(), productId_, parent);
  }));
  // Exactly one stock section is shown: the explanation for an untracked product, the unit
  // register for a serialized one, the batches for the others.
  if (!product.stockTracked) {
    column->addWidget(serviceNoStockCard(vertical, main));
  } else if (product.isSerialized()) {
    // Kept across reloads of the product, so a unit's change keeps the register's filters and page.
    column->addWidget(kept(QStringLiteral("units-") + product.id, main, [this, product](QWidget *parent) {
      ProductUnitsSectionHooks hooks;
      // The hooks hold the container's address and not this screen, so opening a sheet does not
      // depend on the screen object; the container has to outlive them.
      ProviderContainer *container = &container_;
      hooks.openDetail = [container](QWidget *context, const ProductUnit &unit, const Product &of, UnitsChangedCallback changed) {
        fireAndForget(showProductUnitDetailSheet(context, *container, std::move(changed), of, unit), QStringLiteral("inventory.unit_detail"));
      };
      hooks.openEdit = [container](QWidget *context, const UsedStockUnit &unit, UnitsChangedCallback changed) {
        fireAndForget(showEditUnitSheet(context, *container, unit, std::move(changed)), QStringLiteral("inventory.unit_edit"));
      };
      auto *units = new ProductUnitsSection(container_, product, std::move(hooks), parent);
      units->setObjectName(QStringLiteral("product-units-section-") + product.id);
      return units;
    }));
  } else {
    // Made anew on each rebuild with the batches just loaded, unlike the unit register above.
    column->addWidget(new ProductBatchesSection(container_, loaded, notPharmacy, gadget, main));
  }
  // Not kept either: the specification is held by its provider, and a new card picks up the
  // current width class.
  column->addWidget(new CatalogSpecsCard(container_, product.id, wide_, main));
  // Takes up the spare height, so the cards stay together at the top of a short page.
  column->addStretch(1);
  auto *side = new ProductDetailSidePanel(product, loaded.stockOnHand, outOfStock, notPharmacy, holder);
  auto *layout = new ResponsiveDetailLayout(main, side, {360, 16, 900}, holder);
  auto *box = new QVBoxLayout(holder);
  box->setContentsMargins(16, 16, 16, 24);
  box->addWidget(layout);
  return holder;
}

}  // namespace tavro
