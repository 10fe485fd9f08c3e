/*
 * Builds the bottom sheet or dialog that edits the advanced filters of the product list. Opening
 * it copies the current query into a working copy, and chips, switches and status segments edit
 * that copy and then rebuild the list of sections from it. The two price fields and the
 * manufacturer field are different: they live as long as the sheet, hold their own text and are
 * moved into each newly built list. Provider answers also lead to a rebuild, since they decide
 * which sections and options exist. The shared query is written in one place, when Apply is
 * pressed; Cancel just closes and drops the working copy.
 */
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_sheet_p.h"

#include "tavrolinde_mobile/src/screens/inventory/branch_labels.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_advanced_filters.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/segmented_pill.h"
#include "tavrolinde_mobile/src/widgets/wrap_row.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/dosage_forms.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <tuple>

namespace tavro {

namespace {

// Heading of one section. The 16 above and 8 below are the gaps between sections, because the
// layout that holds them has a spacing of 0.
QLabel *filterSectionTitle(const QString &text, QWidget *parent) {
  QLabel *label = plainTextLabel(text, kitTextTheme().labelLarge, ColorToken::fgMuted, parent, 600);
  label->setContentsMargins(0, 16, 0, 8);
  return label;
}

QLabel *filterSubTitle(const QString &text, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(label, ColorToken::fg);
  label->setContentsMargins(0, 8, 0, 4);
  return label;
}

// The key becomes the object name, and the text is the starting value. Changes are not connected
// to anything: what the user types stays in the field until apply() reads it.
QLineEdit *denseField(const QString &key, const QString &hint, const QString &text, QWidget *parent) {
  auto *field = new QLineEdit(text, parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setMinimumHeight(36);
  return field;
}

// Gives each option chip an object name made from its raw value, not its translated label, so the
// name is the same in both languages: the prefix "inventory-category-option-" with the value
// "Syrup" gives "inventory-category-option-Syrup".
QString optionKey(const char *prefix, const QString &value) { return QString::fromLatin1(prefix) + value; }

}  // namespace

// Creates the parts that stay for the life of the sheet (text fields, scroll area, footer),
// subscribes to the providers and fills the sections once. The container is kept by reference and
// must outlive the sheet. The query is read only here, so later changes to it do not reach the
// controls; scroll and onClose may both be empty.
InventoryAdvancedFilterSheet::InventoryAdvancedFilterSheet(ProviderContainer &container, const InventoryQuery &opened,
                                                           QStringList categoryValues, bool notPharmacy,
                                                           DraggableSheetController *scroll,
                                                           std::function<void()> onClose, QWidget *parent)
    : QWidget(parent), container_(container), categoryValues_(std::move(categoryValues)), notPharmacy_(notPharmacy),
      onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("inventory-advanced-filter-sheet"));
  // A plain QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#inventory-advanced-filter-sheet { background: %1; }").arg(cssColor(colors, ColorToken::surface));
  });
  // The price limits and the manufacturer are left out on purpose of this copy's role: their text
  // fields hold them, and apply() takes them from there.
  working_ = {.status = opened.statusScope,
              .hasImage = opened.hasImage,
              .hiddenOnline = opened.hiddenOnline,
              .rxRequired = opened.rxRequired,
              .isAntibiotic = opened.isAntibiotic,
              .ncdClass = opened.ncdClass,
              .recalled = opened.recalled,
              .dosageFormGroup = opened.dosageFormGroup,
              .category = opened.category,
              .productType = opened.productType,
              .deviceCategory = opened.deviceCategory,
              .uncategorized = opened.uncategorized,
              .catalogSource = opened.catalogSource,
              .branchId = opened.branchId};
  // The language read here serves the field hints and the footer buttons, which are created once.
  // The section texts use the language read again in each rebuild().
  const bool bn = isBengaliContext(parent ? parent : this);

  // The test is whether a limit is present, not whether it is non-zero: a limit of 0 still goes
  // through filterPaisaText, while no limit leaves the field blank with its hint showing.
  priceMin_ = denseField(QStringLiteral("inventory-price-min"), trEnBn(bn, QStringLiteral("Min"), QStringLiteral("সর্বনিম্ন")),
                         opened.priceMinPaisa ? filterPaisaText(*opened.priceMinPaisa) : QString(), this);
  priceMax_ = denseField(QStringLiteral("inventory-price-max"), trEnBn(bn, QStringLiteral("Max"), QStringLiteral("সর্বোচ্চ")),
                         opened.priceMaxPaisa ? filterPaisaText(*opened.priceMaxPaisa) : QString(), this);
  manufacturer_ = denseField(QStringLiteral("inventory-manufacturer"), trEnBn(bn, QStringLiteral("Exact name"), QStringLiteral("সঠিক নাম")),
                             opened.manufacturer.value_or(QString()), this);
  for (QLineEdit *field : {priceMin_, priceMax_}) field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("inventory-filter-sheet-list"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *body = new QWidget(scroll_);
  body->setObjectName(QStringLiteral("inventory-filter-sheet-body"));
  scroll_->setStyleSheet(QStringLiteral("#inventory-filter-sheet-list, #inventory-filter-sheet-body { background: transparent; }"));
  // With the viewport and the body both transparent, the surface colour painted by the sheet
  // itself shows through.
  scroll_->viewport()->setAutoFillBackground(false);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(20, 0, 20, 16);
  column->setSpacing(0);
  // The sections get a layout of their own inside the column, so rebuild() can empty it completely
  // without removing the stretch below, which keeps a short list at the top.
  sections_ = new QVBoxLayout;
  sections_->setSpacing(0);
  column->addLayout(sections_);
  column->addStretch(1);
  scroll_->setWidget(body);
  if (scroll) scroll->attach(scroll_);
  outer->addWidget(scroll_, 1);

  auto *footer = new QHBoxLayout;
  footer->setContentsMargins(20, 12, 20, 16);
  footer->setSpacing(12);
  auto *cancel = new QPushButton(trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
  cancel->setObjectName(QStringLiteral("inventory-filter-cancel"));
  cancel->setProperty("variant", QStringLiteral("outlined"));
  connect(cancel, &QPushButton::clicked, this, [this] {
    if (onClose_) onClose_();
  });
  auto *apply = new QPushButton(trEnBn(bn, QStringLiteral("Apply"), QStringLiteral("প্রয়োগ করুন")), this);
  apply->setObjectName(QStringLiteral("inventory-filter-apply"));
  apply->setProperty("variant", QStringLiteral("filled"));
  // The local button is also called apply and hides the method of that name, so the call has to go
  // through this.
  connect(apply, &QPushButton::clicked, this, [this] { this->apply(); });
  footer->addWidget(cancel, 1);
  footer->addWidget(apply, 1);
  outer->addLayout(footer);
  // Measured once, after both buttons are in the layout, since sizeHint() adds it to the height of
  // the list.
  footerHeight_ = footer->sizeHint().height();
  setMinimumHeight(360);

  const auto again = [this](const auto &) {
    // Several providers can answer in one turn: one rebuild for all of them.
    if (std::exchange(rebuildQueued_, true)) return;
    // With a delay of 0 the rebuild runs from the event loop, after the current provider
    // notifications. If three providers answer together, the first sets the flag and starts the
    // timer and the other two return early. Passing the sheet as context drops the call if the
    // sheet is destroyed first.
    QTimer::singleShot(0, this, [this] {
      // Cleared before the rebuild, so that a notification arriving while it runs can queue
      // another one.
      rebuildQueued_ = false;
      rebuild();
    });
  };
  watch(this, container_, businessTypeProvider, again);
  watch(this, container_, isGadgetProvider, again);
  watch(this, container_, inventoryFacetsProvider, again);
  watch(this, container_, branchesListProvider(BranchesQuery{}), again);
  // The first fill is made directly rather than queued, so the sheet has its sections and a
  // meaningful size hint as soon as it is constructed.
  rebuild();
}

QSize InventoryAdvancedFilterSheet::sizeHint() const {
  // As a dialog the sheet asks for its whole list (the dialog caps it at 90 % of the window and it scrolls).
  const QSize list = scroll_->widget()->sizeHint();
  return {list.width(), list.height() + footerHeight_};
}

// The common path for chips, switches and status segments: edit the working copy, then redraw all
// sections from it, so no control has to update the others by hand. The rebuild runs at once,
// inside the signal handler of the control that was used.
void InventoryAdvancedFilterSheet::change(const std::function<void(Working &)> &edit) {
  edit(working_);
  rebuild();
}

// Makes a new drop-down at each rebuild and points branches_ at it; the earlier one is already on
// its way to deletion. Index 0 is "All branches" with an empty id as its data, and an empty id is
// read as no branch throughout.
QWidget *InventoryAdvancedFilterSheet::buildBranchDropdown(bool bn, QWidget *parent) {
  branches_ = new QComboBox(parent);
  branches_->setObjectName(QStringLiteral("inventory-branch-dropdown"));
  branches_->setMinimumHeight(40);
  branches_->setMinimumContentsLength(12);
  // The width follows the 12 character minimum instead of the longest branch name, so a long name
  // cannot widen the sheet. The tooltip set on each listed branch carries the full name.
  branches_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  branches_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  branches_->addItem(trEnBn(bn, QStringLiteral("All branches"), QStringLiteral("সব শাখা")), QString());
  const AsyncValue<BranchesSnapshot> list = container_.read(branchesListProvider(BranchesQuery{}));
  if (list.hasValue()) {
    for (const Branch &branch : list.value().branches) {
      // An empty id would be mistaken for the "All branches" entry. For a repeated id the first
      // entry stays and later ones are skipped, so looking up an id gives one clear index.
      if (branch.id.isEmpty() || branches_->findData(branch.id) >= 0) continue;
      branches_->addItem(branch.name, branch.id);
      branches_->setItemData(branches_->count() - 1, branch.name, Qt::ToolTipRole);
    }
  }
  // A branch the query holds but the list does not show (loading, another page, a closed branch) keeps an
  // entry of its own: the list still filters by it, so the drop-down says so and Apply keeps it.
  if (working_.branchId && !working_.branchId->isEmpty() && branches_->findData(*working_.branchId) < 0) {
    branches_->addItem(branchLabel(this, container_, *working_.branchId), *working_.branchId);
  }
  // With branches b1 and b2 listed, a query for b2 gives index 2. A query for b9, not in the list,
  // was appended just above and gives index 3. No branch, or an empty id, gives 0.
  const int current = working_.branchId && !working_.branchId->isEmpty() ? branches_->findData(*working_.branchId) : 0;
  branches_->setCurrentIndex(std::max(0, current));
  // QComboBox::activated fires for a choice by the user and not for setCurrentIndex, so filling
  // the box never edits the working copy. The choice is stored without a rebuild, because the box
  // already shows it and no other section depends on the branch.
  connect(branches_, &QComboBox::activated, this, [this](int index) {
    const QString id = branches_->itemData(index).toString();
    working_.branchId = id.isEmpty() ? std::nullopt : std::optional<QString>(id);
  });
  return branches_;
}

// Throws away all section widgets and builds them again from working_, the providers and the
// current language. Which sections appear depends on that data, but leaving one out does not clear
// its value in working_. The order of the steps matters: save the scroll position, rescue the text
// fields, delete the old widgets, build, show, then restore the position.
void InventoryAdvancedFilterSheet::rebuild() {
  const bool bn = isBengaliContext(this);
  const int scrolled = scroll_->verticalScrollBar()->value();
  // Must come before the loop below. The price fields sit inside a row that is about to be deleted
  // and would go with it, and the manufacturer field sits directly in the section layout. Changing
  // the parent makes Qt take a widget out of its old layout, so the loop does not meet the fields
  // and their typed text survives.
  for (QLineEdit *field : {priceMin_, priceMax_, manufacturer_}) field->setParent(this);
  while (QLayoutItem *item = sections_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();  // a chip may be inside its own click handler
    }
    // takeAt() hands over the layout item, and deleting it does not delete its widget, hence the
    // separate deleteLater(). Spacing items have no widget and end here.
    delete item;
  }
  QWidget *host = scroll_->widget();
  const auto section = [&](const QString &title) { sections_->addWidget(filterSectionTitle(title, host)); };
  const auto chipGroup = [&](const char *key) {
    auto *group = new WrapRow(host, 8);
    if (key) group->setObjectName(QString::fromLatin1(key));
    sections_->addWidget(group);
    return group;
  };
  const auto chip = [&](WrapRow *group, const QString &key, const QString &label, bool selected,
                        std::function<void(Working &)> pick) {
    // The click calls change(), which rebuilds and schedules this very button for deletion. The
    // stored edit stays valid while it runs, because the button is destroyed only later, from the
    // event loop.
    auto *button = new FilterChip(label, selected, [this, pick = std::move(pick)] { change(pick); });
    button->setObjectName(key);
    group->add(button);
  };
  const auto switchRow = [&](const char *key, const QString &label, bool on, std::function<void(Working &, bool)> set) {
    auto *row = new QWidget(host);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    auto *text = new QLabel(label, row);
    text->setFont(kitFont(kitTextTheme().bodyMedium));
    bindTextColor(text, ColorToken::fg);
    line->addWidget(text, 1);
    auto *toggle = new QCheckBox(row);
    toggle->setObjectName(QString::fromLatin1(key));
    toggle->setChecked(on);
    toggle->setAccessibleName(label);
    // Connected after setChecked(). The other way round, a switch that starts on would emit
    // toggled while being built and start a rebuild inside the rebuild.
    connect(toggle, &QCheckBox::toggled, this, [this, set = std::move(set)](bool value) { change([&](Working &w) { set(w, value); }); });
    line->addWidget(toggle);
    sections_->addWidget(row);
  };
  const Working &w = working_;
  const bool pharmacy = container_.read(businessTypeProvider) == BusinessVertical::virarozi;
  const AsyncValue<InventoryFacets> facetsValue = container_.read(inventoryFacetsProvider);
  // While the facets are loading, or when they carry an error, an empty set is used. The sections
  // for product kind and device type are then left out, and they appear with the rebuild that
  // follows the provider's answer.
  const InventoryFacets facets = facetsValue.hasValue() && !facetsValue.hasError() ? facetsValue.value() : InventoryFacets{};

  // The same working field, category, serves both kinds of shop. With notPharmacy_ the values are
  // titled as brands and shown as they are; otherwise they are titled as categories and get a
  // display label in the current language.
  if (!categoryValues_.isEmpty()) {
    section(notPharmacy_ ? trEnBn(bn, QStringLiteral("Brand"), QStringLiteral("ব্র্যান্ড"))
                         : trEnBn(bn, QStringLiteral("Category"), QStringLiteral("ক্যাটাগরি")));
    WrapRow *group = chipGroup("inventory-category-filter");
    chip(group, QStringLiteral("inventory-category-option-all"),
         notPharmacy_ ? trEnBn(bn, QStringLiteral("All brands"), QStringLiteral("সব ব্র্যান্ড"))
                      : trEnBn(bn, QStringLiteral("All categories"), QStringLiteral("সব ধরন")),
         !w.category, [](Working &x) { x.category.reset(); });
    const QString language = bn ? QStringLiteral("bn") : QStringLiteral("en");
    for (const QString &value : categoryValues_) {
      // An empty optional equals no value, so with nothing picked only the "all" chip is selected.
      chip(group, optionKey("inventory-category-option-", value), notPharmacy_ ? value : categoryDisplayLabel(value, language),
           w.category == value, [value](Working &x) { x.category = value; });
    }
  }
  // With fewer than two kinds there is nothing to choose between, so the section needs at least
  // two.
  if (facets.catalogSources.size() >= 2) {
    section(trEnBn(bn, QStringLiteral("Product kind"), QStringLiteral("পণ্যের ধরন")));
    WrapRow *group = chipGroup("inventory-catalogsource-filter");
    chip(group, QStringLiteral("inventory-catalogsource-option-all"), trEnBn(bn, QStringLiteral("All product kinds"), QStringLiteral("সব ধরনের পণ্য")),
         !w.catalogSource, [](Working &x) { x.catalogSource.reset(); });
    for (const QString &source : facets.catalogSources) {
      chip(group, optionKey("inventory-catalogsource-option-", source), catalogSourceLabel(source, bn), w.catalogSource == source,
           [source](Working &x) { x.catalogSource = source; });
    }
  }
  if (!facets.productTypes.isEmpty()) {
    section(trEnBn(bn, QStringLiteral("Device type"), QStringLiteral("ডিভাইস ধরন")));
    WrapRow *group = chipGroup("inventory-producttype-filter");
    chip(group, QStringLiteral("inventory-producttype-option-all"), trEnBn(bn, QStringLiteral("All types"), QStringLiteral("সব ধরন")),
         !w.productType, [](Working &x) { x.productType.reset(); });
    for (const QString &type : facets.productTypes) {
      chip(group, optionKey("inventory-producttype-option-", type), productTypeLabel(type, bn), w.productType == type,
           [type](Working &x) { x.productType = type; });
    }
  }
  // "No category" being on keeps the section visible even without any device categories, so that
  // the user can still switch it off.
  if (container_.read(isGadgetProvider) && (!facets.deviceCategories.isEmpty() || w.uncategorized)) {
    section(trEnBn(bn, QStringLiteral("Device category"), QStringLiteral("ডিভাইস ক্যাটাগরি")));
    WrapRow *group = chipGroup("inventory-devicecategory-filter");
    chip(group, QStringLiteral("inventory-devicecategory-option-all"), trEnBn(bn, QStringLiteral("All categories"), QStringLiteral("সব ক্যাটাগরি")),
         !w.deviceCategory && !w.uncategorized, [](Working &x) {
           // Device category and "No category" exclude each other, so each of the three picks in
           // this section sets both fields. Setting just one could leave a category and the flag
           // active together.
           x.deviceCategory.reset();
           x.uncategorized = false;
         });
    chip(group, QStringLiteral("inventory-devicecategory-option-uncategorized"), trEnBn(bn, QStringLiteral("No category"), QStringLiteral("ক্যাটাগরি নেই")),
         w.uncategorized, [](Working &x) {
           x.uncategorized = true;
           x.deviceCategory.reset();
         });
    for (const QString &category : facets.deviceCategories) {
      chip(group, optionKey("inventory-devicecategory-option-", category), category, w.deviceCategory == category && !w.uncategorized,
           [category](Working &x) {
             x.deviceCategory = category;
             x.uncategorized = false;
           });
    }
  }

  section(trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা")));
  sections_->addWidget(buildBranchDropdown(bn, host));

  section(trEnBn(bn, QStringLiteral("Status"), QStringLiteral("অবস্থা")));
  {
    QList<PillSegment> segments;
    for (const auto &[value, en, bnText] : {std::tuple{"active", "Active", "সক্রিয়"}, std::tuple{"archived", "Archived", "আর্কাইভড"},
                                            std::tuple{"all", "All", "সব"}}) {
      const QString label = trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText));
      segments.append({QString::fromLatin1(value), label, label, std::nullopt});
    }
    auto *status = new SegmentedPill(segments, false, std::nullopt, host);
    status->setObjectName(QStringLiteral("inventory-status-segments"));
    for (PillSegmentButton *button : status->buttons()) button->setObjectName(QStringLiteral("inventory-status-") + button->segment().value);
    // Any scope other than archived and all is shown as active, and the handler below maps back
    // the same way, using the segment values as the link between them.
    status->setSelected(w.status == InventoryStatusScope::archived ? QStringLiteral("archived")
                        : w.status == InventoryStatusScope::all    ? QStringLiteral("all")
                                                                   : QStringLiteral("active"));
    status->setOnSelected([this](const QString &value) {
      const InventoryStatusScope scope = value == QLatin1String("archived") ? InventoryStatusScope::archived
                                         : value == QLatin1String("all")    ? InventoryStatusScope::all
                                                                            : InventoryStatusScope::active;
      change([scope](Working &x) { x.status = scope; });
    });
    auto *row = new QWidget(host);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(status);
    line->addStretch(1);
    sections_->addWidget(row);
  }

  section(trEnBn(bn, QStringLiteral("Image"), QStringLiteral("ছবি")));
  {
    WrapRow *group = chipGroup(nullptr);
    // hasImage has three states. Empty selects just "Any"; false selects just "No image", because
    // an empty optional does not compare equal to false.
    chip(group, QStringLiteral("inventory-has-image-any"), trEnBn(bn, QStringLiteral("Any"), QStringLiteral("যেকোনো")), !w.hasImage,
         [](Working &x) { x.hasImage.reset(); });
    chip(group, QStringLiteral("inventory-has-image-yes"), trEnBn(bn, QStringLiteral("Has image"), QStringLiteral("ছবি আছে")),
         w.hasImage == true, [](Working &x) { x.hasImage = true; });
    chip(group, QStringLiteral("inventory-has-image-no"), trEnBn(bn, QStringLiteral("No image"), QStringLiteral("ছবি নেই")),
         w.hasImage == false, [](Working &x) { x.hasImage = false; });
  }
  sections_->addSpacing(8);
  switchRow("inventory-hidden-online", trEnBn(bn, QStringLiteral("Hidden online only"), QStringLiteral("শুধু অনলাইনে লুকানো পণ্য")),
            w.hiddenOnline, [](Working &x, bool on) { x.hiddenOnline = on; });

  section(trEnBn(bn, QStringLiteral("Price ("), QStringLiteral("দাম (")) + sessionCurrencySymbol(bn) + u')');
  {
    auto *row = new QWidget(host);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(priceMin_, 1);
    line->addWidget(priceMax_, 1);
    // Moving the fields to another parent hid them, and showing the row does not bring back a
    // child that was hidden explicitly, so each field is shown by itself.
    priceMin_->show();
    priceMax_->show();
    sections_->addWidget(row);
  }
  section(trEnBn(bn, QStringLiteral("Manufacturer"), QStringLiteral("প্রস্তুতকারক")));
  sections_->addWidget(manufacturer_);
  manufacturer_->show();

  // These sections follow the business type as it is now, not as it was when the sheet opened. The
  // switches and chips keep their values in working_ while hidden, and apply() decides whether
  // they count.
  if (pharmacy) {
    section(trEnBn(bn, QStringLiteral("Drug filters"), QStringLiteral("ওষুধ ফিল্টার")));
    switchRow("inventory-rx-required", trEnBn(bn, QStringLiteral("Rx required"), QStringLiteral("প্রেসক্রিপশন আবশ্যক")), w.rxRequired,
              [](Working &x, bool on) { x.rxRequired = on; });
    switchRow("inventory-is-antibiotic", trEnBn(bn, QStringLiteral("Antibiotic"), QStringLiteral("অ্যান্টিবায়োটিক")), w.isAntibiotic,
              [](Working &x, bool on) { x.isAntibiotic = on; });
    switchRow("inventory-recalled", trEnBn(bn, QStringLiteral("Recalled"), QStringLiteral("রিকল করা")), w.recalled,
              [](Working &x, bool on) { x.recalled = on; });
    sections_->addWidget(filterSubTitle(trEnBn(bn, QStringLiteral("NCD class"), QStringLiteral("NCD শ্রেণি")), host));
    WrapRow *ncd = chipGroup(nullptr);
    chip(ncd, QStringLiteral("inventory-ncd-any"), trEnBn(bn, QStringLiteral("Any"), QStringLiteral("যেকোনো")), !w.ncdClass,
         [](Working &x) { x.ncdClass.reset(); });
    for (const inventory::NcdClass value : {inventory::NcdClass::A, inventory::NcdClass::B, inventory::NcdClass::C}) {
      const QString letter = inventory::ncdClassText(value);
      chip(ncd, QStringLiteral("inventory-ncd-") + letter, letter, w.ncdClass == value, [value](Working &x) { x.ncdClass = value; });
    }
    sections_->addWidget(filterSubTitle(trEnBn(bn, QStringLiteral("Dosage form"), QStringLiteral("ডোজ ফর্ম")), host));
    WrapRow *forms = chipGroup(nullptr);
    chip(forms, QStringLiteral("inventory-dosage-form-any"), trEnBn(bn, QStringLiteral("Any"), QStringLiteral("যেকোনো")),
         !w.dosageFormGroup, [](Working &x) { x.dosageFormGroup.reset(); });
    for (const QLatin1String key : kViraroziDosageFormGroups) {
      const QString group(key);
      const std::optional<DosageFormGroup> known = dosageFormGroup(group);
      // A group key without known names is still offered, with the key itself as its label.
      chip(forms, QStringLiteral("inventory-dosage-form-") + group, known ? trEnBn(bn, known->english, known->bengali) : group,
           w.dosageFormGroup == group, [group](Working &x) { x.dosageFormGroup = group; });
    }
  }
  sections_->addSpacing(16);
  // Shown now rather than on the next turn of the event loop, so a rebuilt sheet never flickers empty.
  for (int i = 0; i < sections_->count(); ++i) {
    if (QWidget *widget = sections_->itemAt(i)->widget()) widget->show();
  }
  // Emptying the list can move the scroll bar, so the position saved at the start is put back;
  // otherwise each tap on a chip could throw the user to another place.
  scroll_->verticalScrollBar()->setValue(scrolled);
}

