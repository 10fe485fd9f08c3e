/*
 * Draws the stored batch receipts as three status tabs of tappable cards, and supplies the title,
 * status pill, supplier line and route that describe one receipt. Each tab watches its own
 * receipts, the supplier list and the language, and rebuilds its whole content through one show()
 * when any of them changes. A tapped card passes the receipt's local id up through callbacks to
 * the screen, which pushes the receipt's route. Retry goes the same way up to refresh(), which
 * reloads the list of the selected tab. The order of the status array ties tab captions, pages and
 * selectedStatus() together.
 */
#include "tavrolinde_mobile/src/screens/inventory/batch_receipts_screen_p.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/stock_takes_state.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace {

// The order is a contract: the constructor adds one page per entry, the captions in texts.tabs are
// listed in the same order, and selectedStatus() uses the tab index as an index here. With the
// second tab selected, index 1 gives finalized. Change all three places together.
const BatchReceiptStatus kReceiptTabStatuses[] = {BatchReceiptStatus::draft, BatchReceiptStatus::finalized,
                                                  BatchReceiptStatus::cancelled};

QLabel *receiptText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                    std::optional<int> weight = std::nullopt) {
  return plainTextLabel(text, style, tone, parent, weight);
}

// One receipt as a tappable panel: title, creation time, a supplier line when there is one, and
// the status pill at the right. It keeps no receipt, only the open callback; a change is shown by
// the tab building new cards.
class BatchReceiptCard final : public TonePanel {
 public:
  BatchReceiptCard(const BatchReceipt &receipt, const std::optional<QString> &supplierLine, std::function<void()> onOpen, QWidget *parent)
      : TonePanel(ColorToken::surface, ColorToken::border, 12, parent), onOpen_(std::move(onOpen)) {
    // A screen reader hears a button named by the receipt, that opens it as a tap does.
    announceAsButton(this, [this] {
      if (onOpen_) onOpen_();
    });
    setObjectName(QStringLiteral("batch-receipt-card-") + receipt.localId);
    setCursor(Qt::PointingHandCursor);
    const bool bn = isBengaliContext(parent);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 14, 10);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(receiptText(batchReceiptTitle(receipt, bn), kitTextTheme().titleSmall, ColorToken::fg, this, QFont::DemiBold));
    lines->addWidget(receiptText(formatDhakaDateTime(receipt.createdAt, locale()), kitTextTheme().bodySmall, ColorToken::fgMuted, this));
    if (supplierLine) lines->addWidget(receiptText(*supplierLine, kitTextTheme().bodySmall, ColorToken::fgMuted, this));
    row->addLayout(lines, 1);
    row->addWidget(batchReceiptStatusPill(receipt.status, this), 0, Qt::AlignVCenter);
  }

 protected:
  // Opens on release rather than on press, and only when the left button is let go inside the
  // card, so a press that is dragged off the card opens nothing. The base class handles the event
  // first.
  void mouseReleaseEvent(QMouseEvent *event) override {
    TonePanel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onOpen_) onOpen_();
  }

 private:
  std::function<void()> onOpen_;
};

// One status's list: loading, failed (with Retry), empty, or the cards.
class BatchReceiptStatusTab final : public QScrollArea {
 public:
  // The three watches below all end in show(). The supplier and language watches carry no
  // receipts, so they read the current receipts from the container again. The container is held by
  // reference and must outlive the tab.
  BatchReceiptStatusTab(ProviderContainer &container, BatchReceiptStatus status, std::function<void()> onRefresh,
                        std::function<void(const QString &)> onOpen, QWidget *parent)
      : QScrollArea(parent), container_(container), status_(status), onRefresh_(std::move(onRefresh)), onOpen_(std::move(onOpen)) {
    setObjectName(QStringLiteral("batch-receipts-tab-%1").arg(int(status)));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    watch(this, container, batchReceiptsProvider(std::optional<BatchReceiptStatus>(status)),
          [this](const AsyncValue<QList<BatchReceipt>> &value) { show(value); });
    // The suppliers' names come with their list, which may answer after the receipts.
    watch(this, container, suppliersListProvider(SuppliersQuery{}), [this, &container, status](const auto &) {
      show(container.read(batchReceiptsProvider(std::optional<BatchReceiptStatus>(status))));
    });
    // A language switched while the tab is open: the receipts it holds are drawn again in it.
    watchLocale(this, [this, &container, status] { show(container.read(batchReceiptsProvider(std::optional<BatchReceiptStatus>(status)))); });
  }

