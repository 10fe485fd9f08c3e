/*
 * Shows the expenses of a date range, optionally narrowed to one category, with their total, CSV
 * and PDF export, and ways to add, edit and delete. Changing the range or category makes
 * followView replace its watch, and each value from that watch goes through showView, which sets
 * the total, the export buttons, the list area and listed_, the rows that the exports write. Saved
 * changes raise a refresh counter instead of editing the list by hand. The widgets can be torn
 * down and built again for another language, so the lasting state lives in members and not in
 * widgets.
 */
#include "tavrolinde_mobile/src/screens/expenses/expenses_screen.h"
#include "tavrolinde_mobile/src/screens/expenses/expenses_screen_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/pos/cash_receipt_vocab.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/license_doc_views.h"
#include "tavrolinde_mobile/src/screens/expenses/expense_categories_sheet.h"
#include "tavrolinde_mobile/src/widgets/expense_sheet.h"
#include "tavrolinde_mobile/src/widgets/expense_widgets.h"
#include "tavrolinde_mobile/src/widgets/ledger_page_parts.h"
#include "tavrolinde_shared/src/widgets/flow_layout.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/compliance_export.h"
#include "tavrolinde_mobile/src/state/expense_categories.h"
#include "tavrolinde_mobile/src/state/expenses_export.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

// The match is exact, and an absent role equals neither name, so a visitor with no signed-in user
// is refused.
bool canSeeExpenses(const std::optional<QString> &role) {
  return role == QStringLiteral("owner") || role == QStringLiteral("admin");
}

ExpensesScreen::ExpensesScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("expenses-screen"));
  // The range has to be set before build(), because buildContent writes these dates into the new
  // widgets.
  const auto [from, to] = currentDhakaMonthRange(container_.read(clockProvider)->nowMicros());
  from_ = from;
  to_ = to;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  // Without access no expense or category provider is watched. Only the locale is followed, so
  // that the refusal can be drawn again in the new language.
  if (!build(isBengaliContext(parent ? parent : this))) {
    watchLocale(this, [this] { build(isBengaliContext(this)); });
    return;
  }

  watch(this, container_, businessTypeProvider, [this](BusinessVertical vertical) {
    defaults_ = defaultExpenseCategoriesForVertical(vertical);
    rebuildChips();
  });
  watch(this, container_, expenseCategoriesProvider, [this](const AsyncValue<QList<ExpenseCategory>> &value) {
    // A failed load leaves only the built-in chips; the page itself goes on working.
    custom_ = value.hasValue() && !value.hasError() ? value.value() : QList<ExpenseCategory>{};
    rebuildChips();
  });
  watch(this, container_, expenseCategoryNamesProvider, [this](const QHash<QString, QString> &names) {
    names_ = names;
    // Names affect the tile titles, so tiles on display are drawn again. In the error, loading and
    // empty states there is nothing to rename, and showTiles would wipe the panel or spinner.
    if (showingTiles_) showTiles(listed_);
  });
  followView();
  // A language switched while the page is open: the page is built again in it, on the same range and
  // category, and shows what it showed.
  watchLocale(this, [this] {
    // Nothing is torn down unless the language really changed, which spares the scroll position
    // and the widgets on other locale signals.
    if (isBengaliContext(this) == bengali_) return;
    build(isBengaliContext(this));
    rebuildChips();
    if (!shownValue_) return;
    // Copied because showView assigns its argument to shownValue_; a reference would have it read
    // from the member it is writing.
    const AsyncValue<ExpensesView> shown = *shownValue_;
    showView(shown);
  });
}

