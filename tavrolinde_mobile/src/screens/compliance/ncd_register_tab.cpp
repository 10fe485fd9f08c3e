/*
 * Lets the user filter the controlled-drug register and shows what comes back. The filter bar
 * writes each choice to ncdRegisterFilterProvider and draws its chips from that same provider, so
 * the chips hold no state of their own. The tab itself loads nothing: its owner passes values to
 * showValue, which puts the error panel, the shimmer, the empty panel or the rows into the body. A
 * tap on a row opens a detail sheet built from the row's own copy of the entry. The pickers are
 * coroutines and keep a QPointer to the bar, which may be destroyed while a sheet is open.
 */
#include "tavrolinde_mobile/src/screens/compliance/ncd_register_tab.h"
#include "tavrolinde_mobile/src/screens/compliance/ncd_register_tab_p.h"

#include "tavrolinde_mobile/src/util/strings.h"

#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/compliance_export.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace ncd_register_tab_detail {

// Serves both kinds of chip: the :checked rule takes effect on the class chips, which are
// checkable, and not on the branch and quarter chips. The colours fill %1 to %6 in order, so the
// arguments have to follow the placeholders.
QString chipStyle(const ViraroziColors &colors) {
  return QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 16px; padding: 6px 12px;"
                        " min-height: 0; text-align: left; }"
                        " QPushButton:checked { background: %4; color: %5; border-color: %6; font-weight: 600; }")
      .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::fg), cssColor(colors, ColorToken::border),
           cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::accentStrong),
           cssColor(colors, ColorToken::accent));
}

QString tileStyle(const ViraroziColors &colors) {
  return QStringLiteral("QPushButton { background: transparent; color: %1; border: none; padding: 12px 16px; text-align: left;"
                        " min-height: 0; } QPushButton:hover { background: %2; }")
      .arg(cssColor(colors, ColorToken::fg), cssColor(colors, ColorToken::surfaceSunken));
}

// One line of a short pick list, with the accent check mark on the chosen one.
QPushButton *pickTile(const QString &key, const QString &text, bool chosen, QWidget *parent) {
  auto *tile = new QPushButton(text, parent);
  tile->setObjectName(key);
  tile->setCursor(Qt::PointingHandCursor);
  // Right-to-left direction puts the check mark to the right of the text.
  tile->setLayoutDirection(Qt::RightToLeft);
  if (chosen) tile->setIcon(themedIcon(QStringLiteral("check-lg"), ColorToken::accent, parent));
  tile->setProperty("chosen", chosen);
  bindStyleSheet(tile, tileStyle);
  return tile;
}

}  // namespace ncd_register_tab_detail

namespace nrt = ncd_register_tab_detail;

ColorToken ncdClassTone(NcdClassValue value) {
  switch (value) {
    case NcdClassValue::a: return ColorToken::danger;
    case NcdClassValue::b: return ColorToken::warning;
    case NcdClassValue::c: break;
  }
  // C reaches this line through its break. Without a default label a compiler can warn when a
  // class is added to the enum but not here.
  return ColorToken::info;
}

QList<DetailRow> ncdSheetRows(const NcdRegisterEntry &entry, const QWidget *context) {
  const bool bn = isBengaliContext(context);
  QList<DetailRow> rows;
  if (entry.ncdClass) rows.append({trEnBn(bn, QStringLiteral("NCD "), QStringLiteral("এনসিডি ")), ncdClassLetter(*entry.ncdClass)});
  rows.append({trEnBn(bn, QStringLiteral("Qty"), QStringLiteral("পরিমাণ")), registerQtyText(entry.qty, entry.uom, bn)});
  rows.append({trEnBn(bn, QStringLiteral("Date"), QStringLiteral("তারিখ")), registerDayTime(entry.dispensedAt, context)});
  // Missing and empty text count the same: no row. An entry without a class that names just a
  // customer gives three rows: Qty, Date and Customer.
  const auto add = [&rows](const QString &label, const std::optional<QString> &value) {
    if (value && !value->isEmpty()) rows.append({label, *value});
  };
  add(trEnBn(bn, QStringLiteral("Customer"), QStringLiteral("গ্রাহক")), entry.customerName);
  add(trEnBn(bn, QStringLiteral("Prescriber"), QStringLiteral("প্রেসক্রাইবার")), entry.prescriberName);
  add(QStringLiteral("BMDC"), entry.prescriberRegNo);
  add(trEnBn(bn, QStringLiteral("Pharmacist on duty"), QStringLiteral("ডিউটিতে ফার্মাসিস্ট")), entry.pharmacistOnDuty);
  return rows;
}