 private:
  // Builds a complete new content widget for the given state and swaps it in at the end, so no
  // card is ever updated in place. The language is asked for on each call, which is what makes a
  // redraw after a language switch show the new texts.
  void show(const AsyncValue<QList<BatchReceipt>> &value) {
    const bool bn = isBengaliContext(this);
    auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, this);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(16, 12, 16, 88);
    column->setSpacing(8);
    // The order of the branches decides what a reload looks like. A settled error wins even if the
    // value still holds an older list. While a reload runs after an error, this branch is skipped:
    // a held list is drawn again, and without one the spinner shows.
    if (value.hasError() && !value.isLoading()) {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("exclamation-triangle");
      setup.title = trEnBn(bn, QStringLiteral("Could not load receipts"), QStringLiteral("রসিদ লোড করা যায়নি"));
      QString message;
      try {
        // The error is held as an exception pointer, so it has to be thrown again to reach its
        // text. Anything not derived from std::exception has no what(), and gets the wording for
        // an empty error value.
        std::rethrow_exception(value.error());
      } catch (const std::exception &error) {
        message = humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn);
      } catch (...) {
        message = humanErrorText(ErrorValue(), bn);
      }
      setup.message = message;
      setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
      setup.action = onRefresh_;
      setup.tone = EmptyTone::danger;
      auto *empty = new EmptyState(setup, holder);
      empty->setObjectName(QStringLiteral("batch-receipts-error"));
      column->addWidget(empty, 1);
    } else if (!value.hasValue()) {
      column->addStretch(1);
      column->addWidget(new ButtonSpinner(28, ColorToken::accent, holder), 0, Qt::AlignCenter);
      column->addStretch(1);
    } else if (value.value().isEmpty()) {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("inbox");
      switch (status_) {
        case BatchReceiptStatus::draft:
          setup.title = trEnBn(bn, QStringLiteral("No drafts in progress"), QStringLiteral("চলমান কোনো খসড়া নেই"));
          setup.message = trEnBn(bn, QStringLiteral("Tap \"Receive batches\" to log new stock."),
                                 QStringLiteral("নতুন স্টক লিখতে \"ব্যাচ গ্রহণ\" চাপুন।"));
          break;
        case BatchReceiptStatus::finalized:
          setup.title = trEnBn(bn, QStringLiteral("No finalized receipts yet"), QStringLiteral("এখনও কোনো চূড়ান্ত রসিদ নেই"));
          setup.message = trEnBn(bn, QStringLiteral("No finalized receipts yet."), QStringLiteral("এখনও কোনো চূড়ান্ত রসিদ নেই।"));
          break;
        case BatchReceiptStatus::cancelled:
          setup.title = trEnBn(bn, QStringLiteral("No cancelled receipts"), QStringLiteral("বাতিল কোনো রসিদ নেই"));
          setup.message = trEnBn(bn, QStringLiteral("No cancelled receipts yet."), QStringLiteral("এখনও কোনো বাতিল রসিদ নেই।"));
          break;
      }
      auto *empty = new EmptyState(setup, holder);
      empty->setObjectName(QStringLiteral("batch-receipts-empty"));
      // Gives the empty state most of the window's height so that it does not cling to the top: in
      // a window 800 pixels high it is at least 480.
      empty->setMinimumHeight(int(window()->height() * 0.6));
      column->addWidget(empty);
      column->addStretch(1);
    } else {
      for (const BatchReceipt &receipt : value.value()) {
        // The id is copied into the callback because the receipt is a reference into the list
        // being shown, while the card can be tapped long after this call has returned.
        const QString id = receipt.localId;
        column->addWidget(new BatchReceiptCard(receipt, batchReceiptSupplierLine(container_, receipt, bn), [this, id] { onOpen_(id); }, holder));
      }
      column->addStretch(1);
    }
    // The old content is taken out before the new one is set, because QScrollArea::setWidget()
    // deletes the widget it replaces at once. A redraw may be started from a button inside that
    // content, such as Retry, so its deletion waits for the event loop.
    QWidget *old = takeWidget();
    if (old) old->deleteLater();
    setWidget(holder);
  }

  ProviderContainer &container_;
  BatchReceiptStatus status_;
  std::function<void()> onRefresh_;
  std::function<void(const QString &)> onOpen_;
};

}  // namespace

