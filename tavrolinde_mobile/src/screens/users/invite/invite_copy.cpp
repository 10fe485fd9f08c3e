/*
 * Turns an invite and a given instant into finished English or Bengali text for the staff screens.
 * The functions are free and keep no state: the state, badge and validity labels read the invite
 * at `now`, while the e-mail texts go by the recorded delivery status alone. Durations pass
 * through inviteDurationLabel and its numbers through inviteNumber, so digits and units follow the
 * chosen language in the validity and waiting texts alike. An empty optional means there is
 * nothing to show, and the caller leaves that line out.
 */
#include "tavrolinde_mobile/src/screens/users/invite/invite_copy.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/icu_format.h"

#include <QLocale>

#include <cstdlib>

namespace tavro {


// Duration and resend labels take their numbers from here, so digits and grouping match the
// language around them. For example 1234567 becomes 1,234,567 in English and ১২,৩৪,৫৬৭ in Bengali.
QString inviteNumber(qint64 value, bool bn) {
  // The whole-number forms of each language's decimal pattern: Bengali groups in twos after the thousands.
  return bn ? IcuFormat::number(value, QStringLiteral("#,##,##0"), QStringLiteral("bn_BD"), RoundingMode::halfAwayFromZero)
            : IcuFormat::number(value, QStringLiteral("#,##0"), QStringLiteral("en"), RoundingMode::halfAwayFromZero);
}

// The sign is dropped here, so a caller that must tell past from future has to check it itself, as
// inviteValidityLabel does. Each division cuts down and only the largest unit is kept: 3,599,999
// ms is 59 minutes and reads "59m", and 47 hours 59 minutes reads "1d".
QString inviteDurationLabel(std::chrono::milliseconds duration, bool bn) {
  const qint64 minutes = std::llabs(duration.count()) / 60'000;
  if (minutes < 1) return trEnBn(bn, QStringLiteral("under a minute"), QStringLiteral("এক মিনিটের কম"));
  if (minutes < 60) return inviteNumber(minutes, bn) + trEnBn(bn, QStringLiteral("m"), QStringLiteral(" মিনিট"));
  const qint64 hours = minutes / 60;
  // Hours are still the full count at this point, not the remainder of a day, so 23 stays "23h"
  // and 24 becomes "1d".
  if (hours > 23) return inviteNumber(hours / 24, bn) + trEnBn(bn, QStringLiteral("d"), QStringLiteral(" দিন"));
  return inviteNumber(hours, bn) + trEnBn(bn, QStringLiteral("h"), QStringLiteral(" ঘণ্টা"));
}

std::optional<QString> inviteStateHeadline(const InviteState &invite, const QDateTime &now, bool bn) {
  // A missing status is folded into `none` and ends in the default branch with the other states
  // that have no headline. The effective status at `now` is used, so the text can change with the
  // instant passed in.
  switch (invite.effectiveStatus(now).value_or(InviteStatus::none)) {
    case InviteStatus::pending:
      return trEnBn(bn, QStringLiteral("Invited — waiting for them to set a password"),
                    QStringLiteral("আমন্ত্রিত — পাসওয়ার্ড ঠিক করার অপেক্ষায়"));
    case InviteStatus::expired:
      return trEnBn(bn, QStringLiteral("The setup link expired before it was used"),
                    QStringLiteral("ব্যবহারের আগেই সেটআপ লিংকের মেয়াদ শেষ হয়েছে"));
    default: return std::nullopt;
  }
}

std::optional<QString> inviteBadgeLabel(const InviteState &invite, const QDateTime &now, bool bn) {
  // The same status choice as in inviteStateHeadline, with shorter words for the pill. Both have
  // to cover the same states, or the card and the pill would disagree about an invite.
  switch (invite.effectiveStatus(now).value_or(InviteStatus::none)) {
    case InviteStatus::pending: return trEnBn(bn, QStringLiteral("Invited — awaiting setup"), QStringLiteral("আমন্ত্রিত — সেটআপ বাকি"));
    case InviteStatus::expired: return trEnBn(bn, QStringLiteral("Invite expired"), QStringLiteral("আমন্ত্রণের মেয়াদ শেষ"));
    default: return std::nullopt;
  }
}

std::optional<QString> inviteValidityLabel(const InviteState &invite, const QDateTime &now, bool bn) {
  const std::optional<std::chrono::milliseconds> remaining = invite.remaining(now);
  // Two separate conditions: an invite without an expiry has no remaining time to tell, and one
  // that is no longer outstanding gets no validity text even if its expiry is known.
  if (!remaining || !invite.isOutstanding(now)) return std::nullopt;
  const QString duration = inviteDurationLabel(*remaining, bn);
  // Only the sign picks the wording, since the duration text has lost it. A remainder of
  // -7,200,000 ms gives "Expired 2h ago" and 90,000,000 ms, which is 25 hours, gives "1d left to
  // set up". The languages place the duration differently, so each builds its own sentence.
  if (remaining->count() < 0) {
    return bn ? duration + QStringLiteral(" আগে মেয়াদ শেষ হয়েছে") : QStringLiteral("Expired ") + duration + QStringLiteral(" ago");
  }
  return bn ? QStringLiteral("সেটআপের জন্য ") + duration + QStringLiteral(" বাকি") : duration + QStringLiteral(" left to set up");
}

std::optional<QString> inviteLastSentLabel(const InviteState &invite, bool bn) {
  if (!invite.lastSentAt) return std::nullopt;
  // The locale is chosen to match the label's language, so that the date does not appear in
  // another language than the words before it.
  const QString when = formatDhakaDateTime(*invite.lastSentAt, bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
  return trEnBn(bn, QStringLiteral("Last sent "), QStringLiteral("সর্বশেষ পাঠানো ")) + when;
}

std::optional<QString> inviteResendCountLabel(const InviteState &invite, bool bn) {
  // Zero resends means only the first invite went out, so no count is shown.
  if (invite.resendCount < 1) return std::nullopt;
  const QString n = inviteNumber(invite.resendCount, bn);
  return bn ? n + QStringLiteral(" বার আবার পাঠানো হয়েছে") : QStringLiteral("Resent ") + n + QStringLiteral("×");
}

bool inviteEmailCopyCarriesSentTime(const InviteState &invite) {
  // Must stay the same condition as the untracked `sent` branch of inviteEmailCopy, which puts the
  // time into its title. If the two drift apart, the card shows the sending time twice or not at
  // all. Without a known sending time nothing is lost, because inviteLastSentLabel is empty then
  // too.
  return invite.emailStatus == InviteEmailStatus::sent && !invite.deliveryTracking;
}

InviteEmailCopy inviteEmailCopy(const InviteState &invite, const QString &email, bool bn) {
  // Picks the language for title and next step together. The literals are plain char strings
  // holding Bengali text, hence the UTF-8 decoding.
  const auto copy = [bn](const char *titleEn, const char *titleBn, const char *nextEn, const char *nextBn) {
    return InviteEmailCopy{trEnBn(bn, QString::fromUtf8(titleEn), QString::fromUtf8(titleBn)),
                           trEnBn(bn, QString::fromUtf8(nextEn), QString::fromUtf8(nextBn))};
  };
  // No status at all differs from `notSent`: here nothing is known about the e-mail, there it is
  // known that none went out. This check also has to precede the switch, which dereferences the
  // optional.
  if (!invite.emailStatus) {
    return copy("No delivery record", "ডেলিভারির কোনো রেকর্ড নেই",
                "This server does not report email delivery, so we cannot say whether it arrived. Share the setup link if "
                "they cannot find it.",
                "এই সার্ভার ইমেইল ডেলিভারির খবর দেয় না, তাই পৌঁছেছে কিনা বলা যাচ্ছে না। খুঁজে না পেলে সেটআপ লিংকটি পাঠিয়ে দিন।");
  }
  switch (*invite.emailStatus) {
    case InviteEmailStatus::queued:
      return copy("Email queued", "ইমেইল সারিতে আছে",
                  "The mail server has it but has not sent it yet. Check again in a few minutes.",
                  "মেইল সার্ভার এটি নিয়েছে, কিন্তু এখনও পাঠায়নি। কিছুক্ষণ পর আবার দেখুন।");
    case InviteEmailStatus::sent: {
      // With delivery tracking, `sent` is an interim state and the text says that arrival is
      // unconfirmed. Without tracking no further news will come, so the branch below calls it
      // final.
      if (invite.deliveryTracking) {
        return copy("Email sent — delivery not confirmed", "ইমেইল পাঠানো হয়েছে — পৌঁছেছে কিনা নিশ্চিত নয়",
                    "The mail server accepted it, which is not the same as reaching the inbox. Ask them to check Spam and "
                    "Promotions.",
                    "মেইল সার্ভার এটি নিয়েছে, তবে ইনবক্সে পৌঁছানো আলাদা কথা। স্প্যাম ও প্রোমোশনস ফোল্ডার দেখতে বলুন।");
      }
      // The title is left blank here and filled in below, because it contains the address and
      // perhaps a time, which the fixed literals of `copy` cannot hold.
      InviteEmailCopy sent = copy("", "",
                                  "This is the final status — the mail server does not report inbox delivery. If they cannot "
                                  "find it, ask them to check Spam and Promotions, or share the setup link.",
                                  "এটিই চূড়ান্ত অবস্থা — মেইল সার্ভার ইনবক্সে পৌঁছানোর খবর দেয় না। খুঁজে না পেলে স্প্যাম ও প্রোমোশনস দেখতে "
                                  "বলুন, বা সেটআপ লিংকটি পাঠিয়ে দিন।");
      sent.title = bn ? email + QStringLiteral("-এ ইমেইল করা হয়েছে") : QStringLiteral("Emailed to ") + email;
      // The time is optional: without it the title ends after the address.
      if (invite.lastSentAt) {
        sent.title += QStringLiteral(" · ") +
                      formatDhakaDateTime(*invite.lastSentAt,
                                          bn ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
      }
      return sent;
    }
    case InviteEmailStatus::delivered:
      return copy("Delivered to the inbox", "ইনবক্সে পৌঁছেছে",
                  "The mail server confirmed delivery. If they still cannot find it, ask them to search Spam and Promotions, "
                  "or share the setup link yourself.",
                  "মেইল সার্ভার পৌঁছানোর নিশ্চয়তা দিয়েছে। তবু খুঁজে না পেলে স্প্যাম ও প্রোমোশনস দেখতে বলুন, বা সেটআপ লিংকটি নিজে "
                  "পাঠিয়ে দিন।");
    case InviteEmailStatus::bounced:
      return copy("Bounced — the address rejected it", "ফেরত এসেছে — ঠিকানাটি গ্রহণ করেনি",
                  "The email address is wrong or its mailbox is full. Correct the address, then resend.",
                  "ইমেইল ঠিকানাটি ভুল, বা মেইলবক্স ভরা। ঠিকানা সংশোধন করে আবার পাঠান।");
    case InviteEmailStatus::complained:
      return copy("Marked as spam", "স্প্যাম হিসেবে চিহ্নিত",
                  "They reported the invite as spam, so no more email will go to that address. Send them the setup link "
                  "directly instead.",
                  "তিনি আমন্ত্রণটি স্প্যাম হিসেবে জানিয়েছেন, তাই ওই ঠিকানায় আর ইমেইল যাবে না। বদলে সেটআপ লিংকটি সরাসরি পাঠিয়ে দিন।");
    case InviteEmailStatus::failed:
      return copy("Sending failed", "পাঠানো যায়নি",
                  "The mail server could not send it. Resend, and if it fails again share the setup link directly.",
                  "মেইল সার্ভার এটি পাঠাতে পারেনি। আবার পাঠান; তাতেও না হলে সেটআপ লিংকটি সরাসরি পাঠিয়ে দিন।");
    case InviteEmailStatus::suppressed:
      return copy("Address is blocked", "ঠিকানাটি ব্লক করা",
                  "This address is on the mail server's block list, so nothing was sent. Use a different address, or share "
                  "the setup link directly.",
                  "এই ঠিকানাটি মেইল সার্ভারের ব্লক তালিকায় আছে, তাই কিছুই পাঠানো হয়নি। অন্য ঠিকানা দিন, বা সেটআপ লিংকটি সরাসরি পাঠান।");
    case InviteEmailStatus::notSent:
      return copy("No email was sent", "কোনো ইমেইল পাঠানো হয়নি",
                  "No invite email went out for this staffer. Resend it, or share the setup link directly.",
                  "এই সদস্যের জন্য কোনো আমন্ত্রণ ইমেইল যায়নি। আবার পাঠান, বা সেটআপ লিংকটি সরাসরি পাঠান।");
  }
  // Reached only by a value outside the listed states. The switch has no default, which lets a
  // compiler warn when a new status is added without a text.
  return {};
}

QString inviteRateLimitLabel(std::optional<qint64> retryAfterSeconds, bool bn) {
  // Zero and negative waits get the general advice as well. Without this check the duration label
  // would drop the sign, and -120 seconds would read as a wait of "2m".
  if (!retryAfterSeconds || *retryAfterSeconds < 1) {
    return trEnBn(bn, QStringLiteral("Wait a while before resending again."),
                  QStringLiteral("আবার পাঠানোর আগে কিছুক্ষণ অপেক্ষা করুন।"));
  }
  // Seconds convert to milliseconds implicitly: 3600 gives "1h", while 30 gives "under a minute".
  const QString duration = inviteDurationLabel(std::chrono::seconds(*retryAfterSeconds), bn);
  return bn ? QStringLiteral("আবার পাঠানোর আগে ") + duration + QStringLiteral(" অপেক্ষা করুন।")
            : QStringLiteral("Wait ") + duration + QStringLiteral(" before resending again.");
}

}  // namespace tavro
