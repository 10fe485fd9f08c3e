/*
 * Tests for the render checks: small pages are built with a known fault, or with a near miss that
 * must stay unreported, and the findings are compared with what each was built to give. The tests
 * share one path. A table or loop sets the case, a fresh ScreenRig shows the widgets its builder
 * returns, and one check reads the rig's window, with a grabbed image where it works on pixels.
 * Builders run inside the show call, so pointers and counters they fill are read only after it.
 * Most checks are called directly, so their findings come back as a list to compare.
 */
#include "tests/support/render_checks.h"

#include "tests/support/dark_render_check.h"

#include "tavrolinde_shared/src/widgets/ascii_digits.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/lines_text_edit.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tests/support/screen_rig.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSizePolicy>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tavro::test {
namespace {

// A narrow column that scrolls up and down only, holding a card: a row that wraps its long description, kept at
// `policy` across, beside a label that does not wrap.
QWidget *scrolledCard(QWidget *parent, QSizePolicy::Policy policy, const QString &unwrapped) {
  // With widgetResizable the content takes the view's width but is never made narrower than its
  // layout's minimum. One child that cannot shrink therefore holds the whole content wider than
  // the view.
  auto *scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  // Without a horizontal scroll bar, whatever lies past the view's right edge cannot be reached,
  // so it counts as cut off instead of scrolled away.
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  auto *card = new QWidget(content);
  card->setObjectName(QStringLiteral("kind-card"));
  // The policy decides the card case. Minimum makes the card's size hint its least width, so the
  // wrapping note inside cannot narrow it. Preferred lets the card shrink to its minimum size
  // hint, and the note then wraps into more lines.
  card->setSizePolicy(policy, QSizePolicy::Preferred);
  auto *inside = new QVBoxLayout(card);
  auto *note = new QLabel(QStringLiteral("Counter Mac or Windows PC for sales and inventory, with the receipt printer and the drawer"), card);
  note->setWordWrap(true);
  inside->addWidget(note);
  column->addWidget(card);
  // A label that does not wrap needs its full text width as its minimum, so a long text here holds
  // the column wide whatever the card's policy is.
  auto *line = new QLabel(unwrapped, content);
  line->setObjectName(QStringLiteral("code-line"));
  column->addWidget(line);
  column->addStretch(1);
  // The content goes in after its layout is filled, and the scroll area owns it from here on.
  scroll->setWidget(content);
  return scroll;
}

// A vertical layout gives its full width to both the card and the line, so once one of them holds
// the column too wide, both reach past the view. The check has to name the one that causes it, not
// each one that is cut.
TEST(RenderChecks, NamesWhatKeepsAScrolledColumnWiderThanItsViewAndIsCutThere) {
  struct Case {
    const char *what;
    QSizePolicy::Policy policy;
    QString unwrapped;
    QStringList holding;  // the widgets named as cut at the right
  };
  // The middle case is the control: the card may narrow and "PAIR" is short, so nothing is
  // expected. The first and the last change one thing each from it, the policy or the text.
  const Case cases[] = {
      {"a card kept at its preferred width", QSizePolicy::Minimum, QStringLiteral("PAIR"), {QStringLiteral("kind-card")}},
      {"a card that narrows, a line that fits", QSizePolicy::Preferred, QStringLiteral("PAIR"), {}},
      {"a line that does not wrap", QSizePolicy::Preferred, QStringLiteral("PAIR-7F3A-09BC-E1D2-44AF-7F3A-09BC-E1D2-44AF"),
       {QStringLiteral("code-line")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    // The window is only 260 px wide, so the long note must wrap and the long code cannot fit.
    rig.show([&](QWidget *parent) { return scrolledCard(parent, c.policy, c.unwrapped); }, {260, 400});
    const QStringList found = cutOffFindings(rig.window(), rig.window());
    QStringList holding;
    for (const QString &f : found) {
      // A finding opens with the object name of its widget, so its first word is the name. The
      // filter drops the finding about the content as a whole, which is worded differently and
      // would otherwise add a name to the list.
      if (f.contains(QStringLiteral("is cut at the right"))) holding.append(f.section(QLatin1Char(' '), 0, 0));
    }
    EXPECT_EQ(holding, c.holding) << found.join(QLatin1Char('\n')).toStdString();
    // The content is reported wider than its view exactly when something holds it so.
    EXPECT_EQ(found.size() > 0, !c.holding.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
  }
}

// The marked rows come in two scripts and two render languages, because Bengali digits in a marked
// text are a fault in a Bengali render only. The same "৬০ সেকেন্ড" in an English render gives
// nothing.
TEST(RenderChecks, HoldsDigitsToTheRuleTheirTextIsMarkedWith) {
  struct Case {
    QString text;
    bool marked;
    bool bengali;
    bool found;
  };
  // The mixing rule works on one number, not on the whole text. "১,2৫,৫০০.০০" has an ASCII 2 among
  // Bengali digits and is found, while "Stock 12 · ৩ batches" holds two numbers, each in one
  // script, and is not.
  const Case cases[] = {
      // A countdown the page keeps in ASCII digits: Bengali digits in a Bengali render are the fault.
      {QStringLiteral("অনুগ্রহ করে ৬০ সেকেন্ড অপেক্ষা করুন।"), true, true, true},
      {QStringLiteral("অনুগ্রহ করে 60 সেকেন্ড অপেক্ষা করুন।"), true, true, false},
      {QStringLiteral("৬০ সেকেন্ড"), true, false, false},
      // Unmarked texts may write their figures either way, but never one number in both.
      {QStringLiteral("৳ ১,২৫,৫০০.০০"), false, true, false},
      {QStringLiteral("৳1,85,000"), false, true, false},
      {QStringLiteral("৳ ১,2৫,৫০০.০০"), false, true, true},
      {QStringLiteral("Stock 12 · ৩ batches"), false, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    ScreenRig rig(20);
    rig.show(
        [&](QWidget *parent) {
          auto *label = new QLabel(c.text, parent);
          label->setObjectName(QStringLiteral("banner"));
          // The mark is put on the label itself, and it is the sole difference between a text held
          // to ASCII digits and one free to use either script.
          if (c.marked) keepAsciiDigits(label);
          return label;
        },
        {360, 80}, c.bengali);
    // The check is told the same language the rig rendered in. If the two differed, the marked
    // rows would be judged by the wrong rule.
    const QStringList found = digitFindings(rig.window(), rig.window(), c.bengali);
    EXPECT_EQ(!found.isEmpty(), c.found) << found.join(QLatin1Char('\n')).toStdString();
  }
}

// Both colours are tried on a dash and on letters, so the dash's special reading cannot pass by
// letting dashes through: a dark grey dash must still be found. On the #18181b ground, #a1a1aa has
// a contrast of about 6.9:1 and #3f3f46 about 1.7:1, well to either side of the 4.5:1 limit.
TEST(RenderChecks, ReadsALoneDashInItsOwnTextColourWhereNoPixelCarriesTheInk) {
  struct Case {
    QString text;
    const char *colour;
    bool low;
  };
  const Case cases[] = {
      // A dash in a light grey reads on the dark ground, though its smoothed pixels are darker than the grey.
      {QStringLiteral("—"), "#a1a1aa", false},
      {QStringLiteral("—"), "#3f3f46", true},
      // Letters are still read from their pixels.
      {QStringLiteral("Opened 09:14"), "#a1a1aa", false},
      {QStringLiteral("Opened 09:14"), "#3f3f46", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text.toStdString() + " in " + c.colour);
    ScreenRig rig(20);
    rig.show(
        [&](QWidget *parent) {
          auto *ground = new QWidget(parent);
          ground->setObjectName(QStringLiteral("ground"));
          ground->setAttribute(Qt::WA_StyledBackground);
          // The background is bound to the object name, so it paints this one widget, while the
          // colour goes to each QLabel in it. The label then has a known ink on a known ground.
          ground->setStyleSheet(QStringLiteral("#ground { background: #18181b; } QLabel { color: %1; font-size: 12px; }")
                                    .arg(QLatin1String(c.colour)));
          auto *column = new QVBoxLayout(ground);
          auto *label = new QLabel(c.text, ground);
          label->setObjectName(QStringLiteral("opened"));
          column->addWidget(label);
          column->addStretch(1);
          return ground;
        },
        {240, 80});
    // The picture is taken of the same window that is passed as the root, so widget positions and
    // pixels share one origin.
    const QImage shot = rig.window()->grab().toImage();
    const QStringList low = lowContrastTextsIn(rig.window(), rig.window(), shot);
    EXPECT_EQ(!low.isEmpty(), c.low) << low.join(QLatin1Char('\n')).toStdString();
  }
}

// The label's colour is too dark for its ground in both passes. With nothing over it the check
// must report it, which proves that the empty result under the menu comes from the menu and not
// from a readable text.
TEST(RenderChecks, LeavesUnreadTheTextsAnOpenPopUpCovers) {
  for (const bool covered : {false, true}) {
    SCOPED_TRACE(covered ? "a menu open over the label" : "nothing over the label");
    ScreenRig rig(20);
    // Set by the builder and read after it to place the menu. The label belongs to the rig's
    // window, so the pointer holds for the rest of this pass.
    QLabel *label = nullptr;
    rig.show(
        [&](QWidget *parent) {
          auto *ground = new QWidget(parent);
          ground->setObjectName(QStringLiteral("ground"));
          ground->setAttribute(Qt::WA_StyledBackground);
          ground->setStyleSheet(QStringLiteral("#ground { background: #18181b; } QLabel { color: #3f3f46; }"));
          auto *column = new QVBoxLayout(ground);
          label = new QLabel(QStringLiteral("Low stock"), ground);
          column->addWidget(label);
          column->addStretch(1);
          return ground;
        },
        {240, 120});
    // A Qt::Popup frame is a window of its own even with a parent, so grabbing the rig's window
    // does not draw it. The two pictures show the same label, and the check can only tell them
    // apart by looking for the open pop-up. Declared after the rig, the frame is destroyed before
    // its parent window is.
    QFrame menu(rig.window(), Qt::Popup);
    if (covered) {
      // A pop-up is placed in screen coordinates, hence mapToGlobal. It starts at the label's top
      // left and spans 200 by 60 px, enough to lie over the two short words.
      menu.setGeometry(QRect(label->mapToGlobal(QPoint(0, 0)), QSize(200, 60)));
      menu.show();
    }
    const QStringList low = lowContrastTextsIn(rig.window(), rig.window(), rig.window()->grab().toImage());
    EXPECT_EQ(low.isEmpty(), covered) << low.join(QLatin1Char('\n')).toStdString();
  }
}

QString joined(const QStringList &found) { return found.join(QLatin1Char('\n')); }

// Two separate faults are tested on one row: a button squeezed by its parent, and a picture label
// smaller than its picture. Each faulty case changes one height, so the check must name that
// control and leave its neighbour out.
TEST(RenderChecks, FindsAControlWhoseContentIsBiggerThanTheControl) {
  struct Case {
    const char *what;
    int rowHeight;  // the height of the row that holds the button (its style asks for more than 26)
    int pictureHeight;  // the height the icon's label is given for its 32 px picture
    QStringList named;  // what is found
  };
  const Case cases[] = {
      {"a button and an icon with room", 80, 32, {}},
      {"a row that cuts its button's text", 26, 32, {QStringLiteral("save")}},
      {"an icon's label shorter than its picture", 80, 20, {QStringLiteral("icon")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    rig.show(
        [&](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *column = new QVBoxLayout(page);
          auto *row = new QWidget(page);
          // The padding alone takes 8 + 8 = 16 px of height and the font 16 px more, at least 32
          // px in all. A row of 26 px therefore cuts the text, while one of 80 px leaves plenty of
          // room.
          row->setStyleSheet(QStringLiteral("QPushButton { padding: 8px 16px; font-size: 16px; }"));
          row->setFixedHeight(c.rowHeight);
          column->addWidget(row);
          column->addStretch(1);
          auto *line = new QHBoxLayout(row);
          // Without margins the button gets the whole height of the row, so the 26 in the table is
          // the height it is really held to.
          line->setContentsMargins(0, 0, 0, 0);
          auto *button = new QPushButton(QStringLiteral("Save"), row);
          button->setObjectName(QStringLiteral("save"));
          line->addWidget(button, 0, Qt::AlignTop);
          auto *icon = new QLabel(row);
          icon->setObjectName(QStringLiteral("icon"));
          QPixmap picture(32, 32);
          picture.fill(Qt::darkGreen);
          icon->setPixmap(picture);
          // The fixed size also keeps the label 32 px high inside the 26 px row, since a layout
          // cannot go below a widget's minimum. That is why the squeezed row names the button
          // alone.
          icon->setFixedSize(32, c.pictureHeight);
          line->addWidget(icon, 0, Qt::AlignTop);
          line->addStretch(1);
          return page;
        },
        {320, 160});
    const QStringList found = contentOverflowFindings(rig.window(), rig.window());
    QStringList named;
    // A finding's first word is the control's name, which may be followed directly by a colon, so
    // the colon is taken off before comparing.
    for (const QString &f : found) named.append(f.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char(':')));
    EXPECT_EQ(named, c.named) << joined(found).toStdString();
  }
}

// Each faulty placement has a close neighbour that is right, so the check must weigh where the
// ring is, whose child it is, whether the button has words and whether it is on. Looking for a
// ring near a button would not be enough.
TEST(RenderChecks, FindsABusyRingThatDoesNotStandInPlaceOfItsButtonsText) {
  // The last two hold no ring: a small picture beside a clear button (a photo tile's open button over its
  // photo), and a part of a button's own that reaches out of it (a drop-down's menu).
  // The rest hold a button that keeps its words while its ring turns: the ring in the icon's place as the kit puts
  // it, at the far left where a layout of the button's own put it (its icon taken away), and beside the button
  // turned off for the work, or beside one still on (a list's ring beside its page's button, not the button's).
  enum class Ring {
    inBlankButton, overText, outOfButton, besideBlankButton, pictureBesideBlankButton, partOutOfButton,
    inIconPlace, atFarLeftByLayout, besideOffButtonWithWords, besideOnButtonWithWords
  };
  struct Case {
    const char *what;
    Ring ring;
    // A null pointer means that nothing may be found. Otherwise exactly one finding is expected,
    // and it must contain this text, so a ring reported for the wrong reason fails too.
    const char *found;  // a word of the finding, or none
  };
  const Case cases[] = {
      {"a ring in place of the text", Ring::inBlankButton, nullptr},
      {"a ring drawn over the text", Ring::overText, "over its text"},
      {"a ring reaching out of its button", Ring::outOfButton, "out of it"},
      {"a blank button with its ring beside it", Ring::besideBlankButton, "beside"},
      {"a blank button with a picture beside it", Ring::pictureBesideBlankButton, nullptr},
      {"a button with a part of its own reaching out of it", Ring::partOutOfButton, nullptr},
      {"a ring where the icon was, beside the words", Ring::inIconPlace, nullptr},
      {"a ring set at the far left by the button's own layout", Ring::atFarLeftByLayout, "before its text"},
      {"a ring beside a button turned off that keeps its words", Ring::besideOffButtonWithWords, "keeps its words"},
      {"a ring beside a button still on", Ring::besideOnButtonWithWords, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    rig.show(
        [&](QWidget *parent) {
          auto *row = new QWidget(parent);
          // Only the ring drawn over the text starts with words. The cases that keep their words
          // get "Pay" in the switch below, and the rest stay blank.
          auto *button = new QPushButton(c.ring == Ring::overText ? QStringLiteral("Verify") : QString(), row);
          button->setObjectName(QStringLiteral("verify"));
          // The positions further down are worked out from this box. An 18 px ring is centred at x
          // = (160 - 18) / 2 = 71 and y = (40 - 18) / 2 = 11 inside the button, and at y = 20 + 11
          // = 31 when it is a child of the row.
          button->setGeometry(20, 20, 160, 40);
          QPixmap tick(16, 16);
          tick.fill(Qt::darkGreen);
          // The cases with words are built completely here and return early, so the code after the
          // switch only meets buttons that have no icon.
          switch (c.ring) {
            case Ring::inIconPlace:
            case Ring::atFarLeftByLayout:
            case Ring::besideOffButtonWithWords:
            case Ring::besideOnButtonWithWords: {
              button->setText(QStringLiteral("Pay"));
              button->setGeometry(20, 20, 240, 40);
              button->setIcon(QIcon(tick));
              if (c.ring == Ring::inIconPlace) {
                // The kit's own helper places this ring, so the case also holds the check to
                // accepting what the kit does.
                ButtonSpinner::showInIconPlace(button, new ButtonSpinner(16, std::nullopt, button), true, QIcon(tick));
              } else if (c.ring == Ring::atFarLeftByLayout) {
                // The layout pins the ring 14 px from the button's left edge, so it ends at about
                // 14 + 16 = 30, while a push button centres its short text in 240 px. The gap
                // between the two is what the check must report.
                auto *inside = new QHBoxLayout(button);
                inside->setContentsMargins(14, 0, 0, 0);
                inside->addWidget(new ButtonSpinner(16, std::nullopt, button), 0, Qt::AlignLeft | Qt::AlignVCenter);
                inside->addStretch(1);
                // The icon is taken away so that the ring stands alone at the edge, with no icon
                // beside the words.
                button->setIcon(QIcon());
              } else {
                // Being on or off is the sole difference between these two cases. A ring beside a
                // button that is off counts as that button's ring, and one beside a button that is
                // on belongs to something else.
                button->setEnabled(c.ring == Ring::besideOnButtonWithWords);
                (new ButtonSpinner(18, std::nullopt, row))->move(button->geometry().right() + 8, 31);
              }
              return row;
            }
            default:
              break;
          }
          // These two stand where a misplaced ring would: beside the blank button, or reaching 150
          // + 18 - 160 = 8 px out of it. As they are not rings, nothing may be reported, so the
          // check cannot go by size and place alone.
          if (c.ring == Ring::pictureBesideBlankButton || c.ring == Ring::partOutOfButton) {
            auto *other = c.ring == Ring::pictureBesideBlankButton ? static_cast<QWidget *>(new QLabel(row)) : new QWidget(button);
            other->setGeometry(c.ring == Ring::pictureBesideBlankButton ? QRect(button->geometry().right() + 8, 31, 18, 18)
                                                                        : QRect(150, 11, 18, 18));
            return row;
          }
          // The parent matters as much as the place: a ring beside the button is a child of the
          // row, the others are children of the button and are moved in its coordinates.
          auto *ring = new ButtonSpinner(18, std::nullopt, c.ring == Ring::besideBlankButton ? row : button);
          if (c.ring == Ring::besideBlankButton) {
            ring->move(button->geometry().right() + 8, 31);
          } else if (c.ring == Ring::outOfButton) {
            ring->move(150, 11);
          } else {
            // The centre of the 160 by 40 button, shared by the blank button, where it is right,
            // and by the one reading "Verify", where it covers the words.
            ring->move(71, 11);
          }
          return row;
        },
        {320, 120});
    // The button's own layout places its ring when the window is laid out.
    ASSERT_TRUE(rig.settleUntil([&] {
      // Rings placed by hand already have an x above 0, so only one placed by a layout is waited
      // for. The cases without a ring find none and go on at once.
      auto *ring = rig.window()->findChild<ButtonSpinner *>();
      return !ring || ring->x() > 0;
    }));
    const QStringList found = busyIndicatorFindings(rig.window(), rig.window());
    if (!c.found) {
      EXPECT_TRUE(found.isEmpty()) << joined(found).toStdString();
    } else {
      ASSERT_EQ(found.size(), 1) << joined(found).toStdString();
      EXPECT_TRUE(found.front().contains(QLatin1String(c.found))) << found.front().toStdString();
    }
  }
}

// Both brightnesses are tried because the toolkit's standard ground could come close to one theme
// and not to the other. The area that lets the theme through must stay unreported in both, and the
// bare one must be found in both.
TEST(RenderChecks, FindsAGroundPaintedInTheToolkitsColoursInsteadOfTheThemes) {
  for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
    for (const bool bare : {false, true}) {
      SCOPED_TRACE(std::string(bare ? "a bare scroll area" : "a scroll area on the theme's ground") +
                   (brightness == Brightness::dark ? ", dark" : ", light"));
      ScreenRig rig(20);
      rig.show(
          [&](QWidget *parent) {
            auto *area = new QScrollArea(parent);
            area->setObjectName(QStringLiteral("page-scroll"));
            area->setFrameShape(QFrame::NoFrame);
            auto *content = new QLabel(QStringLiteral("Today"));
            content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // QScrollArea turns on the content's autoFillBackground when it takes the widget, so
            // switching it off below has to come after this call. Done earlier, it would be undone
            // here and the theme's ground would stay covered.
            area->setWidget(content);
            // A bare scroll area fills its view and its content with the toolkit's ground; a page's lets the
            // theme's show through.
            if (!bare) {
              area->viewport()->setAutoFillBackground(false);
              content->setAutoFillBackground(false);
            }
            return area;
          },
          {320, 200}, false, brightness);
      const QStringList found = pageGroundFindings(rig.window(), rig.window(), rig.window()->grab().toImage());
      EXPECT_EQ(!found.isEmpty(), bare) << joined(found).toStdString();
    }
  }
}

// The first field shows that an empty field of the kit passes. The other two fail for one reason
// each, a visible scroll bar or too little height, and any finding is enough, as the wording is
// not compared.
TEST(RenderChecks, FindsAnEmptyTextFieldThatScrollsOrGrowsAtItsFirstKeystroke) {
  struct Case {
    const char *what;
    std::function<QWidget *(QWidget *)> make;
    bool found;
  };
  const Case cases[] = {
      {"a field that grows a line at a time", [](QWidget *parent) -> QWidget * { return new LinesTextEdit(1, 4, parent); }, false},
      {"a field whose scroll bar always shows",
       [](QWidget *parent) -> QWidget * {
         auto *field = new QPlainTextEdit(parent);
         field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
         return field;
       },
       true},
      {"a field too short for one typed line",
       [](QWidget *parent) -> QWidget * {
         auto *field = new QPlainTextEdit(parent);
         // With the scroll bar forced off, the height is the only thing left to find in this
         // field.
         field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
         field->setFixedHeight(16);
         return field;
       },
       true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    // This page is rendered in Bengali, by the last argument of the call, unlike most pages here.
    rig.show(
        [&](QWidget *parent) {
          auto *column = new QWidget(parent);
          auto *lines = new QVBoxLayout(column);
          QWidget *field = c.make(column);
          field->setObjectName(QStringLiteral("note"));
          lines->addWidget(field);
          lines->addStretch(1);
          return column;
        },
        {320, 200}, true);
    const QStringList found = textFieldFindings(rig.window(), rig.window());
    EXPECT_EQ(!found.isEmpty(), c.found) << joined(found).toStdString();
  }
}

// The pictures stay the same in each case and only the title's alignment changes. Top and bottom
// are both tried, so a check that looked for an offset in one direction only would fail.
TEST(RenderChecks, FindsATitleWhoseLineDoesNotSitWithItsRowsIconAndChevron) {
  struct Case {
    const char *what;
    Qt::Alignment title;
    bool found;
  };
  const Case cases[] = {
      {"a title in the row's middle", Qt::AlignLeft | Qt::AlignVCenter, false},
      {"a title at the top of a tall row", Qt::AlignLeft | Qt::AlignTop, true},
      {"a title at the bottom of a tall row", Qt::AlignLeft | Qt::AlignBottom, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    rig.show(
        [&](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *column = new QVBoxLayout(page);
          auto *row = new QWidget(page);
          row->setFixedHeight(56);
          auto *line = new QHBoxLayout(row);
          QPixmap picture(20, 20);
          picture.fill(Qt::darkGreen);
          // The names are added in the order they stand in the row, which puts the title between
          // the two pictures. That is the shape the check looks for.
          for (const char *name : {"icon", "title", "chevron"}) {
            auto *label = new QLabel(row);
            label->setObjectName(QString::fromLatin1(name));
            if (QLatin1String(name) == QLatin1String("title")) {
              label->setText(QStringLiteral("Printer settings"));
              label->setAlignment(c.title);
              // Expanding makes the label fill the height of the row. The label's box is then
              // centred in each case and only the text moves within it, so a check that compared
              // widget boxes would miss the fault.
              label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            } else {
              // The picture labels keep QLabel's default of centring vertically, so the middles of
              // the two pictures agree and give the line the title is measured against.
              label->setPixmap(picture);
            }
            line->addWidget(label);
          }
          column->addWidget(row);
          column->addStretch(1);
          return page;
        },
        {360, 140});
    const QStringList found = titleLineFindings(rig.window(), rig.window());
    EXPECT_EQ(!found.isEmpty(), c.found) << joined(found).toStdString();
    // The expectation above does not stop the test when it fails, so the list is tested again
    // before its first entry is read.
    if (c.found && !found.isEmpty()) {
      EXPECT_TRUE(found.front().startsWith(QLatin1String("title"))) << found.front().toStdString();
    }
  }
}

// A painted row of its own, pressed by a click: silent to a screen reader until it is announced as a button.
class PaintedRow final : public QWidget {
 public:
  // The pointing hand is what makes pressRoleFindings look at a widget at all. Nothing here gives
  // the row a role, an action or a name; a case adds those itself, so the plain row is the faulty
  // one. The minimum height keeps a row without children visible.
  explicit PaintedRow(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("painted-row"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(48);
  }
};

// The findings are tested first, then the accessible interface is asked directly, so a row that
// passes the check is also shown to carry the right name and to run its action.
TEST(RenderChecks, FindsAPressableRowAScreenReaderCannotPress) {
  enum class Row { plain, announcedNamed, announcedLate, announcedSilent, announcedShowingTexts, aroundATick };
  struct Case {
    const char *what;
    Row row;
    const char *found;  // the end of the finding, or none
  };
  const Case cases[] = {
      {"a plain panel", Row::plain, "no button to a screen reader"},
      {"announced with its name", Row::announcedNamed, nullptr},
      // A chip that becomes pressable once its data comes, after a screen reader was told it was a plain panel.
      {"announced after a screen reader asked about it", Row::announcedLate, nullptr},
      {"announced, naming nothing and showing no text", Row::announcedSilent, "has no name to a screen reader"},
      // A card names nothing of itself: it is said by the texts it shows, its own buttons left out.
      {"announced, named by the texts it shows", Row::announcedShowingTexts, nullptr},
      // A row whose click flips the check box it holds: the box is what a screen reader presses.
      {"a plain panel around a check box", Row::aroundATick, nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    PaintedRow *pressed = nullptr;
    // Starts at 0 for each case and is raised by the action given to announceAsButton, so a press
    // that never reaches the action, or reaches it twice, shows up.
    int presses = 0;
    rig.show(
        [&](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *column = new QVBoxLayout(page);
          auto *row = new PaintedRow(page);
          pressed = row;
          if (c.row == Row::announcedLate) {
            row->setAccessibleName(QStringLiteral("Main branch"));
            // Qt keeps the interface it makes for a widget and hands the same one out again.
            // Asking before the row is announced leaves a plain one behind, and the announcement
            // has to win over it.
            EXPECT_NE(QAccessible::queryAccessibleInterface(row)->role(), QAccessible::Button) << "a plain panel at first";
          }
          // The plain row and the one around a check box stay unannounced. The first must be
          // reported, the second must not, because its check box can be pressed by a screen
          // reader.
          if (c.row != Row::plain && c.row != Row::aroundATick) announceAsButton(row, [&presses] { ++presses; });
          if (c.row == Row::announcedNamed) row->setAccessibleName(QStringLiteral("Main branch"));
          if (c.row == Row::announcedShowingTexts || c.row == Row::aroundATick) {
            auto *line = new QHBoxLayout(row);
            if (c.row == Row::aroundATick) line->addWidget(new QCheckBox(row));
            line->addWidget(new QLabel(QStringLiteral("Main branch"), row));
            line->addWidget(new QLabel(QStringLiteral("Gulshan 2"), row));
            // A button within the row, whose own text must not become part of the row's name. The
            // name expected further down is made from the two labels alone.
            auto *inner = new QToolButton(row);
            inner->setText(QStringLiteral("Edit"));
            line->addWidget(inner);
          }
          column->addWidget(row);
          // A toolkit button with the hand on it speaks for itself.
          auto *button = new QPushButton(QStringLiteral("Save"), page);
          // The hand would make this button a candidate as well. As each case expects at most one
          // finding, and that one on the painted row, a report on this button fails the test.
          button->setCursor(Qt::PointingHandCursor);
          column->addWidget(button);
          column->addStretch(1);
          return page;
        },
        {360, 160});
    const QStringList found = pressRoleFindings(rig.window(), rig.window());
    if (!c.found) {
      EXPECT_TRUE(found.isEmpty()) << joined(found).toStdString();
    } else {
      ASSERT_EQ(found.size(), 1) << joined(found).toStdString();
      EXPECT_TRUE(found.front().startsWith(QLatin1String("painted-row"))) << found.front().toStdString();
      EXPECT_TRUE(found.front().endsWith(QLatin1String(c.found))) << found.front().toStdString();
    }
    // Asked for again after the check has run, so this is what a screen reader would get from the
    // finished page.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(pressed);
    ASSERT_NE(spoken, nullptr);
    if (c.row == Row::announcedShowingTexts) {
      EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Main branch, Gulshan 2"));
    }
    if (c.row == Row::announcedNamed || c.row == Row::announcedLate || c.row == Row::announcedShowingTexts) {
      ASSERT_NE(spoken->actionInterface(), nullptr);
      // Pressed through the accessible interface with no mouse event, the way a screen reader does
      // it.
      spoken->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      EXPECT_EQ(presses, 1) << "the press action runs the row's action";
    }
  }
}

// All icons sit at the top of the row, so a different height moves the middle: 40 / 2 = 20 px for
// the neighbours against 28 / 2 = 14 px for the odd one. The 6 px between them is well over the
// 1.5 px allowed.
TEST(RenderChecks, FindsAnIconOfABarOffTheLineOfItsNeighbours) {
  struct Case {
    const char *what;
    int helpHeight;  // the odd icon's minimum height; its neighbours are 40 high, all at the row's top
    bool found;
  };
  const Case cases[] = {{"icons of one size", 40, false}, {"a smaller icon at the top of the row", 28, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    rig.show(
        [&](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *column = new QVBoxLayout(page);
          auto *bar = new QWidget(page);
          auto *row = new QHBoxLayout(bar);
          QPixmap picture(20, 20);
          picture.fill(Qt::darkGreen);
          for (const char *name : {"refresh", "help", "history"}) {
            auto *icon = new QToolButton(bar);
            icon->setObjectName(QString::fromLatin1(name));
            icon->setIcon(QIcon(picture));
            icon->setIconSize({20, 20});
            const int height = QLatin1String(name) == QLatin1String("help") ? c.helpHeight : 40;
            icon->setFixedSize(40, height);
            row->addWidget(icon, 0, Qt::AlignTop);
          }
          row->addStretch(1);
          column->addWidget(bar);
          column->addStretch(1);
          return page;
        },
        {360, 140});
    const QStringList found = iconLineFindings(rig.window(), rig.window());
    EXPECT_EQ(!found.isEmpty(), c.found) << joined(found).toStdString();
    // Besides being found, the fault must be told of the odd icon. The guard keeps an empty list
    // from being read when the expectation above has already failed.
    if (c.found && !found.isEmpty()) {
      EXPECT_TRUE(found.front().contains(QLatin1String("help"))) << found.front().toStdString();
    }
  }
}

// One input on a page, labelled (or not) in each of the ways a page names its fields.
TEST(RenderChecks, FindsAnInputThatShowsNothingOfWhatItIsFor) {
  struct Case {
    const char *what;
    std::function<void(QWidget *page, QVBoxLayout *column)> make;
    bool found;
  };
  // The drop-down always shows a value, its first entry "All branches". The cases that use it
  // therefore also test that a chosen value does not count as a caption.
  const auto branches = [](QWidget *page) {
    auto *combo = new QComboBox(page);
    combo->setObjectName(QStringLiteral("branch"));
    combo->addItems({QStringLiteral("All branches"), QStringLiteral("Dhanmondi")});
    return combo;
  };
  const Case cases[] = {
      {"a field with a placeholder",
       [](QWidget *page, QVBoxLayout *column) {
         auto *field = new QLineEdit(page);
         field->setObjectName(QStringLiteral("phone"));
         field->setPlaceholderText(QStringLiteral("Phone"));
         column->addWidget(field);
       },
       false},
      {"a field named only to a screen reader",
       [](QWidget *page, QVBoxLayout *column) {
         auto *field = new QLineEdit(page);
         field->setObjectName(QStringLiteral("phone"));
         field->setAccessibleName(QStringLiteral("Phone"));
         column->addWidget(field);
       },
       true},
      {"a field under the kit's caption",
       [](QWidget *page, QVBoxLayout *column) {
         auto *field = new QLineEdit;
         field->setObjectName(QStringLiteral("phone"));
         column->addWidget(entryCaptioned(QStringLiteral("Phone"), field, page));
       },
       false},
      {"a drop-down showing its chosen value under a heading far above it",
       [&](QWidget *page, QVBoxLayout *column) {
         column->addWidget(new QLabel(QStringLiteral("Reorder suggestions"), page));
         // The 48 px gap is the whole difference between this heading and the label right above
         // the drop-down in the next case. It makes the text a heading of the page instead of the
         // field's caption.
         column->addSpacing(48);
         column->addWidget(branches(page));
       },
       true},
      {"a drop-down right under a label that names no buddy",
       [&](QWidget *page, QVBoxLayout *column) {
         column->addWidget(new QLabel(QStringLiteral("Branch"), page));
         column->addWidget(branches(page));
       },
       false},
      {"a drop-down right after its label on one line",
       [&](QWidget *page, QVBoxLayout *column) {
         // A layout is no widget, so the label and the drop-down are both children of the page, as
         // in the case above. Only their places on the line tie them together.
         auto *line = new QHBoxLayout;
         line->addWidget(new QLabel(QStringLiteral("Branch"), page));
         line->addWidget(branches(page), 1);
         column->addLayout(line);
       },
       false},
      {"a drop-down that is its label's buddy",
       [&](QWidget *page, QVBoxLayout *column) {
         auto *label = new QLabel(QStringLiteral("Branch"), page);
         QComboBox *combo = branches(page);
         label->setBuddy(combo);
         column->addWidget(label);
         column->addWidget(combo);
       },
       false},
      {"a drop-down whose buddy label is hidden",
       [&](QWidget *page, QVBoxLayout *column) {
         auto *label = new QLabel(QStringLiteral("Branch"), page);
         QComboBox *combo = branches(page);
         label->setBuddy(combo);
         // A hidden label keeps its buddy but takes no room in the layout. The drop-down is left
         // with nothing visible above it, so the buddy link alone must not satisfy the check.
         label->hide();
         column->addWidget(label);
         column->addWidget(combo);
       },
       true},
      {"a spin box with nothing beside it",
       [](QWidget *page, QVBoxLayout *column) {
         auto *spin = new QSpinBox(page);
         spin->setObjectName(QStringLiteral("copies"));
         column->addWidget(spin);
       },
       true},
      {"the kit's pick field, which draws its label on its outline",
       [](QWidget *page, QVBoxLayout *column) {
         PickFieldProps props;
         props.label = QStringLiteral("Supplier");
         props.value = QStringLiteral("Rahim Traders");
         column->addWidget(new PickField(props, page));
       },
       false},
      {"a field that only shows a text",
       [](QWidget *page, QVBoxLayout *column) {
         auto *field = new QLineEdit(QStringLiteral("PAIR-7F3A"), page);
         // Nobody can type into a read-only field, so it needs no caption although it has neither
         // label nor placeholder.
         field->setReadOnly(true);
         column->addWidget(field);
       },
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    rig.show(
        [&](QWidget *parent) {
          auto *page = new QWidget(parent);
          page->setObjectName(QStringLiteral("form"));
          auto *column = new QVBoxLayout(page);
          c.make(page, column);
          column->addStretch(1);
          return page;
        },
        {360, 240});
    const QStringList found = fieldLabelFindings(rig.window(), rig.window());
    // Each page holds a single input, so a faulty one must give exactly one finding, not one for
    // each kind of label it lacks.
    EXPECT_EQ(found.size(), c.found ? 1 : 0) << joined(found).toStdString();
  }
}

// A label given less than its rich-text line (the More hub's tiles once squeezed their titles so), one line for
// two, or cut by the row that holds it; the alignment decides whether a cut row cuts the text.
TEST(RenderChecks, FindsATextWhoseInkLeavesItsBoxAtTheTopOrTheFoot) {
  struct Case {
    const char *what;
    std::function<QWidget *(QWidget *page)> make;
    // Compared with the end of the finding: "foot" for a text that runs out below, "top and foot"
    // for one centred in too small a box.
    QString found;  // the end cut, empty for none
  };
  const QString purchasing = QStringLiteral("Purcha<b>sing</b> and supplier payments");
  // The tile's title font: its rich-text line stands taller than the font's own height.
  const QFont titleFont = kitFont(kitTextTheme().bodyMedium, QFont::DemiBold);
  const Case cases[] = {
      {"a rich-text title squeezed below its line (a tile held at its floor height)",
       [&](QWidget *page) {
         auto *label = new QLabel(purchasing, page);
         label->setTextFormat(Qt::RichText);
         label->setFont(titleFont);
         label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
         // The line is taller than the font's height, and the label gets 4 px less than even that.
         // As the text is aligned to the top, all of the loss falls at the foot.
         label->setFixedHeight(label->fontMetrics().height() - 4);
         return label;
       },
       QStringLiteral("foot")},
      {"a rich-text title given its laid-out line",
       [&](QWidget *page) {
         auto *label = new QLabel(purchasing, page);
         label->setTextFormat(Qt::RichText);
         label->setFont(titleFont);
         label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
         // The size hint depends on the text format and the font, so it is read after both are
         // set. It gives the height of the laid-out line, unlike the font metrics used in the case
         // before.
         label->setFixedHeight(label->sizeHint().height());
         return label;
       },
       QString()},
      {"a wrapping text held to one line",
       [](QWidget *page) {
         auto *label = new QLabel(QStringLiteral("Buying stock, paying suppliers, keeping every bill"), page);
         label->setWordWrap(true);
         label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
         // At 120 px the sentence wraps into several lines, but the height leaves room for one and
         // 2 px more. The first line is whole and the rest run out at the foot.
         label->setFixedSize(120, label->fontMetrics().height() + 2);
         return label;
       },
       QStringLiteral("foot")},
      {"a bottom-aligned line in a row cut below it",
       [](QWidget *page) {
         auto *row = new QWidget(page);
         // The row shows only the upper 30 px of a label 60 px high. A line aligned to the bottom
         // lies in the lower half and is cut by the row, though the label's own box is large
         // enough for it.
         row->setFixedSize(200, 30);
         auto *label = new QLabel(QStringLiteral("Shopping"), row);
         label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
         label->setGeometry(0, 0, 200, 60);
         return row;
       },
       QStringLiteral("foot")},
      {"a top-aligned line in the same cut row",
       [](QWidget *page) {
         auto *row = new QWidget(page);
         row->setFixedSize(200, 30);
         auto *label = new QLabel(QStringLiteral("Shopping"), row);
         // Same row and same label box as in the case before, but the line starts at y = 0 and
         // ends within the 30 px that show. A check that reported each label reaching out of its
         // parent would fail here.
         label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
         label->setGeometry(0, 0, 200, 60);
         return row;
       },
       QString()},
      {"a Bengali line, measured in the font it falls back to, held to half of it",
       [](QWidget *page) {
         auto *label = new QLabel(QString::fromUtf8("ক্রয় ও সরবরাহকারীর পাওনা"), page);
         // A label centres its text vertically by default, so the missing half is lost evenly: a
         // line of 24 px in a box of 12 px loses 6 px at the top and 6 px at the foot.
         label->setFixedHeight(label->sizeHint().height() / 2);
         return label;
       },
       QStringLiteral("top and foot")},
      {"a tool button's text in a squeezed button",
       [](QWidget *page) {
         auto *button = new QToolButton(page);
         button->setToolButtonStyle(Qt::ToolButtonTextOnly);
         button->setText(QStringLiteral("Reply"));
         // A tool button centres its text too, so half the font's height cuts it at both ends. The
         // 80 px of width are there so that only the height is short.
         button->setFixedSize(80, button->fontMetrics().height() / 2);
         return button;
       },
       QStringLiteral("top and foot")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    rig.show(
        [&](QWidget *parent) {
          auto *page = new QWidget(parent);
          auto *column = new QVBoxLayout(page);
          // The left alignment keeps the widget from being stretched across the page, so the sizes
          // set by the case hold.
          column->addWidget(c.make(page), 0, Qt::AlignLeft);
          column->addStretch(1);
          return page;
        },
        {360, 240});
    const QStringList found = textInkFindings(rig.window(), rig.window());
    if (c.found.isEmpty()) {
      EXPECT_TRUE(found.isEmpty()) << joined(found).toStdString();
    } else {
      ASSERT_EQ(found.size(), 1) << joined(found).toStdString();
      // The words "cut at its " are part of what is compared, so a finding that ends in "top and
      // foot" does not pass for a case that expects "foot" alone.
      EXPECT_TRUE(found.front().endsWith(QStringLiteral("cut at its ") + c.found)) << found.front().toStdString();
    }
  }
}

// The test reads the class list directly, without writing the file that recordShownClasses makes
// from it.
TEST(RenderChecks, RecordsTheClassesARenderShows) {
  ScreenRig rig(20);
  rig.show(
      [](QWidget *parent) {
        auto *page = new QWidget(parent);
        auto *column = new QVBoxLayout(page);
        column->addWidget(new LinesTextEdit(1, 3, page));
        auto *hidden = new ButtonSpinner(18, std::nullopt, page);
        // Hidden explicitly, so it stays out of view when its parent is shown. It is still a child
        // of the page, which proves that the list goes by what shows and not by what exists.
        hidden->hide();
        return page;
      },
      {320, 160});
  const QStringList classes = shownClassesBelow(rig.window());
  // The program's class and the toolkit's it derives from; not what is hidden.
  EXPECT_TRUE(classes.contains(QStringLiteral("LinesTextEdit"))) << joined(classes).toStdString();
  // No widget on the page is made as a plain QPlainTextEdit, so the name can only come from the
  // classes LinesTextEdit derives from.
  EXPECT_TRUE(classes.contains(QStringLiteral("QPlainTextEdit"))) << joined(classes).toStdString();
  // The page holds no main window, so this name comes from the rig's window itself: the widget
  // passed in counts along with those below it.
  EXPECT_TRUE(classes.contains(QStringLiteral("QMainWindow"))) << joined(classes).toStdString();
  EXPECT_FALSE(classes.contains(QStringLiteral("ButtonSpinner"))) << joined(classes).toStdString();
}

}  // namespace
}  // namespace tavro::test
