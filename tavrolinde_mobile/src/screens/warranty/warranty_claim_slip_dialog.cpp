#include "tavrolinde_mobile/src/screens/warranty/warranty_claim_slip_dialog.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/widgets/slip_print_dialog.h"
#include "tavrolinde_mobile/src/widgets/slip_shop.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {

WarrantyClaimSlipData warrantyClaimSlipDataOf(const WarrantyClaimDetailDto &detail) {
  const WarrantyClaimDto &claim = detail.claim;
  WarrantyClaimSlipData data;
  data.claimNo = claim.claimNo;
  data.status = claim.status;
  data.warrantor = claim.warrantor;
  data.intakeChannel = claim.intakeChannel;
  data.serialNo = claim.serialNo;
  data.imei = claim.imei;
  data.customerName = claim.customerName;
  data.customerPhone = detail.customerPhone;
  data.saleNo = detail.saleNo;
  data.problemDescription = claim.problemDescription;
  data.requiresBox = detail.requiresBox.value_or(false);
  data.boxPresent = detail.boxPresent.value_or(false);
  data.estReadyFrom = claim.estReadyFrom;
  data.estReadyTo = claim.estReadyTo;
  data.openedAt = claim.openedAt;
  return data;
}

WarrantyClaimSlipShop warrantyClaimSlipShopOf(ProviderContainer &container) {
  const SlipShop site = slipShopOf(container);
  WarrantyClaimSlipShop shop;
  shop.businessName = site.name;
  shop.bin = site.bin;
  shop.tin = site.tin;
  shop.address = site.address;
  return shop;
}

QCoro::Task<void> showWarrantyClaimSlipDialog(QWidget *context, ProviderContainer &container, WarrantyClaimSlipData data,
                                              WarrantyClaimSlipShop shop) {
  const bool bn = isBengaliContext(context);
  const Clock *clock = container.read(clockProvider);
  SlipPrintSetup setup;
  setup.keyPrefix = QStringLiteral("warranty-slip");
  setup.texts.title = trEnBn(bn, QStringLiteral("Claim slip"), QStringLiteral("ক্লেইম স্লিপ"));
  setup.texts.noPrinter = trEnBn(bn, QStringLiteral("No printer configured — slip was not printed"),
                                 QStringLiteral("কোনো প্রিন্টার সেট করা নেই — স্লিপ প্রিন্ট হয়নি"));
  setup.texts.bluetoothDenied = trEnBn(bn, QStringLiteral("Bluetooth permission denied — grant it to print the slip."),
                                       QStringLiteral("Bluetooth অনুমতি নেই — স্লিপ প্রিন্ট করতে অনুমতি দিন।"));
  setup.texts.a4Sent = trEnBn(bn, QStringLiteral("A4 slip sent to printer"), QStringLiteral("A4 স্লিপ প্রিন্টে পাঠানো হয়েছে"));
  setup.texts.a4Failed = trEnBn(bn, QStringLiteral("A4 print failed — try again"), QStringLiteral("A4 প্রিন্ট ব্যর্থ — আবার চেষ্টা করুন"));
  setup.texts.a4BuildFailed = trEnBn(bn, QStringLiteral("Could not build the A4 slip"), QStringLiteral("A4 স্লিপ তৈরি করা যায়নি"));
  setup.thermal = [data, bn, shop, clock](ReceiptWidth width) { return buildWarrantyClaimSlipDoc(data, bn, shop, width, *clock); };
  setup.a4 = [data, bn, shop, clock]() { return renderWarrantyClaimSlipA4Pdf(data, bn, shop, *clock); };
  setup.a4JobName = QStringLiteral("warranty-claim-") + data.claimNo + QStringLiteral(".pdf");
  return showSlipPrintDialog(context, container, std::move(setup));
}

}  // namespace tavro