// Removes every widget and lays the page out again in the given language; false means that the
// user may not see expenses and only the refusal was built. The old children are deleted at once,
// not deferred, so this must not be called from a signal of one of them.
bool ExpensesScreen::build(bool bn) {
  bengali_ = bn;
  // The cast relies on the constructor having installed a QVBoxLayout before the first call.
  auto *outer = static_cast<QVBoxLayout *>(layout());
  while (QLayoutItem *item = outer->takeAt(0)) delete item;
  for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) delete child;
  // These pointed into the widgets just deleted. On the refusal page they stay null, and
  // rebuildChips and keyPressEvent use that to tell that there is no content.
  exportPdf_ = exportCsv_ = nullptr;
  total_ = nullptr;
  body_ = LedgerBody{};
  fab_ = nullptr;
  const QString title = trEnBn(bn, QStringLiteral("Expenses"), QStringLiteral("খরচ"));

  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!canSeeExpenses(user ? std::optional<QString>(user->role) : std::nullopt)) {
    outer->addWidget(new BusinessPageHeader(title, QString(), {}, nullptr, this));
    auto *denied = ledgerNoAccessPanel(QStringLiteral("expenses-no-access"),
                                       trEnBn(bn, QStringLiteral("You do not have access to expenses"),
                                              QStringLiteral("খরচ দেখার অনুমতি আপনার নেই")),
                                       bn, this);
    outer->addWidget(denied, 1);
    return false;
  }

  auto *manage = expenseIconButton(QStringLiteral("expenses-manage-categories"), QStringLiteral("tag"),
                                trEnBn(bn, QStringLiteral("Manage categories"), QStringLiteral("শ্রেণি পরিচালনা")), ColorToken::fg, this);
  exportPdf_ = expenseIconButton(QStringLiteral("expenses-export-pdf"), QStringLiteral("file-earmark-pdf"),
                              trEnBn(bn, QStringLiteral("Export PDF"), QStringLiteral("PDF রপ্তানি")), ColorToken::fg, this);
  exportCsv_ = expenseIconButton(QStringLiteral("expenses-export-csv"), QStringLiteral("file-earmark-text"),
                              trEnBn(bn, QStringLiteral("Export CSV"), QStringLiteral("CSV রপ্তানি")), ColorToken::fg, this);
  auto *reload = expenseIconButton(QStringLiteral("expenses-refresh"), QStringLiteral("arrow-clockwise"),
                                   trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")), ColorToken::fg, this);
  connect(reload, &QToolButton::clicked, this, [this] { fireAndForget(refresh(), QStringLiteral("expenses-refresh")); });
  connect(manage, &QToolButton::clicked, this, [this] { fireAndForget(openManageCategories(), QStringLiteral("expenses-categories")); });
  connect(exportPdf_, &QToolButton::clicked, this, [this] { fireAndForget(exportPdf(), QStringLiteral("expenses-export-pdf")); });
  connect(exportCsv_, &QToolButton::clicked, this, [this] { exportCsv(); });
  outer->addWidget(new BusinessPageHeader(title, QString(), {new HelpAction(QStringLiteral("expenses"), this), reload, manage, exportPdf_, exportCsv_},
                                          nullptr, this));
  // Nothing has been loaded into the new widgets yet; showView enables the exports once it has
  // rows.
  setExportsEnabled(false);
  outer->addWidget(buildContent(), 1);

  fab_ = addLedgerAddButton(outer, QStringLiteral("expenses-add"), trEnBn(bn, QStringLiteral("Add expense"), QStringLiteral("খরচ যোগ করুন")),
                            this);
  connect(fab_, &QPushButton::clicked, this, [this] { fireAndForget(openAddSheet(), QStringLiteral("expenses-add")); });
  return true;
}

