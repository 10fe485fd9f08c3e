/*
 * Turns an error code into a sentence the user can read, in English or Bengali. A table built at
 * first use maps each known code to a pair of texts, with several codes often sharing one pair; a
 * missing or unknown code gets a general sentence instead. authErrorCopy() is the full path, which
 * records the code as a breadcrumb and then looks up the text, while authErrorCopyForCode() does
 * the lookup alone. The table is the only state kept here, and it is not changed once built.
 */
#include "tavrolinde_mobile/src/auth/auth_error_copy.h"

#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_shared/src/tokens/app_language.h"

#include <QHash>

#include <initializer_list>
#include <utility>

namespace tavro {

namespace auth_error_copy_detail {

// Holds bare pointers and owns nothing, so it may only point at text that lasts for the whole run,
// as the string literals below do.
struct Copy {
  const char *en;
  const char *bn;
};

// The list of codes does not own its elements: they live as long as the row they were written in.
// Rows therefore stay inside the builder, and only the copy goes on into the hash.
struct Row {
  std::initializer_list<const char *> codes;
  Copy copy;
};

// The hash is built once, on the first call, and C++ makes that initialisation wait for one thread
// if several arrive together. As it is const from then on, the reference and the iterators taken
// from it stay valid.
const QHash<QString, Copy> &table() {
  static const QHash<QString, Copy> byCode = [] {
    // Codes share a row when the user is told the same thing: "timeout" and "network" both say
    // that the server could not be reached. A code belongs in one row only, because a later row
    // would silently replace the text of an earlier one.
    const Row rows[] = {
        {{"validation_failed", "invalid_body", "invalid_json", "bad_json", "bad_form", "bad_content_type",
          "unsupported_media_type", "missing_fields", "invalid_field", "invalid_request", "bad_request",
          "signup_fields_required"},
         {"Your app is out of date, so the server could not accept this. Please update to the latest version, then try again.",
          "আপনার অ্যাপটি পুরনো, তাই সার্ভার এটি গ্রহণ করতে পারেনি। অনুগ্রহ করে সর্বশেষ সংস্করণে হালনাগাদ করে আবার চেষ্টা করুন।"}},
        {{"turnstile_required", "turnstile_failed", "verification_failed"},
         {"We could not confirm you are a person. Check your connection and try again.",
          "আপনি একজন ব্যক্তি — এটি নিশ্চিত করা যায়নি। সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।"}},
        {{"invalid_phone"},
         {"That mobile number is not valid. Enter a Bangladeshi number like 01XXXXXXXXX.",
          "এই মোবাইল নম্বরটি সঠিক নয়। ০১XXXXXXXXX এর মতো একটি বাংলাদেশি নম্বর দিন।"}},
        {{"phone_taken"},
         {"This mobile number is already used by another account.",
          "এই মোবাইল নম্বরটি অন্য একটি অ্যাকাউন্টে ব্যবহার করা হয়েছে।"}},
        {{"no_phone"}, {"Verify your mobile number to continue.", "চালিয়ে যেতে আপনার মোবাইল নম্বর যাচাই করুন।"}},
        {{"invalid_ticket", "invalid_or_expired_token", "invalid_token", "missing_token"},
         {"That verification has expired. Verify your mobile number again, then continue.",
          "যাচাইকরণের সময় শেষ হয়ে গেছে। আপনার মোবাইল নম্বর আবার যাচাই করে চালিয়ে যান।"}},
        {{"no_sms_credit", "sms_no_credit", "sms_send_failed", "send_failed"},
         {"We could not send the code right now. Try again in a few minutes.",
          "এখন কোডটি পাঠানো যায়নি। কয়েক মিনিট পরে আবার চেষ্টা করুন।"}},
        {{"invalid_credentials", "invalid_password"},
         {"Incorrect email or password. Please try again.", "ইমেইল বা পাসওয়ার্ড ভুল। আবার চেষ্টা করুন।"}},
        {{"email_not_verified"},
         {"Your email is not verified yet. Click the link we emailed you, then sign in.",
          "আপনার ইমেইল এখনো যাচাই হয়নি। আমাদের পাঠানো লিংকে ক্লিক করুন, তারপর সাইন ইন করুন।"}},
        {{"email_taken"},
         {"An account with this email already exists — sign in instead.",
          "এই ইমেইলে একটি অ্যাকাউন্ট আগে থেকেই আছে — সাইন ইন করুন।"}},
        {{"invalid_2fa"},
         {"That code is not right. Check your authenticator and try again.",
          "কোডটি সঠিক নয়। আপনার অথেন্টিকেটর দেখে আবার চেষ্টা করুন।"}},
        {{"session_expired", "session_revoked", "unauthenticated", "device_revoked"},
         {"Your session has ended. Please sign in again.", "আপনার সেশন শেষ হয়ে গেছে। আবার সাইন ইন করুন।"}},
        {{"user_inactive"},
         {"This account has been deactivated. Ask your workspace owner to restore it.",
          "এই অ্যাকাউন্টটি নিষ্ক্রিয় করা হয়েছে। ওয়ার্কস্পেসের মালিককে এটি চালু করতে বলুন।"}},
        {{"forbidden", "unauthorized"}, {"You do not have permission to do this.", "এটি করার অনুমতি আপনার নেই।"}},
        {{"rate_limited", "too_many_attempts"},
         {"Too many attempts. Please wait a moment and try again.", "অনেকবার চেষ্টা হয়েছে। কিছুক্ষণ পরে আবার চেষ্টা করুন।"}},
        {{"shop_not_found", "tenant_not_found", "unknown_tenant", "unknown_virarozi", "tenant_missing",
          "tenant_context_missing", "unknown_host", "bad_host"},
         {"We could not find that workspace. Check the web address you were given, or sign in from your workspace link.",
          "ওয়ার্কস্পেসটি খুঁজে পাওয়া যায়নি। আপনাকে দেওয়া ওয়েব ঠিকানাটি দেখে নিন, অথবা আপনার ওয়ার্কস্পেস লিংক থেকে সাইন ইন করুন।"}},
        {{"tenant_suspended", "tenant_closed"},
         {"This workspace is closed. Contact support to reopen it.",
          "এই ওয়ার্কস্পেসটি বন্ধ আছে। এটি আবার চালু করতে সাপোর্টে যোগাযোগ করুন।"}},
        {{"no_workspace"},
         {"No workspace is selected. Open your workspace, then try again.",
          "কোনো ওয়ার্কস্পেস নির্বাচন করা নেই। আপনার ওয়ার্কস্পেস খুলে আবার চেষ্টা করুন।"}},
        {{"slug_taken", "slug_conflict", "name_taken"},
         {"That address is already taken — try another.", "এই ঠিকানাটি আগেই নেওয়া হয়েছে — অন্যটি চেষ্টা করুন।"}},
        {{"slug_reserved"}, {"That address is reserved — pick another.", "এই ঠিকানাটি সংরক্ষিত — অন্যটি বেছে নিন।"}},
        {{"saas_not_enabled"},
         {"New signups are closed right now. Please contact support.",
          "এখন নতুন সাইন আপ বন্ধ আছে। অনুগ্রহ করে সাপোর্টে যোগাযোগ করুন।"}},
        {{"db_unavailable", "server_error", "server_misconfigured", "service_unavailable", "storage_unavailable",
          "kv_unavailable", "sessions_unavailable", "totp_key_unavailable", "oauth_misconfigured",
          "oauth_pending_unavailable"},
         {"Something went wrong on our side. Please try again in a moment.",
          "আমাদের দিকে কিছু একটা সমস্যা হয়েছে। কিছুক্ষণ পরে আবার চেষ্টা করুন।"}},
        {{"timeout", "network"},
         {"Could not reach the server. Check your internet connection and try again.",
          "সার্ভারে পৌঁছানো যায়নি। আপনার ইন্টারনেট সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।"}},
    };
    QHash<QString, Copy> out;
    for (const Row &row : rows) {
      // Flattens the rows to one entry for each code, so a lookup needs a single hash access: the
      // "no_sms_credit" row becomes four keys with the same pair of texts.
      for (const char *code : row.codes) out.insert(QString::fromLatin1(code), row.copy);
    }
    return out;
  }();
  return byCode;
}

}  // namespace auth_error_copy_detail

// Has no side effect beyond building the table at first use, so a caller that shows the same error
// again can use it without adding another breadcrumb. The match is exact and respects case:
// "phone_taken" is found, "Phone_Taken" is not.
QString authErrorCopyForCode(bool bengali, const std::optional<QString> &code) {
  using namespace auth_error_copy_detail;
  // A missing code is given the end iterator, the same result as a failed search, so one test
  // below covers both cases.
  const auto found = code ? table().constFind(*code) : table().constEnd();
  if (found == table().constEnd()) {
    // A code with no row also lands here, so one the table does not know yet still gives the user
    // a sentence and never the raw code.
    return trEnBn(bengali, QStringLiteral("Something went wrong. Please try again — and check that your app is up to date."),
                  QStringLiteral("কিছু একটা সমস্যা হয়েছে। আবার চেষ্টা করুন — এবং আপনার অ্যাপটি হালনাগাদ আছে কিনা দেখে নিন।"));
  }
  // UTF-8 is needed for both languages: the Bengali letters take several bytes each, and some
  // English texts hold a long dash, which a Latin-1 reading would garble.
  return trEnBn(bengali, QString::fromUtf8(found->en), QString::fromUtf8(found->bn));
}

// Swallows every exception, so that a breadcrumb that cannot be written does not keep the user
// from seeing the error text.
void logAuthErrorForDiagnostics(const std::optional<QString> &code) {
  try {
    // A missing code is still recorded, as an empty string, so the breadcrumb shows that an error
    // came without one.
    Breadcrumbs::add(QStringLiteral("auth_error"), code.value_or(QString()));
  } catch (...) {
  }
}

QString authErrorCopy(bool bengali, const std::optional<QString> &code) {
  // The code is recorded before it is turned into text because the text cannot be traced back:
  // "invalid_credentials" and "invalid_password" read the same on screen, and only the breadcrumb
  // tells them apart.
  logAuthErrorForDiagnostics(code);
  return authErrorCopyForCode(bengali, code);
}

}  // namespace tavro
