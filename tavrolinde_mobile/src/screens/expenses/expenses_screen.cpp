#include "tavrolinde_mobile/src/screens/expenses/expenses_screen.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/pos/cash_receipt_vocab.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/compliance/compliance_export.h"
#include "tavrolinde_mobile/src/screens/compliance/license_doc_views.h"
#include "tavrolinde_mobile/src/screens/expenses/expense_categories_sheet.h"
#include "tavrolinde_mobile/src/screens/expenses/expense_sheet.h"
#include "tavrolinde_mobile/src/screens/expenses/expense_widgets.h"
#include "tavrolinde_mobile/src/screens/expenses/expenses_export.h"
#include "tavrolinde_mobile/src/screens/help/help_action.h"
#include "tavrolinde_mobile/src/screens/labels/label_flow_layout.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/expense_categories.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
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

namespace expenses_screen_detail {

QString failureText(const std::exception_ptr &error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception &fault) {
    return QString::fromUtf8(fault.what());
  } catch (...) {
  }
  return QString();
}

}  // namespace expenses_screen_detail

namespace exs = expenses_screen_detail;

bool canSeeExpenses(const std::optional<QString> &role) {
  return role == QStringLiteral("owner") || role == QStringLiteral("admin");
}

ExpensesScreen::ExpensesScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("expenses-screen"));
  const auto [from, to] = currentDhakaMonthRange(container_.read(clockProvider)->nowMicros());
  from_ = from;
  to_ = to;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  if (!build(isBengaliContext(parent ? parent : this))) {
    watchLocale(this, [this] { build(isBengaliContext(this)); });
    return;
  }

  watch(this, container_, businessTypeProvider, [this](BusinessVertical vertical) {
    defaults_ = defaultExpenseCategoriesForVertical(vertical);
    rebuildChips();
  });
  watch(this, container_, expenseCategoriesProvider, [this](const AsyncValue<QList<ExpenseCategory>> &value) {
    custom_ = value.hasValue() && !value.hasError() ? value.value() : QList<ExpenseCategory>{};
    rebuildChips();
  });
  watch(this, container_, expenseCategoryNamesProvider, [this](const QHash<QString, QString> &names) {
    names_ = names;
    if (showingTiles_) showTiles(listed_);
  });
  followView();
  // A language switched while the page is open: the page is built again in it, on the same range and
  // category, and shows what it showed.
  watchLocale(this, [this] {
    if (isBengaliContext(this) == bengali_) return;
    build(isBengaliContext(this));
    rebuildChips();
    if (!shownValue_) return;
    const AsyncValue<ExpensesView> shown = *shownValue_;
    showView(shown);
  });
}

bool ExpensesScreen::build(bool bn) {
  bengali_ = bn;
  auto *outer = static_cast<QVBoxLayout *>(layout());
  while (QLayoutItem *item = outer->takeAt(0)) delete item;
  for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) delete child;
  exportPdf_ = exportCsv_ = nullptr;
  total_ = nullptr;
  fromField_ = toField_ = nullptr;
  chips_ = list_ = nullptr;
  chipsLayout_ = nullptr;
  listLayout_ = nullptr;
  fab_ = nullptr;
  const QString title = trEnBn(bn, QStringLiteral("Expenses"), QStringLiteral("খরচ"));

  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!canSeeExpenses(user ? std::optional<QString>(user->role) : std::nullopt)) {
    outer->addWidget(new BusinessPageHeader(title, QString(), {}, nullptr, this));
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("lock");
    setup.title = trEnBn(bn, QStringLiteral("You do not have access to expenses"), QStringLiteral("খরচ দেখার অনুমতি আপনার নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Ask an owner or admin for access."),
                           QStringLiteral("অনুমতির জন্য মালিক বা অ্যাডমিনকে বলুন।"));
    auto *denied = new EmptyState(setup, this);
    denied->setObjectName(QStringLiteral("expenses-no-access"));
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
  setExportsEnabled(false);
  outer->addWidget(buildContent(), 1);

  fab_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, this),
                         trEnBn(bn, QStringLiteral("Add expense"), QStringLiteral("খরচ যোগ করুন")), this);
  fab_->setObjectName(QStringLiteral("expenses-add"));
  fab_->setProperty("variant", QStringLiteral("filled"));
  fab_->setMinimumHeight(48);
  fab_->setCursor(Qt::PointingHandCursor);
  connect(fab_, &QPushButton::clicked, this, [this] { fireAndForget(openAddSheet(), QStringLiteral("expenses-add")); });
  auto *bottom = new QHBoxLayout;
  bottom->setContentsMargins(16, 8, 16, 16);
  bottom->addStretch(1);
  bottom->addWidget(fab_);
  outer->addLayout(bottom);
  return true;
}

