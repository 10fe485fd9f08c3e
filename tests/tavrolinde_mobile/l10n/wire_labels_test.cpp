// The words staff read for the codes the server sends: every code the demo shops and the lists carry reads as
// a word in the page's language, an unknown one as a neutral word, and none of them as the code itself.
#include "tavrolinde_mobile/src/l10n/wire_labels.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace tavro::wire_labels_test {
namespace {

bool hasBengaliLetter(const QString &text) {
  for (const QChar c : text) {
    if (c.unicode() >= 0x0980 && c.unicode() <= 0x09FF) return true;
  }
  return false;
}

TEST(WireLabels, StatusesReadAsWordsInBothLanguages) {
  const struct {
    const char *code;
    const char *en;
    const char *bn;
  } cases[] = {
      {"finalized", "Finalized", "চূড়ান্ত"},  {"draft", "Draft", "খসড়া"},
      {"unpaid", "Unpaid", "অপরিশোধিত"},    {"completed", "Completed", "সম্পন্ন"},
      {"pending_approval", "Awaiting approval", "অনুমোদনের অপেক্ষায়"},
      {"partially_received", "Partly received", "আংশিক গৃহীত"},
      {"cancelled", "Cancelled", "বাতিল"},    {"canceled", "Cancelled", "বাতিল"},
      {"inactive", "Inactive", "নিষ্ক্রিয়"},
      // Unknown, or not as the server writes it: a neutral word, never the code.
      {"on_hold", "Other status", "অন্য অবস্থা"}, {"Finalized", "Other status", "অন্য অবস্থা"},
      {"", "—", "—"},                         {"  ", "—", "—"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(wireStatusLabel(QString::fromUtf8(c.code), false), QString::fromUtf8(c.en));
    EXPECT_EQ(wireStatusLabel(QString::fromUtf8(c.code), true), QString::fromUtf8(c.bn));
  }
}

TEST(WireLabels, MethodsReadAsWordsInBothLanguages) {
  const struct {
    const char *code;
    const char *en;
    const char *bn;
  } cases[] = {
      {"cash", "Cash", "ক্যাশ"},
      {"bkash", "bKash", "বিকাশ"},
      {"bank_transfer", "Bank transfer", "ব্যাংক ট্রান্সফার"},
      {"bank", "Bank transfer", "ব্যাংক ট্রান্সফার"},
      {"cod", "Cash on delivery", "ক্যাশ অন ডেলিভারি"},
      {"on_account", "On account", "বাকি"},
      {"crypto_wallet", "Other method", "অন্য পদ্ধতি"},
      {"", "—", "—"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(wirePaymentMethodLabel(QString::fromUtf8(c.code), false), QString::fromUtf8(c.en));
    EXPECT_EQ(wirePaymentMethodLabel(QString::fromUtf8(c.code), true), QString::fromUtf8(c.bn));
  }
}

// Whatever a code is, what it reads as is no code: no underscore, nothing left as written in lower case,
// and in Bengali a Bengali word.
TEST(WireLabels, NoCodeReadsAsItself) {
  const QRegularExpression codeShape(QStringLiteral("^[a-z]+(_[a-z]+)*$"));
  const char *codes[] = {"draft",  "finalized", "unpaid",   "paid",     "partial",       "overdue",  "disputed",
                         "completed", "pending", "approved", "rejected", "sent",          "received", "open",
                         "closed", "active",    "archived", "voided",   "refunded",      "queued",   "failed",
                         "expired", "extracted", "cash",    "bkash",    "nagad",         "card",     "bank_transfer",
                         "cheque", "cod",       "on_account", "mixed",  "store_credit",  "whatever_else"};
  for (const char *raw : codes) {
    const QString code = QString::fromLatin1(raw);
    const bool method = isKnownWirePaymentMethod(code);
    for (const bool bengali : {false, true}) {
      const QString label = method ? wirePaymentMethodLabel(code, bengali) : wireStatusLabel(code, bengali);
      EXPECT_NE(label, code) << raw;
      EXPECT_FALSE(codeShape.match(label).hasMatch()) << raw << " reads " << label.toStdString();
      if (bengali) { EXPECT_TRUE(hasBengaliLetter(label)) << raw << " reads " << label.toStdString(); }
    }
  }
}

TEST(WireLabels, AMissingDateIsMissing) {
  EXPECT_TRUE(isMissingWireDate(QDateTime()));
  EXPECT_TRUE(isMissingWireDate(QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc())));
  EXPECT_FALSE(isMissingWireDate(QDateTime::fromSecsSinceEpoch(1'767'000'000, QTimeZone::utc())));
  EXPECT_EQ(missingWireDateText(false), QStringLiteral("Not recorded"));
  EXPECT_EQ(missingWireDateText(true), QStringLiteral("লেখা নেই"));
}

}  // namespace
}  // namespace tavro::wire_labels_test
