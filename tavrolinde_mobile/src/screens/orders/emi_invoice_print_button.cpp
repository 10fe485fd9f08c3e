/*
 * Prints an order's instalment plan as an A4 invoice from a button that shows a spinner while the
 * work runs. A press goes through print(), which turns the order and the shop's configuration into
 * plain invoice data, renders the PDF, hands it to the job read from emiInvoicePrintProvider and
 * reports the outcome in a snack. The job comes from a provider, so the button itself never deals
 * with the media dialogs. setBusy() changes the flag, the enabled state, the spinner and the icon
 * together, and print() relies on that flag to run once at a time.
 */
#include "tavrolinde_mobile/src/screens/orders/emi_invoice_print_button_p.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/widgets/rx_common.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QPointer>

namespace tavro {

const Provider<PdfPrintJob> emiInvoicePrintProvider{
    QStringLiteral("emiInvoicePrintProvider"), [](Ref &ref) -> PdfPrintJob {
      std::shared_ptr<MediaDialogs> dialogs = ref.watch(mediaDialogsProvider);
      // The lambda holds a shared pointer of its own, so the dialogs live at least as long as a
      // copy of the job does.
      return [dialogs](QByteArray pdf, QString jobName) -> QCoro::Task<bool> {
        co_return co_await printPdfDocument(*dialogs, std::move(pdf), std::move(jobName));
      };
    }};

std::optional<EmiInvoiceData> emiInvoiceDataOf(const OrderDetail &order) {
  if (!order.emi) return std::nullopt;
  EmiInvoiceData data;
  data.invoiceNumber = order.orderNo;
  data.totalPriceMinor = order.totalMinor;
  // Clamped while still 64 bits wide, so the cast to int cannot overflow: -3 months become 0 and
  // 1000 become 600.
  data.months = int(std::clamp<qint64>(order.emi->months, 0, 600));
  data.monthlyInstallmentMinor = order.emi->monthlyMinor;
  data.downPaymentMinor = order.emi->downPaymentMinor;
  data.provider = order.emi->provider;
  data.customerName = order.customerName;
  data.customerPhone = order.customerPhone;
  data.placedAt = order.placedAtDateTime();
  return data;
}

EmiInvoiceShop emiInvoiceShopOf(const std::optional<SiteConfig> &config, const QString &brand) {
  EmiInvoiceShop shop;
  shop.shopName = businessNameOrBrand(config ? std::optional<QString>(config->businessName) : std::nullopt, brand);
  if (!config) return shop;
  const PrintableStatutoryIds ids =
      printableStatutoryIds(config->bin, config->statutoryIdentityConfirmedAt, config->tin, config->vatPct);
  shop.bin = ids.bin;
  shop.tin = ids.tin;
  shop.address = nullIfBlank(config->address);
  return shop;
}

EmiInvoicePrintButton::EmiInvoicePrintButton(ProviderContainer &container, OrderDetail order, QWidget *parent)
    : QPushButton(parent), container_(container), order_(std::move(order)) {
  setObjectName(QStringLiteral("order-emi-print-a4"));
  const bool bn = isBengaliContext(parent ? parent : this);
  setText(trEnBn(bn, QStringLiteral("Print EMI invoice (A4)"), QStringLiteral("ইএমআই ইনভয়েস প্রিন্ট (A4)")));
  setProperty("variant", QStringLiteral("outlined"));
  setCursor(Qt::PointingHandCursor);
  setAutoDefault(false);
  setMinimumHeight(42);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  spinner_ = new ButtonSpinner(16, ColorToken::accent, this);
  spinner_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto *inside = new QHBoxLayout(this);
  inside->setContentsMargins(14, 0, 0, 0);
  inside->addWidget(spinner_, 0, Qt::AlignVCenter);
  inside->addStretch(1);
  // Sets the idle look from the start: the spinner hidden, the printer icon shown, the button
  // enabled.
  setBusy(false);
  // Kept loaded while the button shows, so that a press finds the shop's header.
  watch(this, container_, siteConfigProvider, [](const auto &) {});
  connect(this, &QPushButton::clicked, this, [this] { fireAndForget(print(), QStringLiteral("emi-invoice-print")); });
  watchLocale(this, [this] {
    setText(trEnBn(isBengaliContext(this), QStringLiteral("Print EMI invoice (A4)"), QStringLiteral("ইএমআই ইনভয়েস প্রিন্ট (A4)")));
  });
}

void EmiInvoicePrintButton::setBusy(bool busy) {
  busy_ = busy;
  setEnabled(!busy);
  spinner_->setVisible(busy);
  setIcon(busy ? QIcon() : themedIcon(QStringLiteral("printer"), ColorToken::fg, this));
}

QCoro::Task<void> EmiInvoicePrintButton::print() {
  const std::optional<EmiInvoiceData> data = emiInvoiceDataOf(order_);
  // Both tests come before the first co_await, so a second call ends here while an earlier one is
  // suspended.
  if (!data || busy_) co_return;
  const bool bn = isBengaliContext(this);
  // The screen may close during the render or the print, so the button and its window are held by
  // guarded pointers, and after the awaits no member is touched until self has been tested.
  const QPointer<EmiInvoicePrintButton> self(this);
  const QPointer<QWidget> notices(window());
  setBusy(true);
  const AsyncValue<SiteConfig> config = container_.read(siteConfigProvider);
  // A configuration that has no value yet is passed on as none, which leaves the brand name as the
  // whole header; printing does not wait for it to load.
  const EmiInvoiceShop shop =
      emiInvoiceShopOf(config.hasValue() ? std::optional<SiteConfig>(config.value()) : std::nullopt, container_.read(brandNameProvider));
  // This copy stays in the coroutine's frame until the job has ended. The job is a coroutine too
  // and reads its captures, so the function object must outlive it.
  const PdfPrintJob printJob = container_.read(emiInvoicePrintProvider);
  const QString jobName = QStringLiteral("emi-invoice-") + data->invoiceNumber + QStringLiteral(".pdf");
  // Three outcomes: empty when rendering or printing threw, false when the job ran but nothing was
  // printed, true when it was printed.
  std::optional<bool> printed;
  try {
    QByteArray pdf = co_await renderEmiInvoiceA4Pdf(*data, bn, shop);
    printed = co_await printJob(std::move(pdf), jobName);
  } catch (...) {
    printed.reset();
  }
  if (!self) co_return;
  if (!printed) {
    rxSnack(notices, trEnBn(bn, QStringLiteral("Could not build the EMI invoice"), QStringLiteral("ইএমআই ইনভয়েস তৈরি করা যায়নি")), true);
  } else if (*printed) {
    rxSnack(notices, trEnBn(bn, QStringLiteral("EMI invoice sent to printer"), QStringLiteral("ইএমআই ইনভয়েস প্রিন্টারে পাঠানো হয়েছে")));
  } else {
    rxSnack(notices, trEnBn(bn, QString::fromUtf8("Print failed — try again"), QString::fromUtf8("প্রিন্ট হয়নি — আবার চেষ্টা করুন")), true);
  }
  setBusy(false);
}

}  // namespace tavro