QWidget *ExpensesScreen::buildContent() {
  const bool bn = bengali_;
  auto *body = new QScrollArea(this);
  body->setObjectName(QStringLiteral("expenses-body"));
  body->setWidgetResizable(true);
  body->setFrameShape(QFrame::NoFrame);
  body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, body);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(12);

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
  column->addWidget(card);

  auto *dates = new QHBoxLayout;
  dates->setSpacing(12);
  for (const bool from : {true, false}) {
    auto *box = new QVBoxLayout;
    box->setSpacing(4);
    box->addWidget(expenseLabel(from ? trEnBn(bn, QStringLiteral("From"), QStringLiteral("শুরু"))
                                         : trEnBn(bn, QStringLiteral("To"), QStringLiteral("শেষ")),
                                    kitTextTheme().labelMedium, ColorToken::fgMuted, holder, 600));
    auto *field = new QPushButton(holder);
    field->setObjectName(from ? QStringLiteral("expenses-from") : QStringLiteral("expenses-to"));
    field->setProperty("variant", QStringLiteral("outlined"));
    field->setIcon(themedIcon(QStringLiteral("calendar-event"), ColorToken::fgMuted, this));
    field->setMinimumHeight(40);
    field->setCursor(Qt::PointingHandCursor);
    connect(field, &QPushButton::clicked, this, [this, from] { fireAndForget(pickDate(from), QStringLiteral("expenses-date")); });
    (from ? fromField_ : toField_) = field;
    box->addWidget(field);
    dates->addLayout(box, 1);
  }
  column->addLayout(dates);
  updateDates();

  chips_ = new QWidget(holder);
  chips_->setObjectName(QStringLiteral("expenses-chips"));
  chipsLayout_ = new LabelFlowLayout(8, 8, chips_);
  column->addWidget(chips_);

  list_ = new QWidget(holder);
  list_->setObjectName(QStringLiteral("expenses-list"));
  listLayout_ = new QVBoxLayout(list_);
  listLayout_->setContentsMargins(0, 0, 0, 0);
  listLayout_->setSpacing(8);
  column->addWidget(list_);
  column->addStretch(1);
  body->setWidget(holder);
  return body;
}

void ExpensesScreen::updateDates() {
  fromField_->setText(expenseDayLabel(utcDayOf(from_), bengali_));
  toField_->setText(expenseDayLabel(utcDayOf(to_), bengali_));
}

void ExpensesScreen::rebuildChips() {
  if (!chipsLayout_) return;
  clearExpenseLayout(chipsLayout_);
  const QPointer<ExpensesScreen> self(this);
  const auto add = [&](const QString &key, const QString &label, const std::optional<QString> &value) {
    auto *chip = new FilterChip(label, category_ == value, [self, value] {
      if (self) self->setCategoryFilter(value);
    }, chips_);
    chip->setObjectName(QStringLiteral("expenses-chip-") + key);
    chipsLayout_->addWidget(chip);
  };
  add(QStringLiteral("all"), trEnBn(bengali_, QStringLiteral("All"), QStringLiteral("সব")), std::nullopt);
  for (const QString &key : defaults_) add(key, builtinExpenseCategoryLabel(key, bengali_), key);
  for (const ExpenseCategory &custom : custom_) add(custom.id, custom.name, custom.id);
}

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

void ExpensesScreen::setExportsEnabled(bool enabled) {
  exportPdf_->setEnabled(enabled);
  exportCsv_->setEnabled(enabled);
}