// Describes the card, the date captions and the date action to buildLedgerBody, and keeps the
// parts it returns in body_. total_ is set inside the card callback, so it is usable only after
// that callback has run.
QWidget *ExpensesScreen::buildContent() {
  const bool bn = bengali_;
  LedgerBodySetup setup;
  setup.keyPrefix = QStringLiteral("expenses-");
  setup.bengali = bn;
  setup.card = [this, bn](QWidget *holder) {
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, holder);
    card->setObjectName(QStringLiteral("expenses-total-card"));
    auto *cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(16, 14, 16, 14);
    cardRow->setSpacing(12);
    auto *wallet = new QLabel(card);
    wallet->setPixmap(themedIcon(QStringLiteral("wallet2"), ColorToken::accent, this).pixmap(28, 28));
    cardRow->addWidget(wallet);
    auto *cardText = new QVBoxLayout;
    cardText->setSpacing(2);
    cardText->addWidget(expenseLabel(trEnBn(bn, QStringLiteral("Total for selected range"), QStringLiteral("নির্বাচিত সময়ের মোট")),
                                     kitTextTheme().labelMedium, ColorToken::fgMuted, card));
    total_ = expenseLabel(expenseMoneyText(0, bn), kitTextTheme().headlineSmall, ColorToken::fg, card, QFont::DemiBold);
    total_->setObjectName(QStringLiteral("expenses-total"));
    cardText->addWidget(total_);
    cardRow->addLayout(cardText, 1);
    return card;
  };
  setup.dayCaption = [](bool, const QString &text, QWidget *holder) {
    return expenseLabel(text, kitTextTheme().labelMedium, ColorToken::fgMuted, holder, 600);
  };
  // The flag passes straight to pickDate: true changes the start of the range, false its end.
  setup.pickDay = [this](bool from) { fireAndForget(pickDate(from), QStringLiteral("expenses-date")); };
  body_ = buildLedgerBody(setup, this);
  // Comes after body_ is assigned, since the dates are written into its widgets.
  updateDates();
  return body_.area;
}

void ExpensesScreen::updateDates() { showLedgerRange(body_, from_, to_, bengali_); }

// Draws "All", then the built-in categories, then the shop's own, and marks the one that equals
// category_. On a page without content there is no chip layout and nothing happens.
void ExpensesScreen::rebuildChips() {
  if (!body_.chipsLayout) return;
  clearExpenseLayout(body_.chipsLayout);
  const QPointer<ExpensesScreen> self(this);
  const auto add = [&](const QString &key, const QString &label, const std::optional<QString> &value) {
    // Two empty optionals compare equal, so with no category chosen "All" is the marked chip and
    // no other is. The callback copies its value because the local it came from is gone by the
    // time of a tap.
    addLedgerChip(body_, QStringLiteral("expenses-"), key, label, category_ == value, [self, value] {
      if (self) self->setCategoryFilter(value);
    });
  };
  add(QStringLiteral("all"), trEnBn(bengali_, QStringLiteral("All"), QStringLiteral("সব")), std::nullopt);
  for (const QString &key : defaults_) add(key, builtinExpenseCategoryLabel(key, bengali_), key);
  // A custom category filters by id and only shows its name, so renaming it leaves the current
  // choice intact.
  for (const ExpenseCategory &custom : custom_) add(custom.id, custom.name, custom.id);
}

// Tapping the marked chip again changes nothing and starts no new watch. For a real change
// category_ is set first, because both calls below depend on it.
void ExpensesScreen::setCategoryFilter(const std::optional<QString> &category) {
  if (category == category_) return;
  category_ = category;
  rebuildChips();
  followView();
}

void ExpensesScreen::followView() {
  // The old watch goes first, so that a range nobody follows any more is dropped.
  delete viewWatch_;
  viewWatch_ = watch(this, container_, expensesViewProvider(filter()), [this](const AsyncValue<ExpensesView> &value) { showView(value); });
}

// Needs both buttons to exist, so it may be called only after build() got past the access check.
void ExpensesScreen::setExportsEnabled(bool enabled) {
  exportPdf_->setEnabled(enabled);
  exportCsv_->setEnabled(enabled);
}

