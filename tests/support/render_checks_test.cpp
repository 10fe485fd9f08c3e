#include "tests/support/render_checks.h"

#include "tests/support/dark_render_check.h"

#include "tavrolinde_shared/src/widgets/ascii_digits.h"
#include "tests/support/screen_rig.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

// A narrow column that scrolls up and down only, holding a card: a row that wraps its long description, kept at
// `policy` across, beside a label that does not wrap.
QWidget *scrolledCard(QWidget *parent, QSizePolicy::Policy policy, const QString &unwrapped) {
  auto *scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  auto *card = new QWidget(content);
  card->setObjectName(QStringLiteral("kind-card"));
  card->setSizePolicy(policy, QSizePolicy::Preferred);
  auto *inside = new QVBoxLayout(card);
  auto *note = new QLabel(QStringLiteral("Counter Mac or Windows PC for sales and inventory, with the receipt printer and the drawer"), card);
  note->setWordWrap(true);
  inside->addWidget(note);
  column->addWidget(card);
  auto *line = new QLabel(unwrapped, content);
  line->setObjectName(QStringLiteral("code-line"));
  column->addWidget(line);
  column->addStretch(1);
  scroll->setWidget(content);
  return scroll;
}

TEST(RenderChecks, NamesWhatKeepsAScrolledColumnWiderThanItsViewAndIsCutThere) {
  struct Case {
    const char *what;
    QSizePolicy::Policy policy;
    QString unwrapped;
    QStringList holding;  // the widgets named as cut at the right
  };
  const Case cases[] = {
      {"a card kept at its preferred width", QSizePolicy::Minimum, QStringLiteral("PAIR"), {QStringLiteral("kind-card")}},
      {"a card that narrows, a line that fits", QSizePolicy::Preferred, QStringLiteral("PAIR"), {}},
      {"a line that does not wrap", QSizePolicy::Preferred, QStringLiteral("PAIR-7F3A-09BC-E1D2-44AF-7F3A-09BC-E1D2-44AF"),
       {QStringLiteral("code-line")}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    rig.show([&](QWidget *parent) { return scrolledCard(parent, c.policy, c.unwrapped); }, {260, 400});
    const QStringList found = cutOffFindings(rig.window(), rig.window());
    QStringList holding;
    for (const QString &f : found) {
      if (f.contains(QStringLiteral("is cut at the right"))) holding.append(f.section(QLatin1Char(' '), 0, 0));
    }
    EXPECT_EQ(holding, c.holding) << found.join(QLatin1Char('\n')).toStdString();
    // The content is reported wider than its view exactly when something holds it so.
    EXPECT_EQ(found.size() > 0, !c.holding.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
  }
}

TEST(RenderChecks, HoldsDigitsToTheRuleTheirTextIsMarkedWith) {
  struct Case {
    QString text;
    bool marked;
    bool bengali;
    bool found;
  };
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
          if (c.marked) keepAsciiDigits(label);
          return label;
        },
        {360, 80}, c.bengali);
    const QStringList found = digitFindings(rig.window(), rig.window(), c.bengali);
    EXPECT_EQ(!found.isEmpty(), c.found) << found.join(QLatin1Char('\n')).toStdString();
  }
}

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
    const QImage shot = rig.window()->grab().toImage();
    const QStringList low = lowContrastTextsIn(rig.window(), rig.window(), shot);
    EXPECT_EQ(!low.isEmpty(), c.low) << low.join(QLatin1Char('\n')).toStdString();
  }
}

TEST(RenderChecks, LeavesUnreadTheTextsAnOpenPopUpCovers) {
  for (const bool covered : {false, true}) {
    SCOPED_TRACE(covered ? "a menu open over the label" : "nothing over the label");
    ScreenRig rig(20);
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
    QFrame menu(rig.window(), Qt::Popup);
    if (covered) {
      menu.setGeometry(QRect(label->mapToGlobal(QPoint(0, 0)), QSize(200, 60)));
      menu.show();
    }
    const QStringList low = lowContrastTextsIn(rig.window(), rig.window(), rig.window()->grab().toImage());
    EXPECT_EQ(low.isEmpty(), covered) << low.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
}  // namespace tavro::test
