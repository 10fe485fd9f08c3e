/*
 * Checks how the claims of a JWT are read: splitting the token, decoding its middle part as
 * base64url and JSON, picking out the claims and comparing the expiry with a clock. The tests
 * build their tokens with tokenWith() and follow those steps in that order. A malformed token
 * yields no payload, while a well-formed one with unusable claims still decodes and just lacks
 * them.
 */
#include "tavrolinde_mobile/src/net/token_claims.h"

#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>

namespace tavro::test {
namespace token_claims_test {

// A token around `payload`, base64url without padding as issuers write it.
QString tokenWith(const QByteArray &payload) {
  const auto part = [](const QByteArray &bytes) {
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
  };
  // The third part is the same fixed text for every payload, so what these tests read does not
  // hang on a matching signature.
  return part(R"({"alg":"HS256"})") + QLatin1Char('.') + part(payload) + QStringLiteral(".c2ln");
}

// The first three payloads are 12, 13 and 14 bytes long and encode to 16, 18 and 19 characters, so
// the decoder has to cope with each remainder.
TEST(TokenClaimsTest, DecodesPayloadsWhateverTheirMissingPadding) {
  // Payload lengths that leave 0, 2 and 3 characters over a multiple of four once encoded.
  for (const QByteArray &payload : {QByteArray(R"({"sub":"u1"})"), QByteArray(R"({"sub":"u12"})"),
                                    QByteArray(R"({"sub":"u123"})"), QByteArray(R"({"sub":"ব্যবহারকারী"})")}) {
    SCOPED_TRACE(payload.toStdString());
    const std::optional<Json> decoded = decodeJwtPayload(tokenWith(payload));
    ASSERT_TRUE(decoded.has_value());
    // Comparing bytes also shows that the Bangla text survives as UTF-8.
    EXPECT_EQ(dumpJsonBytes(*decoded), payload);
  }
  // A padded payload reads too.
  const QString padded = QStringLiteral("h.") +
                         QString::fromLatin1(QByteArray(R"({"sub":"u1"})").toBase64(QByteArray::Base64UrlEncoding)) +
                         QStringLiteral(".s");
  EXPECT_TRUE(decodeJwtPayload(padded).has_value());
}

TEST(TokenClaimsTest, AnythingButThreePartsAroundAJsonObjectIsNoPayload) {
  const QString good = tokenWith(R"({"sub":"u1"})");
  const QStringList parts = good.split(QLatin1Char('.'));
  // Each entry spoils one thing in a token that is otherwise good. Five characters leave one over
  // a group of four, and its 6 bits cannot make up a byte.
  const QString bad[] = {
      parts[0] + QLatin1Char('.') + parts[1],                                   // two parts
      good + QStringLiteral(".x"),                                              // four parts
      parts[0] + QStringLiteral(".!!!.") + parts[2],                            // not base64url
      parts[0] + QStringLiteral(".abcde.") + parts[2],                          // impossible length
      tokenWith("not json"),                                                    // not JSON
      tokenWith("[1,2]"),                                                       // a list
      tokenWith("\"text\""),                                                    // a text
      tokenWith("\xff\xfe{}"),                                                  // not UTF-8
      QString(),
  };
  for (const QString &token : bad) EXPECT_FALSE(decodeJwtPayload(token).has_value()) << token.toStdString();
}

TEST(TokenClaimsTest, ExpiryReadsIntegersRealsAndDigitTexts) {
  struct Row {
    const char *payload;
    std::optional<qint64> exp;
  };
  // Reals are cut towards zero, so -1.5 gives -1 and not -2. A boolean is not taken for 1, and a
  // missing expiry is told apart from 0.
  const Row rows[] = {
      {R"({"exp":1735689600})", 1735689600},
      {R"({"exp":1735689600.9})", 1735689600},
      {R"({"exp":-1.5})", -1},
      {R"({"exp":"1735689600"})", 1735689600},
      {R"({"exp":"soon"})", std::nullopt},
      {R"({"exp":true})", std::nullopt},
      {R"({"exp":null})", std::nullopt},
      {R"({})", std::nullopt},
  };
  for (const Row &row : rows) {
    const std::optional<Json> payload = decodeJwtPayload(tokenWith(row.payload));
    // The payload must decode even where the expiry is unusable: the two steps fail separately.
    ASSERT_TRUE(payload.has_value()) << row.payload;
    EXPECT_EQ(jwtExpSeconds(*payload), row.exp) << row.payload;
  }
}

TEST(TokenClaimsTest, ClaimsKeepOnlyNonEmptyTexts) {
  const auto claims = decodeJwtClaims(tokenWith(
      R"({"sub":"u1","virarozi_id":"t9","role":"cashier","email":"a@b.bd","exp":1735689601,"extra":1})"));
  ASSERT_TRUE(claims.has_value());
  EXPECT_EQ(*claims, (JwtClaims{QStringLiteral("u1"), QStringLiteral("t9"), QStringLiteral("cashier"),
                                QStringLiteral("a@b.bd"), 1735689601}));
  EXPECT_TRUE(claims->isUsable());

  // The empty text, the number and the null all count as absent, not as errors. A subject alone
  // does not make the claims usable.
  const auto sparse = decodeJwtClaims(tokenWith(R"({"sub":"u1","virarozi_id":"","role":7,"email":null})"));
  ASSERT_TRUE(sparse.has_value());
  EXPECT_EQ(*sparse, (JwtClaims{QStringLiteral("u1"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
  EXPECT_FALSE(sparse->isUsable());

  EXPECT_FALSE(decodeJwtClaims(QStringLiteral("a.b")).has_value());
}

// Expiry is compared in whole seconds, and the second named by the claim already counts as
// expired.
TEST(TokenClaimsTest, ExpiredFromTheSecondOfExpiryOn) {
  FakeClock clock;  // 2025-01-01T00:00:00Z
  const qint64 now = FakeClock::kDefaultStartMicros / 1000000;
  // At 999999 microseconds the clock is one short of the next second, so `now` is still current
  // and `now + 1` has not begun.
  clock.advance(std::chrono::microseconds(999999));  // still within the same second
  EXPECT_TRUE((JwtClaims{{}, {}, {}, {}, now}).isExpired(clock));
  EXPECT_FALSE((JwtClaims{{}, {}, {}, {}, now + 1}).isExpired(clock));
  EXPECT_TRUE((JwtClaims{{}, {}, {}, {}, now - 1}).isExpired(clock));
  EXPECT_TRUE((JwtClaims{}).isExpired(clock));  // no expiry at all

  // An expiry of the wrong type reads as none, and claims without an expiry count as expired.
  const auto claims = decodeJwtClaims(tokenWith(R"({"sub":"u1","exp":true})"));
  ASSERT_TRUE(claims.has_value());
  EXPECT_TRUE(claims->isExpired(clock));
}

}  // namespace token_claims_test
}  // namespace tavro::test
