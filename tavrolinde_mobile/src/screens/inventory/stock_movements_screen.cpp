/*
 * Shows a paged ledger of stock movements on one of three stacked pages: a spinner, the rows, or
 * an error or empty state. render() picks the page from loading_, error_ and ledger_, so those are
 * set before it is called. A first-page load raises generation_, and load() and loadMore() compare
 * it after their wait, so an answer overtaken by a newer load is dropped. The chips, F5, the
 * refresh button and "Retry" lead to load(), the list's "Load more" to loadMore(), which updates
 * the rows directly without render().
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_movements_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

StockMovementsScreen::StockMovementsScreen(ProviderContainer &container, Router *router, std::optional<QString> productId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), bn_(isBengaliContext(parent ? parent : this)) {
  setObjectName(QStringLiteral("stock-movements-screen"));
  // A blank id leaves productId_ unset, so the request carries no product instead of an empty one.
  if (productId && !productId->isEmpty()) productId_ = std::move(productId);
  const bool bn = bn_;
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("stock-movements-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  back->setAccessibleName(back->toolTip());
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [this] {
    if (router_ && router_->canPop()) router_->pop();
  });
  refresh_ = new QToolButton(this);
  refresh_->setObjectName(QStringLiteral("stock-movements-refresh"));
  refresh_->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fgMuted, refresh_));
  refresh_->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  refresh_->setAccessibleName(refresh_->toolTip());
  refresh_->setAutoRaise(true);
  connect(refresh_, &QToolButton::clicked, this, [this] { fireAndForget(load(), QStringLiteral("stock-movements-refresh")); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Stock movements"), QStringLiteral("স্টক মুভমেন্ট")),
                                        trEnBn(bn, QStringLiteral("Every receive, sale, adjustment and transfer."),
                                               QStringLiteral("সব গ্রহণ, বিক্রয়, সমন্বয় ও স্থানান্তর।")),
                                        {refresh_}, back, this);
  outer->addWidget(header);
  outer->addWidget(buildChips());

  body_ = new QStackedWidget(this);
  spinnerPage_ = new QWidget(body_);
  auto *spinnerColumn = new QVBoxLayout(spinnerPage_);
  spinnerColumn->addStretch(1);
  auto *spinner = new ButtonSpinner(28, ColorToken::accent, spinnerPage_);
  spinner->setObjectName(QStringLiteral("stock-movements-loading"));
  spinnerColumn->addWidget(spinner, 0, Qt::AlignCenter);
  spinnerColumn->addStretch(1);
  body_->addWidget(spinnerPage_);
  listPage_ = new QScrollArea(body_);
  listPage_->setObjectName(QStringLiteral("stock-movements-scroll"));
  listPage_->setWidgetResizable(true);
  listPage_->setFrameShape(QFrame::NoFrame);
  listPage_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The QPointer turns null once the screen is destroyed, so a tap or "Load more" arriving after
  // that does nothing.
  const QPointer<StockMovementsScreen> self(this);
  rows_ = new MovementRowsView(
      listPage_->viewport(),
      [self](const StockMovement &movement) {
        if (!self) return;
        fireAndForget(showMovementInspector(self, movement, self->bn_, self->branchNames_, self->router_), QStringLiteral("stock-movement-inspector"));
      },
      [self] {
        if (self) fireAndForget(self->loadMore(), QStringLiteral("stock-movements-more"));
      },
      listPage_);
  listPage_->setWidget(rows_);
  // setWidget turns the list's fill on, which would paint the toolkit's light grey between the dark rows: the
  // page's own ground shows through instead.
  rows_->setAutoFillBackground(false);
  listPage_->viewport()->setAutoFillBackground(false);
  body_->addWidget(listPage_);
  outer->addWidget(body_, 1);

  // Branch names can arrive after the movements. Rows on display are set again with them; in the
  // other states the next render() hands them over. The loading_ check matters because ledger_
  // still holds the earlier rows during a reload.
  watch(this, container_, branchesListProvider(BranchesQuery{}), [this](const AsyncValue<BranchesSnapshot> &) {
    readBranchNames();
    if (!loading_ && !error_ && !ledger_.items().isEmpty()) rows_->setRows(&ledger_.items(), branchNames_, bn_);
  });
  // loading_ starts true, so this first render() shows the spinner. It needs the chips, the stack
  // and the rows, which is why it comes after all of them are built.
  readBranchNames();
  render();
  fireAndForget(load(), QStringLiteral("stock-movements-load"));
  // A language switched while the ledger is open: its texts, type chips and rows turn to it on the type
  // chosen, from the movements it holds, nothing asked of the server again.
  watchLocale(this, [this, back, header] {
    if (isBengaliContext(this) == bn_) return;
    // bn_ has to change before the texts below, since they and render() read it.
    bn_ = isBengaliContext(this);
    back->setToolTip(trEnBn(bn_, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    back->setAccessibleName(back->toolTip());
    refresh_->setToolTip(trEnBn(bn_, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    refresh_->setAccessibleName(refresh_->toolTip());
    header->titleLabel()->setText(trEnBn(bn_, QStringLiteral("Stock movements"), QStringLiteral("স্টক মুভমেন্ট")));
    header->subtitleLabel()->setText(trEnBn(bn_, QStringLiteral("Every receive, sale, adjustment and transfer."),
                                            QStringLiteral("সব গ্রহণ, বিক্রয়, সমন্বয় ও স্থানান্তর।")));
    for (const auto &[kind, chip] : chips_) {
      chip->setText(kind ? movementKindLabel(*kind, bn_) : trEnBn(bn_, QStringLiteral("All types"), QStringLiteral("সব ধরন")));
    }
    // Passes the new language to the rows or builds the state page again. During a load the
    // spinner stays, and the render() after the answer uses the new bn_.
    render();
  });
}

QWidget *StockMovementsScreen::buildChips() {
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("stock-movements-type-filter"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setWidgetResizable(true);
  auto *strip = new QWidget(scroll);
  auto *row = new QHBoxLayout(strip);
  row->setContentsMargins(16, 8, 16, 8);
  row->setSpacing(8);
  // The empty entry stands for "no type filter" and comes first; its chip starts selected because
  // type_ starts empty too.
  QList<std::optional<QString>> entries{std::nullopt};
  for (const QString &kind : movementKinds()) entries.append(kind);
  for (const std::optional<QString> &entry : entries) {
    const QString label = entry ? movementKindLabel(*entry, bn_) : trEnBn(bn_, QStringLiteral("All types"), QStringLiteral("সব ধরন"));
    auto *chip = new FilterChip(label, !entry, [this, entry] { selectType(entry); }, strip);
    chip->setObjectName(QStringLiteral("stock-movements-chip-") + entry.value_or(QStringLiteral("all")));
    row->addWidget(chip);
    // Kept with its kind so that renderChips() and the language switch can reach each chip later.
    chips_.append({entry, chip});
  }
  row->addStretch(1);
  scroll->setWidget(strip);
  // As with the list: the strip is not filled, so the chips sit on the page's ground.
  strip->setAutoFillBackground(false);
  scroll->viewport()->setAutoFillBackground(false);
  // Measured only now that the chips are in the row; earlier the size hint would not count them.
  scroll->setFixedHeight(strip->sizeHint().height() + 4);
  return scroll;
}

// Builds the map anew from the branch list. While that list has no value the map stays empty, and
// rows show branch ids. Inactive branches are left out, so their movements show the id as well.
void StockMovementsScreen::readBranchNames() {
  branchNames_.clear();
  const AsyncValue<BranchesSnapshot> list = container_.read(branchesListProvider(BranchesQuery{}));
  if (!list.hasValue()) return;
  for (const Branch &branch : list.value().branches) {
    if (branch.isActive) branchNames_.insert(branch.id, branch.name);
  }
}

void StockMovementsScreen::renderChips() {
  for (const auto &[kind, chip] : chips_) {
    // Compares optionals: two empty ones are equal, so "All types" is lit exactly when no filter
    // is set.
    chip->setSelectedChip(kind == type_);
    chip->setEnabled(!loading_);
  }
}

void StockMovementsScreen::render() {
  const bool bn = bn_;
  refresh_->setEnabled(!loading_);
  renderChips();
  // Loading comes before the other cases: during a reload ledger_ may still hold rows of the
  // earlier filter, and this return keeps them off the screen.
  if (loading_) {
    body_->setCurrentWidget(spinnerPage_);
    return;
  }
  // error_ is checked as well as the rows, because a failed load leaves the old rows in ledger_.
  // Without it, a failed change of type would show the earlier type's movements under the new
  // chip.
  if (!error_ && !ledger_.items().isEmpty()) {
    // The list is handed over by pointer to the member ledger_, which lets loadMore() append to it
    // and then call extendRows() for the new rows alone.
    rows_->setRows(&ledger_.items(), branchNames_, bn);
    rows_->setFooter(hasMore_, loadingMore_);
    body_->setCurrentWidget(listPage_);
    return;
  }
  EmptyState::Setup setup;
  QString key;
  QString actionKey;
  if (error_) {
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Could not load the ledger"), QStringLiteral("লেজার লোড করা যায়নি"));
    setup.message = humanErrorText(ErrorValue(*error_), bn);
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
    setup.action = [this] { fireAndForget(load(), QStringLiteral("stock-movements-retry")); };
    key = QStringLiteral("stock-movements-error");
    actionKey = QStringLiteral("stock-movements-retry");
  } else if (type_) {
    setup.icon = QStringLiteral("funnel");
    setup.title = trEnBn(bn, QStringLiteral("No movements of this type"), QStringLiteral("এই ধরনের কোনো মুভমেন্ট নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Clear the type filter to see all movements."), QStringLiteral("সব মুভমেন্ট দেখতে ফিল্টার মুছুন।"));
    setup.actionLabel = trEnBn(bn, QStringLiteral("Clear filter"), QStringLiteral("ফিল্টার মুছুন"));
    // Clears the kind only; a product given by the route still narrows the ledger.
    setup.action = [this] { selectType(std::nullopt); };
    key = QStringLiteral("stock-movements-empty");
    actionKey = QStringLiteral("stock-movements-clear-filter");
  } else {
    setup.icon = QStringLiteral("arrow-left-right");
    setup.title = trEnBn(bn, QStringLiteral("No stock movements"), QStringLiteral("কোনো মুভমেন্ট নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Receiving, sales, adjustments and transfers appear here as they happen."),
                           QStringLiteral("স্টক গ্রহণ, বিক্রয়, সমন্বয় বা স্থানান্তর হলে এখানে দেখা যাবে।"));
    key = QStringLiteral("stock-movements-empty");
  }
  auto *page = new QWidget(body_);
  auto *column = new QVBoxLayout(page);
  column->setContentsMargins(24, 24, 24, 24);
  auto *empty = new EmptyState(setup, page);
  empty->setObjectName(key);
  // The plain empty state sets no action, hence the null check.
  if (empty->actionButton()) empty->actionButton()->setObjectName(actionKey);
  column->addStretch(1);
  column->addWidget(empty);
  column->addStretch(2);
  if (statePage_) {
    body_->removeWidget(statePage_);
    // Deleted later, not at once: "Retry" without read access runs load() and render() inside the
    // click of a button on this very page.
    statePage_->deleteLater();
  }
  statePage_ = page;
  body_->addWidget(statePage_);
  body_->setCurrentWidget(statePage_);
}

// The part before co_await runs at once in the caller, so the spinner is up before the call
// returns.
QCoro::Task<void> StockMovementsScreen::load() {
  const QPointer<StockMovementsScreen> self(this);
  const bool canRead = canReadStockMovements(container_);
  // Raised before the access check returns, so an answer still on its way is dropped in that case
  // too.
  const quint64 generation = ++generation_;
  loading_ = true;
  // A further page still waiting will return at its generation check without clearing this flag.
  // If it were not cleared here, "Load more" would stay blocked after the reload.
  loadingMore_ = false;
  error_.reset();
  page_ = 1;
  if (!canRead) {
    loading_ = false;
    ledger_.replace({});
    hasMore_ = false;
    render();
    co_return;
  }
  render();
  const std::optional<Result<StockMovementsPage, AuthApiError>> answer = co_await readStockMovementsPage(container_, 1, productId_, type_);
  // self is tested first, since no member may be touched once the screen is gone. With loads 4 and
  // 5 both waiting, the answer to 4 ends here and leaves loading_ true until 5 answers.
  if (!self || generation != self->generation_) co_return;
  loading_ = false;
  if (!answer) {
    // No answer at all counts as an empty ledger, not as an error.
    ledger_.replace({});
    hasMore_ = false;
  } else if (answer->isErr()) {
    // The old rows stay in ledger_ but render() hides them behind the error; the next successful
    // load replaces them.
    error_ = answer->error();
  } else {
    ledger_.replace(answer->value().items);
    hasMore_ = answer->value().hasMore;
  }
  render();
}

QCoro::Task<void> StockMovementsScreen::loadMore() {
  // One further page at a time: a second press during the wait ends here, so the same page is not
  // asked for twice.
  if (loadingMore_ || !hasMore_) co_return;
  if (!canReadStockMovements(container_)) co_return;
  const QPointer<StockMovementsScreen> self(this);
  const quint64 generation = generation_;
  // page_ moves on only after success. From page_ 1 this asks for 2; if that fails, page_ is still
  // 1 and the next press asks for 2 again.
  const int next = page_ + 1;
  loadingMore_ = true;
  rows_->setFooter(hasMore_, loadingMore_);
  const std::optional<Result<StockMovementsPage, AuthApiError>> answer = co_await readStockMovementsPage(container_, next, productId_, type_);
  // A first-page load started meanwhile (another chip, the refresh, "Retry"): this page belongs to the list
  // that was replaced, so it changes nothing.
  if (!self || generation != self->generation_) co_return;
  loadingMore_ = false;
  if (answer && answer->isOk()) {
    // Ids already loaded are skipped. If 3 new movements had pushed the list down since page 1 was
    // read, page 2 would begin with 3 rows already shown.
    ledger_.append(answer->value().items);
    hasMore_ = answer->value().hasMore;
    page_ = next;
    rows_->extendRows();
  }
  // Runs after a failure too, so the footer leaves its loading state and the rows stay as they
  // were.
  rows_->setFooter(hasMore_, loadingMore_);
}

void StockMovementsScreen::selectType(std::optional<QString> kind) {
  if (kind == type_) {
    // Sets the chips back to type_, so a click on the current one leaves it lit.
    renderChips();
    return;
  }
  // Set before load(), which sends type_ with its request.
  type_ = std::move(kind);
  fireAndForget(load(), QStringLiteral("stock-movements-filter"));
}

void StockMovementsScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    if (!loading_) fireAndForget(load(), QStringLiteral("stock-movements-refresh"));
    // F5 counts as handled even during a load, when it starts nothing.
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
