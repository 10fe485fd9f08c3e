// Where the keys go in the kit's panels and on a form page: into the first field that waits for text as the view
// opens and after a step turns a field on, never away from a field a person is typing in, and not behind a panel.
// Each case types as a keyboard does, into the application's focus, and reads where the text went.
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/page_body.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/find_named.h"
#include "tests/tavrolinde_shared/widgets/sheet_test_support.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using sheet_test::SheetWindow;
using test::awaitTask;

// Keys typed now: into whatever holds the application's focus.
void typeKeys(const QString &text) {
  QWidget *focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr) << "no widget takes the keys";
  QTest::keyClicks(focus, text);
}

QLineEdit *field(QWidget *parent, QVBoxLayout *column, const char *name, const QString &text = QString()) {
  auto *edit = new QLineEdit(text, parent);
  edit->setObjectName(QString::fromUtf8(name));
  column->addWidget(edit);
  return edit;
}

QPushButton *button(QWidget *parent, QVBoxLayout *column, const char *name) {
  auto *push = new QPushButton(QString::fromUtf8(name), parent);
  push->setObjectName(QString::fromUtf8(name));
  column->addWidget(push);
  return push;
}

// A dialog's content: a close control first, then the fields the case asks for (a name filled in, or empty).
struct Layout {
  const char *what;
  bool searchFirst;    // a search box before the fields, as a picker has
  bool nameFilled;     // the first field holds a value already
  bool withNote;       // a second, empty field
  const char *typedInto;  // the field the keys reach, or the button that holds them
};

TEST(TypingFocus, APanelOpensWithTheKeysInItsFirstFieldThatWaitsForText) {
  const Layout cases[] = {
      {"one empty field after Cancel", false, false, false, "field-name"},
      {"the first field filled, the second empty", false, true, true, "field-note"},
      // Every field filled: nothing waits, the first control takes the focus as before.
      {"every field filled", false, true, false, "cancel"},
      // A search box narrows a list; the field after it is what the panel asks for.
      {"a search box before the field", true, false, false, "field-name"},
  };
  for (const Layout &c : cases) {
    SCOPED_TRACE(c.what);
    SheetWindow window(1000, 700);
    QApplication::setActiveWindow(window.window());
    auto result = showAppModalSheet<QString>(window.window(), [&](ModalRoute<QString> &route) -> QWidget * {
      auto *content = new QWidget(route.context());
      auto *column = new QVBoxLayout(content);
      button(content, column, "cancel");
      if (c.searchFirst) field(content, column, "picker-search");
      field(content, column, "field-name", c.nameFilled ? QStringLiteral("Rahima") : QString());
      if (c.withNote) field(content, column, "field-note");
      return content;
    });
    ASSERT_TRUE(test::processEventsUntil([&] { return QApplication::focusWidget() != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.typedInto);
    window.overlay()->closePanel();
    awaitTask(std::move(result));
  }
}

// The code dialog's shape: the code field is off until the code is sent, so the panel opens with Cancel holding
// the focus; the field turning on takes it, and a person typing elsewhere keeps it.
TEST(TypingFocus, AFieldTurnedOnInAPanelTakesTheKeysUnlessAFieldHasThem) {
  for (const bool typingInName : {false, true}) {
    SCOPED_TRACE(typingInName ? "typing in the name" : "focus on Cancel");
    SheetWindow window(1000, 700);
    QApplication::setActiveWindow(window.window());
    QLineEdit *name = nullptr;
    QLineEdit *code = nullptr;
    auto result = showAppModalSheet<QString>(window.window(), [&](ModalRoute<QString> &route) -> QWidget * {
      auto *content = new QWidget(route.context());
      auto *column = new QVBoxLayout(content);
      button(content, column, "cancel");
      name = field(content, column, "field-name", QStringLiteral("Rahima"));
      code = field(content, column, "field-code");
      code->setEnabled(false);
      return content;
    });
    ASSERT_TRUE(test::processEventsUntil([&] { return QApplication::focusWidget() != nullptr; }));
    ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), "cancel") << "nothing waits for text yet";
    if (typingInName) name->setFocus();
    code->setEnabled(true);
    // The move waits for the step to finish: the next turn of the event loop, which these rounds run.
    sheet_test::settle();
    if (!typingInName) {
      ASSERT_TRUE(test::processEventsUntil([&] { return code->hasFocus(); }));
    }
    typeKeys(QStringLiteral("123456"));
    if (typingInName) {
      EXPECT_EQ(name->text(), QStringLiteral("Rahima123456"));
      EXPECT_EQ(code->text(), QString());
    } else {
      EXPECT_EQ(code->text(), QStringLiteral("123456"));
    }
    window.overlay()->closePanel();
    awaitTask(std::move(result));
  }
}

