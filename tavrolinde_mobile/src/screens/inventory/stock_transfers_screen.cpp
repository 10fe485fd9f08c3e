#include "tavrolinde_mobile/src/screens/inventory/stock_transfers_screen.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/inventory/branch_labels.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_operation_parts.h"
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

const StockTransferStatus kTransferTabStatuses[] = {StockTransferStatus::draft, StockTransferStatus::sent,
                                                    StockTransferStatus::received, StockTransferStatus::cancelled};

QString transferWireStatus(StockTransferStatus status) { return toString(status).section(QChar(u'.'), -1); }

QString emptyTransferTitle(StockTransferStatus status, bool bn) {
  switch (status) {
    case StockTransferStatus::draft: return trEnBn(bn, QStringLiteral("No drafts in progress"), QStringLiteral("কোনো খসড়া চলমান নেই"));
    case StockTransferStatus::sent: return trEnBn(bn, QStringLiteral("No transfers in transit"), QStringLiteral("পরিবহনে কোনো ট্রান্সফার নেই"));
    case StockTransferStatus::received: return trEnBn(bn, QStringLiteral("No received transfers yet"), QStringLiteral("এখনো কোনো গৃহীত ট্রান্সফার নেই"));
    case StockTransferStatus::cancelled: break;
  }
  return trEnBn(bn, QStringLiteral("No cancelled transfers"), QStringLiteral("কোনো বাতিল ট্রান্সফার নেই"));
}

