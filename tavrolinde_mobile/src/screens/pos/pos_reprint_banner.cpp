/*
 * Shows a strip about the last completed sale, with buttons to dismiss it, share the receipt or
 * print it again. The state lives in providers: the constructor watches the sale, the site config
 * and the locale, and a change in one of them makes rebuild() throw the strip's content away and
 * build it anew. While the receipt is settling, a timer calls rebuild() once more when the window
 * ends, which switches the text and enables the reprint button. A reprint runs as a coroutine
 * around the print dialog, and its busy flag outlives the widgets that rebuild() replaces.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_reprint_banner_p.h"

#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/widgets/pos_print_dialog.h"
#include "tavrolinde_mobile/src/widgets/receipt_share_buttons_p.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/sale_share.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// True only while the sale is flagged as settling and its window is still open. At exactly
// kReceiptSettlingWindowMicros after the sale the answer is already false, so a sale whose flag
// never clears still becomes printable.
bool posReceiptIsSettling(const LastCompletedSale &sale, qint64 nowMicros) {
  if (!sale.settling) return false;
  // The sale time comes in milliseconds and the clock in microseconds, so 2,000 ms becomes
  // 2,000,000 before the two are subtracted.
  const qint64 completed = sale.saleTime.toMSecsSinceEpoch() * 1000;
  return nowMicros - completed < kReceiptSettlingWindowMicros;
}

// The settling text leaves out sale.no, because the official number is still to come.
QString posReprintBannerHeadline(const LastCompletedSale &sale, bool bengali, bool settling) {
  if (settling) {
    return trEnBn(bengali, QStringLiteral("Finalising receipt… the official number is on its way."),
                  QStringLiteral("রসিদ চূড়ান্ত হচ্ছে… সার্ভার থেকে অফিসিয়াল নম্বর আসছে।"));
  }
  return bengali ? QStringLiteral("বিক্রয় ") + sale.no + QStringLiteral(" সম্পন্ন। প্রিন্ট ব্যর্থ হলে পুনরায় প্রিন্ট করুন।")
                 : QStringLiteral("Sale ") + sale.no + QStringLiteral(" completed. Tap Reprint if the receipt did not print.");
}

namespace pos_reprint_banner_detail {

// The server id the outbox learned for the sale, none until the server accepted it.
std::optional<QString> serverIdOf(ProviderContainer &container, const QString &localId) {
  // An exception here counts as "no id yet", so callers have a single empty case to handle.
  try {
    if (const auto sync = container.read(syncStarterProvider)->outboxDrain(container)) return sync->serverIdFor(localId);
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace pos_reprint_banner_detail

using namespace pos_reprint_banner_detail;

PosReprintBanner::PosReprintBanner(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("pos-reprint-banner"));
  // A QWidget subclass needs this attribute to paint a style sheet background. The selector below
  // uses the object name, so the border and fill do not spread to child widgets.
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#pos-reprint-banner { background: %1; border-bottom: 1px solid %2; }")
        .arg(cssColor(colors, ColorToken::successSubtle), cssColor(colors, ColorToken::border));
  });
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  // The strip stays where it is while the next cart is rung up (a new sale replaces it, Dismiss ends it): a
  // strip that went on the first tile tapped, or came back whenever a cart emptied, moved the tiles under
  // the cashier's pointer.
  watch(this, container_, lastCompletedSaleProvider, [this](const auto &) { rebuild(); });
  watch(this, container_, siteConfigProvider, [this](const auto &) { rebuild(); });
  // Texts are resolved when the body is built, so a language change needs a new body.
  watchLocale(this, [this] { rebuild(); });
}

PosReprintBanner::~PosReprintBanner() = default;

// Starts the timer that ends the settling state, replacing the one from an earlier rebuild so that
// one expiry at most is pending.
void PosReprintBanner::armSettlingExpiry(const LastCompletedSale &sale, qint64 nowMicros) {
  if (settlingTimer_) settlingTimer_->stop();
  const qint64 elapsed = nowMicros - sale.saleTime.toMSecsSinceEpoch() * 1000;
  // Clamped so that a window that has already passed gives a zero delay, not a negative one.
  const qint64 left = std::max<qint64>(0, kReceiptSettlingWindowMicros - elapsed);
  QPointer<PosReprintBanner> self(this);
  settlingTimer_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [self] {
    if (!self) return;
    // The rebuild waits for the next turn of the event loop because it resets or replaces
    // settlingTimer_, which would otherwise happen inside that timer's own callback.
    QTimer::singleShot(0, self, [self] {
      if (self) self->rebuild();
    });
  });
  // Rounds up to whole milliseconds: 1,500 microseconds left gives 2 ms. Rounded down, the timer
  // could fire while the window is still open, and rebuild() would find the sale settling and arm
  // it again.
  settlingTimer_->start(std::chrono::milliseconds((left + 999) / 1000));
}

void PosReprintBanner::rebuild() {
  // The old body may hold the button whose click led here, so it is deleted later, not at once.
  // Hiding it first keeps it from showing beside the new one.
  if (body_) {
    body_->hide();
    body_->deleteLater();
    body_ = nullptr;
  }
  const std::optional<LastCompletedSale> held = container_.read(lastCompletedSaleProvider);
  if (!held) {
    hide();
    return;
  }
  const LastCompletedSale sale = *held;
  const qint64 now = container_.read(clockProvider)->nowMicros();
  const bool settling = posReceiptIsSettling(sale, now);
  if (settling) {
    armSettlingExpiry(sale, now);
  } else {
    settlingTimer_.reset();
  }
  const bool bn = isBengaliContext(this);
  body_ = new QWidget(this);
  auto *rows = new QVBoxLayout(body_);
  rows->setContentsMargins(16, 8, 8, 8);
  rows->setSpacing(4);
  auto *first = new QHBoxLayout;
  first->setSpacing(10);
  auto *icon = new QLabel(body_);
  icon->setPixmap(themedIcon(QString::fromLatin1(settling ? icons::pending : icons::success),
                             settling ? ColorToken::fgMuted : ColorToken::success, body_)
                      .pixmap(20, 20));
  first->addWidget(icon);
  if (settling) {
    first->addWidget(new Skeleton(96, 12, 6, body_));
    QLabel *text = posLabel(body_, posReprintBannerHeadline(sale, bn, true));
    text->setObjectName(QStringLiteral("pos-reprint-banner-settling"));
    text->setWordWrap(true);
    first->addWidget(text, 1);
  } else {
    QLabel *text = posLabel(body_, posReprintBannerHeadline(sale, bn, false));
    text->setObjectName(QStringLiteral("pos-reprint-headline"));
    text->setWordWrap(true);
    first->addWidget(text, 1);
  }
  auto *dismiss = new QToolButton(body_);
  dismiss->setObjectName(QStringLiteral("pos-reprint-dismiss"));
  dismiss->setIcon(themedIcon(QString::fromLatin1(icons::close), ColorToken::fgMuted, body_));
  dismiss->setToolTip(trEnBn(bn, QStringLiteral("Dismiss"), QStringLiteral("বন্ধ করুন")));
  dismiss->setAutoRaise(true);
  connect(dismiss, &QToolButton::clicked, this, [this] { clearLastCompletedSale(container_); });
  first->addWidget(dismiss, 0, Qt::AlignTop);
  rows->addLayout(first);

  auto *second = new QHBoxLayout;
  second->setSpacing(4);
  second->addStretch(1);
  WhatsAppReceiptInput input;
  input.shopName = businessNameOrBrand(sale.branch ? std::optional<QString>(sale.branch->businessName) : std::nullopt,
                                       container_.read(brandNameProvider));
  input.saleNo = sale.no;
  input.cart = sale.cart;
  input.payments = sale.payments;
  input.createdAt = sale.saleTime;
  input.languageCode = sale.languageCode;
  input.isPharmacy = !container_.read(isNonViraroziProvider);
  input.customerPhone = sale.customerPhone;
  // The balance is handed over only for a sale that prints it; otherwise the input keeps its
  // defaults.
  if (sale.printsKhata()) {
    input.khataBalanceAfterMinor = sale.khataBalanceAfterMinor;
    input.khataAsOf = sale.khataAsOf;
  }
  ProviderContainer *shared = &container_;
  const QString localId = sale.localSaleId;
  // The id is looked up on each call, not while building, so a sale the server accepts while the
  // strip is up gets its link without a rebuild. Until then the result is empty.
  input.invoiceLink = [shared, localId]() -> QCoro::Task<std::optional<QString>> {
    const std::optional<QString> serverId = serverIdOf(*shared, localId);
    if (!serverId) co_return std::nullopt;
    co_return co_await saleInvoiceLink(*shared, *serverId);
  };
  second->addWidget(new WhatsAppReceiptButton(container_, input, true, body_));
  TextResolver serverId = [shared, localId]() -> QCoro::Task<std::optional<QString>> {
    co_return serverIdOf(*shared, localId);
  };
  second->addWidget(new EmailReceiptButton(container_, serverId, sale.customerEmail, true, body_), 0, Qt::AlignTop);
  auto *again = new QPushButton(themedIcon(QStringLiteral("printer"), ColorToken::accent, body_),
                                  trEnBn(bn, QStringLiteral("Reprint"), QStringLiteral("পুনরায় প্রিন্ট")), body_);
  again->setObjectName(QStringLiteral("pos-reprint-button"));
  again->setProperty("variant", QStringLiteral("text"));
  again->setAutoDefault(false);
  // reprintBusy_ belongs to the banner, so a button built during a running reprint starts disabled
  // too.
  again->setEnabled(!reprintBusy_ && !settling);
  // The sale is captured by value, so the button prints the sale its strip shows.
  connect(again, &QPushButton::clicked, this, [this, sale] {
    if (reprintBusy_) return;
    fireAndForget(reprint(sale), QStringLiteral("pos.reprint"));
  });
  second->addWidget(again, 0, Qt::AlignTop);
  rows->addLayout(second);
  column_->addWidget(body_);
  show();
}

// Takes the sale by value because the coroutine outlives the click handler and the body that held
// the button.
QCoro::Task<void> PosReprintBanner::reprint(LastCompletedSale sale) {
  if (reprintBusy_) co_return;
  // Set before the first suspension, so a second call finds it and returns. The rebuild then shows
  // the disabled button.
  reprintBusy_ = true;
  rebuild();
  // The banner can be destroyed while the dialog is open, so members are touched after the await
  // only through this check.
  QPointer<PosReprintBanner> self(this);
  QString slug;
  if (const auto workspace = container_.read(activeWorkspaceProvider)) slug = workspace->slug;
  std::optional<QString> waNumber;
  const AsyncValue<SiteConfig> config = container_.read(siteConfigProvider);
  if (config.hasValue()) waNumber = config.value().whatsappWaMeNumber;
  SalePrintDialogRequest request = salePrintRequestOf(this, sale, slug, waNumber);
  try {
    QCoro::Task<void> shown = showPosPrintDialog(container_, std::move(request));
    co_await std::move(shown);
  } catch (...) {
    // Without this reset a failed print would leave the button disabled for good. The exception
    // then goes on to the caller.
    if (self) {
      self->reprintBusy_ = false;
      self->rebuild();
    }
    throw;
  }
  if (!self) co_return;
  reprintBusy_ = false;
  // Reads the provider again, so a sale completed while the dialog was open is the one shown.
  rebuild();
}

}  // namespace tavro
