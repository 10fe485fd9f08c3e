/*
 * Turns a failed cash receipt request into one sentence for the user, in Bengali or English. The
 * checks run from the most specific down, and the first that fits returns.
 */
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipt_messages.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/state/cash_receipts.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {

// A refused PIN is worded by its reason from the app's texts, while the other fixed sentences are
// written here in both languages.
QString cashReceiptErrorMessage(const CashReceiptsError &error, const AppLocalizations &texts, bool bengali) {
  const bool validation = error.kind() == CashReceiptsErrorKind::validation;
  const QString code = error.code().value_or(QString());
  if (validation && code == QStringLiteral("manager_pin_required")) return managerPinReasonMessage(texts, error.pinReason());
  // Suspension is tested whatever the error's kind, so it stands outside the validation block.
  if (isTenantSuspended(error)) {
    return trEnBn(bengali, QStringLiteral("This account has been suspended — contact support."),
                  QStringLiteral("এই অ্যাকাউন্ট স্থগিত করা হয়েছে — সহায়তায় যোগাযোগ করুন।"));
  }
  // These codes count for validation errors only. The same code under another kind falls through
  // to the error's message.
  if (validation) {
    if (code == QStringLiteral("invalid_purpose")) {
      return trEnBn(bengali, QStringLiteral("That purpose is not accepted."), QStringLiteral("এই উদ্দেশ্য গ্রহণযোগ্য নয়।"));
    }
    if (code == QStringLiteral("received_at_in_future")) {
      return trEnBn(bengali, QStringLiteral("The date can't be more than a year in the future."),
                    QStringLiteral("তারিখ এক বছরের বেশি ভবিষ্যতে হতে পারে না।"));
    }
    if (code == QStringLiteral("branch_not_found")) {
      return trEnBn(bengali, QStringLiteral("That branch was not found."), QStringLiteral("শাখাটি পাওয়া যায়নি।"));
    }
    if (code == QStringLiteral("not_found")) {
      return trEnBn(bengali, QStringLiteral("Receipt not found."), QStringLiteral("জমাটি পাওয়া যায়নি।"));
    }
  }
  // Also reached by a validation error whose code has no sentence above.
  return error.message();
}

}  // namespace tavro
