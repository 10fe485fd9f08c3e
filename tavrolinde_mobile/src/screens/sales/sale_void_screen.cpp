/*
 * Builds the page that voids one sale and queues the void through the sale-actions controller. The
 * constructor sets up the page frame and hands showRouteSale a callback; showSale then fills sale_
 * and builds the form. After that, edits and language switches run refresh, which works out the
 * banner, the blocking text and the confirm button anew from sale_, the queue flags and the typed
 * fields. submit checks the same conditions again before it calls the controller. The other
 * methods read sale_ without a test, so they may run only after showSale.
 */
#include "tavrolinde_mobile/src/screens/sales/sale_void_screen_p.h"

#include "tavrolinde_mobile/src/pos/void_window.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/screens/sales/sale_action_page.h"
#include "tavrolinde_mobile/src/screens/sales/sale_action_widgets_p.h"
#include "tavrolinde_mobile/src/screens/sales/sales_history_widgets.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Built once and kept in the layout; refresh shows or hides it as the void window closes, so it
// makes no check of the time itself.
QWidget *voidWindowExpiredBanner(QWidget *parent) {
  auto *banner = new QWidget(parent);
  banner->setObjectName(QStringLiteral("void-window-expired-banner"));
  banner->setAttribute(Qt::WA_StyledBackground);
  // The selector names the banner's own object name, which keeps the border and background off the
  // labels inside it.
  bindStyleSheet(banner, [](const ViraroziColors &colors) {
    return QStringLiteral("#void-window-expired-banner { background: %1; border: 1px solid %2; border-radius: 10px; }")
        .arg(cssColor(colors, ColorToken::dangerSubtle), cssColor(colors, ColorToken::danger));
  });
  auto *row = new QHBoxLayout(banner);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(10);
  auto *glyph = new QLabel(banner);
  glyph->setPixmap(themedPixmap(QStringLiteral("clock"), ColorToken::danger, 18, banner));
  row->addWidget(glyph, 0, Qt::AlignTop);
  auto *text = saleActionText(QString(), kitTextTheme().bodyMedium, ColorToken::danger, banner);
  text->setWordWrap(true);
  row->addWidget(text, 1);
  const auto tell = [banner, text] {
    text->setText(trEnBn(banner, QStringLiteral("The void window has passed — a sale can only be voided within 24 hours. Refund it instead."),
                         QStringLiteral("বাতিলের সময়সীমা পার হয়ে গেছে — বিক্রয়ের ২৪ ঘণ্টার মধ্যেই বাতিল করা যায়। এর পরিবর্তে ফেরত দিন।")));
  };
  // The label is created empty, so the text is set once by hand here; the watcher then words it
  // again after a language switch.
  tell();
  watchLocale(banner, tell);
  return banner;
}

}  // namespace

SaleVoidScreen::SaleVoidScreen(ProviderContainer &container, Router *router, QString saleNo, std::optional<Sale> sale,
                               QWidget *parent)
    : QWidget(parent),
      container_(container),
      router_(router),
      saleNo_(std::move(saleNo)) {
  setObjectName(QStringLiteral("sale-void-screen"));
  // body_ has to be set before showRouteSale is called, since showSale adds its widgets to it. The
  // title reads saleNo_, as the parameter has already been moved from.
  body_ = saleActionPageFrame(this, router_, QStringLiteral("Void sale ") + saleNo_, QStringLiteral("বিক্রয় বাতিল ") + saleNo_);
  showRouteSale(container_, this, body_, saleNo_, sale, [this](const Sale &found) { showSale(found); });
  // A language switched while the page is open: its texts turn to it with the reason and PIN as typed.
  watchLocale(this, [this] {
    // Until showSale has run, confirm_ and footnote_ are null and refresh would read an empty
    // sale_.
    if (!sale_) return;
    retranslate();
    refresh();
  });
}

// Covers only the texts that do not depend on state. The blocking text is worded by blockedReason
// on each refresh, so a language switch has to run both.
void SaleVoidScreen::retranslate() {
  const bool bn = isBengaliContext(this);
  confirm_->setText(trEnBn(bn, QStringLiteral("Confirm void"), QStringLiteral("বাতিল নিশ্চিত")));
  footnote_->setText(trEnBn(bn, QStringLiteral("Mushak rule: the sale number is preserved. Voided sales still appear in tax reports."),
                            QStringLiteral("মুশক বিধি: বিক্রয় নম্বর অপরিবর্তিত থাকে। বাতিল বিক্রয়ও কর প্রতিবেদনে থাকে।")));
}

