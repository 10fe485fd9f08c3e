/*
 * Holds the labels, price parsing, filter counting and two widgets behind the inventory list's
 * advanced filters. The state lives in the provider container: the bar and the chips read the
 * query from it when they are built, and their clicks write a changed query back. The free
 * functions in between turn stored values into shown text, typed taka into paisa and a query into
 * a badge number. Changes written from here send the list back to page 1.
 */
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_advanced_filters_p.h"

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_product_card_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_sheet.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/util/dgda_classes.h"
#include "tavrolinde_mobile/src/widgets/wrap_row.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/bn_digits.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace {

// Upper bound in paisa, equal to 10,000,000,000 taka. An amount exactly at the bound is accepted
// and one paisa more is refused.
constexpr qint64 kFilterPaisaCap = 1'000'000'000'000;

struct FilterLabelRow {
  const char *value;
  const char *en;
  const char *bn;
};

// Looks the value up row by row. A value with no row comes back unchanged, so an unknown one still
// shows as its raw text instead of a blank.
QString labelFromTable(const QString &value, bool bengali, std::initializer_list<FilterLabelRow> rows) {
  for (const FilterLabelRow &row : rows) {
    if (value == QLatin1String(row.value)) return bengali ? QString::fromUtf8(row.bn) : QString::fromUtf8(row.en);
  }
  return value;
}

// Accepts one to four ASCII digits only; Bengali digits do not count, and neither does an empty
// string.
bool isShortDigitRun(const QString &text) {
  if (text.isEmpty() || text.size() > 4) return false;
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool filled(const std::optional<QString> &text) { return text && !text->isEmpty(); }

// Drops empty and repeated values, then sorts by the key while returning the values themselves.
// Repeats are matched exactly but sorting ignores case, so "Gel" and "gel" both stay, in the order
// they first appeared.
QStringList sortedDistinct(QStringList values, const std::function<QString(const QString &)> &sortKey) {
  QSet<QString> seen;
  QStringList out;
  for (const QString &value : values) {
    if (value.isEmpty() || seen.contains(value)) continue;
    seen.insert(value);
    out.append(value);
  }
  std::stable_sort(out.begin(), out.end(), [&](const QString &a, const QString &b) {
    return QString::compare(sortKey(a), sortKey(b), Qt::CaseInsensitive) < 0;
  });
  return out;
}

}  // namespace

QString productTypeLabel(const QString &value, bool bengali) {
  return labelFromTable(value, bengali,
                        {{"consumable", "Consumable", "ভোগ্য"},
                         {"equipment", "Equipment", "সরঞ্জাম"},
                         {"implant", "Implant", "ইমপ্লান্ট"},
                         {"instrument", "Instrument", "যন্ত্র"},
                         {"ppe", "PPE", "পিপিই"},
                         {"reagent", "Reagent", "রিএজেন্ট"}});
}

QString catalogSourceLabel(const QString &value, bool bengali) {
  return labelFromTable(value, bengali,
                        {{"drug", "Medicines", "ওষুধ"},
                         {"surgical", "Surgical & devices", "সার্জিক্যাল ও ডিভাইস"},
                         {"supershop", "Grocery & general", "মুদি ও সাধারণ পণ্য"},
                         {"gadget", "Electronics", "ইলেকট্রনিক্স"},
                         {"mobile", "Phones & tablets", "ফোন ও ট্যাব"},
                         {"laptop", "Computers", "কম্পিউটার"},
                         {"local", "My own products", "নিজের যোগ করা পণ্য"}});
}

// A known class label wins. Otherwise a short number is padded to three digits, so "7" reads "DGDA
// group 007" while "1234" keeps its four digits. Anything else is returned as it came, untrimmed.
QString categoryDisplayLabel(const QString &value, const QString &languageCode) {
  const QString trimmed = trimText(value);
  if (const std::optional<QString> label = dgdaClassLabel(trimmed, languageCode)) return *label;
  if (isShortDigitRun(trimmed)) {
    const QString prefix = languageCode == QLatin1String("bn") ? QStringLiteral("DGDA গ্রুপ ") : QStringLiteral("DGDA group ");
    return prefix + trimmed.rightJustified(3, u'0');
  }
  return value;
}