// Turns one value of the watched view into the page's state. The total and the exports come first,
// from the last good data of this filter; then the list area gets exactly one of four forms:
// error, spinner, empty panel or tiles.
void ExpensesScreen::showView(const AsyncValue<ExpensesView> &value) {
  // Kept so that a page rebuilt in another language can show the same state without loading again.
  shownValue_ = value;
  const bool bn = bengali_;
  const ExpensesFilter current = filter();
  // The filter is stored beside the data, which is what lets the next lines tell a reload from a
  // change of range. Say March loaded with 12 rows: if a reload of March fails, its total stays
  // and the 12 rows can still be exported, but a switch to April starts with an empty view and
  // disabled exports.
  if (value.hasValue() && !value.hasError()) lastView_ = std::make_pair(current, value.value());
  // While the same range reloads or after it failed, what it showed last still stands for the total and the
  // exports; a new range starts from nothing.
  const bool sameRange = lastView_ && lastView_->first == current;
  const ExpensesView shown = sameRange ? lastView_->second : ExpensesView{};
  total_->setText(expenseMoneyText(shown.totalMinor, bn));
  setExportsEnabled(!shown.items.isEmpty());

  clearExpenseLayout(body_.listLayout);
  // The exports write what the list stands for: after a failure of the same range, its last rows.
  listed_ = shown.items;
  // Assumes a panel or spinner; showTiles sets it back to true if rows are drawn after all.
  showingTiles_ = false;
  // Undoes the hiding done by an earlier empty result, so each of the other states has its add
  // button.
  fab_->show();
  // An error that is already being retried is not shown as a failure: it falls through to the data
  // it still carries, or to the spinner if it has none.
  if (value.hasError() && !value.isLoading()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Could not load expenses"), QStringLiteral("খরচ লোড করা যায়নি"));
    setup.message = ledgerFailureText(value.error());
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
    const QPointer<ExpensesScreen> self(this);
    setup.action = [self] {
      if (self) fireAndForget(self->refresh(), QStringLiteral("expenses-refresh"));
    };
    setup.tone = EmptyTone::danger;
    auto *failed = new EmptyState(setup, body_.list);
    failed->setObjectName(QStringLiteral("expenses-error"));
    body_.listLayout->addWidget(failed);
    return;
  }
  // Reached on a first load, or on a retry that has no earlier data.
  if (!value.hasValue()) {
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, body_.list);
    spinner->setObjectName(QStringLiteral("expenses-loading"));
    body_.listLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    return;
  }
  if (value.value().items.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("receipt");
    setup.title = trEnBn(bn, QStringLiteral("No expenses in this range"), QStringLiteral("এই সময়ে কোনো খরচ নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Add your first expense or widen the date range."),
                           QStringLiteral("প্রথম খরচ যোগ করুন অথবা তারিখের সীমা বাড়ান।"));
    setup.actionLabel = trEnBn(bn, QStringLiteral("Add expense"), QStringLiteral("খরচ যোগ করুন"));
    const QPointer<ExpensesScreen> self(this);
    setup.action = [self] {
      if (self) fireAndForget(self->openAddSheet(), QStringLiteral("expenses-add"));
    };
    auto *empty = new EmptyState(setup, body_.list);
    empty->setObjectName(QStringLiteral("expenses-empty"));
    body_.listLayout->addWidget(empty);
    // Only while loaded and empty: the panel's own button stands in for it.
    fab_->setVisible(value.isLoading());
    return;
  }
  showTiles(value.value().items);
}

// Also called directly when category names change, which is why it clears the list itself although
// showView has already done so. listed_ follows the tiles, so an export holds the rows on screen.
void ExpensesScreen::showTiles(const QList<Expense> &expenses) {
  clearExpenseLayout(body_.listLayout);
  listed_ = expenses;
  showingTiles_ = true;
  for (const Expense &expense : expenses) body_.listLayout->addWidget(tileFor(expense, body_.list));
}

// The tile titles and the CSV both take their label from here, so they agree. The name stored with
// the expense is passed along beside the known names.
QString ExpensesScreen::labelOf(const Expense &expense) const {
  return expenseCategoryLabel(expense.category, bengali_, names_, expense.categoryName);
}

