/*
 * Turns the reason a serialized unit was kept off a cart line into one message in English or
 * Bengali and shows it as a snack bar. showUnitRefusal asks unitRefusalMessage for the text in the
 * language of the given widget and stops there when the reason is `none`. The message is either a
 * fixed sentence or an opening that names the unit by its code, joined to the rest of the
 * sentence. Nothing is kept between calls: the text depends on the language, the reason and the
 * code alone.
 */
#include "tavrolinde_mobile/src/screens/pos/unit_refusal.h"

#include "tavrolinde_mobile/src/util/imei.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

namespace tavro {

namespace unit_refusal_detail {

// The result becomes the middle of the snack bar's key, so a changed spelling changes the key too:
// cartFull gives "pos-unit-refusal-cartFull-snackbar".
QString refusalName(UnitLineRefusal refusal) {
  switch (refusal) {
    case UnitLineRefusal::none: return QStringLiteral("none");
    case UnitLineRefusal::notSellable: return QStringLiteral("notSellable");
    case UnitLineRefusal::alreadyInCart: return QStringLiteral("alreadyInCart");
    case UnitLineRefusal::alreadyOnThisLine: return QStringLiteral("alreadyOnThisLine");
    case UnitLineRefusal::cartFull: return QStringLiteral("cartFull");
    case UnitLineRefusal::lineOutOfRange: return QStringLiteral("lineOutOfRange");
    case UnitLineRefusal::inTransit: return QStringLiteral("inTransit");
    case UnitLineRefusal::otherBranch: return QStringLiteral("otherBranch");
  }
  // Reached only by a value that matches no case above. The switch has no default, so a compiler
  // that warns about unhandled enumerators can point at a newly added one.
  return QStringLiteral("none");
}

}  // namespace unit_refusal_detail

std::optional<QString> unitRefusalMessage(bool bn, UnitLineRefusal refusal, const std::optional<QString> &code) {
  // A missing code and one made only of white space end alike as an empty string, and the opening
  // then speaks of "This device".
  const QString trimmed = code.value_or(QString()).trimmed();
  const bool hasCode = !trimmed.isEmpty();
  // A handset known by its IMEI is named by it as an IMEI, not as a serial number.
  const bool imei = hasCode && isLikelyValidImei(trimmed);
  // The English openings end in "is" and the Bengali ones have no verb, so each continuation below
  // begins with a space and has to read on from both. Serial AB12 already in the cart gives
  // "Serial AB12 is already in the cart".
  const QString opening = !hasCode ? trEnBn(bn, QStringLiteral("This device is"), QStringLiteral("এই ডিভাইসটি"))
                          : imei   ? trEnBn(bn, QStringLiteral("IMEI ") + trimmed + QStringLiteral(" is"), QStringLiteral("আইএমইআই ") + trimmed)
                                   : trEnBn(bn, QStringLiteral("Serial ") + trimmed + QStringLiteral(" is"),
                                            QStringLiteral("সিরিয়াল ") + trimmed);
  switch (refusal) {
    case UnitLineRefusal::none: return std::nullopt;
    // A sentence of its own: the opening, and with it the code, is left out here, as it is for
    // lineOutOfRange and cartFull.
    case UnitLineRefusal::notSellable:
      return trEnBn(bn,
                    QStringLiteral("This device is no longer available (already sold / RMA out). Scan a different unit, "
                                   "or run a sync to refresh stock."),
                    QStringLiteral("এই ডিভাইসটি আর বিক্রয়যোগ্য নয় (ইতিমধ্যে বিক্রি / আরএমএ)। অন্য একটি ইউনিট স্ক্যান করুন, অথবা "
                                   "স্টক রিফ্রেশ করতে সিঙ্ক চালান।"));
    case UnitLineRefusal::alreadyInCart:
      return opening + trEnBn(bn,
                              QStringLiteral(" already in the cart — a serialized item is always qty 1. Scan the NEXT "
                                             "device, or remove the line from the cart and scan it again."),
                              QStringLiteral(" ইতিমধ্যেই কার্টে আছে — সিরিয়ালযুক্ত পণ্যের পরিমাণ সবসময় ১। পরের ডিভাইসটি স্ক্যান "
                                             "করুন, অথবা কার্ট থেকে লাইনটি সরিয়ে আবার স্ক্যান করুন।"));
    case UnitLineRefusal::alreadyOnThisLine:
      return opening + trEnBn(bn, QStringLiteral(" already on this line. Nothing to change — scan the next device."),
                              QStringLiteral(" ইতিমধ্যেই এই লাইনে যুক্ত আছে। কিছু পরিবর্তনের দরকার নেই — পরের ডিভাইসটি স্ক্যান করুন।"));
    case UnitLineRefusal::lineOutOfRange:
      return trEnBn(bn, QStringLiteral("The line this device was meant for is no longer in the cart. Scan the product again."),
                    QStringLiteral("যে লাইনটিতে ডিভাইসটি যুক্ত করার কথা ছিল সেটি আর কার্টে নেই। পণ্যটি আবার স্ক্যান করুন।"));
    case UnitLineRefusal::inTransit:
      return opening + trEnBn(bn,
                              QStringLiteral(" in transit on a branch transfer — it cannot be sold at either branch "
                                             "until it is received."),
                              QStringLiteral(" শাখা ট্রান্সফারে চলমান — গ্রহণ করার আগে কোনো শাখাতেই বিক্রি করা যাবে না।"));
    case UnitLineRefusal::otherBranch:
      return opening + trEnBn(bn,
                              QStringLiteral(" at another branch — it sells only at the branch that holds it. "
                                             "Transfer it here first."),
                              QStringLiteral(" অন্য শাখায় আছে — যে শাখায় আছে শুধু সেখানেই বিক্রি করা যায়। আগে এই শাখায় "
                                             "ট্রান্সফার করুন।"));
    case UnitLineRefusal::cartFull:
      // The 200 is literal text in both languages, so a changed limit has to be edited here as
      // well.
      return trEnBn(bn, QStringLiteral("One sale can hold at most 200 lines. Complete this sale, then start a new one for the rest."),
                    QStringLiteral("একটি বিক্রয়ে সর্বোচ্চ 200 টি লাইন রাখা যায়। এই বিক্রয়টি সম্পন্ন করে নতুন একটি বিক্রয় শুরু করুন।"));
  }
  return std::nullopt;
}

bool showUnitRefusal(QWidget *context, UnitLineRefusal refusal, const std::optional<QString> &code) {
  const std::optional<QString> text = unitRefusalMessage(isBengaliContext(context), refusal, code);
  if (!text) return false;
  showAppSnackBarOn(context, *text,
                QStringLiteral("pos-unit-refusal-") + unit_refusal_detail::refusalName(refusal) + QStringLiteral("-snackbar"));
  return true;
}

}  // namespace tavro