// Turns typed taka into paisa, or nothing when the text is empty, malformed or over the cap. For
// "12.345" the whole part gives 12, the next two digits make it 1234, and the third digit 5 rounds
// it to 1235. Both ".5" (50) and "5." (500) are accepted.
std::optional<qint64> parseFilterPaisa(const QString &text) {
  const QString s = trimText(text);
  if (s.isEmpty()) return std::nullopt;
  const qsizetype point = s.indexOf(u'.');
  const QString whole = point < 0 ? s : s.left(point);
  const QString fraction = point < 0 ? QString() : s.mid(point + 1);
  // A lone point has no digits on either side; without this check it would pass the digit test
  // below and read as zero.
  if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
  const auto digitsOnly = [](const QString &part) {
    return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
  };
  if (!digitsOnly(whole) || !digitsOnly(fraction)) return std::nullopt;  // signs, a second point, letters
  // Exact decimal arithmetic: the taka, two paisa digits, and the next digit deciding the rounding (a
  // remainder of at least half a paisa rounds up, which for these non-negative amounts is away from zero).
  __int128 paisa = 0;
  for (QChar c : whole) {
    paisa = paisa * 10 + (c.unicode() - u'0');
    // The running value is still in taka here. Checking after each digit stops a very long number
    // before it can overflow.
    if (paisa > kFilterPaisaCap) return std::nullopt;
  }
  // Padding guarantees that the three positions read below exist. Digits past the third are
  // ignored, so "0.0049" gives 0.
  const QString padded = fraction.leftJustified(3, u'0');
  paisa = paisa * 100 + (padded[0].unicode() - u'0') * 10 + (padded[1].unicode() - u'0');
  if (padded[2] >= u'5') paisa += 1;
  // Checked again because the value has now been scaled to paisa and perhaps rounded up.
  if (paisa > kFilterPaisaCap) return std::nullopt;
  return static_cast<qint64>(paisa);
}

// Whole taka are written without decimals, others with two: 1200 gives "12", 1250 gives "12.50"
// and 5 gives "0.05". The sign is kept apart because -50 / 100 is 0 in integer division and would
// lose it.
QString filterPaisaText(qint64 paisa) {
  const qint64 magnitude = paisa < 0 ? -paisa : paisa;
  const QString sign = paisa < 0 ? QStringLiteral("-") : QString();
  if (magnitude % 100 == 0) return sign + QString::number(magnitude / 100);
  return sign + QString::number(magnitude / 100) + u'.' + QString::number(magnitude % 100).rightJustified(2, u'0');
}

// Gives the number shown on the Filters button. A price range counts once, whether one end or both
// are set.
int inventoryAdvancedFilterCount(const InventoryQuery &query, const std::optional<QString> &homeBranchId) {
  int count = 0;
  // Cancels the one that the branch adds in the loop below, so being on the home branch is not
  // counted as a filter. Home branch plus a price range gives -1 + 1 + 1 = 1.
  if (homeBranchId && query.branchId == homeBranchId) --count;
  if (query.statusScope != InventoryStatusScope::active) ++count;
  if (query.hasImage) ++count;
  if (query.hiddenOnline) ++count;
  if (query.priceMinPaisa || query.priceMaxPaisa) ++count;
  for (const std::optional<QString> *text :
       {&query.manufacturer, &query.branchId, &query.category, &query.productType, &query.deviceCategory}) {
    if (filled(*text)) ++count;
  }
  return count + query.viraroziFilterCount();
}

std::optional<QString> inventoryHomeBranchId(ProviderContainer &container) {
  const std::optional<BranchContext> branch = container.read(branchContextProvider);
  // Without a real branch there is no home id, and the count then treats a chosen branch like any
  // other filter.
  if (!isRealBranch(branch)) return std::nullopt;
  return branch->branchId;
}