QWidget *ExpensesScreen::tileFor(const Expense &expense, QWidget *parent) {
  const bool bn = bengali_;
  auto *tile = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  tile->setObjectName(QStringLiteral("expense-tile-") + expense.id);
  auto *row = new QHBoxLayout(tile);
  row->setContentsMargins(14, 10, 8, 10);
  row->setSpacing(8);
  auto *text = new QVBoxLayout;
  text->setSpacing(2);
  QLabel *title = expenseLabel(labelOf(expense), kitTextTheme().titleSmall, ColorToken::fg, tile, QFont::DemiBold);
  title->setObjectName(QStringLiteral("expense-title-") + expense.id);
  // The subtitle always has a day and a payment method, with "Not recorded" standing in for a
  // missing method. The description is added only if it has text, so a tile without one shows two
  // parts and no trailing dot.
  QStringList parts{expenseDayLabel(utcDayOf(expense.spentAt), bn),
                    expense.paidFromMethod ? expensePaidFromMethodLabel(*expense.paidFromMethod, bn)
                                           : trEnBn(bn, QStringLiteral("Not recorded"), QStringLiteral("লেখা হয়নি"))};
  if (expense.description && !expense.description->isEmpty()) parts.append(*expense.description);
  QLabel *subtitle = expenseLabel(parts.join(QStringLiteral(" · ")), kitTextTheme().bodySmall, ColorToken::fgMuted, tile);
  subtitle->setObjectName(QStringLiteral("expense-subtitle-") + expense.id);
  subtitle->setWordWrap(true);
  text->addWidget(title);
  text->addWidget(subtitle);
  row->addLayout(text, 1);
  QLabel *amount = expenseLabel(expenseMoneyText(expense.amountMinor, bn), kitTextTheme().titleSmall, ColorToken::fg, tile,
                                    QFont::DemiBold);
  amount->setObjectName(QStringLiteral("expense-amount-") + expense.id);
  row->addWidget(amount);
  const QPointer<ExpensesScreen> self(this);
  addEditDeleteButtons(
      row, QStringLiteral("expense-"), expense.id, bn, tile,
      [self, expense] {
        if (self) fireAndForget(self->openEditSheet(expense), QStringLiteral("expenses-edit"));
      },
      [self, expense] {
        if (self) fireAndForget(self->confirmDelete(expense), QStringLiteral("expenses-delete"));
      });
  return tile;
}

// Completes when the view for the current filter has loaded or failed. No member is used after the
// wait, so the page may be closed meanwhile and no guard pointer is needed.
QCoro::Task<void> ExpensesScreen::refresh() {
  ProviderContainer &container = container_;
  const ExpensesFilter current = filter();
  // Raised before the read, so that the wait below is for the new load and not for the result
  // already there.
  container.set(expensesRefreshProvider, container.read(expensesRefreshProvider) + 1);
  try {
    co_await readFuture(container, expensesViewProvider(current));
  } catch (...) {
    // The error view shows it.
  }
}

QCoro::Task<void> ExpensesScreen::pickDate(bool from) {
  const QPointer<ExpensesScreen> self(this);
  const std::optional<qint64> bound = co_await pickRangeBound(this, from, from_, to_);
  // An empty answer means that no date was chosen; the range and its watch stay as they are.
  if (!self || !bound) co_return;
  (from ? from_ : to_) = *bound;
  // The captions change at once, while the list and total follow when the new watch delivers.
  updateDates();
  followView();
}

QCoro::Task<void> ExpensesScreen::openAddSheet() {
  const QPointer<ExpensesScreen> self(this);
  // An empty first field marks a new expense; openEditSheet puts the existing one there. The sheet
  // gets copies of both category lists, so a later change on this page does not reach into it.
  ExpenseSheetInputs inputs{std::nullopt, defaults_, custom_};
  const std::optional<bool> saved = co_await openExpenseSheet(this, container_, std::move(inputs));
  // Both false and an empty answer (the sheet was dismissed) end here, so only a real save causes
  // a reload.
  if (!self || saved != true) co_return;
  container_.set(expensesRefreshProvider, container_.read(expensesRefreshProvider) + 1);
}

// Taken by value, since the tile that supplied the expense may be deleted while the sheet is open.
QCoro::Task<void> ExpensesScreen::openEditSheet(Expense expense) {
  const QPointer<ExpensesScreen> self(this);
  ExpenseSheetInputs inputs{std::move(expense), defaults_, custom_};
  const std::optional<bool> saved = co_await openExpenseSheet(this, container_, std::move(inputs));
  if (!self || saved != true) co_return;
  container_.set(expensesRefreshProvider, container_.read(expensesRefreshProvider) + 1);
}