// Not a coroutine itself: it passes on the task of openDetailSheet, which takes title and rows by
// value, so entry may end with this call while the sheet is still open.
QCoro::Task<void> openNcdSheet(QWidget *context, NcdRegisterEntry entry) {
  return openDetailSheet(context, orDash(entry.drug), ncdSheetRows(entry, context));
}

NcdFilterBar::NcdFilterBar(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("ncd-filter-bar"));
  const bool bn = isBengaliContext(parent ? parent : this);
  // A QWidget subclass doesn't paint its style sheet's background without this attribute. The
  // selector below uses the object name, which keeps the border and background off the chips
  // inside.
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#ncd-filter-bar { background: %1; border-bottom: 1px solid %2; }")
        .arg(cssColor(colors, ColorToken::bg), cssColor(colors, ColorToken::border));
  });
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 10, 16, 10);
  column->setSpacing(8);
  auto *first = new QHBoxLayout;
  first->setSpacing(8);
  const QPointer<NcdFilterBar> self(this);
  const auto chip = [this](const QString &key, const QString &icon) {
    auto *button = new QPushButton(themedIcon(icon, ColorToken::accent, this), QString(), this);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    // Ignored takes the text's width out of the layout, so a long branch name can't widen the bar.
    // With stretch 1 on both chips they share the row: a bar 360 wide leaves 360 - 32 - 8 = 320,
    // so 160 each.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    bindStyleSheet(button, nrt::chipStyle);
    return button;
  };
  branchChip_ = chip(QStringLiteral("ncd-branch-chip"), QStringLiteral("building"));
  quarterChip_ = chip(QStringLiteral("ncd-quarter-chip"), QStringLiteral("calendar3"));
  connect(branchChip_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickBranch(), QStringLiteral("ncd-pick-branch"));
  });
  connect(quarterChip_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickQuarter(), QStringLiteral("ncd-pick-quarter"));
  });
  first->addWidget(branchChip_, 1);
  first->addWidget(quarterChip_, 1);
  column->addLayout(first);
  auto *classes = new QHBoxLayout;
  classes->setSpacing(8);
  QPushButton *all = classChip(QStringLiteral("ncd-class-all"), trEnBn(bn, QStringLiteral("All"), QStringLiteral("সকল")), std::nullopt);
  classes->addWidget(all);
  for (NcdClassValue value : {NcdClassValue::a, NcdClassValue::b, NcdClassValue::c}) {
    const QString letter = ncdClassLetter(value);
    classes->addWidget(classChip(QStringLiteral("ncd-class-") + letter, letter, value));
  }
  classes->addStretch(1);
  column->addLayout(classes);

  // The watches come after the chips because showFilter writes to them. A state without a value
  // returns early and keeps branches_, so names already known stay on the chip.
  watch(this, container_, branchesListProvider(BranchesQuery{}), [this](const AsyncValue<BranchesSnapshot> &value) {
    if (!value.hasValue()) return;
    branches_ = value.value().branches;
    showFilter(container_.read(ncdRegisterFilterProvider));
  });
  watch(this, container_, ncdRegisterFilterProvider, [this](const NcdRegisterFilter &filter) { showFilter(filter); });
  // The class letters take no language, so of the class chips just "All" needs new text;
  // showFilter rewrites the branch and quarter chips.
  watchLocale(this, [this, all] {
    all->setText(trEnBn(this, QStringLiteral("All"), QStringLiteral("সকল")));
    showFilter(container_.read(ncdRegisterFilterProvider));
  });
}

QPushButton *NcdFilterBar::classChip(const QString &key, const QString &label, std::optional<NcdClassValue> value) {
  auto *chip = new QPushButton(label, this);
  chip->setObjectName(key);
  chip->setCheckable(true);
  chip->setCursor(Qt::PointingHandCursor);
  bindStyleSheet(chip, nrt::chipStyle);
  // Always applies its own value, also when already chosen: only "All" clears the class.
  connect(chip, &QPushButton::clicked, this, [this, value] {
    container_.notifier(ncdRegisterFilterProvider).setClass(value);
    // Needed even when the filter stays the same: Qt flips a checkable button before it emits
    // clicked. With B chosen, a second click on B unchecks the chip, setClass(B) leaves the filter
    // at B, and this call checks it again.
    showFilter(container_.read(ncdRegisterFilterProvider));
  });
  classChips_.append({chip, value});
  return chip;
}