void ExpensesScreen::showView(const AsyncValue<ExpensesView> &value) {
  shownValue_ = value;
  const bool bn = bengali_;
  const ExpensesFilter current = filter();
  if (value.hasValue() && !value.hasError()) lastView_ = std::make_pair(current, value.value());
  // While the same range reloads or after it failed, what it showed last still stands for the total and the
  // exports; a new range starts from nothing.
  const bool sameRange = lastView_ && lastView_->first == current;
  const ExpensesView shown = sameRange ? lastView_->second : ExpensesView{};
  total_->setText(expenseMoneyText(shown.totalMinor, bn));
  setExportsEnabled(!shown.items.isEmpty());

  clearExpenseLayout(listLayout_);
  // The exports write what the list stands for: after a failure of the same range, its last rows.
  listed_ = shown.items;
  showingTiles_ = false;
  fab_->show();
  if (value.hasError() && !value.isLoading()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Could not load expenses"), QStringLiteral("খরচ লোড করা যায়নি"));
    setup.message = exs::failureText(value.error());
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
    const QPointer<ExpensesScreen> self(this);
    setup.action = [self] {
      if (self) fireAndForget(self->refresh(), QStringLiteral("expenses-refresh"));
    };
    setup.tone = EmptyTone::danger;
    auto *failed = new EmptyState(setup, list_);
    failed->setObjectName(QStringLiteral("expenses-error"));
    listLayout_->addWidget(failed);
    return;
  }
  if (!value.hasValue()) {
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, list_);
    spinner->setObjectName(QStringLiteral("expenses-loading"));
    listLayout_->addWidget(spinner, 0, Qt::AlignHCenter);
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
    auto *empty = new EmptyState(setup, list_);
    empty->setObjectName(QStringLiteral("expenses-empty"));
    listLayout_->addWidget(empty);
    // Only while loaded and empty: the panel's own button stands in for it.
    fab_->setVisible(value.isLoading());
    return;
  }
  showTiles(value.value().items);
}

void ExpensesScreen::showTiles(const QList<Expense> &expenses) {
  clearExpenseLayout(listLayout_);
  listed_ = expenses;
  showingTiles_ = true;
  for (const Expense &expense : expenses) listLayout_->addWidget(tileFor(expense, list_));
}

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

QCoro::Task<void> ExpensesScreen::refresh() {
  ProviderContainer &container = container_;
  const ExpensesFilter current = filter();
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
  if (!self || !bound) co_return;
  (from ? from_ : to_) = *bound;
  updateDates();
  followView();
}

QCoro::Task<void> ExpensesScreen::openAddSheet() {
  const QPointer<ExpensesScreen> self(this);
  ExpenseSheetInputs inputs{std::nullopt, defaults_, custom_};
  const std::optional<bool> saved = co_await openExpenseSheet(this, container_, std::move(inputs));
  if (!self || saved != true) co_return;
  container_.set(expensesRefreshProvider, container_.read(expensesRefreshProvider) + 1);
}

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
  if (!self || !confirmed) co_return;
  try {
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
  container.set(expenseCategoriesRefreshProvider, container.read(expenseCategoriesRefreshProvider) + 1);
  container.set(expensesRefreshProvider, container.read(expensesRefreshProvider) + 1);
}

void ExpensesScreen::exportCsv() {
  const QString csv = expensesCsv(listed_, [this](const Expense &expense) { return labelOf(expense); });
  const CsvExportOutcome outcome = exportCsvFile(csv, QStringLiteral("expenses"), container_.read(clockProvider)->nowMicros());
  const bool bn = bengali_;
  showLicenseNotice(this, csvExportSavedText(outcome, bn));
}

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
  const QString fileName = QStringLiteral("expenses-") + exportStamp(input.nowMicros) + QStringLiteral(".pdf");
  const std::shared_ptr<MediaDialogs> dialogs = container_.read(mediaDialogsProvider);
  bool failed = false;
  try {
    const QByteArray bytes = co_await buildExpensesReportPdf(expensesReportLabels(input), expensesReportRows(input));
    if (bytes.isEmpty()) {
      failed = true;
    } else {
      co_await shareDataFileChecked(*dialogs, bytes, fileName);
    }
  } catch (const std::exception &) {
    failed = true;
  }
  if (!self || !failed) co_return;
  showLicenseNotice(this, trEnBn(bn, QStringLiteral("Could not create the PDF."), QStringLiteral("PDF তৈরি করা যায়নি।")), true);
}

void ExpensesScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5 && total_) {
    fireAndForget(refresh(), QStringLiteral("expenses-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