// Looks the supplier up by id in the list the container holds now. No line is given while the list
// is loading without a value, has failed, or consists of sample rows, so callers must be ready to
// ask again when it changes.
std::optional<QString> batchReceiptSupplierLine(ProviderContainer &container, const BatchReceipt &receipt, bool bn) {
  if (!receipt.supplierId) return std::nullopt;
  const AsyncValue<PurchasingListSnapshot<SupplierDto>> suppliers = container.read(suppliersListProvider(SuppliersQuery{}));
  // The sample rows shown while the server is away name no supplier of this shop.
  if (!suppliers.hasValue() || suppliers.hasError() || suppliers.value().isMock) return std::nullopt;
  for (const SupplierDto &supplier : suppliers.value().items) {
    // A supplier with the right id but a blank name is passed over too, so the card never shows
    // "Supplier: " with nothing behind it.
    if (supplier.id != *receipt.supplierId || supplier.name.trimmed().isEmpty()) continue;
    return trEnBn(bn, QStringLiteral("Supplier: %1"), QStringLiteral("সরবরাহকারী: %1")).arg(supplier.name.trimmed());
  }
  return std::nullopt;
}

// The server's number wins in every status, so a cancelled receipt that has one is titled by the
// number. An empty number counts as none. A finalized receipt without a number falls out of the
// switch to the "not sent yet" text.
QString batchReceiptTitle(const BatchReceipt &receipt, bool bn) {
  if (receipt.receiptNo && !receipt.receiptNo->isEmpty()) return *receipt.receiptNo;
  // The device's own id means nothing to staff: a receipt without the server's number is named by what it is.
  switch (receipt.status) {
    case BatchReceiptStatus::draft:
      return trEnBn(bn, QStringLiteral("Draft receipt"), QStringLiteral("খসড়া রসিদ"));
    case BatchReceiptStatus::cancelled:
      return trEnBn(bn, QStringLiteral("Cancelled receipt"), QStringLiteral("বাতিল রসিদ"));
    case BatchReceiptStatus::finalized:
      break;
  }
  return trEnBn(bn, QStringLiteral("Batch receipt (not sent yet)"), QStringLiteral("ব্যাচ রসিদ (এখনও পাঠানো হয়নি)"));
}