// Starts from a default query and carries over only the search text, so a field added to the query
// later is reset here too unless it is passed on explicitly.
InventoryQuery clearedInventoryQuery(const InventoryQuery &query) {
  return InventoryQuery().copyWith({.q = FieldValue<QString>::given(query.q), .page = 1});
}

// Picks the choices for the category filter by kind of shop. Facet lists are used as they come, in
// their own order; only when they are empty are choices gathered from the products passed in,
// which may cover less than the whole catalog. The supermarket test comes first and wins if both
// flags are set.
QStringList inventoryCategoryValues(const InventoryCategorySource &source, const InventoryFacets &facets,
                                    const QList<inventory::Product> &products) {
  const auto plain = [](const QString &value) { return value; };
  if (source.supermarket) {
    if (!facets.departments.isEmpty() || !facets.categories.isEmpty()) return facets.departments + facets.categories;
    QStringList loaded;
    for (const inventory::Product &p : products) {
      for (const std::optional<QString> *value : {&p.supershopDepartment, &p.supershopCategory}) {
        if (*value) loaded.append(trimText(**value));
      }
    }
    return sortedDistinct(loaded, plain);
  }
  // Shops that are neither supermarket nor pharmacy choose by brand, falling back to the products'
  // manufacturers.
  if (!source.pharmacy) {
    if (!facets.brands.isEmpty()) return facets.brands;
    QStringList loaded;
    for (const inventory::Product &p : products) loaded.append(trimText(p.manufacturer));
    return sortedDistinct(loaded, plain);
  }
  if (!facets.therapeuticClasses.isEmpty()) return facets.therapeuticClasses;
  QStringList loaded;
  for (const inventory::Product &p : products) {
    if (p.therapeuticClass) loaded.append(*p.therapeuticClass);
  }
  const QString language = source.bengali ? QStringLiteral("bn") : QStringLiteral("en");
  // Sorts by the label the user sees but returns the stored values. Codes without a class label
  // sort as padded numbers, so "7" comes before "12".
  return sortedDistinct(loaded, [&](const QString &value) { return categoryDisplayLabel(value, language); });
}

// The query is read once here, so the count, the colours and the presence of the Clear button
// reflect the moment the bar was built.
InventoryAdvancedFilterBar::InventoryAdvancedFilterBar(ProviderContainer &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)) {
  setObjectName(QStringLiteral("inventory-advanced-filter-bar"));
  const bool bn = isBengaliContext(parent ? parent : this);
  const InventoryQuery query = container_.read(inventoryQueryProvider);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(0, 4, 0, 4);
  row->setSpacing(0);
  if (inputs_.leading) {
    // Reparenting makes the bar the owner of the leading widget, which is then deleted with it.
    inputs_.leading->setParent(this);
    row->addWidget(inputs_.leading);
    row->addSpacing(8);
  }
  const int count = inventoryAdvancedFilterCount(query, inventoryHomeBranchId(container_));
  QString label = trEnBn(bn, QStringLiteral("Filters"), QStringLiteral("ফিল্টার"));
  if (count > 0) {
    const QString n = QString::number(count);
    label += QStringLiteral(" (") + (bn ? toBnDigits(n) : n) + u')';
  }
  const ColorToken tone = count > 0 ? ColorToken::accent : ColorToken::fgMuted;
  filters_ = new QPushButton(themedIcon(QStringLiteral("funnel"), tone, this), label, this);
  filters_->setObjectName(QStringLiteral("inventory-advanced-filters-button"));
  filters_->setCursor(Qt::PointingHandCursor);
  // The count is captured by value, so the style callback does not depend on the constructor's
  // locals.
  bindStyleSheet(filters_, [count](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2; border-radius: 8px;"
                          " padding: 4px 12px; min-height: 0; }")
        .arg(cssColor(colors, count > 0 ? ColorToken::accent : ColorToken::fgMuted),
             cssColor(colors, count > 0 ? ColorToken::accent : ColorToken::border));
  });
  connect(filters_, &QPushButton::clicked, this, [this] { openSheet(); });
  row->addWidget(filters_);
  row->addStretch(1);
  // This test is separate from the count above, so the button's presence does not follow from the
  // number on the label.
  if (query.hasActiveFilters()) {
    clear_ = new QPushButton(trEnBn(bn, QStringLiteral("Clear"), QStringLiteral("সাফ করুন")), this);
    clear_->setObjectName(QStringLiteral("inventory-clear-filters"));
    clear_->setProperty("variant", QStringLiteral("text"));
    clear_->setCursor(Qt::PointingHandCursor);
    connect(clear_, &QPushButton::clicked, this, [this] { clear(); });
    row->addWidget(clear_);
  }
}

