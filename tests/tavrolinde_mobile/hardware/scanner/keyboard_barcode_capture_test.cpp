// The wedge-scanner capture, the refusal of scans inside a money panel and the scan page, driven with QTest
// keys; the gaps between keys are on the fake clock.
#include "tavrolinde_mobile/src/hardware/pos_hardware_desktop_base.h"
#include "tavrolinde_mobile/src/widgets/keyboard_barcode_capture.h"
#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"

#include "tests/support/escpos_decoder.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using namespace std::chrono_literals;

// One step of typing: a key after `gap` on the clock.
struct Stroke {
  // Time since the stroke before it. The clock moves by this much before the press, so the gap
  // limit is measured against it.
  int gapMs;
  Qt::Key key;
  // What the key types; empty for keys such as Shift and Left, which add nothing to a code.
  QString text;
  bool repeat = false;
};

// Qt's codes for letter keys are those of the capitals, so the key is taken from the upper-case
// character while the text keeps its case: "b" becomes `Key_B` with the text "b".
std::vector<Stroke> typed(const QString &chars, int gapMs) {
  std::vector<Stroke> strokes;
  for (const QChar c : chars) strokes.push_back({gapMs, Qt::Key(c.toUpper().unicode()), QString(c)});
  return strokes;
}

std::vector<Stroke> operator+(std::vector<Stroke> a, const std::vector<Stroke> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Carries "\r" as a real Return key does, so the tests also show that the closing key's own text
// stays out of the code.
Stroke enter(int gapMs) { return {gapMs, Qt::Key_Return, QStringLiteral("\r")}; }

// Sends press and release straight to the target at one moment of the clock, without the event
// queue or any real waiting. Whatever a widget does directly on a key has happened by the time
// this returns. It moves the clock only, so code that also depends on fake timers needs its own
// loop.
void play(QWidget *target, test::FakeClock &clock, const std::vector<Stroke> &strokes) {
  for (const Stroke &s : strokes) {
    clock.advance(std::chrono::milliseconds(s.gapMs));
    // Only the Shift key itself carries the modifier. A capital after it comes without one, so its
    // case rests on the text alone.
    QKeyEvent press(QEvent::KeyPress, s.key, s.key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::NoModifier, s.text,
                    s.repeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, s.key, Qt::NoModifier, s.text, s.repeat);
    QApplication::sendEvent(target, &release);
  }
}

TEST(KeyboardBarcodeCapture, TellsAScannerBurstFromTyping) {
  struct Case {
    const char *what;
    std::vector<Stroke> strokes;
    // Every callback in order; an empty list means the callback must not run at all.
    QStringList codes;
  };
  // The limits are 4 characters and 100 ms between keys, however long the whole burst takes. In
  // the second case 6 comes 150 ms after 5, so 12345 is dropped and 6789 is just long enough; in
  // the third, 890 is one short. Enter has to keep the gap too: 100 ms closes a code, 101 ms does
  // not. Enter also ends a run that is too short, or 123, Enter, 4, Enter would add up to 1234.
  const Case cases[] = {
      {"ten characters 20 ms apart and Enter", typed(QStringLiteral("8901234567"), 20) + std::vector{enter(20)},
       {QStringLiteral("8901234567")}},
      {"a 150 ms gap keeps what follows it", typed(QStringLiteral("12345"), 20) +
                                                   std::vector{Stroke{150, Qt::Key_6, QStringLiteral("6")}} +
                                                   typed(QStringLiteral("789"), 20) + std::vector{enter(20)},
       {QStringLiteral("6789")}},
      {"after the gap fewer than four", typed(QStringLiteral("1234567"), 20) +
                                             std::vector{Stroke{150, Qt::Key_8, QStringLiteral("8")}} +
                                             typed(QStringLiteral("90"), 20) + std::vector{enter(20)},
       {}},
      {"three quick characters and Enter, then one more key", typed(QStringLiteral("123"), 10) +
                                                                  std::vector{enter(10)} +
                                                                  typed(QStringLiteral("4"), 10) + std::vector{enter(10)},
       {}},
      {"Enter alone after a pause", typed(QStringLiteral("12345"), 10) + std::vector{enter(101)}, {}},
      {"exactly 100 ms still belongs to the burst", typed(QStringLiteral("12345"), 100) + std::vector{enter(100)},
       {QStringLiteral("12345")}},
      {"a held key repeats its character",
       typed(QStringLiteral("AB"), 10) + std::vector{Stroke{10, Qt::Key_B, QStringLiteral("B"), true},
                                                     Stroke{10, Qt::Key_B, QStringLiteral("B"), true}, enter(10)},
       {QStringLiteral("ABBB")}},
      {"Shift adds nothing, upper case arrives as typed",
       std::vector{Stroke{10, Qt::Key_Shift, QString()}, Stroke{10, Qt::Key_A, QStringLiteral("A")}} +
           typed(QStringLiteral("b12"), 10) + std::vector{Stroke{10, Qt::Key_Left, QString()},
                                                          Stroke{10, Qt::Key_Tab, QStringLiteral("\t")},
                                                          Stroke{10, Qt::Key_Enter, QStringLiteral("\r")}},
       {QStringLiteral("Ab12")}},
      {"two codes in a row", typed(QStringLiteral("AAAA"), 5) + std::vector{enter(5)} + typed(QStringLiteral("BBBB"), 5) +
                                 std::vector{enter(5)},
       {QStringLiteral("AAAA"), QStringLiteral("BBBB")}},
  };
  for (const Case &c : cases) {
    test::FakeClock clock;
    QStringList codes;
    // Declared after the clock and the list, so the window and the widgets it owns are destroyed
    // before the things the callback and the capture refer to.
    QWidget window;
    auto *focusable = new QWidget;  // takes the focus and ignores every key: each key travels up to its parents
    focusable->setFocusPolicy(Qt::StrongFocus);
    auto *capture = new KeyboardBarcodeCapture([&](const QString &code) { codes << code; }, focusable, 4, 100ms,
                                               clock, &window);
    (void)capture;
    play(focusable, clock, c.strokes);
    EXPECT_EQ(codes, c.codes) << c.what;
  }
}

TEST(KeyboardBarcodeCapture, AScanIntoAFocusedFieldFillsItAndReachesTheCallbackOnce) {
  test::FakeClock clock;
  QStringList codes;
  QWidget window;
  auto *body = new QWidget;
  auto *field = new QLineEdit(body);
  (new QVBoxLayout(body))->addWidget(field);
  new KeyboardBarcodeCapture([&](const QString &code) { codes << code; }, body, 4, 100ms, clock, &window);
  window.show();
  field->setFocus();
  // The line edit handles these keys itself, unlike the plain widget of the test above, and the
  // capture still has to see them, once each.
  play(field, clock, typed(QStringLiteral("4006381333931"), 3) + std::vector{enter(3)});
  EXPECT_EQ(field->text(), QStringLiteral("4006381333931"));
  EXPECT_EQ(codes, QStringList{QStringLiteral("4006381333931")});
}

TEST(KeyboardBarcodeCapture, StopsListeningWhenDestroyed) {
  test::FakeClock clock;
  int calls = 0;
  QWidget target;
  // Made with neither a widget to hold nor a parent, so the test alone decides when it ends. The
  // keys then go to a widget it was never told about.
  auto *capture = new KeyboardBarcodeCapture([&](const QString &) { ++calls; }, nullptr, 4, 100ms, clock);
  delete capture;
  play(&target, clock, typed(QStringLiteral("12345"), 5) + std::vector{enter(5)});
  EXPECT_EQ(calls, 0);
}

// --- the interceptor that keeps bursts from the control with the focus ---

// A control that is no text field and notes every key that reaches it.
class KeyTakingButton final : public QToolButton {
 public:
  // Keys in order of arrival, with Return written as a visible sign so that the expected strings
  // can show where it came.
  QString received;

 protected:
  // Does not call the base class, so Space is noted as text and does not press the button.
  // Accepting the event keeps it from travelling on to the parent.
  void keyPressEvent(QKeyEvent *event) override {
    received += event->key() == Qt::Key_Return ? QStringLiteral("⏎") : event->text();
    event->accept();
  }
};

// Whether a key belongs to a burst is known only once later keys or a pause have settled it. Each
// case therefore looks at both ends: a code goes to the callback and leaves the button empty,
// while anything else arrives at the button complete and in its order.
TEST(KeyboardScanInterceptor, ABurstNeverReachesTheControlAndTypingReachesItInOrder) {
  struct Case {
    const char *what;
    std::vector<Stroke> strokes;
    QStringList codes;
    const char *received;  // what the button got, once the pause after the last key has passed
  } cases[] = {
      {"a burst and its Enter", typed(QStringLiteral("8941000012346"), 8) + std::vector{enter(8)},
       {QStringLiteral("8941000012346")}, ""},
      {"typed by a person", typed(QStringLiteral("12"), 150) + std::vector{enter(150)}, {}, "12⏎"},
      {"too short for a code", typed(QStringLiteral("12"), 8) + std::vector{enter(8)}, {}, "12⏎"},
      {"a pause before Enter", typed(QStringLiteral("89410000"), 8) + std::vector{enter(400)}, {}, "89410000⏎"},
      {"a key no code holds ends the run", typed(QStringLiteral("89"), 8) + std::vector<Stroke>{{8, Qt::Key_Space, QStringLiteral(" ")}},
       {}, "89 "},
      {"capitals with Shift", std::vector<Stroke>{{8, Qt::Key_Shift, QString()}} + typed(QStringLiteral("AB12"), 8) + std::vector{enter(8)},
       {QStringLiteral("AB12")}, ""},
  };
  for (const Case &c : cases) {
    test::FakeClock clock;
    test::FakeTimerFactory timers(clock);
    QStringList codes;
    QWidget window;
    auto *button = new KeyTakingButton;
    auto *field = new QLineEdit;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    layout->addWidget(field);
    // Answers true for the button and false for the line edit, so the same rule covers the control
    // to be shielded here and the field left alone in the next test.
    KeyboardScanInterceptor interceptor([field](QWidget *focus) { return focus != field; },
                                        [&](const QString &code) { codes << code; }, 4, 100ms, clock, timers);
    window.show();
    // A widget gets the application's focus only in the active window, so the window is activated
    // first; the rule above depends on which widget has the focus.
    QApplication::setActiveWindow(&window);
    button->setFocus();
    for (const Stroke &s : c.strokes) {
      // Time goes through the timers and not through `play()`, because the interceptor is given
      // timers as well as the clock and may have to act when no further key comes.
      timers.advance(std::chrono::milliseconds(s.gapMs));
      QKeyEvent press(QEvent::KeyPress, s.key, s.key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::NoModifier, s.text);
      QApplication::sendEvent(button, &press);
    }
    // Twice the 100 ms limit, so a run that still waits for its next key is settled before the
    // button is looked at.
    timers.advance(200ms);
    EXPECT_EQ(codes, c.codes) << c.what;
    EXPECT_EQ(button->received, QString::fromUtf8(c.received)) << c.what;
  }
}

TEST(KeyboardScanInterceptor, ATextFieldKeepsWhatIsScannedIntoIt) {
  test::FakeClock clock;
  test::FakeTimerFactory timers(clock);
  QStringList codes;
  QWidget window;
  auto *field = new QLineEdit(&window);
  KeyboardScanInterceptor interceptor([field](QWidget *focus) { return focus != field; },
                                      [&](const QString &code) { codes << code; }, 4, 100ms, clock, timers);
  window.show();
  QApplication::setActiveWindow(&window);
  field->setFocus();
  // Thirteen characters 8 ms apart would be a code anywhere else; here only the focus on the line
  // edit keeps the callback silent.
  for (const QChar c : QStringLiteral("8941000012346")) {
    timers.advance(8ms);
    QTest::keyClick(field, c.toLatin1());
  }
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(field->text(), QStringLiteral("8941000012346"));
  EXPECT_TRUE(codes.isEmpty());
}

// Inside a panel where no code is meant, a burst closed by Enter leaves the field it reached as it was and
// its Enter reaches nobody; typing at any person's pace, and what is typed outside the panel, stay as they are.
TEST(KeyboardScanRefusal, ABurstsEnterReachesNobodyAndItsCharactersLeaveTheField) {
  struct Case {
    const char *what;
    bool inside;
    // Characters reach the field as they are typed and are taken back only when Enter closes the
    // burst, so a burst without Enter stays. After a typed 5 and a pause of 600 ms, only the eight
    // scanned characters go: "12" becomes "125". The quick typist's 1000 at 60 ms keeps within the
    // 4 characters and 100 ms handed over and still has to stay, so the refusal must judge pace
    // more strictly than that gap.
    std::vector<Stroke> strokes;
    const char *text;  // the field held "12" before
    int refusals;
    // Counts the field's own `returnPressed`, which tells whether Enter got through; the text
    // alone cannot show it.
    int enters;
  } cases[] = {
      {"a burst and its Enter", true, typed(QStringLiteral("96385074"), 5) + std::vector{enter(5)}, "12", 1, 0},
      {"a quick typist, 60 ms a key", true, typed(QStringLiteral("1000"), 60) + std::vector{enter(60)}, "121000", 0, 1},
      {"a person's pace", true, typed(QStringLiteral("500"), 150) + std::vector{enter(150)}, "12500", 0, 1},
      {"too short for a code", true, typed(QStringLiteral("500"), 5) + std::vector{enter(5)}, "12500", 0, 1},
      {"a pause before Enter", true, typed(QStringLiteral("96385074"), 5) + std::vector{enter(400)}, "1296385074", 0, 1},
      {"a burst without its Enter", true, typed(QStringLiteral("96385074"), 5), "1296385074", 0, 0},
      {"typed, a pause, then a burst", true,
       typed(QStringLiteral("5"), 150) + std::vector{Stroke{600, Qt::Key_9, QStringLiteral("9")}} +
           typed(QStringLiteral("6385074"), 5) + std::vector{enter(5)},
       "125", 1, 0},
      {"outside the panel", false, typed(QStringLiteral("96385074"), 5) + std::vector{enter(5)}, "1296385074", 0, 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    test::FakeClock clock;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *area = new QWidget;
    auto *inside = new QLineEdit(area);
    (new QVBoxLayout(area))->addWidget(inside);
    auto *outside = new QLineEdit;
    layout->addWidget(area);
    layout->addWidget(outside);
    int refusals = 0;
    // Given the area alone, while the outside field sits in the same window. That makes the last
    // case a check of the border.
    new KeyboardScanRefusal(area, [&] { ++refusals; }, 4, 100ms, clock);
    window.show();
    QApplication::setActiveWindow(&window);
    QLineEdit *field = c.inside ? inside : outside;
    // Set without key events, so "12" is no part of any run. `setText` leaves the cursor at the
    // end, and the strokes are added behind it.
    field->setText(QStringLiteral("12"));
    field->setFocus();
    int enters = 0;
    QObject::connect(field, &QLineEdit::returnPressed, [&] { ++enters; });
    play(field, clock, c.strokes);
    EXPECT_EQ(field->text(), QString::fromLatin1(c.text));
    EXPECT_EQ(refusals, c.refusals);
    EXPECT_EQ(enters, c.enters);
  }
}

// --- the scan page of scanOnce ---

struct ScanRun {
  // The outer optional tells whether the scan has ended, the inner one what it gave. Unset means
  // still waiting; set but holding an empty optional means closed without a code.
  std::optional<std::optional<QString>> result;
};

// A QCoro task starts running when it is called, so the scan is under way on return. The coroutine
// keeps the pointers it was given, so `run` has to live until the result is written.
QCoro::Task<void> runScanOnce(PosHardware &hardware, QWidget *context, ScanRun *run) {
  run->result = co_await hardware.scanOnce(context);
}

// The parameter chooses the language: true for Bengali, false for English.
class ScanPage : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    registerBundledFonts();
    applyThemeTo(&window_, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
    window_.setLocale(GetParam() ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
    window_.resize(900, 600);
    window_.show();
  }

  // Looks for the page at once, without running the event loop, so `scanOnce` has to create it
  // before it first waits. Gives null if there is none. The task is kept in the fixture because it
  // has to go on after this returns.
  QWidget *open(ScanRun &run) {
    task_.emplace(runScanOnce(hardware_, &window_, &run));
    return window_.findChild<QWidget *>(QStringLiteral("desktop-scan-page"));
  }
  bool pageGone() {
    // A page closed from the test body itself is deleted once deferred deletions run.
    return test::processEventsUntil([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return !window_.findChild<QWidget *>(QStringLiteral("desktop-scan-page"));
    });
  }

  // The order matters: the hardware is built on the clock, and destruction runs backwards, so the
  // task goes first, then the window with its pages, then the hardware and last the clock.
  test::FakeClock clock_;
  PosHardwareDesktopBase hardware_{clock_, UsbSerialPortLookup()};
  QWidget window_;
  std::optional<QCoro::Task<void>> task_;
};

TEST_P(ScanPage, ShortBurstsAreIgnoredAndABurstAnswersAndCloses) {
  ScanRun run;
  QWidget *page = open(run);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->geometry(), window_.rect());
  const QString title = page->findChild<QLabel *>(QStringLiteral("desktop-scan-title"))->text();
  EXPECT_EQ(title, GetParam() ? QStringLiteral("বারকোড স্ক্যান করুন") : QStringLiteral("Scan barcode"));
  const QString hint = page->findChild<QLabel *>(QStringLiteral("desktop-scan-hint"))->text();
  EXPECT_EQ(hint.count(QLatin1Char('\n')), 1);

  play(page, clock_, typed(QStringLiteral("123"), 10) + std::vector{enter(10)});
  // The Enter before it has already ended the run 123, so this one closes an empty run and must
  // not bring the old characters back.
  play(page, clock_, std::vector{enter(10)});
  // Meant to run out after 20 ms; coming back early would mean that the scan ended or the page was
  // hidden.
  EXPECT_FALSE(test::processEventsUntil([&] { return run.result.has_value() || !page->isVisible(); }, 20)) << "a short code or a bare Enter ended the scan";
  EXPECT_FALSE(run.result.has_value());
  EXPECT_TRUE(page->isVisible());

  // Typed into the same page, which shows that the refused input has not stopped it from
  // listening.
  play(page, clock_, typed(QStringLiteral("8941100500019"), 8) + std::vector{enter(8)});
  ASSERT_TRUE(test::processEventsUntil([&] { return run.result.has_value(); }));
  EXPECT_EQ(*run.result, std::optional<QString>(QStringLiteral("8941100500019")));
  EXPECT_TRUE(pageGone());
}

TEST_P(ScanPage, TheCloseCrossAnswersNone) {
  ScanRun run;
  QWidget *page = open(run);
  ASSERT_NE(page, nullptr);
  QTest::mouseClick(page->findChild<QToolButton *>(QStringLiteral("desktop-scan-close")), Qt::LeftButton);
  ASSERT_TRUE(test::processEventsUntil([&] { return run.result.has_value(); }));
  // The arrow reaches through the outer optional, so this asks whether the finished scan holds a
  // code, not whether it finished.
  EXPECT_FALSE(run.result->has_value());
  EXPECT_TRUE(pageGone());
}

TEST_P(ScanPage, ACodeOnTheScanStreamAnswersAndClosesThePage) {
  ScanRun first, second;
  ASSERT_NE(open(first), nullptr);
  // A second scan at the same time has its own page and gets the same code.
  std::optional<QCoro::Task<void>> other(runScanOnce(hardware_, &window_, &second));
  EXPECT_EQ(window_.findChildren<QWidget *>(QStringLiteral("desktop-scan-page")).size(), 2);
  // Put on the stream directly, with no key typed. Both pages listen to the one stream, so a
  // single code has to end both scans.
  hardware_.scanStream().add(QStringLiteral("STREAM-0042"));
  ASSERT_TRUE(test::processEventsUntil([&] { return first.result.has_value() && second.result.has_value(); }));
  EXPECT_EQ(*first.result, std::optional<QString>(QStringLiteral("STREAM-0042")));
  EXPECT_EQ(*second.result, std::optional<QString>(QStringLiteral("STREAM-0042")));
  EXPECT_TRUE(pageGone());
}

TEST_P(ScanPage, DisposingTheHardwareEndsAPendingScanWithNone) {
  ScanRun run;
  ASSERT_NE(open(run), nullptr);
  hardware_.dispose();
  // The wait also protects `run`: the task lives in the fixture, longer than this local, and must
  // have written its result before the test body ends.
  ASSERT_TRUE(test::processEventsUntil([&] { return run.result.has_value(); }));
  EXPECT_FALSE(run.result->has_value());
}

// The generated names end the test names with "bn" or "en", so a failure tells its language.
// GoogleTest needs them to be unique.
INSTANTIATE_TEST_SUITE_P(BothLanguages, ScanPage, ::testing::Bool(),
                         [](const auto &info) { return info.param ? std::string("bn") : std::string("en"); });

TEST(ScanPageGallery, RendersThePageInBothLanguagesAndBrightnesses) {
  registerBundledFonts();
  // Holds the raw pixels of each picture. Equal pictures fall together into one entry, so the size
  // counts the different ones.
  QSet<QByteArray> looks;
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      test::FakeClock clock;
      PosHardwareDesktopBase hardware(clock, UsbSerialPortLookup());
      QWidget window;
      applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), brightness));
      window.setLocale(bengali ? QLocale(QLocale::Bengali, QLocale::Bangladesh) : QLocale(QLocale::English));
      window.resize(960, 640);
      window.show();
      ScanRun run;
      QCoro::Task<void> task = runScanOnce(hardware, &window, &run);
      // The condition is never true, so the loop runs the full 60 ms and the page can be laid out
      // and painted before it is grabbed.
      test::processEventsUntil([] { return false; }, 60);
      const QImage image = window.grab().toImage();
      const QString name = QStringLiteral("desktop-scan-page-%1-%2")
                               .arg(bengali ? QStringLiteral("bn") : QStringLiteral("en"),
                                    brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"));
      ASSERT_TRUE(image.save(test::galleryPngPath(name)));
      // This constructor copies the pixels, so the entry stays valid after `image` is gone at the
      // end of the round.
      looks.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
      // Ends the pending scan, and the wait after it lets the coroutine write its result while
      // `run` and the window still exist.
      hardware.dispose();
      test::processEventsUntil([&] { return run.result.has_value(); });
    }
  }
  // Two languages times two brightnesses; a smaller number would mean that a language or a theme
  // made no visible difference.
  EXPECT_EQ(looks.size(), 4);
}

}  // namespace
}  // namespace tavro
