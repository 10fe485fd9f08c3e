/*
 * Turns pairing failures into text in one of two languages and picks the recovery button for a
 * refused registration. The functions keep no state, and those that return display text take the
 * language as a flag on each call. A failure kind goes through pairRecoveryActionFor(), and the
 * action it gives, if there is one, through the label and key functions. The switches have no
 * default: the cases that break share the return below the switch, which also catches a value
 * outside the enum.
 */
#include "tavrolinde_mobile/src/screens/device/pairing/pairing_error_texts.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"

namespace tavro {

// The specific kinds ignore `message`. For `unknown` it is appended untranslated after the prefix,
// so "timeout" reads "Pairing failed: timeout"; an empty message leaves the prefix alone.
QString pairRegisterErrorText(bool bengali, PairRegisterErrorKind kind, const QString &message) {
  switch (kind) {
    case PairRegisterErrorKind::tokenInvalid:
      return trEnBn(bengali, QStringLiteral("We couldn't verify this token."), QStringLiteral("পেয়ারিং টোকেন স্বীকৃত নয়।"));
    case PairRegisterErrorKind::tokenUsed:
      return trEnBn(bengali, QStringLiteral("This token was already used — generate a new one in admin."),
                    QStringLiteral("এই টোকেনটি ইতিমধ্যে ব্যবহার করা হয়েছে — অ্যাডমিনে নতুন একটি তৈরি করুন।"));
    case PairRegisterErrorKind::tokenExpired:
      return trEnBn(bengali, QStringLiteral("This pairing token has expired — generate a new one in admin."),
                    QStringLiteral("পেয়ারিং টোকেনের মেয়াদ শেষ — অ্যাডমিনে নতুন একটি তৈরি করুন।"));
    case PairRegisterErrorKind::kindMismatch:
      return trEnBn(bengali, QStringLiteral("Device type doesn't match the token."),
                    QStringLiteral("ডিভাইস ধরন টোকেনের সাথে মেলে না।"));
    case PairRegisterErrorKind::branchInvalid:
      return trEnBn(bengali, QStringLiteral("The branch for this token was deleted — generate a new token in admin."),
                    QStringLiteral("এই টোকেনের শাখাটি মুছে ফেলা হয়েছে — অ্যাডমিনে নতুন একটি টোকেন তৈরি করুন।"));
    case PairRegisterErrorKind::tenantSuspended:
      return trEnBn(bengali, QStringLiteral("Workspace is suspended — contact support to reactivate."),
                    QStringLiteral("ওয়ার্কস্পেস সাসপেন্ড করা হয়েছে — পুনরায় সক্রিয় করতে সাপোর্টে যোগাযোগ করুন।"));
    // The two texts differ here: the Bengali one calls the outage temporary and asks to try again,
    // the English one only reports it. Both go with the retry action.
    case PairRegisterErrorKind::serverUnavailable:
      return trEnBn(bengali, QStringLiteral("Pairing could not be completed — the service is unavailable."),
                    QStringLiteral("সার্ভার সাময়িকভাবে অনুপলব্ধ — আবার চেষ্টা করুন।"));
    case PairRegisterErrorKind::network:
      return trEnBn(bengali, QStringLiteral("Network problem — check your connection and try again."),
                    QStringLiteral("নেটওয়ার্ক সমস্যা — সংযোগ পরীক্ষা করুন।"));
    case PairRegisterErrorKind::unknown:
      break;
  }
  return trEnBn(bengali, QStringLiteral("Pairing failed: "), QStringLiteral("পেয়ারিং ব্যর্থ: ")) + message;
}

// A malformed token inside a QR code gets the same sentence as pairTokenFormatText(), so the
// wording is changed in one place.
QString pairPayloadErrorText(bool bengali, PairPayloadError error) {
  switch (error) {
    case PairPayloadError::notJson:
      return trEnBn(bengali, QStringLiteral("That's not a valid pairing QR."), QStringLiteral("এটি একটি বৈধ পেয়ারিং QR নয়।"));
    case PairPayloadError::missingFields:
      return trEnBn(bengali, QStringLiteral("The QR is missing required fields."),
                    QStringLiteral("QR কোডে প্রয়োজনীয় তথ্য নেই।"));
    case PairPayloadError::unsupportedVersion:
      return trEnBn(bengali, QStringLiteral("This QR version is not supported — update the app."),
                    QStringLiteral("এই QR সংস্করণটি সমর্থিত নয় — অ্যাপ আপডেট করুন।"));
    case PairPayloadError::unknownKind:
      return trEnBn(bengali, QStringLiteral("Unknown device kind in the QR."), QStringLiteral("অজানা ডিভাইস ধরন।"));
    case PairPayloadError::tokenMalformed:
      break;
  }
  return pairTokenFormatText(bengali);
}

// The choice depends on whether the same token can still work. An empty result means there is no
// button to offer, so the caller must check it before asking for a label or key.
std::optional<PairRecoveryAction> pairRecoveryActionFor(PairRegisterErrorKind kind) {
  switch (kind) {
    // The token may only be mistyped, so it is kept for correcting.
    case PairRegisterErrorKind::tokenInvalid:
      return PairRecoveryAction::checkToken;
    // In these three cases the text asks for a newly generated token, so the button leads to
    // entering another one.
    case PairRegisterErrorKind::tokenUsed:
    case PairRegisterErrorKind::tokenExpired:
    case PairRegisterErrorKind::branchInvalid:
      return PairRecoveryAction::enterAnother;
    // Nothing was wrong with the inputs, so the same submission may succeed later.
    case PairRegisterErrorKind::serverUnavailable:
    case PairRegisterErrorKind::network:
      return PairRecoveryAction::retry;
    // Neither correcting the token nor sending it again is offered for these; the text stands
    // alone.
    case PairRegisterErrorKind::kindMismatch:
    case PairRegisterErrorKind::tenantSuspended:
    case PairRegisterErrorKind::unknown:
      break;
  }
  return std::nullopt;
}

// `retry` is answered below the switch. A new action needs a case here and in
// pairRecoveryActionKey(), or it would be shown and keyed as retry.
QString pairRecoveryActionLabel(bool bengali, PairRecoveryAction action) {
  switch (action) {
    case PairRecoveryAction::checkToken:
      return trEnBn(bengali, QStringLiteral("Check token"), QStringLiteral("টোকেন ঠিক করুন"));
    case PairRecoveryAction::enterAnother:
      return trEnBn(bengali, QStringLiteral("Enter another token"), QStringLiteral("নতুন টোকেন লিখুন"));
    case PairRecoveryAction::retry:
      break;
  }
  return trEnBn(bengali, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন"));
}

// The key does not depend on the language, so it stays the same when the label changes.
QString pairRecoveryActionKey(PairRecoveryAction action) {
  switch (action) {
    case PairRecoveryAction::checkToken:
      return QStringLiteral("pair-error-check-token");
    case PairRecoveryAction::enterAnother:
      return QStringLiteral("pair-error-enter-another");
    case PairRecoveryAction::retry:
      break;
  }
  return QStringLiteral("pair-error-retry");
}

// One text covers two conditions that hold together: the QR code names no worker URL, and there is
// no active workspace to take one from.
QString pairNoWorkerUrlText(bool bengali) {
  return trEnBn(bengali, QStringLiteral("QR has no worker URL and no workspace is active."),
                QStringLiteral("QR কোডে ওয়ার্কার URL নেই এবং কোনো সক্রিয় ওয়ার্কস্পেস নেই।"));
}

QString pairInvalidSlugText(bool bengali) {
  return trEnBn(bengali, QStringLiteral("Workspace slug is invalid — use lowercase letters, numbers and hyphens."),
                QStringLiteral("ওয়ার্কস্পেস slug সঠিক নয় — ছোট হাতের অক্ষর, সংখ্যা ও হাইফেন ব্যবহার করুন।"));
}

// The pattern shown is PAIR and four groups of four, 24 characters with the hyphens.
// pairPayloadErrorText() returns this text too.
QString pairTokenFormatText(bool bengali) {
  return trEnBn(bengali, QStringLiteral("Pairing token format is wrong (PAIR-XXXX-XXXX-XXXX-XXXX)."),
                QStringLiteral("পেয়ারিং টোকেনের ফরম্যাট ভুল (PAIR-XXXX-XXXX-XXXX-XXXX)।"));
}

// This is no refused registration: the device is already registered and only the local save
// failed. It therefore has no PairRegisterErrorKind and no recovery action.
QString pairRegisteredNotStoredText(bool bengali) {
  return trEnBn(bengali,
                QStringLiteral("Device registered but could not be saved locally (workspace unknown). Scan a QR that "
                               "includes the workspace."),
                QStringLiteral("ডিভাইস নিবন্ধিত হয়েছে কিন্তু স্থানীয়ভাবে সংরক্ষণ করা যায়নি (ওয়ার্কস্পেস অজানা)। ওয়ার্কস্পেসসহ QR স্ক্যান করুন।"));
}

}  // namespace tavro
