// The check for buttons that throw the keyboard's place away as they turn off: a column in a scroll area with a
// field, the button and the next card's field, far below or close by, with the application's focus keeper at work
// or standing aside.
#include "tests/support/render_checks.h"

#include "tavrolinde_shared/src/widgets/focus_keeping_button.h"
#include "tests/support/screen_rig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace tavro::test {
namespace {

struct FocusColumn {
  QScrollArea *scroll = nullptr;
  QLineEdit *field = nullptr;
  QAbstractButton *button = nullptr;
};

FocusColumn focusColumn(QWidget *parent, bool toolButton, int gapBelow) {
  FocusColumn c;
  c.scroll = new QScrollArea(parent);
  c.scroll->setObjectName(QStringLiteral("cards"));
  c.scroll->setWidgetResizable(true);
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  c.field = new QLineEdit(content);
  c.field->setObjectName(QStringLiteral("card-field"));
  if (toolButton) {
    auto *tool = new QToolButton(content);
    tool->setText(QStringLiteral("Save"));
    c.button = tool;
  } else {
    c.button = new QPushButton(QStringLiteral("Save"), content);
  }
  c.button->setObjectName(QStringLiteral("card-save"));
  auto *next = new QLineEdit(content);
  next->setObjectName(QStringLiteral("next-card-field"));
  column->addWidget(c.field);
  column->addWidget(c.button);
  column->addSpacing(gapBelow);
  column->addWidget(next);
  column->addStretch(1);
  c.scroll->setWidget(content);
  return c;
}

TEST(RenderCheckFocusKeep, FindsAButtonThatScrollsThePageOrLosesTheFocusAsItTurnsOffAndLeavesTheWindowAsItWas) {
  struct Case {
    const char *what;
    bool toolButton;
    int gapBelow;  // between the button and the next card's field
    bool keeper;
    QStringList faults;  // the parts of the one finding, empty: none
  };
  const Case cases[] = {
      {"next card far below, toolkit's way", false, 900, false, {QStringLiteral("turning it off scrolled cards by")}},
      {"a tool button, toolkit's way", true, 900, false, {QStringLiteral("turning it off scrolled cards by")}},
      // Nothing scrolls, but the focus stays with the field it went to.
      {"next card in view, toolkit's way", false, 20, false, {QStringLiteral("turned on again, it did not get the focus back")}},
      {"next card far below, with the keeper", false, 900, true, {}},
      {"a tool button, with the keeper", true, 900, true, {}},
      {"next card in view, with the keeper", false, 20, true, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<FocusKeeperOff> off;
    if (!c.keeper) off.emplace();
    ScreenRig rig(20);
    FocusColumn column;
    rig.show(
        [&](QWidget *parent) {
          column = focusColumn(parent, c.toolButton, c.gapBelow);
          return column.scroll;
        },
        {400, 300});
    // The window as the render left it: scrolled a little, the focus in the first field.
    column.scroll->verticalScrollBar()->setValue(4);
    column.field->setFocus();
    const int place = column.scroll->verticalScrollBar()->value();

    const QStringList found = focusKeepFindings(rig.window(), rig.window());
    if (c.faults.isEmpty()) {
      EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
    } else {
      ASSERT_EQ(found.size(), 1) << found.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(found[0].startsWith(QStringLiteral("card-save: "))) << found[0].toStdString();
      for (const QString &fault : c.faults) EXPECT_TRUE(found[0].contains(fault)) << found[0].toStdString();
    }
    EXPECT_EQ(column.scroll->verticalScrollBar()->value(), place);
    EXPECT_EQ(rig.window()->focusWidget(), column.field);
    EXPECT_TRUE(column.button->isEnabled());
  }
}

TEST(RenderCheckFocusKeep, LooksOnlyAtButtonsInsideAScrollAreaThatAPersonCanFocus) {
  FocusKeeperOff off;
  ScreenRig rig(20);
  FocusColumn column;
  QPushButton *outside = nullptr;
  rig.show(
      [&](QWidget *parent) {
        auto *page = new QWidget(parent);
        auto *layout = new QVBoxLayout(page);
        outside = new QPushButton(QStringLiteral("Refresh"), page);
        outside->setObjectName(QStringLiteral("page-refresh"));
        column = focusColumn(page, false, 900);
        layout->addWidget(outside);
        layout->addWidget(column.scroll);
        return page;
      },
      {400, 300});
  // The button outside the scroll area moves nothing as it turns off; one that takes no focus cannot lose it.
  column.button->setFocusPolicy(Qt::NoFocus);
  EXPECT_TRUE(focusKeepFindings(rig.window(), rig.window()).isEmpty());
  column.button->setFocusPolicy(Qt::StrongFocus);
  EXPECT_EQ(focusKeepFindings(rig.window(), rig.window()).size(), 1);
}

}  // namespace
}  // namespace tavro::test
