/*
 * Shows the list of invoice scans as a page whose frame is built once and whose body is rebuilt
 * from the state of invoiceScansListProvider. The constructor lays out header, scroll area and
 * scan button, then watches the provider; each value it reports goes to showList, which picks the
 * error, loading, empty or filled body. Refresh, F5 and the retry button do not touch the body
 * themselves: they invalidate the provider, and the watch brings the outcome back. Row taps and
 * buttons hand their navigation to the router helpers.
 */
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scans_screen_p.h"

#include "tavrolinde_mobile/src/l10n/wire_labels.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/state/invoice_scans.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/tappable_row.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QDateTime>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tavro {

// The branches compare the wire word as it stands, so "Confirmed" with a capital would fall
// through to the last line. That line also takes in a status this build does not know, so a row is
// never left without a chip.
InvoiceScanStatusChip invoiceScanStatusChip(const QString &status, bool bengali) {
  const bool bn = bengali;
  if (status == QLatin1String("confirmed")) {
    return {trEnBn(bn, QStringLiteral("Confirmed"), QStringLiteral("নিশ্চিত")), ColorToken::success, ColorToken::successSubtle};
  }
  if (status == QLatin1String("extracted")) {
    return {trEnBn(bn, QStringLiteral("Extracted"), QStringLiteral("পড়া হয়েছে")), ColorToken::accent, ColorToken::accentSubtle};
  }
  if (status == QLatin1String("failed")) {
    return {trEnBn(bn, QStringLiteral("Failed"), QStringLiteral("ব্যর্থ")), ColorToken::warning, ColorToken::warningSubtle};
  }
  if (status == QLatin1String("discarded")) {
    return {trEnBn(bn, QStringLiteral("Discarded"), QStringLiteral("বাতিল")), ColorToken::danger, ColorToken::dangerSubtle};
  }
  return {trEnBn(bn, QStringLiteral("Pending"), QStringLiteral("অপেক্ষমাণ")), ColorToken::fgMuted, ColorToken::surfaceSunken};
}

// The receipt id is tested for being present and for being non-empty, since an empty one would
// give a path that ends in "receipts/". A confirmed scan "s1" with receipt "g7" leads to
// /home/purchasing/receipts/g7; with an empty receipt id it leads to
// /home/purchasing/invoice-scans/s1.
QString invoiceScanRowLocation(const InvoiceScanSummaryDto &scan) {
  if (scan.status == QLatin1String("confirmed") && scan.goodsReceiptId && !scan.goodsReceiptId->isEmpty()) {
    return QStringLiteral("/home/purchasing/receipts/") + *scan.goodsReceiptId;
  }
  return QStringLiteral("/home/purchasing/invoice-scans/") + scan.id;
}

