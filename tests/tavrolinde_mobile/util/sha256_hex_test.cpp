#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(Sha256Hex, MatchesPublishedVectorsAndHashesReplacedSurrogates) {
  EXPECT_EQ(sha256Hex(QString()), QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
  EXPECT_EQ(sha256Hex(QStringLiteral("abc")),
            QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
  EXPECT_EQ(sha256Hex(QStringLiteral("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            QStringLiteral("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"));
  // A lone surrogate hashes as U+FFFD (UTF-8 EF BF BD), the same as the replaced text.
  const QString lone = QStringLiteral("usr_1:12") + QChar(0xD800);
  EXPECT_EQ(sha256Hex(lone), sha256Hex(QStringLiteral("usr_1:12\uFFFD")));
  EXPECT_NE(sha256Hex(lone), sha256Hex(QStringLiteral("usr_1:12")));
  // Non-ASCII text is hashed as its UTF-8 bytes, not as UTF-16 or Latin-1.
  EXPECT_EQ(sha256Hex(QStringLiteral("নাপা")),
            QStringLiteral("b89b6f61db173675b137bddfdefc0994d81c44c4d45fe9933a19911a556b2d17"));
}

// The attestation is what the server recomputes from the user's id and the PIN it knows: any change of
// separator, order, trimming or encoding makes every manager-approved write refused.
TEST(PinAttestationHash, IsTheDigestOfIdColonPinAsGiven) {
  struct Case {
    QString userId;
    QString pin;
    QString expected;
  };
  const Case cases[] = {
      {QStringLiteral("u-1"), QStringLiteral("1234"),
       QStringLiteral("2efd4458fced12834fc6f39317faa5a689dde4ec088267d768a3b3b0193ccbcf")},
      {QStringLiteral("u-7"), QStringLiteral("0042"),
       QStringLiteral("a91f3f03b528ce0ca31685755a0c8bd76cd6eab731479c279d9ea17e9689de04")},
      {QStringLiteral("রহিম"), QStringLiteral("১২৩৪"),
       QStringLiteral("17fb4d018558eadec1f836a399d229b1336a93e62421dae503f809abead9d0fe")},
  };
  for (const Case &c : cases) EXPECT_EQ(pinAttestationHash(c.userId, c.pin), c.expected) << c.userId.toStdString();
  // The PIN goes in as passed: trimming is the caller's, so a padded PIN is a different attestation.
  EXPECT_NE(pinAttestationHash(QStringLiteral("u-1"), QStringLiteral(" 1234")), cases[0].expected);
  EXPECT_NE(pinAttestationHash(QStringLiteral("1234"), QStringLiteral("u-1")), cases[0].expected);
}

}  // namespace
}  // namespace tavro
