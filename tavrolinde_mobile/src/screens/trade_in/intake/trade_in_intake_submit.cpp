// "Record buyback": the form becomes one outbox row "product_unit.receive" carrying the whole purchase, and
// the bought unit enters the local stock mirror at once so the counter can sell it. Both are written in one
// transaction: a purchase pushed without its stock unit would let a second press pay the seller twice.
#include "tavrolinde_mobile/src/hardware/pdf/buyback_voucher.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/trade_in/buyback_voucher_dialog.h"
#include "tavrolinde_mobile/src/screens/trade_in/intake/trade_in_intake_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"
#include "tavrolinde_mobile/src/state/trade_in_buyback.h"
#include "tavrolinde_mobile/src/state/trade_in_history.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPointer>
#include <QUuid>

namespace tavro {

namespace {

using OJson = nlohmann::ordered_json;

// 32 lowercase hex digits without braces or dashes, so a prefix can be put straight in front:
// "pun_" makes a unit id of 36 characters.
QString submitRandomHex() { return QUuid::createUuid().toString(QUuid::Id128); }

// Tests for emptiness only: a text of two blanks comes back as a value, so a caller that wants
// blanks to count as nothing trims first.
std::optional<QString> submitNonEmpty(const QString &text) { return text.isEmpty() ? std::nullopt : std::optional<QString>(text); }

}  // namespace

// Run by the InFlight guard of submit(). Both flags fall before rebuild(), so the views are
// refreshed from the idle state.
void TradeInIntakeScreen::finishSubmission() {
  submitting_ = false;
  saving_ = false;
  rebuild();
}

// Nothing suspends before the identity media are queued, so the checks and the values built from
// the entry see one state of the form. After that the coroutine works on its local copies, and
// after each co_await it must test self before it touches a member.
QCoro::Task<void> TradeInIntakeScreen::submit() {
  // Returns before the guard below exists; otherwise the second press would reset the flags of the
  // submission still running.
  if (submitting_) co_return;
  submitting_ = true;
  const QPointer<TradeInIntakeScreen> self(this);
  // Every way out of the submission (a check that stops it, a failed write, the end) lets the next press in.
  struct InFlight {
    QPointer<TradeInIntakeScreen> screen;
    ~InFlight() {
      // The form can be destroyed while the coroutine waits; the pointer is then null and there is
      // nothing left to reset.
      if (screen) screen->finishSubmission();
    }
  } inFlight{self};

  const bool bn = texts_.bengali();
  const bool fullKyc = effectiveFullKyc();
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  const QString slug = workspace ? workspace->slug : QString();
  const QString notReady = trEnBn(bn, QStringLiteral("Workspace not ready — try again"), QStringLiteral("কর্মস্থল প্রস্তুত নয় — আবার চেষ্টা করুন"));

  // Opened once for the whole submission: the purchase goes to the workspace the press was made in.
  const std::optional<TradeInBuybackBook> book = TradeInBuybackBook::open(container_);
  if (!workspace || slug.isEmpty() || !book) {
    toast(notReady);
    co_return;
  }
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user || user->id.isEmpty()) {
    toast(trEnBn(bn, QStringLiteral("A signed-in user is required"), QStringLiteral("সাইন-ইন করা ব্যবহারকারী প্রয়োজন")));
    co_return;
  }
  // The purchase is taken from the form as it stands at the press: the form stays editable while the identity
  // media are queued.
  const TradeInIntakeEntry entry = currentEntry();
  const Clock &clock = *container_.read(clockProvider);
  if (!trade_in::paisaOrNull(entry.draft.sellPrice) || !trade_in::paisaOrNull(entry.draft.buybackCost)) {
    toast(trEnBn(bn, QStringLiteral("Enter valid prices"), QStringLiteral("বৈধ মূল্য দিন")));
    co_return;
  }
  if (trade_in::deviceImeiInvalid(entry.draft.device) || trade_in::imei2Invalid(entry.draft.imei2)) {
    toast(trEnBn(bn, QStringLiteral("Enter a valid 14–16 digit IMEI (15-digit must pass the checksum)"),
                 QStringLiteral("বৈধ ১৪–১৬ অঙ্কের আইএমইআই দিন (১৫ অঙ্ক হলে চেকসাম মিলতে হবে)")));
    co_return;
  }
  if (!trade_in::payoutDetailsComplete(entry.draft)) {
    toast(trEnBn(bn, QStringLiteral("Complete the payout details"), QStringLiteral("পরিশোধের বিবরণ সম্পূর্ণ করুন")));
    co_return;
  }
  // Asked under full KYC only, with the date from the same clock that stamps the purchase.
  if (fullKyc && !trade_in::kycComplete(entry, trade_in::intakeToday(clock))) {
    toast(trEnBn(bn, QStringLiteral("Complete the KYC details and consent"), QStringLiteral("কেওয়াইসি তথ্য ও সম্মতি সম্পূর্ণ করুন")));
    co_return;
  }