void InventoryAdvancedFilterBar::openSheet() {
  // Reads the query at the click, so the sheet opens on the current filters rather than those the
  // bar was built with.
  fireAndForget(openInventoryFilterSheet(this, container_, container_.read(inventoryQueryProvider), inputs_.categoryValues,
                                         inputs_.notPharmacy),
                QStringLiteral("inventory-filter-sheet"));
}

void InventoryAdvancedFilterBar::clear() {
  // Taken before the first write, so that neither write reads a member, even if a listener to the
  // first one destroys this bar.
  ProviderContainer &container = container_;
  container.set(inventoryFilterProvider, InventoryFilter::all);
  container.set(inventoryQueryProvider, clearedInventoryQuery(container.read(inventoryQueryProvider)));
}

// Shows a removable chip for the category, product type, device category and "no category"
// filters; other filters, such as price or branch, get none here.
InventoryActiveFilterChips::InventoryActiveFilterChips(ProviderContainer &container, bool notPharmacy, QWidget *parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("inventory-active-filter-chips"));
  const bool bn = isBengaliContext(parent ? parent : this);
  const InventoryQuery query = container.read(inventoryQueryProvider);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *chips = new WrapRow(this, 8);
  column->addWidget(chips);
  // Removing reads the query at that moment: the chips may be older than the last change.
  ProviderContainer *shared = &container;
  // Each chip holds its own copy of the change that undoes its filter, plus a pointer to the
  // container, which must therefore outlive the chips.
  const auto add = [&](const char *key, const QString &label, InventoryQueryChange change) {
    chips->add(new ActiveFilterChip(QString::fromLatin1(key), label, [shared, change] {
      // The captured change is const inside the callback, so the page is set on a copy. Returning
      // to page 1 matters because removing a filter changes which rows each page holds.
      InventoryQueryChange withPage = change;
      withPage.page = 1;
      shared->set(inventoryQueryProvider, shared->read(inventoryQueryProvider).copyWith(withPage));
    }));
  };
  if (filled(query.category)) {
    // Outside a pharmacy the category is shown as stored, so a brand or department that happens to
    // be a short number is not turned into a DGDA group.
    add("inventory-active-category",
        notPharmacy ? *query.category : categoryDisplayLabel(*query.category, bn ? QStringLiteral("bn") : QStringLiteral("en")),
        {.category = fieldClear});
  }
  if (filled(query.productType)) {
    add("inventory-active-producttype", productTypeLabel(*query.productType, bn), {.productType = fieldClear});
  }
  if (filled(query.deviceCategory)) {
    add("inventory-active-devicecategory", *query.deviceCategory, {.deviceCategory = fieldClear});
  }
  if (query.uncategorized) {
    add("inventory-active-uncategorized", trEnBn(bn, QStringLiteral("No category"), QStringLiteral("ক্যাটাগরি নেই")),
        {.uncategorized = false});
  }
  // With no chips the whole widget is hidden, so it leaves no gap in a surrounding layout.
  setVisible(!chips->items().isEmpty());
}

}  // namespace tavro
