/*
 * Checks how phone texts become wa.me links: which numbers count as Bangladeshi mobiles, how a
 * message is encoded into the query, and which digits a receipt link falls back to. The case
 * tables hold C strings, with nullopt for a missing value, and small helpers turn them into the
 * optionals the functions take. The phone is streamed into each table check, so a failure names
 * the row it came from.
 */
#include "tavrolinde_mobile/src/util/whatsapp.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavro {
namespace whatsapp_test {

QString u8(const char *text) { return QString::fromUtf8(text); }

// Keeps a missing text and an empty one apart: nullopt stays nullopt, while "" becomes a present,
// empty QString. The tables have a row for each.
std::optional<QString> optText(std::optional<const char *> text) {
  return text ? std::optional<QString>(u8(*text)) : std::nullopt;
}

// The view points into the string held by the argument, so that optional must outlive the view.
// The tests therefore keep the QString in a named local before they call this.
std::optional<QStringView> optView(const std::optional<QString> &text) {
  return text ? std::optional<QStringView>(*text) : std::nullopt;
}

TEST(WhatsAppPhone, NormalisesBangladeshiMobilesToOneForm) {
  struct Case {
    std::optional<const char *> phone;
    std::optional<const char *> expected;
  };
  // Accepted rows all end as 880, then 1, an operator digit and eight more digits, thirteen in
  // all. 01712-345678 loses its dash and its leading 0, then gains 880 in front.
  const std::vector<Case> cases = {
      {"01712-345678", "8801712345678"},
      {"+880 1712-345678", "8801712345678"},
      {"8801712345678", "8801712345678"},
      {"(017) 1234 5678", "8801712345678"},
      {"০১৭১২৩৪৫৬৭৮", std::nullopt},  // Bengali digits are not read
      {"01312345678", "8801312345678"},  // operator digits 3 to 9
      {"01912345678", "8801912345678"},
      {"01212345678", std::nullopt},     // operator digit 2
      {"01012345678", std::nullopt},
      {"880171234567", std::nullopt},    // twelve digits
      {"0088001712345678", std::nullopt},  // the international call prefix before the country code
      {"1712345678", std::nullopt},
      {"8802712345678", std::nullopt},   // a landline after the country code
      {"02-9876543", std::nullopt},
      {"880 1612 345 678 ext", "8801612345678"},
      {"", std::nullopt},
      {"phone", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    const std::optional<QString> phone = optText(c.phone);
    EXPECT_EQ(normalizeBdPhone(optView(phone)), optText(c.expected)) << (c.phone ? *c.phone : "(none)");
    // Validity must agree with normalising: a phone is valid exactly when the same row has a
    // normalised form.
    EXPECT_EQ(isValidBdPhone(optView(phone)), c.expected.has_value()) << (c.phone ? *c.phone : "(none)");
  }
}

TEST(WhatsAppPhone, ChatLinksCarryThePercentEncodedMessage) {
  struct Case {
    const char *phone;
    const char *message;
    std::optional<const char *> expected;
  };
  const std::vector<Case> cases = {
      {"01712-345678", "Hello", "https://wa.me/8801712345678?text=Hello"},
      {"+8801712345678", "Your due is Tk 1,250.50", "https://wa.me/8801712345678?text=Your%20due%20is%20Tk%201%2C250.50"},
      {"01712345678", "বকেয়া", "https://wa.me/8801712345678?text=%E0%A6%AC%E0%A6%95%E0%A7%87%E0%A6%AF%E0%A6%BC%E0%A6%BE"},
      // The unreserved marks stay; every other ASCII mark is encoded.
      {"01712345678", "a-_.!~*'()z", "https://wa.me/8801712345678?text=a-_.!~*'()z"},
      {"01712345678", "&=?#/+%\"\n", "https://wa.me/8801712345678?text=%26%3D%3F%23%2F%2B%25%22%0A"},
      {"01712345678", "", "https://wa.me/8801712345678?text="},
      {"01712345678", "\xF0\x9F\x98\x80", "https://wa.me/8801712345678?text=%F0%9F%98%80"},
      {"01212345678", "Hello", std::nullopt},
      {"", "Hello", std::nullopt},
  };
  for (const Case &c : cases) {
    const QString phone = u8(c.phone);
    // A phone that cannot be normalised gives no link at all here, unlike the receipt link further
    // down.
    EXPECT_EQ(buildWaMeUrl(QStringView(phone), u8(c.message)), optText(c.expected)) << c.phone << " " << c.message;
  }
  EXPECT_EQ(buildWaMeUrl(std::nullopt, u"Hello"), std::nullopt);

  // A lone surrogate has no UTF-8 form: it goes as U+FFFD rather than as a '?' or a broken byte.
  const QString lone = QString(u8("a")) + QChar(0xD83D) + u8("b");
  // EF BF BD are the three UTF-8 bytes of U+FFFD, so the letters on both sides come through
  // untouched.
  EXPECT_EQ(encodeUriComponent(lone), u8("a%EF%BF%BDb"));

  // What a browser decodes is the message itself.
  const QString message = u8("RECEIPT #12 রসিদ & more");
  const QUrl url(*buildWaMeUrl(QStringView(u"01712345678"), message));
  EXPECT_EQ(url.host(), u"wa.me");
  EXPECT_EQ(url.path(), u"/8801712345678");
  // The message holds a # and an &, which would end the query or split its item if either went
  // unencoded.
  EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), message);
}

TEST(WhatsAppPhone, ReceiptLinksFallBackToTheTypedDigits) {
  struct Case {
    std::optional<const char *> phone;
    std::optional<const char *> expected;
  };
  // The amount is passed before the sale number, yet the text puts the number first. 02-9876543 is
  // no mobile, so its digits go in as 029876543 with no country code added; a phone without digits
  // gives no link.
  const std::vector<Case> cases = {
      {"01712-345678", "https://wa.me/8801712345678?text=RECEIPT%20S-1042%201250.50"},
      {"+880 1712 345678", "https://wa.me/8801712345678?text=RECEIPT%20S-1042%201250.50"},
      {"02-9876543", "https://wa.me/029876543?text=RECEIPT%20S-1042%201250.50"},  // a landline: its bare digits
      {"01212345678", "https://wa.me/01212345678?text=RECEIPT%20S-1042%201250.50"},
      {"   ", std::nullopt},
      {"", std::nullopt},
      {"no digits", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case &c : cases) {
    const std::optional<QString> phone = optText(c.phone);
    EXPECT_EQ(buildReceiptQrUrl(u"1250.50", u"S-1042", optView(phone)), optText(c.expected))
        << (c.phone ? *c.phone : "(none)");
  }
}

}  // namespace whatsapp_test
}  // namespace tavro