  // Made before anything is written, because this one id ties together the identity media, the
  // payload, the stock unit, the voucher and the device photos. A press after a failure makes a
  // new one, while ensureIntakeId() keeps giving the same intake id.
  const QString unitId = QStringLiteral("pun_") + submitRandomHex();
  const QString productId = entry.reusedModel && !entry.reusedModel->id.isEmpty() ? entry.reusedModel->id : QStringLiteral("prd_") + submitRandomHex();
  const std::optional<QString> intakeId = fullKyc ? std::optional<QString>(ensureIntakeId()) : std::nullopt;
  // None when an existing model is reused or when the typed name is blank after trimming.
  const std::optional<QString> newModelName = entry.reusedModel ? std::nullopt : submitNonEmpty(trimText(entry.draft.modelName));
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  const qint64 nowSeconds = trade_in::intakeNowSeconds(clock);
  const OJson payload = trade_in::purchasePayload(entry, unitId, intakeId, fullKyc, branch, user->id, nowSeconds);
  // Built from the payload's own fields, so the local unit and the outbox row agree. The payload
  // is const, where operator[] cannot add a missing key: "fields" must be there already.
  const ProductUnit unit =
      trade_in::boughtUnit(entry, unitId, productId, payload["fields"], QDateTime::fromMSecsSinceEpoch(clock.nowMillis(), Qt::UTC));
  const QString keptSellerId = fullKyc ? trimText(entry.idNumber) : QString();
  const QString keptNomineeId = fullKyc ? trimText(entry.nomineeIdNumber) : QString();
  // Filled in now, so later edits do not reach the paper. Its time is local, while the stock unit
  // above is stamped in UTC.
  BuybackVoucherData voucher = trade_in::voucherData(entry, unitId, fullKyc, keptSellerId, keptNomineeId, branch,
                                                     QDateTime::fromMSecsSinceEpoch(clock.nowMillis()), nowSeconds, bn);
  const QList<CapturedPhoto> photos = entry.photos;
  const QString saveFailed = trEnBn(bn, QStringLiteral("Save failed"), QStringLiteral("সংরক্ষণ ব্যর্থ")) + QStringLiteral(": ");

  if (fullKyc) {
    // Without its identity media the purchase must not be recorded: nothing is written and the form keeps all.
    const Result<int, KycMediaQueueFailure> queued = co_await enqueueKycMedia(*intakeId, unitId);
    // A form closed during the wait ends here, before the purchase is recorded.
    if (!self) co_return;
    if (!queued.isOk()) {
      toast(saveFailed + humanErrorText(ErrorValue(queued.error().reason), bn));
      co_return;
    }
  }

  saving_ = true;
  rebuild();
  try {
    // Runs without suspending, so self needs no new test. If it throws, the draft is neither
    // cleared nor marked as submitted, and the guard takes saving_ back.
    book->record(payload, unit, newModelName);
  } catch (const std::exception &error) {
    toast(saveFailed + humanErrorText(ErrorValue(QString::fromUtf8(error.what())), bn));
    co_return;
  }
  // Must come before the fields and the draft are cleared: a pending autosave, or the save made
  // when the form is left, would otherwise write the finished purchase back as a draft.
  markSubmitted();

  // Follows the recorded purchase and uses the photos copied at the press; the outcome is not
  // looked at here, so it cannot undo the buyback.
  sendTradeInUnitPhotos(container_, unitId, photos);

  // The voucher already holds its own copies of both numbers, so the fields can be emptied before
  // it is shown.
  fields_[idNumber]->clear();
  fields_[nomineeIdNumber]->clear();
  TradeInIntakeDraftStore drafts(container_.read(secureStoreProvider), container_.read(clockProvider));
  // Uses the slug read at the press, so a workspace switched meanwhile keeps its own draft.
  fireAndForget(drafts.clear(slug), QStringLiteral("trade_in.clear_draft"));

  // Saving ends before the voucher opens, but submitting_ stays set until the coroutine ends, so a
  // press while the voucher is open records nothing.
  saving_ = false;
  rebuild();
  const std::optional<BranchContext> context = container_.read(branchContextProvider);
  BuybackVoucherShop shop;
  const QString businessName = context ? trimText(context->businessName) : QString();
  // A business name of blanks trims to empty and gives way to the brand name, as does a missing
  // branch context.
  shop.shopName = businessName.isEmpty() ? container_.read(brandNameProvider) : businessName;
  if (context) {
    shop.bin = submitNonEmpty(context->bin);
    shop.tin = submitNonEmpty(context->tin);
    shop.address = submitNonEmpty(context->address);
  }
  co_await showBuybackVoucherDialog(this, container_, std::move(voucher), std::move(shop));
  // The form may have gone while the voucher was open; the toast and the way back need it alive.
  if (!self) co_return;
  toast(trEnBn(bn, QStringLiteral("Unit added to stock — now sellable"), QStringLiteral("ইউনিট স্টকে যোগ হয়েছে — এখন বিক্রয়যোগ্য")));
  popOrGoLater(router_, QStringLiteral("/home/inventory"));
}

}  // namespace tavro