// Each call appends a whole form to body_ and points the fields at the new widgets, so it is meant
// to run once per screen.
void SaleVoidScreen::showSale(const Sale &sale) {
  sale_ = sale;
  QVBoxLayout *body = body_;
  // The queue is looked up once, while the form is built; afterwards only submit changes
  // voidQueued_.
  const Result<SaleActionsController::Queued, SaleActionError> queued =
      container_.read(saleActionsControllerProvider)->queuedFor(sale_->id);
  if (queued.isOk()) {
    voidQueued_ = queued.value().voidQueued;
    // One waiting refund of any amount is enough: a refundsMinor of 1 blocks the void just as the
    // full total does.
    refundQueued_ = queued.value().refundsMinor > 0;
  } else {
    // The two flags stay false after a failed lookup and then say nothing about the queue, so the
    // error is kept to block the void by itself.
    queuedError_ = queued.error();
  }
  body->addWidget(saleSummaryCard(*sale_, true, this));
  expired_ = voidWindowExpiredBanner(this);
  body->addWidget(expired_);
  reason_ = new QLineEdit;
  pin_ = new QLineEdit;
  // refresh also touches blocked_ and confirm_, created further down, so these callbacks count on
  // firing only for later edits.
  body->addWidget(new ReasonPicker(reason_, [this](const QString &) { refresh(); }, !container_.read(isNonViraroziProvider), this));
  body->addWidget(new PinEntryField(pin_, [this](const QString &) { refresh(); }, this));
  blocked_ = saleActionText(QString(), kitTextTheme().bodySmall, ColorToken::danger, this);
  blocked_->setObjectName(QStringLiteral("void-blocked-reason"));
  blocked_->setWordWrap(true);
  body->addWidget(blocked_);
  confirm_ = saleActionConfirmButton(QString(), "void-confirm-button", ColorToken::danger, this);
  connect(confirm_, &QPushButton::clicked, this, [this] { submit(); });
  body->addWidget(confirm_);
  footnote_ = saleActionText(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  footnote_->setObjectName(QStringLiteral("void-footnote"));
  footnote_->setWordWrap(true);
  body->addWidget(footnote_);
  body->addStretch(1);
  // The button and footnote were made with empty texts, and refresh needs every widget above, so
  // both calls come last.
  retranslate();
  refresh();
}

// Reads the clock on each call, so the answer can turn from true to false while the page stays
// open.
bool SaleVoidScreen::windowOpen() const { return isWithinVoidWindow(sale_->createdAt, *container_.read(clockProvider)); }

// The first reason that holds wins: a user without the permission who opens a voided sale is told
// of the permission. A passed window is not among the reasons, as the banner tells that.
std::optional<QString> SaleVoidScreen::blockedReason() const {
  const bool bn = isBengaliContext(this);
  // Refused here, before any money is handed back, rather than at the push where the server turns it down.
  if (std::optional<QString> missing = missingPermissionText(container_, QStringLiteral("sales.void"), bn)) return missing;
  if (sale_->status == SaleStatus::voided) {
    return trEnBn(bn, QStringLiteral("This sale is already voided."), QStringLiteral("এই বিক্রয় ইতিমধ্যে বাতিল হয়েছে।"));
  }
  if (queuedError_) return saleActionErrorText(*queuedError_, bn);
  if (voidQueued_) {
    return trEnBn(bn, QStringLiteral("This sale's void is already waiting to sync."),
                  QStringLiteral("এই বিক্রয়ের বাতিল ইতিমধ্যে সিঙ্কের অপেক্ষায় আছে।"));
  }
  if (refundQueued_) {
    return trEnBn(bn, QStringLiteral("A refund of this sale is waiting to sync — it cannot be voided."),
                  QStringLiteral("এই বিক্রয়ের একটি ফেরত সিঙ্কের অপেক্ষায় — বাতিল করা যাবে না।"));
  }
  return std::nullopt;
}

// The reason is counted without outer spaces, so "  ab " counts as 2 and is too short, while the
// PIN is counted as typed. The void window is left out, and both callers test it themselves.
bool SaleVoidScreen::canConfirm() const {
  return !submitting_ && !blockedReason() && reason_->text().trimmed().size() >= 3 && pin_->text().size() >= 4;
}

void SaleVoidScreen::refresh() {
  const bool open = windowOpen();
  expired_->setVisible(!open);
  const std::optional<QString> blocked = blockedReason();
  blocked_->setText(blocked.value_or(QString()));
  blocked_->setVisible(blocked.has_value());
  confirm_->setEnabled(open && canConfirm());
}

void SaleVoidScreen::submit() {
  // The window is tested again because time may have run out since the last refresh left the
  // button enabled.
  if (!canConfirm() || !windowOpen()) return;
  submitting_ = true;
  confirm_->setEnabled(false);
  const std::shared_ptr<SaleActionsController> controller = container_.read(saleActionsControllerProvider);
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const SaleActionResult result = controller->voidSale(pin_->text(), reason_->text(), sale_->id, sale_->saleNo,
                                                       user ? std::optional<QString>(user->id) : std::nullopt);
  // Cleared before the error branch calls refresh; otherwise canConfirm would stay false and the
  // button could not be used for another try.
  submitting_ = false;
  const bool bn = isBengaliContext(this);
  if (result.isErr()) {
    showSaleActionNotice(this, saleActionErrorText(result.error(), bn));
    refresh();
    return;
  }
  // The lookup in showSale is older than this void, so the flag is set by hand; a refresh from now
  // on blocks a second one.
  voidQueued_ = true;
  leaveAfterSaleAction(container_, router_, this,
                       trEnBn(bn, QStringLiteral("Sale ") + sale_->saleNo + QStringLiteral(" voided"),
                              QStringLiteral("বিক্রয় ") + sale_->saleNo + QStringLiteral(" বাতিল হয়েছে")));
}

}  // namespace tavro
