/*
 * Runs a modal pick list fed by a watched provider. showPoPickSheet opens the sheet, and a clicked
 * row ends it by passing its order to route_.close. Each provider state goes through showState,
 * which puts a spinner, an error with a retry or freshly built rows into the one slot list_.
 * Typing in the search field goes through applyFilter, which shows or hides those rows without
 * rebuilding them. empty_ links the two paths: it is null while no rows are in the slot.
 */
#include "tavrolinde_mobile/src/widgets/po_pick_sheet.h"

#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace tavro {

// Serves both steps of the list: showState calls it with an empty needle to choose which orders
// get a row, applyFilter with the typed one to choose which rows show.
bool poPickMatches(const PurchaseOrderSummaryDto &order, const QString &needle) {
  if (!isPoReceivable(order.status) || isMockFallbackId(order.id)) return false;
  if (needle.isEmpty()) return true;
  return order.poNo.toLower().contains(needle) || order.supplierName.toLower().contains(needle);
}

namespace po_pick_detail {

// Both watch and the retry's invalidate use this one query, so the retry reloads the very list the
// sheet is watching.
const PurchaseOrdersQuery kOrders{};

class PoPickSheet final : public PickSheetBody {
 public:
  PoPickSheet(ModalRoute<PurchaseOrderSummaryDto> &route, DraggableSheetController *scroll,
              ProviderContainer &container, bool bengali)
      : PickSheetBody(QStringLiteral("po-pick-sheet"), scroll == nullptr),
        route_(route),
        container_(container),
        bengali_(bengali) {
    QVBoxLayout *layout = makeColumn(scroll, 8);
    QWidget *column = layout->parentWidget();
    layout->addWidget(entryText(say(QStringLiteral("Pick a purchase order"), QStringLiteral("ক্রয় অর্ডার বাছাই করুন")),
                                kitTextTheme().titleLarge, ColorToken::fg, QStringLiteral("po-pick-title"), column));
    layout->addWidget(entryText(say(QStringLiteral("Only sent / partially-received orders are shown."),
                                   QStringLiteral("শুধু পাঠানো / আংশিক গৃহীত অর্ডার দেখানো হয়েছে।")),
                                kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("po-pick-subtitle"), column));
    layout->addSpacing(4);
    search_ = entrySearchField(QStringLiteral("po-pick-search"),
                               say(QStringLiteral("Search by PO number or supplier"),
                                  QStringLiteral("পিও নম্বর বা সরবরাহকারী দিয়ে খুঁজুন")),
                               column);
    layout->addWidget(search_);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString &text) {
      // Normalised here because poPickMatches lower-cases the order's side only: " PO-12 " becomes
      // "po-12", which is found in "PO-1207" once that is lower-cased.
      needle_ = trimText(text).toLower();
      applyFilter();
    });
    auto *divider = new QFrame(column);
    divider->setFixedHeight(1);
    bindStyleSheet(divider, [](const ViraroziColors &colors) {
      return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
    });
    layout->addSpacing(4);
    layout->addWidget(divider);
    auto *listHost = new QVBoxLayout;
    listHost->setContentsMargins(0, 0, 0, 0);
    listHost->setSpacing(0);
    layout->addLayout(listHost);
    list_ = PickSheetSlot(listHost);
    layout->addStretch(1);
    list_.replace(pickSheetSpinner(QStringLiteral("po-pick-loading")));
    watch(this, container_, purchaseOrdersListProvider(kOrders),
          [this](const AsyncValue<PurchasingListSnapshot<PurchaseOrderSummaryDto>> &state) { showState(state); });
    // Focus waits for the next turn of the event loop, since the sheet is still being constructed
    // and not yet handed to the modal. The guarded pointer covers a field that is gone by then.
    QTimer::singleShot(0, search_, [field = QPointer<QLineEdit>(search_)] {
      if (field) field->setFocus(Qt::OtherFocusReason);
    });
  }

 private:
  QString say(const QString &en, const QString &bn) const { return trEnBn(bengali_, en, bn); }

  void showState(const AsyncValue<PurchasingListSnapshot<PurchaseOrderSummaryDto>> &state) {
    // hasValue is tested first, so value() is not read when there is none. Sample data counts as
    // unusable just like a failed load.
    const bool unusable = !state.hasValue() || state.hasError() || state.value().failed || state.value().isMock;
    // A reload keeps the rows it had on show until its answer comes.
    if (state.isLoading() && !unusable) return;
    // Must precede the list_.replace calls: rows_ and empty_ hold raw pointers into the widget
    // about to go, and with empty_ null a search typed during a spinner or an error makes
    // applyFilter return at once.
    rows_.clear();  // their widgets go with the list shown now
    empty_ = nullptr;
    // Loading with nothing usable to keep, as on a first load or a retry after an error.
    if (state.isLoading()) {
      list_.replace(pickSheetSpinner(QStringLiteral("po-pick-loading")));
      return;
    }
    if (unusable) {
      list_.replace(pickSheetMessage(say(QStringLiteral("Could not load the list."), QStringLiteral("তালিকা লোড করা যায়নি।")),
                                   QStringLiteral("po-pick-error"), bengali_, QStringLiteral("po-pick-retry"),
                                   [this] { container_.invalidate(purchaseOrdersListProvider(kOrders)); }));
      return;
    }
    // Rows are made once per list; a search only shows and hides them.
    auto *rows = new QWidget;
    rows->setObjectName(QStringLiteral("po-pick-list"));
    auto *layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MoneyFormatOptions money;
    // Goes with the cut to whole taka below: a total of 129999 minor units loses its 99 and is
    // formatted from 129900, so it reads 1299 taka and not 1300.
    money.showDecimal = false;
    for (const PurchaseOrderSummaryDto &order : state.value().items) {
      if (!poPickMatches(order, QString())) continue;
      QString second = order.supplierName;
      if (order.status == QLatin1String("partially_received")) {
        second += QStringLiteral(" · ") + say(QStringLiteral("Partially received"), QStringLiteral("আংশিক গৃহীত"));
      }
      // Whole taka: the paisa of a total are dropped, not rounded up into a taka the order does not cost.
      const QString total = Money(order.totalMinor - order.totalMinor % 100).format(money);
      auto *row = new PickSheetRow(QStringLiteral("po-pick-") + order.id,
                                   {QStringLiteral("receipt"), order.poNo, second, total}, rows);
      // The order is captured by copy, because the click comes long after this call and its state
      // have ended.
      connect(row, &QAbstractButton::clicked, this, [this, order] { route_.close(order); });
      layout->addWidget(row);
      rows_.push_back({order, row});
    }
    empty_ = entryText(say(QStringLiteral("No receivable purchase orders found."),
                          QStringLiteral("গ্রহণযোগ্য কোনো ক্রয় অর্ডার পাওয়া যায়নি।")),
                       kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("po-pick-empty"), rows);
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setContentsMargins(16, 24, 16, 24);
    layout->addWidget(empty_);
    list_.replace(rows);
    // Applies a search that was typed before these rows existed or kept across a reload.
    applyFilter();
  }

  void applyFilter() {
    if (!empty_) return;
    bool any = false;
    for (const auto &[order, row] : rows_) {
      const bool shown = poPickMatches(order, needle_);
      row->setVisible(shown);
      any |= shown;
    }
    empty_->setVisible(!any);
  }

  // Both references are used after construction, by row clicks and by the retry, so the route and
  // the container must outlive the sheet.
  ModalRoute<PurchaseOrderSummaryDto> &route_;
  ProviderContainer &container_;
  bool bengali_;
  QString needle_;
  QLineEdit *search_ = nullptr;
  PickSheetSlot list_{nullptr};
  std::vector<std::pair<PurchaseOrderSummaryDto, QWidget *>> rows_;
  QLabel *empty_ = nullptr;
};

}  // namespace po_pick_detail

// Not a coroutine itself: the locale is read during the call, before the returned task is awaited.
QCoro::Task<std::optional<PurchaseOrderSummaryDto>> showPoPickSheet(QWidget *context, ProviderContainer &container) {
  const bool bengali = isBengaliContext(context);
  return showAdaptiveDraggableSheet<PurchaseOrderSummaryDto>(
      context,
      [&container, bengali](ModalRoute<PurchaseOrderSummaryDto> &route, DraggableSheetController *scroll) -> QWidget * {
        return new po_pick_detail::PoPickSheet(route, scroll, container, bengali);
      });
}

}  // namespace tavro
