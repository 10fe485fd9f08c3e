/*
 * Turns a bought-in device's history row, with or without the intake's detail, into voucher data,
 * and hands that with a shop header to the shared slip dialog. reprintPayoutVoucher drives the
 * whole path: it reads the shop, waits for the detail when the row names an intake, chooses the
 * full or the minimal builder and opens the dialog. The full builder starts from the minimal one
 * and overwrites what the detail knows better. No state is kept here between calls: the print
 * setup carries its own copies of data and shop, plus a plain pointer to the container's clock.
 */
#include "tavrolinde_mobile/src/screens/trade_in/buyback_voucher_dialog.h"

#include "tavrolinde_mobile/src/pos/compliance.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/site_config.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/slip_print_dialog.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QPointer>
#include <QWidget>

namespace tavro {

namespace {

QString unknownDevice(bool bengali) { return trEnBn(bengali, QStringLiteral("Unknown device"), QStringLiteral("অজানা ডিভাইস")); }

// Presence decides, not content: a preferred value that is present but blank still wins. With
// preferred unset and fallback "A1" the result is "A1"; with both unset it stays unset.
template <class T>
std::optional<T> firstOf(const std::optional<T> &preferred, const std::optional<T> &fallback) {
  return preferred ? preferred : fallback;
}

// The status stands in for a number that is not there. With a number the result is empty whatever
// the wire value says; without one, the wire value is parsed; with neither there is nothing to
// tell.
std::optional<BuybackVoucherIdStatus> voucherIdStatus(const std::optional<QString> &number, const std::optional<QString> &wire) {
  if (number || !wire) return std::nullopt;
  return buybackVoucherIdStatusFromWire(*wire);
}

// The voucher's print setup in one language.
SlipPrintSetup voucherSetup(const BuybackVoucherData &data, const BuybackVoucherShop &shop, const Clock *clock, bool bn) {
  SlipPrintSetup setup;
  setup.keyPrefix = QStringLiteral("buyback-voucher");
  setup.texts.title = trEnBn(bn, QStringLiteral("Payout voucher"), QStringLiteral("পরিশোধ ভাউচার"));
  setup.texts.noPrinter = trEnBn(bn, QStringLiteral("No printer configured — voucher was not printed"),
                                 QStringLiteral("কোনো প্রিন্টার সেট করা নেই — ভাউচার প্রিন্ট হয়নি"));
  setup.texts.bluetoothDenied = trEnBn(bn, QStringLiteral("Bluetooth permission denied — grant it to print the voucher."),
                                       QStringLiteral("Bluetooth অনুমতি নেই — ভাউচার প্রিন্ট করতে অনুমতি দিন।"));
  setup.texts.a4Sent = trEnBn(bn, QStringLiteral("A4 voucher sent to printer"), QStringLiteral("A4 ভাউচার প্রিন্টে পাঠানো হয়েছে"));
  setup.texts.a4Failed = trEnBn(bn, QStringLiteral("A4 print failed — try again"), QStringLiteral("A4 প্রিন্ট ব্যর্থ — আবার চেষ্টা করুন"));
  setup.texts.a4BuildFailed = trEnBn(bn, QStringLiteral("Could not build the A4 voucher"), QStringLiteral("A4 ভাউচার তৈরি করা যায়নি"));
  setup.a4JobName = QStringLiteral("buyback-") + data.recordId + QStringLiteral(".pdf");
  // Both builders run after this function has returned, so they hold copies of the data and the
  // shop. The clock is copied as a pointer and must outlive the dialog; it is read when a document
  // is built, not when the setup is made. The width is an argument because the same setup serves
  // whichever paper width is asked for.
  setup.thermal = [data, bn, shop, clock](ReceiptWidth width) { return buildBuybackVoucherDoc(data, bn, shop, width, *clock); };
  setup.a4 = [data, bn, shop, clock]() { return renderBuybackVoucherA4Pdf(data, bn, shop, *clock); };
  return setup;
}

}  // namespace

// Not a coroutine itself: it returns the slip dialog's task, so its own parameters are gone while
// the dialog is still open. That is why the setup's functions capture copies and never references.
QCoro::Task<void> showBuybackVoucherDialog(QWidget *context, ProviderContainer &container, BuybackVoucherData data,
                                           BuybackVoucherShop shop) {
  const Clock *clock = container.read(clockProvider);
  SlipPrintSetup setup = voucherSetup(data, shop, clock, isBengaliContext(context));
  // A language switched while the voucher shows: the dialog and the voucher turn to it.
  setup.inLanguage = [data, shop, clock](bool bn) { return voucherSetup(data, shop, clock, bn); };
  return showSlipPrintDialog(context, container, std::move(setup));
}

BuybackVoucherShop buybackVoucherShopFromSite(ProviderContainer &container) {
  const AsyncValue<SiteConfig> config = container.read(siteConfigProvider);
  // Without a loaded configuration the header is just the brand name, with BIN, TIN and address
  // left unset; this does not wait for the configuration to arrive.
  const std::optional<SiteConfig> site = config.hasValue() ? std::optional<SiteConfig>(config.value()) : std::nullopt;
  BuybackVoucherShop shop;
  shop.shopName = businessNameOrBrand(site ? std::optional<QString>(site->businessName) : std::nullopt, container.read(brandNameProvider));
  if (site) {
    const PrintableStatutoryIds ids = printableStatutoryIds(site->bin, site->statutoryIdentityConfirmedAt, site->tin, site->vatPct);
    shop.bin = ids.bin;
    shop.tin = ids.tin;
    // A blank address stays unset instead of becoming a present but empty value.
    if (!site->address.isEmpty()) shop.address = site->address;
  }
  return shop;
}

BuybackVoucherData minimalPayoutVoucherData(const TradeInListItem &row, const std::optional<QString> &branchName, bool bengali) {
  BuybackVoucherData data;
  data.recordId = row.id;
  data.deviceName = row.modelName.value_or(unknownDevice(bengali));
  data.voucherNo = row.buybackNo;
  data.amountMinor = row.payoutMinor;
  data.variant = row.variantLabel;
  data.imei = row.imei;
  data.serialNo = row.serialNo;
  data.conditionGrade = row.conditionGrade;
  data.payoutMethod = row.payoutMethod;
  data.branchName = branchName;
  data.customerName = row.customerName;
  data.acquiredAt = row.acquiredAt;
  return data;
}

BuybackVoucherData fullPayoutVoucherData(const TradeInIntakeDetail &detail, const TradeInListItem &row,
                                         const std::optional<QString> &branchName, bool bengali) {
  // Record id, amount, condition grade, payout method, branch, customer name and acquisition time
  // are not set again below, so they come from this call even in the full voucher.
  BuybackVoucherData data = minimalPayoutVoucherData(row, branchName, bengali);
  // The minimal voucher may already hold the "Unknown device" text, so the name is worked out
  // again from both sources. Keeping that text as the fallback would let it pass for a real name.
  data.deviceName = firstOf(detail.modelName, row.modelName).value_or(unknownDevice(bengali));
  data.voucherNo = firstOf(detail.buybackNo, row.buybackNo);
  data.intakeNo = firstOf(detail.intakeNo, row.intakeNo);
  data.variant = firstOf(detail.variantLabel, row.variantLabel);
  data.imei = firstOf(detail.imei, row.imei);
  data.serialNo = firstOf(detail.serialNo, row.serialNo);
  data.ram = detail.ram;
  data.region = detail.region;
  // An empty list leaves the field unset, so "no accessories noted" has one form only.
  if (!detail.accessories.isEmpty()) data.accessories = detail.accessories;
  data.sellerName = detail.sellerName;
  data.sellerPhone = detail.sellerPhone;
  // The time of verification is reduced to a yes or no: having a time at all means verified.
  data.sellerPhoneVerified = detail.sellerPhoneVerifiedAt.has_value();
  data.sellerFatherName = detail.fatherName;
  data.sellerMotherName = detail.motherName;
  data.sellerDob = detail.dob;
  data.sellerAddress = detail.sellerAddress;
  data.sellerEmail = detail.sellerEmail;
  data.sellerIdType = detail.idType;
  data.sellerIdNumber = detail.idNumber;
  data.sellerIdStatus = voucherIdStatus(detail.idNumber, detail.idHmacStatus);
  data.nomineeName = detail.nomineeName;
  data.nomineeRelation = detail.nomineeRelation;
  data.nomineePhone = detail.nomineePhone;
  data.nomineePhoneVerified = detail.nomineePhoneVerifiedAt.has_value();
  data.nomineeIdType = detail.nomineeIdType;
  data.nomineeIdNumber = detail.nomineeIdNumber;
  data.nomineeIdStatus = voucherIdStatus(detail.nomineeIdNumber, detail.nomineeIdHmacStatus);
  data.fullIdentityCheck = detail.consentGiven;
  data.consentRecorded = detail.consentGiven;
  return data;
}

QCoro::Task<void> reprintPayoutVoucher(QWidget *context, ProviderContainer &container, std::optional<QString> branchName,
                                       TradeInListItem row, std::function<void()> loaded) {
  // The view can be destroyed while the detail loads, so it is followed by a guarded pointer and
  // tested again before each use after the wait. The row and the branch name are taken by value
  // for the same wait; the container is a reference and must outlive it.
  const QPointer<QWidget> view(context);
  // Language and shop are read once, before the wait. The dialog reads the language afresh when it
  // opens.
  const bool bn = isBengaliContext(context);
  const BuybackVoucherShop shop = buybackVoucherShopFromSite(container);
  // A missing id and an empty one are treated alike: there is no detail to ask for.
  if (!row.intakeId || row.intakeId->isEmpty()) {
    if (loaded) loaded();
    BuybackVoucherData basic = minimalPayoutVoucherData(row, branchName, bn);
    if (view) co_await showBuybackVoucherDialog(view, container, std::move(basic), shop);
    co_return;
  }
  // Declared outside the try because co_await is not allowed inside a catch handler: the handler
  // leaves this empty, and the fallback that awaits the dialog runs further down.
  std::optional<TradeInIntakeDetail> detail;
  try {
    detail = co_await container.future(tradeInIntakeDetailProvider(*row.intakeId));
  } catch (...) {
    // Any failure falls back to the basic voucher, which the history row alone can fill.
  }
  // Called before the view is tested, so the caller hears that loading is over even when its view
  // has gone.
  if (loaded) loaded();
  if (!detail) {
    if (view) {
      showAppSnackBarVia(AppSnackBarMessenger::of(view->window()), ViraroziColors::of(view),
                         trEnBn(bn, QStringLiteral("Could not load the full voucher — printing a basic one."),
                                QStringLiteral("সম্পূর্ণ ভাউচার লোড করা যায়নি — সংক্ষিপ্ত ভাউচার প্রিন্ট হচ্ছে।")));
    }
    // The data is built and the dialog opened only for a view that still exists; otherwise the
    // reprint ends quietly.
    if (!view) co_return;
    BuybackVoucherData basic = minimalPayoutVoucherData(row, branchName, bn);
    co_await showBuybackVoucherDialog(view, container, std::move(basic), shop);
    co_return;
  }
  if (!view) co_return;
  BuybackVoucherData full = fullPayoutVoucherData(*detail, row, branchName, bn);
  co_await showBuybackVoucherDialog(view, container, std::move(full), shop);
}

}  // namespace tavro