// Draws the filter without changing it. setChecked emits toggled but not clicked, so checking a
// chip here doesn't run the handler that sets the class.
void NcdFilterBar::showFilter(const NcdRegisterFilter &filter) {
  const bool bn = isBengaliContext(this);
  branchChip_->setText(filter.branchId ? branchName(*filter.branchId)
                                       : trEnBn(bn, QStringLiteral("All branches"), QStringLiteral("সকল শাখা")));
  quarterChip_->setText(QString::number(filter.year) + QLatin1Char(' ') + ncdQuarterText(filter.quarter));
  // Compares optionals: without a class in the filter, nullopt equals the value of "All" and
  // checks that chip. With B chosen, "All", A and C come out false and B true.
  for (const auto &[chip, value] : classChips_) chip->setChecked(filter.ncdClass == value);
}

QString NcdFilterBar::branchName(const QString &branchId) const {
  for (const Branch &branch : branches_) {
    // A branch with an empty name falls through to its id, so the chip isn't left blank.
    if (branch.id == branchId && !branch.name.isEmpty()) return branch.name;
  }
  return branchId;
}

QCoro::Task<void> NcdFilterBar::pickQuarter() {
  const QPointer<NcdFilterBar> self(this);
  ProviderContainer &container = container_;
  const NcdQuarter current = container.read(ncdRegisterFilterProvider).quarter;
  ModalContentBuilder<NcdQuarter> builder = [current](ModalRoute<NcdQuarter> &route) -> QWidget * {
    auto *list = new QWidget(route.context());
    list->setObjectName(QStringLiteral("ncd-quarter-sheet"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    for (NcdQuarter quarter : {NcdQuarter::q1, NcdQuarter::q2, NcdQuarter::q3, NcdQuarter::q4}) {
      QPushButton *tile = nrt::pickTile(QStringLiteral("ncd-quarter-") + ncdQuarterText(quarter).toLower(),
                                        ncdQuarterText(quarter), quarter == current, list);
      // The route is captured by reference and has to outlive the tiles; list as the context
      // object ends the connection when the list is destroyed.
      QObject::connect(tile, &QPushButton::clicked, list, [&route, quarter] { route.close(quarter); });
      column->addWidget(tile);
    }
    return list;
  };
  // Builder and task get names before the co_await, for the compiler reason given in
  // openDetailSheet.
  QCoro::Task<std::optional<NcdQuarter>> shown = showAppModalSheet<NcdQuarter>(this, std::move(builder));
  const std::optional<NcdQuarter> picked = co_await std::move(shown);
  // No value means the sheet closed without a choice. The chip isn't redrawn here; the watch on
  // the filter does that.
  if (!self || !picked) co_return;
  container.notifier(ncdRegisterFilterProvider).setQuarter(*picked);
}

QCoro::Task<void> NcdFilterBar::pickBranch() {
  const QPointer<NcdFilterBar> self(this);
  // Taken from the member now because the filter is set through it after the sheet closes, even if
  // the bar is gone by then. The container therefore has to outlive this coroutine.
  ProviderContainer &container = container_;
  const std::optional<QString> current = container.read(ncdRegisterFilterProvider).branchId;
  QList<Branch> branches;
  const BranchesQuery query;
  try {
    QCoro::Task<BranchesSnapshot> pending = readFuture(container, branchesListProvider(query));
    branches = (co_await std::move(pending)).branches;
  } catch (...) {
    // No list: the sheet offers "All branches" alone.
  }
  // The bar may have gone while the list was loading, and the lines below use its members and open
  // the sheet on it.
  if (!self) co_return;
  branches_ = branches;
  const bool bn = isBengaliContext(this);
  ModalContentBuilder<QString> builder = [current, branches, bn](ModalRoute<QString> &route) -> QWidget * {
    auto *list = new QWidget(route.context());
    list->setObjectName(QStringLiteral("ncd-branch-sheet"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    QPushButton *all = nrt::pickTile(QStringLiteral("ncd-branch-all"), trEnBn(bn, QStringLiteral("All branches"), QStringLiteral("সকল শাখা")),
                                     !current, list);
    // An empty string stands for "All branches", since a missing value already means that nothing
    // was picked. The setBranch call below turns it into nullopt.
    QObject::connect(all, &QPushButton::clicked, list, [&route] { route.close(QString()); });
    column->addWidget(all);
    for (const Branch &branch : branches) {
      QPushButton *tile = nrt::pickTile(QStringLiteral("ncd-branch-") + branch.id, branch.name.isEmpty() ? branch.id : branch.name,
                                        current == branch.id, list);
      // Copies the id, because the click comes long after the loop's reference has ended.
      QObject::connect(tile, &QPushButton::clicked, list, [&route, id = branch.id] { route.close(id); });
      column->addWidget(tile);
    }
    return list;
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  QCoro::Task<std::optional<QString>> shown = showAppModalSheet<QString>(this, std::move(builder), options);
  const std::optional<QString> picked = co_await std::move(shown);
  if (!picked) co_return;
  container.notifier(ncdRegisterFilterProvider).setBranch(picked->isEmpty() ? std::nullopt : std::optional<QString>(*picked));
  if (self) showFilter(container.read(ncdRegisterFilterProvider));
}

NcdRegisterTab::NcdRegisterTab(ProviderContainer &container, std::function<void()> refresh, QWidget *parent)
    : QWidget(parent), refresh_(std::move(refresh)) {
  setObjectName(QStringLiteral("compliance-ncd-tab"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  filterBar_ = new NcdFilterBar(container, this);
  column->addWidget(filterBar_);
  // Passes the member, as the parameter was moved into refresh_ above.
  body_ = new RegisterBody(QStringLiteral("compliance-ncd-body"), refresh_, this);
  column->addWidget(body_, 1);
}

void NcdRegisterTab::showValue(const AsyncValue<NcdRegisterSnapshot> &value) {
  const bool bn = isBengaliContext(this);
  // An error counts once loading has ended. A state with both an error and loading falls to the
  // next case, so a retry under way shows the shimmer.
  if (value.hasError() && !value.isLoading()) {
    body_->showContent(registerErrorState(refresh_, body_));
  } else if (!value.hasValue() || value.isLoading()) {
    // Also taken when an earlier value is still held during loading, so old rows don't stand under
    // a newly chosen filter.
    body_->showContent(nullptr);
  } else if (value.value().entries.isEmpty()) {
    body_->showContent(body_->emptyPanel(
        QStringLiteral("eyedropper"), trEnBn(bn, QStringLiteral("No NCD dispenses yet"), QStringLiteral("এখনো কোনো এনসিডি ডিসপেন্স নেই")),
        trEnBn(bn, QStringLiteral("Records will appear here once dispensing begins."),
               QStringLiteral("ডিসপেন্স শুরু হলে রেকর্ড এখানে দেখা যাবে।"))));
  } else {
    QList<QWidget *> rows;
    rows.reserve(value.value().entries.size());
    for (const NcdRegisterEntry &entry : value.value().entries) rows.append(rowOf(entry));
    body_->showContent(body_->rowList(rows));
  }
}

QWidget *NcdRegisterTab::rowOf(const NcdRegisterEntry &entry) {
  const bool bn = isBengaliContext(this);
  const QPointer<NcdRegisterTab> self(this);
  RegisterRowSetup setup;
  setup.key = QStringLiteral("ncd-register-row");
  setup.drug = entry.drug;
  if (entry.ncdClass) {
    // Starts as a child of the tab; the row card takes it over.
    auto *pill = new Pill(trEnBn(bn, QStringLiteral("NCD "), QStringLiteral("এনসিডি ")) + ncdClassLetter(*entry.ncdClass),
                          ncdClassTone(*entry.ncdClass), this);
    pill->setObjectName(QStringLiteral("ncd-class-pill"));
    setup.pill = pill;
  }
  setup.facts = registerDay(entry.dispensedAt, this) + QStringLiteral(" • ") +
                trEnBn(bn, QStringLiteral("Qty "), QStringLiteral("পরিমাণ ")) + registerQtyText(entry.qty, entry.uom, bn);
  setup.customer = entry.customerName.value_or(QString());
  setup.prescriber = entry.prescriberName.value_or(QString());
  setup.onOpen = [self, entry] {
    if (self) fireAndForget(openNcdSheet(self, entry), QStringLiteral("ncd-sheet"));
  };
  return registerRowCard(setup, this);
}

}  // namespace tavro