QCoro::Task<void> ExpensesScreen::confirmDelete(Expense expense) {
  const QPointer<ExpensesScreen> self(this);
  const bool bn = bengali_;
  const bool confirmed = co_await confirmExpenseDeletion(
      this, QStringLiteral("expense-delete"), trEnBn(bn, QStringLiteral("Delete this expense?"), QStringLiteral("এই খরচ মুছবেন?")),
      trEnBn(bn, QStringLiteral("This removes it from the list and the total. It cannot be undone."),
             QStringLiteral("এটি তালিকা ও মোট থেকে সরে যাবে। আর ফেরানো যাবে না।")));
  // The page can close while the question is open. The expense itself is the coroutine's own copy,
  // so its id is still valid after the wait.
  if (!self || !confirmed) co_return;
  try {
    // The tile is not removed by hand; the list changes when the watched view reports it. If the
    // call throws, the fault is reported and the user sees a notice while the row stays.
    container_.read(expensesActionsControllerProvider)->remove(expense.id);
  } catch (const std::exception &fault) {
    reportError(QString::fromUtf8(fault.what()), QString(), QStringLiteral("expenses-delete"));
    showLicenseNotice(this, trEnBn(bn, QStringLiteral("Could not delete the expense."), QStringLiteral("খরচ মোছা যায়নি।")), true);
  }
}

QCoro::Task<void> ExpensesScreen::openManageCategories() {
  const QPointer<ExpensesScreen> self(this);
  ProviderContainer &container = container_;
  co_await openExpenseCategoriesSheet(this, container);
  if (!self) co_return;
  // The sheet does not tell whether anything was changed, so both counters are raised each time it
  // closes: one for the chips, the other because a rename also alters the names on existing
  // expenses.
  container.set(expenseCategoriesRefreshProvider, container.read(expenseCategoriesRefreshProvider) + 1);
  container.set(expensesRefreshProvider, container.read(expensesRefreshProvider) + 1);
}

// Writes listed_ without loading anything. After a failed reload of the same range those are its
// last good rows, although the list area shows the error.
void ExpensesScreen::exportCsv() {
  const QString csv = expensesCsv(listed_, [this](const Expense &expense) { return labelOf(expense); });
  const CsvExportOutcome outcome = exportCsvFile(csv, QStringLiteral("expenses"), container_.read(clockProvider)->nowMicros());
  const bool bn = bengali_;
  showLicenseNotice(this, csvExportSavedText(outcome, bn));
}

// Everything the report needs is copied into input before the first wait, so a new range, category
// or language chosen while the PDF is being built cannot mix into it.
QCoro::Task<void> ExpensesScreen::exportPdf() {
  const QPointer<ExpensesScreen> self(this);
  const bool bn = bengali_;
  ExpensesReportInput input;
  input.expenses = listed_;
  input.filter = filter();
  input.customNames = names_;
  if (const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider)) input.shopName = workspace->name;
  input.nowMicros = container_.read(clockProvider)->nowMicros();
  input.bengali = bn;
  // The file name is stamped with the same instant that the report receives, so the two agree even
  // if the clock moves on during the build.
  const QString fileName = QStringLiteral("expenses-") + exportStamp(input.nowMicros) + QStringLiteral(".pdf");
  // Holding the shared pointer here keeps the dialogs alive until sharing has finished, even if
  // the page closes first.
  const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  bool failed = false;
  try {
    const QByteArray bytes = co_await buildExpensesReportPdf(expensesReportLabels(input), expensesReportRows(input));
    // An empty result counts as a failure just like an exception, so no empty file is offered for
    // sharing.
    if (bytes.isEmpty()) {
      failed = true;
    } else {
      co_await shareDataFileChecked(*dialogs, bytes, fileName);
    }
  } catch (const std::exception &) {
    failed = true;
  }
  // Up to this point only locals are used after the waits. The notice needs the page, so it is
  // dropped if the page has closed.
  if (!self || !failed) co_return;
  showLicenseNotice(this, trEnBn(bn, QStringLiteral("Could not create the PDF."), QStringLiteral("PDF তৈরি করা যায়নি।")), true);
}

void ExpensesScreen::keyPressEvent(QKeyEvent *event) {
  // total_ is null on the refusal page, so F5 loads nothing there and goes on to the base class
  // like any other key.
  if (event->key() == Qt::Key_F5 && total_) {
    fireAndForget(refresh(), QStringLiteral("expenses-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
