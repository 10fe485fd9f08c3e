// The desktop hardware's scan stream: a wedge burst typed anywhere in the application arrives on it as one
// code while a screen listens, and nothing is captured or queued while none does.
#include "tavrolinde_mobile/src/hardware/pos_hardware_desktop_base.h"

#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tavro::scan_stream_wedge_test {

void typeBurst(QWidget *target, const QString &code) {
  QTest::keyClicks(target, code);
  QTest::keyClick(target, Qt::Key_Return);
  test::processEventsUntil([] { return false; }, 30);
}

TEST(ScanStreamWedgeTest, BurstsArriveAsOneCodeOnlyWhileAScreenListens) {
  test::FakeClock clock;
  PosHardwareDesktopBase hardware(clock);
  QLineEdit field;
  field.show();
  typeBurst(&field, QStringLiteral("IGNORED1"));

  QStringList codes;
  {
    QObject listener;
    QObject::connect(&hardware.scanStream(), &ScanCodeStream::scanned, &listener, [&](const QString &code) { codes.append(code); });
    EXPECT_TRUE(hardware.scanStream().hasListeners());
    typeBurst(&field, QStringLiteral("8941100500016"));
    ASSERT_TRUE(test::processEventsUntil([&] { return !codes.isEmpty(); }));
    EXPECT_EQ(codes, QStringList{QStringLiteral("8941100500016")});
    EXPECT_EQ(field.text(), QStringLiteral("IGNORED18941100500016")) << "the focused field still gets the keys";
  }
  EXPECT_FALSE(hardware.scanStream().hasListeners());
  typeBurst(&field, QStringLiteral("NOBODY42"));
  QObject again;
  QObject::connect(&hardware.scanStream(), &ScanCodeStream::scanned, &again, [&](const QString &code) { codes.append(code); });
  test::processEventsUntil([] { return false; }, 50);
  EXPECT_EQ(codes.size(), 1) << "a burst made while nobody listened is not delivered later";
  typeBurst(&field, QStringLiteral("ABC-0001"));
  ASSERT_TRUE(test::processEventsUntil([&] { return codes.size() == 2; }));
  EXPECT_EQ(codes.last(), QStringLiteral("ABC-0001"));
}

TEST(ScanStreamWedgeTest, ListenersDestroyedInAnyNumberNeverStallTheProgramAndTheCaptureFollowsThem) {
  // Qt guards connections with a small pool of locks chosen by address; a destroyed listener tells the
  // stream while holding its own and the stream's. Hundreds of listeners make sharing one certain.
  test::FakeClock clock;
  PosHardwareDesktopBase hardware(clock);
  QLineEdit field;
  field.show();
  QStringList codes;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<QObject>> listeners;
    for (int i = 0; i < 400; ++i) {
      listeners.push_back(std::make_unique<QObject>());
      QObject::connect(&hardware.scanStream(), &ScanCodeStream::scanned, listeners.back().get(),
                       [&codes, i](const QString &code) { if (i == 0) codes.append(code); });
    }
    listeners.clear();
    EXPECT_TRUE(test::processEventsUntil([&] { return !hardware.scanStream().hasListeners(); }));
  }
  typeBurst(&field, QStringLiteral("NOBODY42"));
  EXPECT_TRUE(codes.isEmpty());
  QObject last;
  QObject::connect(&hardware.scanStream(), &ScanCodeStream::scanned, &last, [&](const QString &code) { codes.append(code); });
  typeBurst(&field, QStringLiteral("ABC-0002"));
  ASSERT_TRUE(test::processEventsUntil([&] { return !codes.isEmpty(); }));
  EXPECT_EQ(codes, QStringList{QStringLiteral("ABC-0002")});
}

}  // namespace tavro::scan_stream_wedge_test