QLabel *batchReceiptStatusPill(BatchReceiptStatus status, QWidget *parent) {
  const bool bn = isBengaliContext(parent);
  QString text;
  // These muted defaults are the cancelled look; that case sets only the text.
  ColorToken fg = ColorToken::fgMuted;
  ColorToken bg = ColorToken::surfaceSunken;
  switch (status) {
    case BatchReceiptStatus::draft:
      text = trEnBn(bn, QStringLiteral("Draft"), QStringLiteral("খসড়া"));
      fg = ColorToken::warningStrong;
      bg = ColorToken::warningSubtle;
      break;
    case BatchReceiptStatus::finalized:
      text = trEnBn(bn, QStringLiteral("Finalized"), QStringLiteral("চূড়ান্ত"));
      fg = ColorToken::successStrong;
      bg = ColorToken::successSubtle;
      break;
    case BatchReceiptStatus::cancelled:
      text = trEnBn(bn, QStringLiteral("Cancelled"), QStringLiteral("বাতিল"));
      break;
  }
  QLabel *pill = receiptText(text, kitTextTheme().labelSmall, fg, parent, QFont::DemiBold);
  pill->setObjectName(QStringLiteral("batch-receipt-status-pill"));
  // The two tokens are captured by value, since the binding may run after this function's locals
  // are gone. The text colour is worked out against the pill's own background, not the card's.
  bindStyleSheet(pill, [fg, bg](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 2px 10px; }")
        .arg(cssTextColor(colors, fg, bg), cssColor(colors, bg));
  });
  return pill;
}

// Encoding keeps the id a single path component: an id "a/b" becomes
// "/home/inventory/receive/a%2Fb" instead of adding a further path level.
QString batchReceiptLocation(const QString &localId) {
  return QStringLiteral("/home/inventory/receive/") + QString::fromLatin1(QUrl::toPercentEncoding(localId));
}

// Fills in the texts, then builds the frame in a fixed order: beginFrame(), the pages,
// finishFrame(). The callbacks given to the tabs hold the screen through a QPointer and do nothing
// once it has been destroyed.
BatchReceiptsScreen::BatchReceiptsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : StockOpListScreen(container, router, parent) {
  setObjectName(QStringLiteral("batch-receipts-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  StockOpListTexts texts;
  texts.keyPrefix = QStringLiteral("batch-receipts");
  texts.back = true;
  texts.title = {QStringLiteral("Receive stock"), QStringLiteral("স্টক গ্রহণ")};
  texts.tabs = {{QStringLiteral("Draft"), QStringLiteral("খসড়া")},
                {QStringLiteral("Finalized"), QStringLiteral("চূড়ান্ত")},
                {QStringLiteral("Cancelled"), QStringLiteral("বাতিল")}};
  texts.expandingTabs = true;
  texts.fab = {QStringLiteral("Receive batches"), QStringLiteral("ব্যাচ গ্রহণ")};
  beginFrame(std::move(texts), bn);
  const QPointer<BatchReceiptsScreen> self(this);
  const auto refreshAction = [self] {
    if (self) fireAndForget(self->refresh(), QStringLiteral("batch-receipts-refresh"));
  };
  const auto openAction = [self](const QString &localId) {
    if (self) pushLater(self->router_, batchReceiptLocation(localId));
  };
  // One page per status, in array order. All tabs share the same two callbacks, so Retry in a tab
  // reloads whichever status is selected, which is the tab the user is looking at.
  for (BatchReceiptStatus status : kReceiptTabStatuses) {
    pages_->addWidget(new BatchReceiptStatusTab(container_, status, refreshAction, openAction, pages_));
  }
  // Each tab draws its receipts again itself when the language switches.
  finishFrame(bn, [this] { pushLater(router_, QStringLiteral("/home/inventory/receive/new")); });
}

// QTabBar reports index -1 when no tab is current; the clamp turns that into 0, the draft tab,
// instead of reading before the array.
BatchReceiptStatus BatchReceiptsScreen::selectedStatus() const { return kReceiptTabStatuses[std::max(0, tabs_->currentIndex())]; }

// Not a coroutine itself: it hands on the task of reloadLists(). The status is therefore read at
// the call, and switching tabs afterwards does not change which list is passed on.
QCoro::Task<void> BatchReceiptsScreen::refresh() {
  return reloadLists(container_, batchReceiptsProvider, std::optional<BatchReceiptStatus>(selectedStatus()));
}

}  // namespace tavro