QString emptyTransferMessage(StockTransferStatus status, const QString &branchName, bool bn) {
  if (status != StockTransferStatus::draft) {
    return bn ? QStringLiteral("এখনো কোনো ") + transferWireStatus(status) + QStringLiteral(" ট্রান্সফার নেই।")
              : QStringLiteral("No ") + transferWireStatus(status) + QStringLiteral(" transfers yet.");
  }
  if (branchName.isEmpty()) {
    return trEnBn(bn, QStringLiteral("Tap \"New transfer\" to move stock between branches."),
                  QStringLiteral("শাখাগুলোর মধ্যে স্টক স্থানান্তর করতে \"নতুন ট্রান্সফার\" ট্যাপ করুন।"));
  }
  return bn ? QStringLiteral("\"নতুন ট্রান্সফার\" ট্যাপ করে ") + branchName + QStringLiteral(" থেকে অন্য শাখায় স্টক পাঠান।")
            : QStringLiteral("Tap \"New transfer\" to move stock from ") + branchName + QStringLiteral(" to another branch.");
}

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
  lines->addWidget(stockOpText(stockOpTitle(transfer.transferNo, transfer.localId, bn), kitTextTheme().titleSmall, ColorToken::fg, card, QFont::DemiBold));
  lines->addWidget(stockOpText(formatLocalDateTime(transfer.createdAt, card->locale()), kitTextTheme().bodySmall, ColorToken::fgMuted, card));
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
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("stock-transfers-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("stock-transfers-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
  back->setAutoRaise(true);
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")));
  connect(back, &QToolButton::clicked, this, [this] { popOrGoLater(router_, QStringLiteral("/home/inventory")); });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Stock transfers"), QStringLiteral("স্টক ট্রান্সফার")),
                                        trEnBn(bn, QStringLiteral("Move stock between your branches."), QStringLiteral("আপনার শাখাগুলোর মধ্যে স্টক সরান।")),
                                        {}, back, this);
  outer->addWidget(header);
  tabs_ = new QTabBar(this);
  tabs_->setObjectName(QStringLiteral("stock-transfers-tabs"));
  tabs_->setExpanding(false);
  tabs_->addTab(trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("খসড়া")));
  tabs_->addTab(trEnBn(bn, QStringLiteral("Sent"), QStringLiteral("পাঠানো")));
  tabs_->addTab(trEnBn(bn, QStringLiteral("Received"), QStringLiteral("গৃহীত")));
  tabs_->addTab(trEnBn(bn, QStringLiteral("Cancelled"), QStringLiteral("বাতিল")));
  outer->addWidget(tabs_);
  pages_ = new QStackedWidget(this);
  const QPointer<StockTransfersScreen> self(this);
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
    const auto redraw = [this, tab, status] {
      const bool bengali = isBengaliContext(tab);
      const AsyncValue<QList<StockTransfer>> value = container_.read(stockTransfersProvider(std::optional<StockTransferStatus>(status)));
      if (value.hasError() && !value.isLoading()) {
        tab->showError(value.error());
      } else if (!value.hasValue()) {
        tab->showLoading();
      } else if (value.value().isEmpty()) {
        const std::optional<BranchContext> branch = container_.read(branchContextProvider);
        StockOpEmpty empty;
        empty.title = emptyTransferTitle(status, bengali);
        empty.message = emptyTransferMessage(status, branch && branch->branchName ? branch->branchName->trimmed() : QString(), bengali);
        tab->showEmpty(empty);
      } else {
        const QList<StockTransfer> transfers = value.value();
        tab->showCards([&](QVBoxLayout *column, QWidget *holder) {
          for (const StockTransfer &transfer : transfers) {
            const QString id = transfer.localId;
            column->addWidget(stockTransferCard(transfer, branchPairLabel(holder, container_, transfer.fromBranchId, transfer.toBranchId),
                                                [this, id] { pushLater(router_, stockTransferLocation(id)); }, holder));
          }
        });
      }
    };
    watch(tab, container_, stockTransfersProvider(std::optional<StockTransferStatus>(status)), [redraw](const auto &) { redraw(); });
    watch(tab, container_, branchContextProvider, [redraw](const auto &) { redraw(); });
    watch(tab, container_, branchesListProvider(BranchesQuery{}), [redraw](const auto &) { redraw(); });
    redraws.append(redraw);
    tabPages.append(tab);
  }
  outer->addWidget(pages_, 1);
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
  auto *fab = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, this),
                              trEnBn(bn, QStringLiteral("New transfer"), QStringLiteral("নতুন ট্রান্সফার")), this);
  fab->setObjectName(QStringLiteral("stock-transfers-fab"));
  fab->setProperty("variant", QStringLiteral("filled"));
  fab->setMinimumHeight(48);
  fab->setCursor(Qt::PointingHandCursor);
  connect(fab, &QPushButton::clicked, this, [this] { pushLater(router_, QStringLiteral("/home/inventory/transfers/new")); });
  auto *bottom = new QHBoxLayout;
  bottom->setContentsMargins(16, 8, 16, 16);
  bottom->addStretch(1);
  bottom->addWidget(fab);
  outer->addLayout(bottom);
  // A language switched while the list is open: its texts, tabs and cards turn to it on the tab chosen, from
  // the transfers it holds, nothing asked again.
  watchLocale(this, [this, back, header, fab, redraws, tabPages] {
    const bool now = isBengaliContext(this);
    back->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Stock transfers"), QStringLiteral("স্টক ট্রান্সফার")));
    header->subtitleLabel()->setText(
        trEnBn(now, QStringLiteral("Move stock between your branches."), QStringLiteral("আপনার শাখাগুলোর মধ্যে স্টক সরান।")));
    tabs_->setTabText(0, trEnBn(now, QStringLiteral("Draft"), QStringLiteral("খসড়া")));
    tabs_->setTabText(1, trEnBn(now, QStringLiteral("Sent"), QStringLiteral("পাঠানো")));
    tabs_->setTabText(2, trEnBn(now, QStringLiteral("Received"), QStringLiteral("গৃহীত")));
    tabs_->setTabText(3, trEnBn(now, QStringLiteral("Cancelled"), QStringLiteral("বাতিল")));
    fab->setText(trEnBn(now, QStringLiteral("New transfer"), QStringLiteral("নতুন ট্রান্সফার")));
    for (StockOpStatusTab *tab : tabPages) {
      tab->setErrorTitle(trEnBn(now, QStringLiteral("Could not load transfers"), QStringLiteral("ট্রান্সফার লোড করা যায়নি")));
    }
    for (const std::function<void()> &redraw : redraws) redraw();
  });
}

StockTransferStatus StockTransfersScreen::selectedStatus() const {
  return kTransferTabStatuses[std::max(0, tabs_->currentIndex())];
}

QCoro::Task<void> StockTransfersScreen::refresh() {
  ProviderContainer &container = container_;
  const std::optional<StockTransferStatus> status = selectedStatus();
  container.invalidate(stockTransfersProvider);
  try {
    co_await readFuture(container, stockTransfersProvider(status));
  } catch (...) {
    // The tab shows the error.
  }
}

void StockTransfersScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refresh(), QStringLiteral("stock-transfers-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
