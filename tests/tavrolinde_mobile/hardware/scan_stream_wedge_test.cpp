// The desktop hardware's scan stream: a wedge burst typed anywhere in the application arrives on it as one
// code while a screen listens, and nothing is captured or queued while none does. The hardware reaches the
// widgets that watch the keys and show the scan page only through the surface it is handed.
#include "tavrolinde_mobile/src/hardware/pos_hardware_desktop_base.h"
#include "tavrolinde_mobile/src/widgets/desktop_scan_page.h"
#include "tavrolinde_mobile/src/widgets/keyboard_barcode_capture.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace tavro::scan_stream_wedge_test {

// Checks what reaches a listener of the hardware's scan stream, first through real key events and
// the application's own surface, then through a recording one. The typing helper sends the
// characters and Return to a widget, then runs the event loop for 30 ms so that late delivery has
// its chance. No test here advances the fake clock, so on it the keys of a burst have no gap
// between them. The last test replaces the application-wide surface before it makes the hardware,
// keeps the callback the hardware hands over, and calls it in place of a keyboard.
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
  // Typed before anything is connected. The text stays in the field, which is why the later check
  // on the field expects it in front of the listened code.
  typeBurst(&field, QStringLiteral("IGNORED1"));

  QStringList codes;
  {
    // The braces set how long the listener lives: Qt drops the connection when `listener` is
    // destroyed at the end of the block.
    QObject listener;
    QObject::connect(&hardware.scanStream(), &ScanCodeStream::scanned, &listener, [&](const QString &code) { codes.append(code); });
    EXPECT_TRUE(hardware.scanStream().hasListeners());
    typeBurst(&field, QStringLiteral("8941100500016"));
    ASSERT_TRUE(test::processEventsUntil([&] { return !codes.isEmpty(); }));
    EXPECT_EQ(codes, QStringList{QStringLiteral("8941100500016")});
    EXPECT_EQ(field.text(), QStringLiteral("IGNORED18941100500016")) << "the focused field still gets the keys";
  }
  // No event loop runs between the listener's end and this check, so the stream has to know of the
  // loss at once.
  EXPECT_FALSE(hardware.scanStream().hasListeners());
  typeBurst(&field, QStringLiteral("NOBODY42"));
  QObject again;
  QObject::connect(&hardware.scanStream(), &ScanCodeStream::scanned, &again, [&](const QString &code) { codes.append(code); });
  // This wait is meant to run out. `codes` still holds the code from the first listener, so only a
  // size above 1 would show a late delivery.
  EXPECT_FALSE(test::processEventsUntil([&] { return codes.size() > 1; }, 50)) << "a burst made while nobody listened is not delivered later";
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
  // Each round goes from no listener to 400 and back to none, so the stream has to notice the
  // first arrival and the last loss again and again.
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<QObject>> listeners;
    for (int i = 0; i < 400; ++i) {
      listeners.push_back(std::make_unique<QObject>());
      QObject::connect(&hardware.scanStream(), &ScanCodeStream::scanned, listeners.back().get(),
                       [&codes, i](const QString &code) { if (i == 0) codes.append(code); });
    }
    // Destroys the 400 listeners in one go, each cutting its own connection. A deadlock between
    // stream and listener would hang the test here.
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

// What the hardware handed its surface, and the wedge objects the surface made.
struct SurfaceCalls {
  struct Wedge {
    std::function<void(const QString &)> onScan;
    int minLength = 0;
    std::chrono::milliseconds maxGap{0};
    // Kept only to compare addresses: the test wants the very clock it gave the hardware, not an
    // equal one.
    const Clock *clock = nullptr;
    // Turns null by itself when the object is destroyed, so the test can watch the wedge end
    // without owning it.
    QPointer<QObject> object;
  };
  std::vector<Wedge> wedges;
  std::vector<std::pair<QWidget *, ScanCodeStream *>> pages;
  // Filled in step with `pages`: the same index in both belongs to the same call.
  std::vector<const Clock *> pageClocks;
};

