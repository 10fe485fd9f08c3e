/*
 * Turns the codes of vehicle records into English or Bengali labels, and also answers which papers
 * a unit should have, which roles may see or do certain things, and how a failed request is
 * worded. The label functions pass a small table to a shared lookup and differ in what an unlisted
 * code gives: the code itself, or the table's last row. That makes row order part of the
 * behaviour. Error messages use the same lookup for validation codes, after the other kinds of
 * error have been answered. The functions keep no state between calls, so they can be called in
 * any order.
 */
#include "tavrolinde_mobile/src/screens/vehicles/vehicle_shared.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <initializer_list>

namespace tavro {

namespace vehicle_shared_detail {

// Holds bare pointers to string literals, which live as long as the program. The Bengali texts are
// UTF-8, so a label has to be decoded as such.
struct CodeLabel {
  const char *code;
  const char *en;
  const char *bn;
};

// The row of `code`; none outside the table.
const CodeLabel *rowOf(std::initializer_list<CodeLabel> rows, const QString &code) {
  // The match is exact and case-sensitive, and the first match wins, so a repeated code further
  // down would have no effect. The returned pointer leads into the caller's temporary list: use it
  // within the same call and do not store it.
  for (const CodeLabel &row : rows) {
    if (code == QLatin1String(row.code)) return &row;
  }
  return nullptr;
}

// fromUtf8 makes a string of its own, so the label stays valid after the table is gone.
QString labelOf(const CodeLabel &row, bool bn) { return QString::fromUtf8(bn ? row.bn : row.en); }

// The table's label, or its last row's for a code outside it.
QString labelOrLast(std::initializer_list<CodeLabel> rows, const QString &code, bool bn) {
  const CodeLabel *row = rowOf(rows, code);
  // The table must have at least one row, because the last one is read without a check. Add new
  // rows above the last one, or the default label changes.
  return labelOf(row ? *row : *(rows.end() - 1), bn);
}

// The table's label, or the code unchanged.
QString labelOrCode(std::initializer_list<CodeLabel> rows, const QString &code, bool bn) {
  // Showing the raw code keeps an unlisted value visible to the user instead of passing it off as
  // a known one.
  const CodeLabel *row = rowOf(rows, code);
  return row ? labelOf(*row, bn) : code;
}

// Without a role the answer is no, so a caller with no known role is refused. Role keys must match
// exactly, including case.
bool roleIn(const std::optional<QString> &role, std::initializer_list<const char *> roles) {
  if (!role) return false;
  for (const char *key : roles) {
    if (*role == QLatin1String(key)) return true;
  }
  return false;
}

}  // namespace vehicle_shared_detail

using namespace vehicle_shared_detail;

// An unlisted status appears as its own code: "in_transit" would read "in_transit" in both
// languages.
QString vehicleUnitStatusLabel(const QString &code, bool bn) {
  return labelOrCode({{"available", "Available", "বিক্রির জন্য"},
                      {"booked", "Booked", "বুকড"},
                      {"sold", "Sold", "বিক্রি হয়েছে"},
                      {"returned", "Returned", "ফেরত"}},
                     code, bn);
}

// The order is not just for display: "lost" closes the table, so an unlisted status reads "Lost".
// A new status needs its own row above it.
QString vehicleLeadStatusLabel(const QString &code, bool bn) {
  return labelOrLast({{"new", "New", "নতুন"},
                      {"contacted", "Contacted", "যোগাযোগ হয়েছে"},
                      {"test_drive", "Test drive", "টেস্ট ড্রাইভ"},
                      {"negotiating", "Negotiating", "দর কষাকষি"},
                      {"won", "Won", "বিজয়ী"},
                      {"lost", "Lost", "হারানো"}},
                     code, bn);
}

// An unlisted source is shown as a walk-in, the last row.
QString vehicleLeadSourceLabel(const QString &code, bool bn) {
  return labelOrLast({{"marketplace", "Marketplace", "মার্কেটপ্লেস"},
                      {"storefront", "Storefront", "স্টোরফ্রন্ট"},
                      {"phone", "Phone", "ফোন"},
                      {"walk_in", "Walk-in", "ওয়াক-ইন"}},
                     code, bn);
}

// An unlisted type reads "Test drive", the last row. The same code is also a lead status, in a
// separate table, so a change of wording has to be made in both.
QString vehicleLeadTypeLabel(const QString &code, bool bn) {
  return labelOrLast({{"call_reveal", "Call reveal", "কল রিভিল"},
                      {"message", "Message", "মেসেজ"},
                      {"offer", "Offer", "অফার"},
                      {"test_drive", "Test drive", "টেস্ট ড্রাইভ"}},
                     code, bn);
}

// "Cancelled" is the label for an unlisted status, so keep that row last.
QString vehicleTestDriveStatusLabel(const QString &code, bool bn) {
  return labelOrLast({{"requested", "Requested", "অনুরোধ করা হয়েছে"},
                      {"confirmed", "Confirmed", "নিশ্চিত"},
                      {"done", "Done", "সম্পন্ন"},
                      {"no_show", "No-show", "আসেনি"},
                      {"cancelled", "Cancelled", "বাতিল"}},
                     code, bn);
}

// The two walked outcomes differ in what became of the deposit, so they need separate labels. An
// unlisted outcome reads "Released".
QString vehicleBookingOutcomeLabel(const QString &code, bool bn) {
  return labelOrLast({{"pending", "Pending", "অপেক্ষমাণ"},
                      {"completed", "Completed", "সম্পন্ন"},
                      {"walked_deposit_kept", "Walked (deposit kept)", "চলে গেছে (জমা রাখা হয়েছে)"},
                      {"walked_deposit_refunded", "Walked (deposit refunded)", "চলে গেছে (জমা ফেরত)"},
                      {"released", "Released", "ছাড়া হয়েছে"}},
                     code, bn);
}

// Has a row for each type expectedVehicleDocTypes can return. A type added there without a row
// here would be shown as its raw code.
QString vehicleDocTypeLabel(const QString &code, bool bn) {
  return labelOrCode({{"registration", "Registration", "রেজিস্ট্রেশন"},
                      {"tax_token", "Tax token", "ট্যাক্স টোকেন"},
                      {"fitness", "Fitness", "ফিটনেস"},
                      {"insurance", "Insurance", "বিমা"},
                      {"auction_sheet", "Auction sheet", "অকশন শিট"},
                      {"import_doc", "Import doc", "আমদানি কাগজপত্র"},
                      {"transfer_papers", "Transfer papers", "ট্রান্সফার পেপার"}},
                     code, bn);
}

// An unlisted grade falls to "Project", the last row, so a better grade added elsewhere would be
// understated until it has a row here.
QString vehicleConditionGradeLabel(const QString &code, bool bn) {
  return labelOrLast({{"new", "New", "নতুন"},
                      {"excellent", "Excellent", "অসাধারণ"},
                      {"good", "Good", "ভালো"},
                      {"fair", "Fair", "মোটামুটি"},
                      {"project", "Project", "প্রজেক্ট"}},
                     code, bn);
}

// Cash stands last because it is the label for an unlisted method. Moving "on_account" to the end
// would make such payments read as due.
QString vehiclePaymentMethodLabel(const QString &code, bool bn) {
  return labelOrLast({{"bkash", "bKash", "bKash"},
                      {"nagad", "Nagad", "Nagad"},
                      {"card", "Card", "কার্ড"},
                      {"bank", "Bank transfer", "ব্যাংক ট্রান্সফার"},
                      {"on_account", "On account (due)", "বাকি (খাতা)"},
                      {"cash", "Cash", "নগদ"}},
                     code, bn);
}

// The registration status picks the base list, and an auction grade adds the import papers. A
// registered unit graded "4.5" gets its five papers, then the auction sheet and the import
// document, seven in all. Any other status starts from an empty list, so without a grade nothing
// is expected.
QStringList expectedVehicleDocTypes(const QString &regStatus, const std::optional<QString> &auctionGrade) {
  QStringList types;
  if (regStatus == QLatin1String("registered")) {
    types = {QStringLiteral("registration"), QStringLiteral("tax_token"), QStringLiteral("fitness"),
             QStringLiteral("insurance"), QStringLiteral("transfer_papers")};
  } else if (regStatus == QLatin1String("recon_unregistered")) {
    types = {QStringLiteral("auction_sheet"), QStringLiteral("import_doc")};
  }
  // A grade of spaces alone counts as none.
  if (!auctionGrade || trimText(*auctionGrade).isEmpty()) return types;
  for (const QString &type : {QStringLiteral("auction_sheet"), QStringLiteral("import_doc")}) {
    // A reconditioned unit already has both types from its status, so without this check a graded
    // one would list them twice.
    if (!types.contains(type)) types.append(type);
  }
  return types;
}

// Joins the unmet conditions into one sentence: with both flags set, the items read "at least 3
// photos and a cover photo". Call it with at least one flag set, since with neither the sentence
// ends in an empty list.
QString vehicleListingGateHint(bool bn, bool needsCover, bool needsPhotos) {
  QStringList items;
  if (needsPhotos) items.append(trEnBn(bn, QStringLiteral("at least 3 photos"), QStringLiteral("কমপক্ষে ৩টি ছবি")));
  if (needsCover) items.append(trEnBn(bn, QStringLiteral("a cover photo"), QStringLiteral("একটি কভার ছবি")));
  // The joining word is translated too and carries its own spaces.
  const QString joined = items.join(trEnBn(bn, QStringLiteral(" and "), QStringLiteral(" ও ")));
  return bn ? QStringLiteral("Zephorn-এ তালিকাভুক্ত করার আগে প্রয়োজন: ") + joined + QStringLiteral("।")
            : QStringLiteral("Needed before listing on Zephorn: ") + joined + QStringLiteral(".");
}

// The narrowest of the three role lists: each later one repeats these roles and adds to them. Keep
// them nested when adding a role, or someone could see the cost but not the floor price.
bool vehicleCanSeeAcquisitionCost(const std::optional<QString> &role) {
  return roleIn(role, {"owner", "admin", "regional_manager"});
}

// Adds the pharmacist to the roles that see the cost, so that role knows the lowest price but not
// what the unit was bought for.
bool vehicleCanSeeFloorPrice(const std::optional<QString> &role) {
  return roleIn(role, {"owner", "admin", "regional_manager", "pharmacist"});
}

// The widest list: a supervisor may reassign leads but sees neither the floor price nor the cost.
bool vehicleCanReassignLead(const std::optional<QString> &role) {
  return roleIn(role, {"owner", "admin", "regional_manager", "pharmacist", "supervisor"});
}

QString vehicleErrorMessage(const VehicleApiError &error, bool bn) {
  // Built ahead of the switch because two paths use it: the notFound kind and the validation code
  // "unit_not_found".
  const QString notFound = trEnBn(bn, QStringLiteral("Vehicle not found."), QStringLiteral("যানবাহনটি খুঁজে পাওয়া যায়নি।"));
  const QString general =
      trEnBn(bn, QStringLiteral("Something went wrong. Please try again."), QStringLiteral("একটি সমস্যা হয়েছে। আবার চেষ্টা করুন।"));
  // Every kind but validation returns from inside the switch. There is no default branch, so a
  // kind added later without a case would drop through to the validation table.
  switch (error.kind()) {
    case VehicleApiErrorKind::unknown:
      // Being offline has no kind of its own here; it is told apart by the exact message
      // "offline". Changing that text where the error is made would turn this into the general
      // message.
      if (error.message() == QLatin1String("offline")) {
        return trEnBn(bn, QStringLiteral("Offline — try again once you have a connection."),
                      QStringLiteral("অফলাইন — সংযোগ ফিরে এলে আবার চেষ্টা করুন।"));
      }
      return general;
    case VehicleApiErrorKind::transient:
      return trEnBn(bn, QStringLiteral("Connection problem. Please try again."), QStringLiteral("সংযোগ সমস্যা হয়েছে। আবার চেষ্টা করুন।"));
    case VehicleApiErrorKind::notFound:
      return notFound;
    case VehicleApiErrorKind::unauthorized:
      return trEnBn(bn, QStringLiteral("Session expired. Please sign in again."), QStringLiteral("সেশন শেষ হয়েছে। আবার লগইন করুন।"));
    case VehicleApiErrorKind::validation:
      // Validation errors are worded by their code, so they leave the switch for the lookup below.
      break;
  }
  const QString code = error.code().value_or(QString());
  // Answered before the table so that this code and the notFound kind give the same sentence.
  if (code == QLatin1String("unit_not_found")) return notFound;
  // Any other code (and none) takes the last row.
  return labelOrLast(
      {{"unit_not_sellable", "This unit is already sold/returned.", "এই ইউনিটটি ইতিমধ্যে বিক্রি হয়েছে বা ফেরত এসেছে।"},
       {"booking_not_pending", "This booking was just settled elsewhere.", "এই বুকিংটি অন্য কোথাও নিষ্পত্তি হয়ে গেছে।"},
       {"unit_changed_concurrently", "This unit changed since it was loaded — reload and retry.",
        "ইউনিটটি পরিবর্তিত হয়েছে — রিলোড করে আবার চেষ্টা করুন।"},
       {"bad_request", "Buyer name and a valid price are required.", "ক্রেতার নাম ও সঠিক মূল্য প্রয়োজন।"},
       {"tender_mismatch", "The tender amounts do not add up to the balance — check the down payment.",
        "টেন্ডারের অঙ্কগুলো ব্যালেন্সের সাথে মিলছে না — ডাউন পেমেন্ট যাচাই করুন।"},
       {"tender_invalid", "Each tender needs a positive amount.", "প্রতিটি টেন্ডারে সঠিক ধনাত্মক অঙ্ক প্রয়োজন।"},
       {"customer_required", "Pick the customer to bill the financed due to.",
        "বাকিটা যে কাস্টমারের খাতায় উঠবে তাকে নির্বাচন করুন।"},
       {"customer_not_found", "That customer was not found.", "কাস্টমারটি খুঁজে পাওয়া যায়নি।"},
       {"down_payment_exceeds_balance",
        "The down payment is more than what is left to pay after the deposit: enter at most the price less the deposit settled.",
        "ডাউন পেমেন্ট জমা সমন্বয়ের পর বাকি টাকার চেয়ে বেশি: সর্বোচ্চ মূল্য থেকে সমন্বিত জমা বাদে যা থাকে তা লিখুন।"},
       {"deposit_exceeds_booking", "The deposit to settle is more than this booking holds or than the price: enter at most the deposit on file.",
        "সমন্বয়ের জমা এই বুকিং-এ জমা থাকা টাকা বা বিক্রয়মূল্যের চেয়ে বেশি: সর্বোচ্চ বুকিং-এ জমা থাকা টাকা লিখুন।"},
       {"on_account_requires_manager", "Recording an on-account financed leg needs a manager+ operator.",
        "অন-অ্যাকাউন্ট ফাইন্যান্সড অংশ লিখতে ম্যানেজার+ অপারেটর প্রয়োজন।"},
       {"", "The request failed. Please try again.", "অনুরোধটি ব্যর্থ হয়েছে। আবার চেষ্টা করুন।"}},
      code, bn);
}

}  // namespace tavro
