/*
 * Starts a task that suspends and then throws, and checks that fireAndForget() hands the exception
 * and its tag to the installed sink once the event loop resumes the task.
 */
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tests/support/event_loop.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <chrono>

namespace tavro {
namespace {

QCoro::Task<void> throwAfterATick(bool *reached) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(std::chrono::milliseconds(1));
  co_await timer;
  *reached = true;
  throw std::runtime_error("boom");
}

TEST(FireAndForget, AnEscapedExceptionReachesTheSinkWithItsTag) {
  QString seenTag;
  QString seenText;
  const auto previous = setUnhandledTaskErrorSink([&](const QString &tag, std::exception_ptr error) {
    seenTag = tag;
    seenText = describeException(error);
  });
  bool reached = false;
  fireAndForget(throwAfterATick(&reached), QStringLiteral("sync.drain"));
  EXPECT_FALSE(reached);  // suspended, not finished
  ASSERT_TRUE(test::processEventsUntil([&] { return !seenTag.isEmpty(); }));
  EXPECT_TRUE(reached);
  EXPECT_EQ(seenTag, QStringLiteral("sync.drain"));
  EXPECT_EQ(seenText, QStringLiteral("boom"));
  // The sink captures this test's locals by reference, so the previous one has to be put back
  // before they go out of scope.
  setUnhandledTaskErrorSink(previous);
}

}  // namespace
}  // namespace tavro
