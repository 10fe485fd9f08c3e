/*
 * Searches the gadget, mobile and laptop catalogs together, merges their hits into one list and
 * shows it under a search field with kind chips. The search is a coroutine that returns either an
 * outcome, with items and any catalogs closed by the daily cap, or one error. The view does not
 * start it: typing, chips, Retry and picks go out through the handlers in its props, and the
 * answer comes back through setProps, which redraws the result area. Source names tie the two
 * halves together, since they separate equal ids both when merging and when naming rows.
 */
#include "tavrolinde_mobile/src/screens/inventory/product_add/federated_catalog_search_p.h"

#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_cap_texts.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_price_seed.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/catalog_result_parts_p.h"
#include "tavrolinde_mobile/src/state/catalog_searches.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>

#include <algorithm>

namespace tavro {

namespace {

constexpr int kFederatedListMaxHeight = 320;

struct FederatedKindChoice {
  const char *kind;
  const char *english;
  const char *bengali;
};

// The first string is the value passed to onKind and compared with props_.kind to mark the
// selected chip. "all" must stay in step with runFederatedCatalogSearch, which turns it into "no
// filter". Row order here is chip order.
constexpr FederatedKindChoice kFederatedKinds[] = {
    {"all", "All", "সব"}, {"devices", "Devices", "ডিভাইস"}, {"accessories", "Accessories", "অ্যাক্সেসরিজ"}};

// Returns the trimmed text, not the original, and folds absent and blank into one case, so callers
// need a single test.
std::optional<QString> federatedTrimmed(const std::optional<QString> &text) {
  if (!text) return std::nullopt;
  const QString trimmed = trimText(*text);
  return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Adds one catalog's answer to the shared lists: a failure goes to errors and adds no items, a
// success adds its hits in their order. Callers name Hit explicitly, because it cannot be deduced
// from a lambda passed as a std::function.
template <class Hit>
void appendFederatedHits(const CatalogResult<QList<Hit>> &answer, QSet<QString> &seen,
                         QList<FederatedCatalogItem> &items, QList<CatalogError> &errors,
                         const std::function<FederatedCatalogItem(const Hit &)> &convert) {
  if (answer.isErr()) {
    errors.append(answer.error());
    return;
  }
  for (const Hit &hit : answer.value()) {
    FederatedCatalogItem item = convert(hit);
    // The source is part of the key, so "gadget:12" and "mobile:12" are two products and both
    // stay, while a second "gadget:12" is dropped. It is read from the converted item because the
    // hit itself is not asked for its source.
    const QString key = federatedSourceName(item.source) + QLatin1Char(':') + item.id;
    if (seen.contains(key)) continue;
    seen.insert(key);
    items.append(std::move(item));
  }
}

}  // namespace

// Used for the duplicate keys and for the object names of rows and badges, so two sources sharing
// a name would collide in both. The last return covers values outside the enumerators.
QString federatedSourceName(FederatedCatalogSource source) {
  switch (source) {
    case FederatedCatalogSource::gadget: return QStringLiteral("gadget");
    case FederatedCatalogSource::mobile: return QStringLiteral("mobile");
    case FederatedCatalogSource::laptop: return QStringLiteral("laptop");
  }
  return QStringLiteral("gadget");
}

// The values are matched by position, here and in the three conversions below, so a field inserted
// or moved in one of these structs has to be followed in its lists.
FederatedCatalogItem FederatedCatalogItem::fromLaptop(const LaptopCatalogSearchItem &hit) {
  return {hit.id,           hit.name,          FederatedCatalogSource::laptop, hit.nameBn,
          hit.brandName,    hit.modelNo,       hit.priceMinor,                 hit.imageUrl,
          hit.categoryId,   hit.categoryNameEn, hit.categoryNameBn,            hit.isAccessory};
}

// Gadget and mobile hits share one type, so the hit cannot tell where it came from and the caller
// has to say.
FederatedCatalogItem FederatedCatalogItem::fromGadget(const GadgetCatalogSearchItem &hit, FederatedCatalogSource source) {
  return {hit.id,         hit.name,           source,             hit.nameBn,   hit.brandName,
          hit.modelNo,    hit.priceMinor,     hit.imageUrl,       hit.categoryId, hit.categoryNameEn,
          hit.categoryNameBn, hit.isAccessory};
}

GadgetCatalogSearchItem FederatedCatalogItem::toGadgetHit() const {
  return {id, name, nameBn, brandName, modelNo, priceMinor, imageUrl, categoryId, categoryNameEn, categoryNameBn,
          isAccessory};
}

// The laptop hit gets a plain number, so an absent price becomes 0 here; federatedRowTexts shows
// neither an absent price nor 0. The source is not carried over.
LaptopCatalogSearchItem FederatedCatalogItem::toLaptopHit() const {
  return {id,         name,           nameBn,         brandName, modelNo, priceMinor.value_or(0), imageUrl,
          categoryId, categoryNameEn, categoryNameBn, isAccessory};
}

// One shared default-constructed instance, built on first use, so the reference stays valid for
// callers.
const FederatedCatalogOutcome &FederatedCatalogOutcome::empty() {
  static const FederatedCatalogOutcome none;
  return none;
}

// Query and kind are taken by value because a coroutine outlives the caller's statement and needs
// its own copies. The container is held by reference and must stay alive until the search has
// finished.
QCoro::Task<CatalogResult<FederatedCatalogOutcome>> runFederatedCatalogSearch(ProviderContainer &container,
                                                                              QString query,
                                                                              std::optional<QString> kind) {
  const QString text = trimText(query);
  // Counted after trimming: " a " has one character and gives an empty success without asking any
  // catalog.
  if (text.size() < 2) co_return Ok(FederatedCatalogOutcome::empty());
  // An empty kind and "all" both mean no filter, so the catalogs get no kind at all instead of a
  // word to match.
  if (kind && (kind->isEmpty() || *kind == QLatin1String("all"))) kind.reset();

  // Started before any is awaited: the three run at once.
  QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> gadgetTask = searchGadgetCatalog(container, text, kind);
  QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> mobileTask = searchMobileCatalog(container, text, kind);
  QCoro::Task<CatalogResult<QList<LaptopCatalogSearchItem>>> laptopTask =
      searchLaptopCatalog(container, text, kind, kFederatedCatalogLimit);
  // A failed catalog comes back as a value and does not end the search, so the other two are still
  // awaited. Merging starts once all three are in, which keeps the row order independent of who
  // answered first.
  const CatalogResult<QList<GadgetCatalogSearchItem>> gadget = co_await std::move(gadgetTask);
  const CatalogResult<QList<GadgetCatalogSearchItem>> mobile = co_await std::move(mobileTask);
  const CatalogResult<QList<LaptopCatalogSearchItem>> laptop = co_await std::move(laptopTask);

  QSet<QString> seen;
  QList<FederatedCatalogItem> merged;
  QList<CatalogError> errors;
  // The order of these three calls sets the order of sources in the list, and also which error
  // counts as the first one below.
  appendFederatedHits<GadgetCatalogSearchItem>(gadget, seen, merged, errors, [](const GadgetCatalogSearchItem &hit) {
    return FederatedCatalogItem::fromGadget(hit, FederatedCatalogSource::gadget);
  });
  appendFederatedHits<GadgetCatalogSearchItem>(mobile, seen, merged, errors, [](const GadgetCatalogSearchItem &hit) {
    return FederatedCatalogItem::fromGadget(hit, FederatedCatalogSource::mobile);
  });
  appendFederatedHits<LaptopCatalogSearchItem>(laptop, seen, merged, errors, &FederatedCatalogItem::fromLaptop);

  QList<CatalogError> closed;
  for (const CatalogError &error : errors) {
    if (isDailyBrowseCap(error)) closed.append(error);
  }
  // A cap explains an empty list better than "no match", so one capped catalog is enough for an
  // error when there are no hits, even if the other two answered normally.
  if (merged.isEmpty() && !closed.isEmpty()) co_return Err(closed.first());
  // Without a cap, an error needs all three catalogs to fail. With one or two failures and no hits
  // the result is an empty success, and with hits the non-cap errors are left out of the outcome.
  if (merged.isEmpty() && errors.size() == 3) co_return Err(errors.first());
  FederatedCatalogOutcome outcome;
  // Moves accessories to the end and keeps the order within both groups: cable, phone, case,
  // laptop becomes phone, laptop, cable, case. A plain partition could shuffle them and lose the
  // catalogs' ranking.
  std::stable_partition(merged.begin(), merged.end(), [](const FederatedCatalogItem &item) { return !item.isAccessory; });
  outcome.items = std::move(merged);
  outcome.closedCatalogs = std::move(closed);
  co_return Ok(std::move(outcome));
}

FederatedRowTexts federatedRowTexts(const FederatedCatalogItem &item, bool bengali) {
  FederatedRowTexts texts;
  const std::optional<QString> model = federatedTrimmed(item.modelNo);
  // The condition covers both tests: the model becomes the title only when the name is blank and a
  // model exists. It then also appears in the subtitle, which is built separately.
  texts.title = trimText(item.name).isEmpty() && model ? *item.modelNo : item.name;
  QStringList parts;
  if (const std::optional<QString> brand = federatedTrimmed(item.brandName)) parts.append(*brand);
  if (model) parts.append(*model);
  if (!parts.isEmpty()) texts.subtitle = parts.join(QStringLiteral(" · "));
  if (bengali) texts.bengaliName = federatedTrimmed(item.nameBn);
  // Zero counts as no price here, which also covers laptop hits, whose price is a plain number.
  if (item.priceMinor && *item.priceMinor > 0) {
    texts.price = sessionCurrencySymbol(bengali) + takaTwoDecimalsText(*item.priceMinor);
  }
  return texts;
}

// --- View ----------------------------------------------------------------------------------------------------

FederatedCatalogSearchView::FederatedCatalogSearchView(FederatedSearchProps props, QLineEdit *edit, QWidget *parent)
    : QWidget(parent), props_(std::move(props)), edit_(edit) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(8);
  // The field is used right away, so unlike CatalogSearchView this view needs a non-null one. It
  // becomes a child here and is destroyed with the view unless moved elsewhere first.
  edit_->setParent(this);
  edit_->setFont(TextStyle{14, 400, QColor(), 1.4, appFontFamilies()}.font());
  auto *icon = new QAction(edit_);
  edit_->addAction(icon, QLineEdit::LeadingPosition);
  ViraroziColors::watch(edit_, [this, icon](const ViraroziColors &) {
    icon->setIcon(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, edit_));
  });
  layout->addWidget(edit_);
  // Only typing searches: a pick empties the field without a search.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString &text) {
    if (const auto handler = props_.onChanged) handler(text);
  });

  // The chips sit in a scroll area so that a narrow screen can scroll them sideways instead of
  // squeezing them. Frame and background are switched off to let the form show through.
  auto *chips = new QScrollArea(this);
  chips->setObjectName(QStringLiteral("product-add-gadget-kind-filter"));
  chips->setFrameShape(QFrame::NoFrame);
  chips->setWidgetResizable(true);
  chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chips->viewport()->setAutoFillBackground(false);
  auto *chipRow = new QWidget;
  chipRow->setObjectName(QStringLiteral("product-add-gadget-kind-row"));
  // The rule names the row's object name; a bare QWidget selector would also reach the chips
  // inside it.
  chipRow->setStyleSheet(QStringLiteral("QWidget#product-add-gadget-kind-row { background: transparent; }"));
  auto *chipLayout = new QHBoxLayout(chipRow);
  chipLayout->setContentsMargins(0, 0, 0, 0);
  chipLayout->setSpacing(8);
  for (const FederatedKindChoice &choice : kFederatedKinds) {
    const QString kind = QString::fromLatin1(choice.kind);
    auto *chip = new FilterChip(trEnBn(props_.bengali, QString::fromUtf8(choice.english), QString::fromUtf8(choice.bengali)),
                                false, [this, kind] {
                                  if (const auto handler = props_.onKind) handler(kind);
                                },
                                chipRow);
    chip->setObjectName(QStringLiteral("product-add-gadget-kind-") + kind);
    // Stored on the chip so that rebuildResults can compare it with props_.kind. Chips are created
    // unselected, and the refresh at the end of the constructor marks the current one.
    chip->setProperty("federatedKind", kind);
    kindChips_.append(chip);
    chipLayout->addWidget(chip);
  }
  chipLayout->addStretch(1);
  chips->setWidget(chipRow);
  // Measured after the chips are in, because the hint comes from them. A scroll area would
  // otherwise claim more height than a single row needs.
  chips->setFixedHeight(chipRow->sizeHint().height() + 2);
  layout->addWidget(chips);

  area_ = new QWidget(this);
  areaLayout_ = new QVBoxLayout(area_);
  areaLayout_->setContentsMargins(0, 0, 0, 0);
  areaLayout_->setSpacing(8);
  layout->addWidget(area_);
  rebuildResults();
}

