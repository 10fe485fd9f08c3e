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

}  // namespace
}  // namespace tavro