// Takes the string by value so that the coroutine's frame holds its own copy; a reference could
// outlive the caller's temporary.
QCoro::Task<std::optional<QString>> answered(QString code) { co_return code; }

// The surface of the test for the length of a test; then the application's own again.
class RecordingSurface {
 public:
  // Both functions capture `this`, so the recorder has to stay in place and alive while its
  // surface is installed. The test declares it before the hardware, and so it is destroyed after
  // it.
  RecordingSurface() {
    setDesktopScanSurface({[this](QWidget *context, const Clock &clock, ScanCodeStream &stream) {
                             calls.pages.emplace_back(context, &stream);
                             calls.pageClocks.push_back(&clock);
                             return answered(QStringLiteral("FROM-PAGE-7"));
                           },
                           [this](std::function<void(const QString &)> onScan, int minLength,
                                  std::chrono::milliseconds maxGap, const Clock &clock) {
                             auto object = std::make_unique<QObject>();
                             // Only a watching pointer is recorded. The object itself goes to the
                             // caller, whose release of it is what the test later observes.
                             calls.wedges.push_back({std::move(onScan), minLength, maxGap, &clock, object.get()});
                             return object;
                           }});
  }
  ~RecordingSurface() { setDesktopScanSurface({&scanOnDesktopPage, &startKeyboardWedge}); }

  SurfaceCalls calls;
};

TEST(ScanStreamWedgeTest, TheHardwareStartsOneWedgeWhileListenedAndShowsThePageThroughTheSurfaceItIsHanded) {
  RecordingSurface surface;
  test::FakeClock clock;
  PosHardwareDesktopBase hardware(clock);
  EXPECT_TRUE(surface.calls.wedges.empty()) << "no wedge before anything listens";

  QStringList codes;
  auto first = std::make_unique<QObject>();
  auto second = std::make_unique<QObject>();
  for (QObject *listener : {first.get(), second.get()}) {
    QObject::connect(&hardware.scanStream(), &ScanCodeStream::scanned, listener,
                     [&codes](const QString &code) { codes.append(code); });
  }
  ASSERT_EQ(surface.calls.wedges.size(), 1u) << "one wedge for any number of listeners";
  // A reference into the vector, good only while no further wedge is recorded, since growth may
  // move the elements.
  const SurfaceCalls::Wedge &wedge = surface.calls.wedges.front();
  EXPECT_EQ(wedge.minLength, 4);
  EXPECT_EQ(wedge.maxGap, std::chrono::milliseconds(100));
  EXPECT_EQ(wedge.clock, &clock);
  // One call with one code has to give two entries, one for each connected listener.
  wedge.onScan(QStringLiteral("8941100500016"));
  ASSERT_TRUE(test::processEventsUntil([&] { return codes.size() == 2; }));
  EXPECT_EQ(codes, (QStringList{QStringLiteral("8941100500016"), QStringLiteral("8941100500016")}));

  first.reset();
  EXPECT_NE(wedge.object, nullptr) << "the wedge stays while a listener is left";
  second.reset();
  EXPECT_TRUE(test::processEventsUntil([&] {
    // Qt does not run a `deleteLater` made at this loop level during plain event processing, so
    // the deferred deletions are sent by hand at each poll.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return wedge.object.isNull();
  })) << "the wedge goes with the last listener";

  QWidget window;
  // The recorded page function answers at once without showing anything, so the code can only have
  // come through the surface.
  EXPECT_EQ(test::awaitTask(hardware.scanOnce(&window)), std::optional<QString>(QStringLiteral("FROM-PAGE-7")));
  ASSERT_EQ(surface.calls.pages.size(), 1u);
  EXPECT_EQ(surface.calls.pages.front().first, &window);
  EXPECT_EQ(surface.calls.pages.front().second, &hardware.scanStream()) << "the page hears the hardware's own stream";
  EXPECT_EQ(surface.calls.pageClocks.front(), &clock);
}

}  // namespace tavro::scan_stream_wedge_test