void FederatedCatalogSearchView::setProps(FederatedSearchProps props) {
  props_ = std::move(props);
  rebuildResults();
}

// Shows the spinner, else the error, else an optional banner followed by rows or a no-match box.
// Each path sets the area's visibility itself, since nothing here ties it to the search text as
// CatalogSearchView does.
void FederatedCatalogSearchView::rebuildResults() {
  using namespace catalog_search_views_detail;
  edit_->setPlaceholderText(trEnBn(props_.bengali, QStringLiteral("Search the catalog (e.g. iPhone, MacBook)"),
                                   QStringLiteral("ক্যাটালগ খুঁজুন (যেমন iPhone, MacBook)")));
  edit_->setAccessibleName(edit_->placeholderText());
  for (FilterChip *chip : kindChips_) chip->setSelectedChip(chip->property("federatedKind").toString() == props_.kind);

  clearCatalogResultArea(areaLayout_);

  if (props_.loading) {
    auto *spinner = new ButtonSpinner(20, ColorToken::accent, area_);
    spinner->setObjectName(QStringLiteral("product-add-catalog-search-spinner"));
    areaLayout_->addWidget(spinner, 0, Qt::AlignHCenter);
    area_->show();
    return;
  }
  if (props_.error) {
    areaLayout_->addWidget(buildError(*props_.error));
    area_->show();
    return;
  }
  QWidget *banner = nullptr;
  // Tells the user that the list is partial: some catalogs hit the daily cap while others
  // delivered. An outcome from runFederatedCatalogSearch has closed catalogs only together with
  // hits, as a cap without hits is returned as an error.
  if (!props_.outcome.closedCatalogs.isEmpty()) {
    auto *box = new CatalogTintedBox(ColorToken::surfaceSunken, std::nullopt, area_);
    box->setObjectName(QStringLiteral("product-add-catalog-closed-banner"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(searchIconLabel(QStringLiteral("info-circle"), ColorToken::fgMuted, 20, box), 0, Qt::AlignTop);
    auto *text = new QLabel(catalogClosedBanner(props_.outcome.closedCatalogs, props_.bengali), box);
    text->setObjectName(QStringLiteral("product-add-catalog-closed-banner-text"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(TextStyle{12, 400, QColor(), 1.4, appFontFamilies()}.font());
    bindTextColor(text, ColorToken::fgMuted);
    row->addWidget(text, 1);
    banner = box;
  }
  if (banner) areaLayout_->addWidget(banner);
  if (props_.outcome.items.isEmpty()) {
    // A search runs from 2 characters, but the no-match box waits for 3: for "ip" without hits the
    // area stays empty, for "iph" the box appears. An empty field shows nothing either.
    if (trimText(edit_->text()).size() >= 3) {
      areaLayout_->addWidget(catalogNoMatchBox(QStringLiteral("product-add-catalog-no-match"), props_.bengali, area_));
    }
  } else {
    areaLayout_->addWidget(buildRows());
  }
  // With nothing added the area is hidden, so the outer layout does not keep its spacing for it.
  area_->setVisible(areaLayout_->count() > 0);
}

// The daily cap gets muted colours, its own message and no Retry. Any other error, network
// failures included, shares one general message with a Retry button.
QWidget *FederatedCatalogSearchView::buildError(const CatalogError &error) {
  using namespace catalog_search_views_detail;
  const bool cap = isDailyBrowseCap(error);
  const ColorToken tone = cap ? ColorToken::fgMuted : ColorToken::dangerStrong;
  auto *box = new CatalogTintedBox(cap ? ColorToken::surfaceSunken : ColorToken::dangerSubtle, std::nullopt, area_);
  box->setObjectName(QStringLiteral("product-add-catalog-search-error"));
  auto *row = new QHBoxLayout(box);
  row->setContentsMargins(12, 10, 8, 10);
  row->setSpacing(10);
  row->addWidget(searchIconLabel(cap ? QStringLiteral("hourglass-split") : QStringLiteral("exclamation-circle"), tone, 24, box),
                 0, Qt::AlignTop);
  auto *text = new QLabel(cap ? dailyBrowseCapMessage(error, props_.bengali)
                              : trEnBn(props_.bengali, QStringLiteral("Couldn't search the catalog."),
                                       QStringLiteral("ক্যাটালগ খোঁজা যায়নি।")),
                          box);
  text->setObjectName(QStringLiteral("product-add-catalog-search-error-text"));
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setFont(TextStyle{12, 500, QColor(), 1.4, appFontFamilies()}.font());
  bindTextColor(text, tone);
  row->addWidget(text, 1);
  if (!cap) {
    auto *retry = new QPushButton(trEnBn(props_.bengali, QStringLiteral("Retry"), QStringLiteral("আবার")), box);
    retry->setObjectName(QStringLiteral("product-add-catalog-search-retry"));
    retry->setProperty("variant", QStringLiteral("text"));
    retry->setFlat(true);
    retry->setMinimumHeight(40);
    connect(retry, &QPushButton::clicked, this, [this] {
      if (const auto handler = props_.onRetry) handler();
    });
    row->addWidget(retry, 0, Qt::AlignVCenter);
  }
  return box;
}

QWidget *FederatedCatalogSearchView::buildRows() {
  using namespace catalog_search_views_detail;
  CatalogResultsBox box(QStringLiteral("product-add-catalog-results"), QStringLiteral("product-add-catalog-results-list"), area_);
  for (const FederatedCatalogItem &item : props_.outcome.items) {
    QWidget *list = box.nextRowParent();
    // Ids may repeat between catalogs, so the source goes in front: laptop item 42 ends in
    // "laptop-42". Row and accessory badge share this suffix.
    const QString keySuffix = federatedSourceName(item.source) + QLatin1Char('-') + item.id;
    const FederatedRowTexts texts = federatedRowTexts(item, props_.bengali);
    // Optional widgets for the row, the Bengali name before the accessory badge. They are created
    // without a parent and handed to the row's constructor.
    QList<QWidget *> extras;
    if (texts.bengaliName) {
      auto *bengali = new LineCappedLabel(1, ColorToken::fgMuted, nullptr);
      bengali->setFont(TextStyle{12, 400, QColor(), 1.4, appFontFamilies()}.font());
      bengali->setText(*texts.bengaliName);
      extras.append(bengali);
    }
    if (item.isAccessory) {
      auto *badge = new CatalogTintedBox(ColorToken::surfaceSunken, std::nullopt, nullptr);
      badge->setObjectName(QStringLiteral("product-add-catalog-accessory-badge-") + keySuffix);
      auto *badgeRow = new QHBoxLayout(badge);
      badgeRow->setContentsMargins(8, 2, 8, 2);
      auto *label = new QLabel(trEnBn(props_.bengali, QStringLiteral("Accessory"), QStringLiteral("অ্যাক্সেসরিজ")), badge);
      label->setFont(TextStyle{11, 500, QColor(), 1.4, appFontFamilies()}.font());
      bindTextColor(label, ColorToken::fgMuted);
      badgeRow->addWidget(label);
      extras.append(badge);
    }
    // Gadget and mobile hits share the phone icon; it is passed along with the image address,
    // which may be absent.
    const QString icon = item.source == FederatedCatalogSource::laptop ? QStringLiteral("laptop") : QStringLiteral("phone");
    auto *row = new CatalogResultRow(CatalogRowTexts{texts.title, texts.subtitle, texts.price},
                                     searchLeadingPicture(item.imageUrl, props_.imageLoader, icon, 40, nullptr),
                                     [this, item] {
                                       if (const auto handler = props_.onPick) handler(item);
                                     },
                                     list, extras);
    row->setObjectName(QStringLiteral("product-add-gadget-result-") + keySuffix);
    box.add(row);
  }
  return box.done(kFederatedListMaxHeight);
}

}  // namespace tavro