InvoiceScansScreen::InvoiceScansScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("invoice-scans-screen"));
  // The class gives bengali_ no default, so it has to be set before any text below or showList
  // reads it. The parent is asked first, as this widget is still under construction.
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  const QPointer<InvoiceScansScreen> self(this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("invoice-scans-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  back->setToolTip(trEnBn(bn, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [self] {
    if (self) popOrGoLater(self->router_, QStringLiteral("/home/purchasing"));
  });
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("invoice-scans-refresh"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, reload));
  reload->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  reload->setAutoRaise(true);
  connect(reload, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->refresh(), QStringLiteral("invoice-scans-refresh"));
  });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Invoice scans"), QStringLiteral("চালান স্ক্যান")), QString(), {reload}, back, this);
  outer->addWidget(header);
  body_ = new QScrollArea(this);
  body_->setObjectName(QStringLiteral("invoice-scans-body"));
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The stretch of 1 gives the body all the spare height, which keeps the header at the top and
  // the button row at the bottom however short the list is.
  outer->addWidget(body_, 1);
  auto *fab = new QPushButton(themedIcon(QStringLiteral("qr-code-scan"), ColorToken::accentFg, this),
                              trEnBn(bn, QStringLiteral("Scan invoice"), QStringLiteral("চালান স্ক্যান করুন")), this);
  fab->setObjectName(QStringLiteral("invoice-scan-fab"));
  fab->setProperty("variant", QStringLiteral("filled"));
  setEntryButtonHeight(fab, 48);
  fab->setCursor(Qt::PointingHandCursor);
  connect(fab, &QPushButton::clicked, this, [self] {
    if (self) pushLater(self->router_, QStringLiteral("/home/purchasing/invoice-scans/new"));
  });
  auto *bottom = new QHBoxLayout;
  bottom->setContentsMargins(16, 8, 16, 16);
  bottom->addStretch(1);
  bottom->addWidget(fab);
  outer->addLayout(bottom);
  // Apart from the language switch below, this is the one place that fills the body, so a reload
  // only has to change the provider's state.
  watch(this, container_, invoiceScansListProvider, [self](const AsyncValue<QList<InvoiceScanSummaryDto>> &value) {
    if (self) self->showList(value);
  });
  // A language switched while the list is open: its texts and the scans it holds turn to it, nothing asked of
  // the server again.
  watchLocale(this, [this, back, reload, header, fab] {
    // The handler may run without the language having changed; leaving early then avoids
    // rebuilding every row for nothing. Texts set once in the constructor must be listed here one
    // by one, while those of the body follow from showList.
    if (isBengaliContext(this) == bengali_) return;
    bengali_ = isBengaliContext(this);
    const bool now = bengali_;
    back->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    reload->setToolTip(trEnBn(now, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Invoice scans"), QStringLiteral("চালান স্ক্যান")));
    fab->setText(trEnBn(now, QStringLiteral("Scan invoice"), QStringLiteral("চালান স্ক্যান করুন")));
    showList(container_.read(invoiceScansListProvider));
  });
}

// Builds a complete new page for the given state and hands it to the scroll area in the last step;
// no row of the previous page is reused or patched. It reads bengali_, so the language has to be
// updated before it is called.
void InvoiceScansScreen::showList(const AsyncValue<QList<InvoiceScanSummaryDto>> &value) {
  const bool bn = bengali_;
  ListStatePage page(ColorToken::bg, {0, 0, 0, 24}, body_);
  TonePanel *holder = page.panel();
  QVBoxLayout *column = page.column();
  // The error and empty blocks start 14 % down the window, but at least 40 px: a height of 800
  // gives 112, one of 200 would give 28 and is raised to 40. Before the widget has a window, its
  // own height serves.
  const int lowered = std::max(40, int((window() ? window()->height() : height()) * 0.14));
  const QPointer<InvoiceScansScreen> self(this);
  // An error counts only once loading is over. During a retry the state falls through to the next
  // branches, so the placeholders show if there is no value, or the old rows if one is still held.
  // A finished failure wins over such older rows.
  if (value.hasError() && !value.isLoading()) {
    page.place(loadFailedBlock(QStringLiteral("invoice-scans-error"), bn,
                               {trEnBn(bn, QStringLiteral("Could not load scans"), QStringLiteral("স্ক্যানগুলো আনা যায়নি")),
                                trEnBn(bn, QStringLiteral("Invoice scanning is online-only. Check your connection and retry."),
                                       QStringLiteral("চালান স্ক্যান শুধু অনলাইনে চলে। সংযোগ দেখে আবার চেষ্টা করুন।")),
                                [self] {
                                  // Invalidating is enough for a retry, as the watch in the
                                  // constructor redraws the body. The guard is needed because the
                                  // block calls back later.
                                  if (self) self->container_.invalidate(invoiceScansListProvider);
                                }},
                               holder),
               lowered);
  } else if (!value.hasValue()) {
    // Reached while no value has arrived yet. It must come before the next test, which calls
    // value() and needs one to be there.
    page.place(loadingRowsBlock(QStringLiteral("invoice-scans-loading"), kPlaceholderRows, 56, holder));
  } else if (value.value().isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("qr-code-scan");
    setup.title = trEnBn(bn, QStringLiteral("No scans yet"), QStringLiteral("এখনো কোনো স্ক্যান নেই"));
    setup.message = trEnBn(bn, QStringLiteral("Photograph a supplier’s paper invoice — AI reads the lines, you review them, and a draft stock entry is created."),
                           QStringLiteral("সরবরাহকারীর কাগজের চালানের ছবি তুলুন — AI লাইনগুলো পড়বে, আপনি দেখে নেবেন, আর স্টকের একটি খসড়া এন্ট্রি তৈরি হবে।"));
    page.place(nothingYetBlock(QStringLiteral("invoice-scans-empty"), std::move(setup), holder), lowered);
  } else {
    bool first = true;
    for (const InvoiceScanSummaryDto &scan : value.value()) {
      // The line goes before each row but the first, so three scans get two lines and none hangs
      // under the last.
      if (!first) {
        auto *line = new TonePanel(ColorToken::borderSubtle, std::nullopt, 0, holder);
        line->setFixedHeight(1);
        column->addWidget(line);
      }
      first = false;
      column->addWidget(row(scan, holder));
    }
    column->addSpacing(72);  // the floating action never covers the last row
  }
  page.showIn(body_);
}

// Builds one tappable row: icon, title over time, status chip. The scan is only borrowed for this
// call, so whatever the tap needs later is computed here and copied into the handler.
QWidget *InvoiceScansScreen::row(const InvoiceScanSummaryDto &scan, QWidget *parent) {
  const bool bn = bengali_;
  auto *button = new TappableRow(parent);
  button->setObjectName(QStringLiteral("invoice-scan-row-") + scan.id);
  auto *layout = new QHBoxLayout(button);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(14);
  auto *icon = new QLabel(button);
  icon->setPixmap(themedIcon(QStringLiteral("receipt"), ColorToken::fgMuted, button).pixmap(22, 22));
  layout->addWidget(icon);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  auto *title = new LineCappedLabel(1, ColorToken::fg, button);
  title->setObjectName(QStringLiteral("invoice-scan-row-title"));
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  // A scan is named by the invoice it read; its id is the server's key, which no one reads.
  title->setText(scan.invoiceNo ? trEnBn(bn, QStringLiteral("Invoice "), QStringLiteral("চালান ")) + *scan.invoiceNo
                                : trEnBn(bn, QStringLiteral("Invoice scan"), QStringLiteral("চালান স্ক্যান")));
  // On a narrow screen the layout may shrink the title to 60 px but no further, so the chip cannot
  // squeeze it out.
  title->setMinimumWidth(60);
  lines->addWidget(title);
  // Chosen from the page's language rather than the device's, so the time matches the words around
  // it.
  const QLocale locale = bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English, QLocale::UnitedStates);
  // createdAt counts seconds, not milliseconds, and is read as UTC; the formatter below turns it
  // into Dhaka time. A missing date is tested before formatting, so it gets words in place of a
  // made-up time.
  const QDateTime created = QDateTime::fromSecsSinceEpoch(scan.createdAt, Qt::UTC);
  QLabel *time = entryText(isMissingWireDate(created) ? missingWireDateText(bn) : formatDhakaDateTime(created, locale), kitTextTheme().bodySmall,
                           ColorToken::fgMuted, QStringLiteral("invoice-scan-row-time"), button);
  lines->addWidget(time);
  // The stretch lets the two text lines take the spare width and pushes the chip to the right
  // edge.
  layout->addLayout(lines, 1);
  const InvoiceScanStatusChip chip = invoiceScanStatusChip(scan.status, bn);
  auto *pill = new TokenPill(button);
  pill->setObjectName(QStringLiteral("invoice-scan-row-chip"));
  pill->setText(chip.label);
  pill->setLook({QString(), chip.foreground, chip.background});
  layout->addWidget(pill);
  const QPointer<InvoiceScansScreen> self(this);
  // The location is worked out now and held by value, because the scan reference may be dead by
  // the time of the tap.
  connect(button, &QAbstractButton::clicked, this, [self, location = invoiceScanRowLocation(scan)] {
    if (self) pushLater(self->router_, location);
  });
  return button;
}

// Invalidates first and then waits for the new reading; the other way round it could return at
// once with the old one. Errors end here, so a caller learns that the reload is over but not
// whether it worked.
QCoro::Task<void> InvoiceScansScreen::refresh() {
  // Taken before the wait so that nothing after it goes through the screen, which may be closed
  // meanwhile.
  ProviderContainer &container = container_;
  container.invalidate(invoiceScansListProvider);
  try {
    co_await readFuture(container, invoiceScansListProvider);
  } catch (...) {
    // The body shows the failure.
  }
}

void InvoiceScansScreen::keyPressEvent(QKeyEvent *event) {
  // F5 does the same as the refresh button and is consumed; other keys go on to the base class.
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refresh(), QStringLiteral("invoice-scans-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
