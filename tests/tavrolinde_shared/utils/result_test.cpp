/*
 * Pins the contract of Result, which holds either an Ok value or an Err error. Equality depends on
 * the outcome, the payload and both type arguments, and equal errors must hash alike. Reading the
 * side that is not held throws, so callers test isOk() first or use valueOr. The last test
 * switches results between the two outcomes by copy and move, including a value that can only be
 * moved.
 */
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace tavro {
namespace {

// Gives Result an error type of its own to compare and hash. Equality covers the code alone, so
// the hash below must depend on nothing else.
struct SampleError {
  QString code;
  bool operator==(const SampleError &) const = default;
};

}  // namespace
}  // namespace tavro

// A std::hash specialisation cannot be declared inside tavro, which is why the namespaces close
// here and reopen below. It must also come before the first use that needs it, the hash() calls
// further down.
template <>
struct std::hash<tavro::SampleError> {
  std::size_t operator()(const tavro::SampleError &e) const { return qHash(e.code); }
};

namespace tavro {
namespace {

// The payload is 3 in nearly each result, so what separates them is the outcome or the type
// arguments. Comparing results of different types has to compile and give false, not fail to
// build.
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
  // The number matches but Ok carries qint64 while the result holds int; no conversion takes place
  // when comparing, unlike when a Result is built from an Ok.
  EXPECT_FALSE(three == Ok(qint64(3)));  // an Ok typed for another value type
  EXPECT_FALSE(three == Err(SampleError{"x"}));
}

TEST(Result, ErrValuesWithEqualErrorsAreEqualAndHashAlike) {
  Result<int, SampleError> a = Err(SampleError{QStringLiteral("timeout")});
  Result<int, SampleError> b = Err(SampleError{QStringLiteral("timeout")});
  Result<int, SampleError> c = Err(SampleError{QStringLiteral("network")});
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // Separately built strings with the same text must give one hash, as hash containers rely on it.
  // Nothing is asserted about the hash of c, since unequal values may collide.
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_EQ(a.error().code, QStringLiteral("timeout"));
  // Asking an Err for its value throws instead of returning a default; valueOr is the way to get
  // one.
  EXPECT_THROW((void)a.value(), BadResultAccess);
}

TEST(Result, VoidResultsCarryNothingAndAreEqual) {
  Result<void, SampleError> a = Ok();
  Result<void, SampleError> b = Ok();
  // With no payload to compare, the error type alone makes this result differ from the other two.
  Result<void, int> otherError = Ok();
  EXPECT_TRUE(a.isOk());
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a == otherError);
  EXPECT_THROW((void)a.error(), BadResultAccess);
}

TEST(Result, ConvertibleOutcomesConvert) {
  // Ok(7) carries an int and the result stores qint64, so the payload is converted on the way in.
  // The Err case below leaves the value type uninvolved, and valueOr then returns its argument.
  Result<qint64, SampleError> widened = Ok(7);
  EXPECT_EQ(widened.value(), 7);
  EXPECT_EQ(widened.valueOr(0), 7);
  Result<qint64, SampleError> failed = Err(SampleError{"x"});
  EXPECT_EQ(failed.valueOr(-1), -1);
  EXPECT_FALSE(static_cast<bool>(failed));
}

// Copies, moves and assignments between the two outcomes: each leaves the target holding exactly what the
// source held, and a result of a value that cannot be copied still moves.
TEST(Result, CopiesMovesAndAssignmentsCarryTheOutcomeAcross) {
  using R = Result<QString, SampleError>;
  const R ok = Ok(QStringLiteral("paid"));
  const R err = Err(SampleError{QStringLiteral("declined")});
  struct Case {
    const char *name;
    R from;
    R to;
  };
  // The four rows cover both outcomes as source and as target. Crossing outcomes must replace one
  // kind of payload with the other, while the same-outcome rows use different texts so that a
  // skipped assignment shows.
  const QList<Case> cases = {
      {"ok over err", ok, err}, {"err over ok", err, ok}, {"ok over ok", ok, R(Ok(QStringLiteral("other")))},
      {"err over err", err, R(Err(SampleError{QStringLiteral("other")}))}};
  for (const Case &c : cases) {
    R copied = c.to;
    copied = c.from;
    EXPECT_EQ(copied, c.from) << c.name << " (copy-assigned)";
    R moved = c.to;
    // The move takes from a copy, because a moved-from string has no promised content and c.from
    // is still needed as the expectation.
    R source = c.from;
    moved = std::move(source);
    EXPECT_EQ(moved, c.from) << c.name << " (move-assigned)";
    R constructed(std::move(moved));
    EXPECT_EQ(constructed, c.from) << c.name << " (move-constructed)";
  }
  // Assigning through a reference makes source and target one object. An assignment that destroyed
  // the held error before reading the source would lose it here; err is a separate copy to compare
  // with.
  R self = err;
  const R &alias = self;
  self = alias;
  EXPECT_EQ(self, err) << "assigned to itself";

  // Checked at compile time: the result must report itself as not copyable when its value is not,
  // so that generic code asking the trait gets the right answer.
  static_assert(!std::is_copy_constructible_v<Result<std::unique_ptr<int>, SampleError>>);
  Result<std::unique_ptr<int>, SampleError> owned = Ok(std::make_unique<int>(42));
  Result<std::unique_ptr<int>, SampleError> taken = std::move(owned);
  ASSERT_TRUE(taken.isOk());
  EXPECT_EQ(*taken.value(), 42);
  // Moves from Ok to Err while the value is a move-only pointer, so the assignment must not
  // require a copyable value.
  taken = Err(SampleError{QStringLiteral("gone")});
  EXPECT_EQ(taken.error().code, QStringLiteral("gone"));
}

}  // namespace
}  // namespace tavro