// A form page with its back arrow first: the keys go into its first empty field as it opens, and a field it turns
// on while a panel is open over it leaves the keys in the panel.
TEST(TypingFocus, AFormPageOpensWithTheKeysInItsFirstEmptyFieldAndLeavesAPanelOverItAlone) {
  SheetWindow window(1000, 700);
  QApplication::setActiveWindow(window.window());
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  button(content, column, "back");
  QLineEdit *name = field(content, column, "customer-name");
  QLineEdit *phone = field(content, column, "customer-phone");
  phone->setEnabled(false);
  auto *body = PageBody::form(content, window.window());
  body->setGeometry(window.window()->rect());
  body->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return name->hasFocus(); }));
  typeKeys(QStringLiteral("Rahima"));
  EXPECT_EQ(name->text(), QStringLiteral("Rahima"));

  auto result = showAppModalSheet<QString>(window.window(), [&](ModalRoute<QString> &route) -> QWidget * {
    auto *panel = new QWidget(route.context());
    auto *inside = new QVBoxLayout(panel);
    button(panel, inside, "ok");
    field(panel, inside, "panel-note");
    return panel;
  });
  ASSERT_TRUE(test::processEventsUntil([&] { return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QStringLiteral("panel-note"); }));
  phone->setEnabled(true);
  sheet_test::settle();
  typeKeys(QStringLiteral("note"));
  EXPECT_EQ(phone->text(), QString()) << "the page's field took the keys from the panel over it";
  EXPECT_EQ(test::findNamed<QLineEdit>(window.window(), QStringLiteral("panel-note"))->text(), QStringLiteral("note"));
  window.overlay()->closePanel();
  awaitTask(std::move(result));
}

// A form page whose fields arrive after it opened (read from the server) gives the first of them the keys; once
// the person pressed a button in it, a field shown later (the page rebuilt for a language switched) leaves them
// on that button.
TEST(TypingFocus, AFormPageWhoseFieldsArriveLaterGivesThemTheKeysOnceUntilThePersonActs) {
  SheetWindow window(1000, 700);
  QApplication::setActiveWindow(window.window());
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  QPushButton *save = button(content, column, "save");
  QLineEdit *counted = field(content, column, "counted");
  QLineEdit *notes = field(content, column, "notes");
  counted->hide();
  notes->hide();
  auto *body = PageBody::form(content, window.window());
  body->setGeometry(window.window()->rect());
  body->show();
  sheet_test::settle();
  counted->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return counted->hasFocus(); }));
  typeKeys(QStringLiteral("80950"));
  EXPECT_EQ(counted->text(), QStringLiteral("80950"));

  QTest::mouseClick(save, Qt::LeftButton);
  ASSERT_TRUE(save->hasFocus());
  notes->show();
  sheet_test::settle();
  typeKeys(QStringLiteral(" "));
  EXPECT_EQ(notes->text(), QString()) << "a field shown after the person acted took the keys from the button pressed";
}

}  // namespace
}  // namespace tavro
