#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <gtest/gtest.h>

namespace tavro {
namespace {

struct SampleError {
  QString code;
  bool operator==(const SampleError &) const = default;
};

}  // namespace
}  // namespace tavro

template <>
struct std::hash<tavro::SampleError> {
  std::size_t operator()(const tavro::SampleError &e) const { return qHash(e.code); }
};

namespace tavro {
namespace {

TEST(Result, OkAndErrEqualityFollowsOutcomeAndTypeArguments) {
  Result<int, SampleError> three = Ok(3);
  Result<int, SampleError> alsoThree = Ok(3);
  Result<int, SampleError> four = Ok(4);
  Result<int, int> errThree = Err(3);
  Result<int, int> okThreeOtherError = Ok(3);
  Result<QString, SampleError> text = Ok(QStringLiteral("3"));

  EXPECT_EQ(three, alsoThree);
  EXPECT_NE(three, four);
  EXPECT_FALSE(okThreeOtherError == errThree);  // an Ok never equals an Err of the same payload
  EXPECT_FALSE(three == okThreeOtherError);     // same value, other error type: the type test fails
  EXPECT_FALSE(text == three);
  EXPECT_TRUE(three == Ok(3));
  EXPECT_FALSE(three == Ok(qint64(3)));  // an Ok typed for another value type
  EXPECT_FALSE(three == Err(SampleError{"x"}));
}

TEST(Result, ErrValuesWithEqualErrorsAreEqualAndHashAlike) {
  Result<int, SampleError> a = Err(SampleError{QStringLiteral("timeout")});
  Result<int, SampleError> b = Err(SampleError{QStringLiteral("timeout")});
  Result<int, SampleError> c = Err(SampleError{QStringLiteral("network")});
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_EQ(a.error().code, QStringLiteral("timeout"));
  EXPECT_THROW((void)a.value(), BadResultAccess);
}

TEST(Result, VoidResultsCarryNothingAndAreEqual) {
  Result<void, SampleError> a = Ok();
  Result<void, SampleError> b = Ok();
  Result<void, int> otherError = Ok();
  EXPECT_TRUE(a.isOk());
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == otherError);
  EXPECT_THROW((void)a.error(), BadResultAccess);
}

TEST(Result, ConvertibleOutcomesConvert) {
  Result<qint64, SampleError> widened = Ok(7);
  EXPECT_EQ(widened.value(), 7);
  EXPECT_EQ(widened.valueOr(0), 7);
  Result<qint64, SampleError> failed = Err(SampleError{"x"});
  EXPECT_EQ(failed.valueOr(-1), -1);
  EXPECT_FALSE(static_cast<bool>(failed));
}

}  // namespace
}  // namespace tavro
