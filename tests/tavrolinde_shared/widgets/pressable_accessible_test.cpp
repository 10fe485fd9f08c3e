// A card announced as a button from the keyboard: reached by Tab between two fields, pressed by Space, Enter and
// Return, ringed while it has the focus; one that takes the focus itself keeps its own keys.
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"

#include "tests/support/event_loop.h"
#include "tests/support/focus_ring_probe.h"
#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using sheet_test::SheetWindow;

// A card that paints a filled ground and lays out a label, as the program's cards do, and counts its clicks.
class PaintedCard : public QWidget {
 public:
  explicit PaintedCard(QWidget *parent) : QWidget(parent) {
    auto *line = new QVBoxLayout(this);
    line->setContentsMargins(12, 8, 12, 8);
    line->addWidget(new QLabel(QStringLiteral("Dhanmondi"), this));
    setFixedHeight(56);
  }
  int clicks = 0;

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(250, 250, 250));
  }
  // Counts mouse releases that arrive at the card itself, apart from the presses reported through
  // announceAsButton.
  void mouseReleaseEvent(QMouseEvent *) override { ++clicks; }
};

// One that takes the focus itself and runs its own action on Enter.
class KeyedCard final : public PaintedCard {
 public:
  explicit KeyedCard(QWidget *parent) : PaintedCard(parent) { setFocusPolicy(Qt::StrongFocus); }
  int ownEnters = 0;

 protected:
  void keyPressEvent(QKeyEvent *event) override {
    // Only Return is taken here. Every other key goes to QWidget, which leaves the event
    // unaccepted so that it can travel on to the parent.
    if (event->key() == Qt::Key_Return) {
      ++ownEnters;
      return;
    }
    QWidget::keyPressEvent(event);
  }
};

// A window with a field, a card and a second field, in that order. The factory decides which kind
// of card is built, and presses counts what the announced button action runs.
struct CardRig {
  explicit CardRig(PaintedCard *(*make)(QWidget *)) : window(360, 240) {
    auto *column = new QVBoxLayout(window.window());
    before = new QLineEdit(window.window());
    card = make(window.window());
    // The action captures this rig by address, so a rig must stay where it was built: a copy or a
    // move would leave the action counting into the old one.
    announceAsButton(card, [this] { ++presses; });
    // Built after the card because Qt's default tab order follows the order of creation: before,
    // card, after.
    after = new QLineEdit(window.window());
    column->addWidget(before);
    column->addWidget(card);
    column->addWidget(after);
    column->addStretch(1);
    before->setFocus();
    // Focus arrives through the event loop. Without this wait a test could send its first Tab
    // while no widget has the focus.
    test::processEventsUntil([&] { return before->hasFocus() && card->isVisible(); });
  }
  void tabToCard() {
    // The key goes to whatever has the focus now, so the field above must hold it when this is
    // called.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    test::processEventsUntil([&] { return card->hasFocus(); });
  }

  // Owns the widgets pointed to below as its children, so the rig never deletes them itself.
  SheetWindow window;
  QLineEdit *before = nullptr;
  QWidget *card = nullptr;
  QLineEdit *after = nullptr;
  int presses = 0;
};

PaintedCard *makePainted(QWidget *parent) { return new PaintedCard(parent); }
PaintedCard *makeKeyed(QWidget *parent) { return new KeyedCard(parent); }

TEST(PressableCard, TabReachesItAndEachPressKeyPressesItOnce) {
  CardRig rig(&makePainted);
  rig.tabToCard();
  ASSERT_TRUE(rig.card->hasFocus()) << "Tab from the field above passed the card by";

  struct Case {
    const char *what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    int presses;
  };
  const Case cases[] = {
      {"Space", Qt::Key_Space, Qt::NoModifier, false, 1},
      {"Return", Qt::Key_Return, Qt::NoModifier, false, 1},
      {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, false, 1},
      {"a held Space repeating", Qt::Key_Space, Qt::NoModifier, true, 0},
      {"Ctrl+Return (a chord of its own)", Qt::Key_Return, Qt::ControlModifier, false, 0},
      {"a letter", Qt::Key_A, Qt::NoModifier, false, 0},
  };
  for (const Case &c : cases) {
    // Reset before each key, so the number compared belongs to one event and not to the sum of the
    // cases before it.
    rig.presses = 0;
    // Built by hand because the auto-repeat flag has to be set. sendEvent delivers at once, so the
    // event can live on the stack.
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
    QApplication::sendEvent(rig.card, &press);
    EXPECT_EQ(rig.presses, c.presses) << c.what;
  }

  rig.presses = 0;
  rig.card->setEnabled(false);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  // A widget that is disabled gives up the focus, so the event is sent straight to the card
  // instead of through the focus widget.
  QApplication::sendEvent(rig.card, &space);
  EXPECT_EQ(rig.presses, 0) << "a card turned off pressed";
}

TEST(PressableCard, AClickLeavesTheFocusInTheFieldAndPassesThroughTheRing) {
  CardRig rig(&makePainted);
  QTest::mouseClick(rig.card, Qt::LeftButton, Qt::NoModifier, rig.card->rect().center());
  // Tab may bring the focus to the card but a click may not, so someone typing in the field can
  // click a card and go on typing.
  EXPECT_TRUE(rig.before->hasFocus()) << "a click took the focus from where typing goes";
  rig.tabToCard();
  // Focused, the ring lies over the card: a click still reaches the card.
  QTest::mouseClick(rig.card, Qt::LeftButton, Qt::NoModifier, QPoint(rig.card->width() / 2, 2));
  // One click was made without the focus and one with it, and both must arrive. The cast holds
  // because makePainted built this card.
  EXPECT_EQ(static_cast<PaintedCard *>(rig.card)->clicks, 2);
}

TEST(PressableCard, ShowsTheFocusRingAlongItsEdgeOnlyWhileFocused) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    // A new rig for each brightness puts the focus back in the first field, so the card starts
    // without its ring.
    CardRig rig(&makePainted);
    rig.window.tokens().setBrightness(brightness);
    // Read after the brightness is set, since the token's colour depends on it.
    const QColor ring = rig.window.tokens().color(ColorToken::focusRing);
    const test::RingShots shots = test::shootRing(rig.card, ring, [&] { rig.tabToCard(); });
    EXPECT_TRUE(test::ringAppeared(shots)) << shots.without << " ring pixels, then " << shots.with;
    QTest::keyClick(rig.card, Qt::Key_Tab);
    test::processEventsUntil([&] { return rig.after->hasFocus(); });
    // Compared with the count taken before the focus came, not with zero, because the card's own
    // drawing may hold a few pixels that match the ring colour.
    EXPECT_LE(test::ringPixels(rig.card->grab().toImage(), ring), shots.without) << "the ring stayed after the focus left";
  }
}

TEST(PressableCard, OneThatTakesTheFocusItselfKeepsItsOwnKeys) {
  CardRig rig(&makeKeyed);
  // Announcing the card must not weaken the policy it set in its own constructor.
  EXPECT_EQ(rig.card->focusPolicy(), Qt::StrongFocus);
  rig.tabToCard();
  QTest::keyClick(rig.card, Qt::Key_Return);
  // KeyedCard handles Return without passing it on, so its own count goes up while the announced
  // action stays at 0.
  EXPECT_EQ(static_cast<KeyedCard *>(rig.card)->ownEnters, 1);
  EXPECT_EQ(rig.presses, 0) << "pressed twice: by its own key and by the kit's";
}

}  // namespace
}  // namespace tavro
