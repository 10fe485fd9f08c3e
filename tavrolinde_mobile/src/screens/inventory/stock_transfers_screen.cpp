/*
 * Shows the branch transfers in one tab per status, inside the frame that the base list screen
 * provides. The constructor starts the frame, adds a page for each status, finishes the frame and
 * then starts a pull from the server. A page draws itself from its provider's current value as an
 * error, a loading state, an empty message or cards, and does so again when its list, the branch
 * in use, the branch names or the language change. A refresh pulls from the server first and
 * reloads the lists afterwards, so that the reload can include what came in.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_transfers_screen_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/inventory/branch_labels.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts_p.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace tavro {

namespace {

// The order ties three things together: the tab labels in the constructor, the pages added in its
// loop, and the index read by selectedStatus(). Tab 2 is "Received" because received stands third
// here; a status added or moved needs the same change in texts.tabs.
const StockTransferStatus kTransferTabStatuses[] = {StockTransferStatus::draft, StockTransferStatus::sent,
                                                    StockTransferStatus::received, StockTransferStatus::cancelled};

// Keeps what follows the last dot: a text ending in ".draft" gives "draft", and one without a dot
// comes through whole. The result goes into object names as well as messages, so changing it
// renames the tabs for whoever looks them up.
QString transferWireStatus(StockTransferStatus status) { return toString(status).section(QChar(u'.'), -1); }

// Cancelled leaves the switch and shares the closing return. There is no default label, which lets
// a compiler warn when a new status has no case.
QString emptyTransferTitle(StockTransferStatus status, bool bn) {
  switch (status) {
    case StockTransferStatus::draft: return trEnBn(bn, QStringLiteral("No drafts in progress"), QStringLiteral("কোনো খসড়া চলমান নেই"));
    case StockTransferStatus::sent: return trEnBn(bn, QStringLiteral("No transfers in transit"), QStringLiteral("পরিবহনে কোনো ট্রান্সফার নেই"));
    case StockTransferStatus::received: return trEnBn(bn, QStringLiteral("No received transfers yet"), QStringLiteral("এখনো কোনো গৃহীত ট্রান্সফার নেই"));
    case StockTransferStatus::cancelled: break;
  }
  return trEnBn(bn, QStringLiteral("No cancelled transfers"), QStringLiteral("কোনো বাতিল ট্রান্সফার নেই"));
}

// Just the draft tab uses the branch name, since it invites the user to start a transfer from
// there. The others build the sentence from the status word: sent gives "No sent transfers yet."
QString emptyTransferMessage(StockTransferStatus status, const QString &branchName, bool bn) {
  if (status != StockTransferStatus::draft) {
    return bn ? QStringLiteral("এখনো কোনো ") + transferWireStatus(status) + QStringLiteral(" ট্রান্সফার নেই।")
              : QStringLiteral("No ") + transferWireStatus(status) + QStringLiteral(" transfers yet.");
  }
  // With no branch name to put in, the sentence speaks of branches in general instead of leaving a
  // gap.
  if (branchName.isEmpty()) {
    return trEnBn(bn, QStringLiteral("Tap \"New transfer\" to move stock between branches."),
                  QStringLiteral("শাখাগুলোর মধ্যে স্টক স্থানান্তর করতে \"নতুন ট্রান্সফার\" ট্যাপ করুন।"));
  }
  return bn ? QStringLiteral("\"নতুন ট্রান্সফার\" ট্যাপ করে ") + branchName + QStringLiteral(" থেকে অন্য শাখায় স্টক পাঠান।")
            : QStringLiteral("Tap \"New transfer\" to move stock from ") + branchName + QStringLiteral(" to another branch.");
}

// Builds one card under `parent`, which also decides the language. The branch text arrives ready
// made, so the card reads no provider and has to be rebuilt when a branch name changes. The object
// names carry the local id, which keeps them distinct between cards.
QWidget *stockTransferCard(const StockTransfer &transfer, const QString &branches, std::function<void()> onOpen, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  auto *card = new StockOpCard(std::move(onOpen), parent);
  card->setObjectName(QStringLiteral("stock-transfer-card-") + transfer.localId);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 10, 14, 10);
  column->setSpacing(6);
  auto *row = new QHBoxLayout;
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  lines->addWidget(stockOpText(stockTransferTitle(transfer.transferNo, transfer.status, bn), kitTextTheme().titleSmall, ColorToken::fg, card, QFont::DemiBold));
  lines->addWidget(stockOpText(formatDhakaDateTime(transfer.createdAt, card->locale()), kitTextTheme().bodySmall, ColorToken::fgMuted, card));
  // The stretch gives the spare width to the title and date, leaving the status pill at its own
  // size in the top corner.
  row->addLayout(lines, 1);
  row->addWidget(stockTransferStatusPill(transfer.status, card), 0, Qt::AlignTop);
  column->addLayout(row);
  auto *branchRow = new QHBoxLayout;
  branchRow->setSpacing(6);
  auto *icon = new QLabel(card);
  icon->setPixmap(themedIcon(QStringLiteral("shop"), ColorToken::fgMuted, card).pixmap(16, 16));
  branchRow->addWidget(icon);
  QLabel *label = stockOpText(branches, kitTextTheme().bodySmall, ColorToken::fg, card);
  label->setObjectName(QStringLiteral("stock-transfer-card-branches-") + transfer.localId);
  branchRow->addWidget(label, 1);
  column->addLayout(branchRow);
  return card;
}

}  // namespace

StockTransfersScreen::StockTransfersScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : StockOpListScreen(container, router, parent) {
  setObjectName(QStringLiteral("stock-transfers-screen"));
  // A screen may be made without a parent, in which case its own context decides the language.
  const bool bn = isBengaliContext(parent ? parent : this);
  StockOpListTexts texts;
  texts.keyPrefix = QStringLiteral("stock-transfers");
  texts.back = true;
  texts.title = {QStringLiteral("Stock transfers"), QStringLiteral("স্টক ট্রান্সফার")};
  texts.subtitle = StockOpWords{QStringLiteral("Move stock between your branches."), QStringLiteral("আপনার শাখাগুলোর মধ্যে স্টক সরান।")};
  texts.tabs = {{QStringLiteral("Draft"), QStringLiteral("খসড়া")},
                {QStringLiteral("Sent"), QStringLiteral("পাঠানো")},
                {QStringLiteral("Received"), QStringLiteral("গৃহীত")},
                {QStringLiteral("Cancelled"), QStringLiteral("বাতিল")}};
  texts.expandingTabs = false;
  texts.boldTabs = StockOpListTexts::BoldTabs::all;
  texts.fab = {QStringLiteral("New transfer"), QStringLiteral("নতুন ট্রান্সফার")};
  // Has to come before the loop below, which puts its pages into pages_. The texts are moved out
  // here and are not to be read afterwards.
  beginFrame(std::move(texts), bn);
  const QPointer<StockTransfersScreen> self(this);
  // The guarded pointer turns null when the screen is destroyed, so a retry that runs late does
  // nothing.
  const auto refreshAction = [self] {
    if (self) fireAndForget(self->refresh(), QStringLiteral("stock-transfers-refresh"));
  };
  QList<std::function<void()>> redraws;
  QList<StockOpStatusTab *> tabPages;
  for (StockTransferStatus status : kTransferTabStatuses) {
    const QString key = QStringLiteral("stock-transfers-tab-") + transferWireStatus(status);
    auto *tab = new StockOpStatusTab(key, trEnBn(bn, QStringLiteral("Could not load transfers"), QStringLiteral("ট্রান্সফার লোড করা যায়নি")),
                                     refreshAction, pages_);
    tab->setObjectName(key);
    pages_->addWidget(tab);
    // Reads the provider afresh on each call, so the watches and the language switch can share it
    // without passing a value along.
    const auto redraw = [this, tab, status] {
      const bool bengali = isBengaliContext(tab);
      const AsyncValue<QList<StockTransfer>> value = container_.read(stockTransfersProvider(std::optional<StockTransferStatus>(status)));
      // An error counts once no load is running. During a retry the later cases apply: cards
      // already held stay visible, and a tab without a value shows loading.
      if (value.hasError() && !value.isLoading()) {
        tab->showError(value.error());
      } else if (!value.hasValue()) {
        tab->showLoading();
      } else if (value.value().isEmpty()) {
        // The branch is needed just for the empty message; a missing branch or name becomes an
        // empty string, which selects the general wording.
        const std::optional<BranchContext> branch = container_.read(branchContextProvider);
        StockOpEmpty empty;
        empty.title = emptyTransferTitle(status, bengali);
        empty.message = emptyTransferMessage(status, branch && branch->branchName ? branch->branchName->trimmed() : QString(), bengali);
        tab->showEmpty(empty);
      } else {
        const QList<StockTransfer> transfers = value.value();
        // The builder captures by reference, so it is good only while this showCards call runs.
        tab->showCards([&](QVBoxLayout *column, QWidget *holder) {
          for (const StockTransfer &transfer : transfers) {
            // The tap comes long after this loop, so the callback keeps a copy of the id and not
            // the loop's reference.
            const QString id = transfer.localId;
            column->addWidget(stockTransferCard(transfer, branchPairLabel(holder, container_, transfer.fromBranchId, transfer.toBranchId),
                                                [this, id] { pushLater(router_, stockTransferLocation(id)); }, holder));
          }
        });
      }
    };
    // Three sources can change a tab: its own list, the branch named in the empty message, and the
    // branches whose names stand on the cards. The watched value is ignored because redraw reads
    // for itself.
    watch(tab, container_, stockTransfersProvider(std::optional<StockTransferStatus>(status)), [redraw](const auto &) { redraw(); });
    watch(tab, container_, branchContextProvider, [redraw](const auto &) { redraw(); });
    watch(tab, container_, branchesListProvider(BranchesQuery{}), [redraw](const auto &) { redraw(); });
    redraws.append(redraw);
    tabPages.append(tab);
  }
  // A language switched while the list is open: its cards turn to it on the tab chosen, from the transfers it
  // holds, nothing asked again.
  finishFrame(bn, [this] { pushLater(router_, QStringLiteral("/home/inventory/transfers/new")); }, [redraws, tabPages](bool now) {
    // The error titles were fixed in the language of construction, so they are replaced before the
    // pages are drawn again.
    for (StockOpStatusTab *tab : tabPages) {
      tab->setErrorTitle(trEnBn(now, QStringLiteral("Could not load transfers"), QStringLiteral("ট্রান্সফার লোড করা যায়নি")));
    }
    for (const std::function<void()> &redraw : redraws) redraw();
  });
  // What the server holds of this branch's transfers comes in when the list opens: one sent here from
  // another branch's device can be received on this one.
  fireAndForget(pullFromServer(container_), QStringLiteral("stock-transfers-pull"));
}

// Static, with the container passed in, so that nothing here touches the screen after the wait;
// the screen may be closed while the pull runs.
QCoro::Task<void> StockTransfersScreen::pullFromServer(ProviderContainer &container) {
  // A failed pull leaves the device's own list: its transfers are on it whatever the network does.
  co_await container.read(stockTransferActionsControllerProvider)->pullFromServer();
}

StockTransferStatus StockTransfersScreen::selectedStatus() const {
  // A tab bar without a current tab reports -1, which is raised to 0 and so means draft. There is
  // no upper check: the bar may not hold more tabs than the table has entries.
  return kTransferTabStatuses[std::max(0, tabs_->currentIndex())];
}

QCoro::Task<void> StockTransfersScreen::refresh() {
  const QPointer<StockTransfersScreen> self(this);
  // The container and the status are taken before the wait. The tab chosen when the refresh began
  // is thus the one passed on, even if the user changes tabs during the pull.
  ProviderContainer &container = container_;
  const std::optional<StockTransferStatus> shown(selectedStatus());
  co_await pullFromServer(container);
  // The screen can be destroyed during the pull; the reload is then skipped.
  if (!self) co_return;
  co_await reloadLists(container, stockTransfersProvider, shown);
}

}  // namespace tavro