// Combines the working copy with the text fields into one change, so the query provider is set
// once for all filters together.
void InventoryAdvancedFilterSheet::apply() {
  const bool pharmacy = container_.read(businessTypeProvider) == BusinessVertical::virarozi;
  const QString maker = trimText(manufacturer_->text());
  const Working &w = working_;
  // The query is read again here instead of using the one the sheet was opened with, so the change
  // is laid over its present state, including whatever was altered while the sheet was open.
  const InventoryQuery current = container_.read(inventoryQueryProvider);
  // The page goes back to 1 because the old page number belongs to the old result and may lie past
  // the end of a shorter one. Optional values pass through given() even when empty. The drug
  // filters are tied to the business type: if rxRequired is on in working_ but the shop is not a
  // pharmacy now, false is sent, and the NCD class and dosage form are sent as empty.
  InventoryQueryChange change{
      .page = 1,
      .statusScope = w.status,
      .hasImage = FieldValue<bool>::given(w.hasImage),
      .hiddenOnline = w.hiddenOnline,
      .category = FieldValue<QString>::given(w.category),
      .productType = FieldValue<QString>::given(w.productType),
      .catalogSource = FieldValue<QString>::given(w.catalogSource),
      .deviceCategory = FieldValue<QString>::given(w.uncategorized ? std::nullopt : w.deviceCategory),
      .uncategorized = w.uncategorized,
      .manufacturer = FieldValue<QString>::given(maker.isEmpty() ? std::nullopt : std::optional<QString>(maker)),
      .priceMinPaisa = FieldValue<qint64>::given(parseFilterPaisa(priceMin_->text())),
      .priceMaxPaisa = FieldValue<qint64>::given(parseFilterPaisa(priceMax_->text())),
      .branchId = FieldValue<QString>::given(w.branchId),
      .rxRequired = pharmacy && w.rxRequired,
      .isAntibiotic = pharmacy && w.isAntibiotic,
      .ncdClass = FieldValue<inventory::NcdClass>::given(pharmacy ? w.ncdClass : std::nullopt),
      .recalled = pharmacy && w.recalled,
      .dosageFormGroup = FieldValue<QString>::given(pharmacy ? w.dosageFormGroup : std::nullopt),
  };
  container_.set(inventoryQueryProvider, current.copyWith(change));
  // Comes last because closing dismisses the route that shows the sheet; the new query is already
  // stored by then.
  if (onClose_) onClose_();
}

// The query and the category values are taken by value, since a coroutine can outlive its caller's
// arguments once it suspends. The container is only referenced and has to live until the sheet is
// gone. The awaited result is ignored: a new filter reaches the list through the query provider,
// not through the route.
QCoro::Task<void> openInventoryFilterSheet(QWidget *context, ProviderContainer &container, InventoryQuery query,
                                           QStringList categoryValues, bool notPharmacy) {
  AdaptiveDraggableSheetOptions options;
  options.initialChildSize = 0.7;
  options.minChildSize = 0.4;
  options.maxChildSize = 0.92;
  options.desktopMaxWidth = 600;
  ProviderContainer *shared = &container;
  DraggableContentBuilder<bool> build = [shared, query, categoryValues, notPharmacy](ModalRoute<bool> &route,
                                                                                    DraggableSheetController *scroll) -> QWidget * {
    // The close callback holds a reference to the route, so the sheet must not call it after the
    // route has gone.
    return new InventoryAdvancedFilterSheet(*shared, query, categoryValues, notPharmacy, scroll, [&route] { route.dismiss(); },
                                            route.context());
  };
  co_await showAdaptiveDraggableSheet<bool>(context, std::move(build), options);
}

}  // namespace tavro
