// The render check of where typed keys go, on small windows shown as the galleries show theirs: a panel with a
// field, a form page, a list page with its search box, a sign-in step, each with the focus where it belongs and
// where it does not.
#include "tests/support/render_checks.h"

#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tests/support/screen_rig.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

QPushButton *addButton(QWidget *parent, QVBoxLayout *column, const char *name, const char *text, const char *variant = "text") {
  auto *button = new QPushButton(QString::fromUtf8(text), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setProperty("variant", QString::fromUtf8(variant));
  column->addWidget(button);
  return button;
}

QLineEdit *addField(QWidget *parent, QVBoxLayout *column, const char *name, const char *hint) {
  auto *field = new QLineEdit(parent);
  field->setObjectName(QString::fromUtf8(name));
  field->setPlaceholderText(QString::fromUtf8(hint));
  column->addWidget(field);
  return field;
}

// A page with a field of its own, and over it a side panel (a barrier the readable root finds) with Cancel first
// and the code field after it.
struct PanelFixture {
  QWidget *page = nullptr;
  QLineEdit *pageField = nullptr;
  QWidget *barrier = nullptr;
  QPushButton *cancel = nullptr;
  QLineEdit *code = nullptr;
  QPushButton *resend = nullptr;
};

PanelFixture showPanel(ScreenRig &rig) {
  PanelFixture f;
  f.page = rig.show([&](QWidget *parent) {
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    f.pageField = addField(page, column, "page-note", "Note");
    column->addStretch(1);
    return page;
  }, {600, 400});
  f.barrier = new QWidget(rig.window());
  f.barrier->setObjectName(QStringLiteral("fixture-barrier"));
  f.barrier->setGeometry(300, 0, 300, 400);
  auto *column = new QVBoxLayout(f.barrier);
  f.cancel = addButton(f.barrier, column, "fixture-cancel", "Cancel");
  f.code = addField(f.barrier, column, "fixture-code", "6-digit code");
  f.resend = addButton(f.barrier, column, "fixture-resend", "Resend");
  column->addStretch(1);
  f.barrier->show();
  f.barrier->raise();
  rig.settle();
  return f;
}

QStringList findingsOf(ScreenRig &rig) { return typingFocusFindings(rig.window(), readableRoot(rig.window())); }

TEST(RenderCheckTypingFocus, APanelWithAnEmptyFieldWantsTheFocusInAField) {
  struct Case {
    const char *what;
    std::function<void(PanelFixture &)> arrange;
    QString finding;  // empty: none
  };
  const Case cases[] = {
      {"focus on Cancel", [](PanelFixture &f) { f.cancel->setFocus(); },
       QStringLiteral("the panel fixture-barrier: the keys typed go to fixture-cancel \"Cancel\", not into fixture-code")},
      {"focus behind the panel", [](PanelFixture &f) { f.pageField->setFocus(); },
       QStringLiteral("the panel fixture-barrier: the keys typed go to nothing in it, not into fixture-code")},
      {"focus in the code field", [](PanelFixture &f) { f.code->setFocus(); }, QString()},
      // Once the code is typed the panel asks for nothing more: the focus may go on to its buttons.
      {"the code typed", [](PanelFixture &f) {
         f.code->setText(QStringLiteral("123456"));
         f.cancel->setFocus();
       }, QString()},
      // The focus on the button the person pressed is where they put it.
      {"Cancel pressed", [](PanelFixture &f) { QTest::mouseClick(f.cancel, Qt::LeftButton); }, QString()},
      // Pressed, and the view then sent the focus elsewhere (a button that turned itself off handing it on).
      {"Resend pressed, the focus sent to Cancel", [](PanelFixture &f) {
         QTest::mouseClick(f.resend, Qt::LeftButton);
         f.cancel->setFocus();
       }, QStringLiteral("the panel fixture-barrier: the keys typed go to fixture-cancel \"Cancel\", not into fixture-code")},
      // A field that is off (no code sent yet) asks for nothing.
      {"the field off", [](PanelFixture &f) {
         f.code->setEnabled(false);
         f.cancel->setFocus();
       }, QString()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    PanelFixture f = showPanel(rig);
    c.arrange(f);
    rig.settle();
    // The check reads the focus the keys reach: the application's, in this active window.
    ASSERT_EQ(QApplication::activeWindow(), rig.window());
    EXPECT_EQ(findingsOf(rig), c.finding.isEmpty() ? QStringList() : QStringList{c.finding});
  }
}

// A form page on the form column and a list page on the content column, each with the focus on its back arrow.
QWidget *page(QWidget *parent, bool form, bool withNameField) {
  auto *content = new QWidget;
  auto *column = new QVBoxLayout(content);
  addButton(content, column, "fixture-back", "Back", "icon");
  addField(content, column, "fixture-search", "Search products");
  if (withNameField) addField(content, column, "fixture-name", "Name");
  if (!form) column->addWidget(new QListWidget(content));
  addButton(content, column, "fixture-save", "Save", "filled");
  return form ? PageBody::form(content, parent) : PageBody::content(content, parent);
}

TEST(RenderCheckTypingFocus, AFormPageWantsTheFocusInItsFieldsAndAListPageDoesNotForItsSearchBox) {
  struct Case {
    const char *what;
    bool form;
    bool withNameField;
    const char *focus;
    bool finding;
  };
  const Case cases[] = {
      {"form, focus on the back arrow", true, true, "fixture-back", true},
      {"form, focus in its name field", true, true, "fixture-name", false},
      // The search box is a field too: the focus in it is in an input, though the name stays empty.
      {"form, focus in the search box", true, true, "fixture-search", false},
      // A form page whose only empty field is a search box asks for nothing to be typed.
      {"form of a search box only", true, false, "fixture-back", false},
      {"list page with its search box", false, false, "fixture-back", false},
      // A list page is not a form even with a field: its work is the list.
      {"list page with a field", false, true, "fixture-back", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ScreenRig rig(20);
    rig.show([&](QWidget *parent) { return page(parent, c.form, c.withNameField); }, {900, 600});
    rig.find(QString::fromUtf8(c.focus))->setFocus();
    rig.settle();
    const QStringList found = findingsOf(rig);
    if (c.finding) {
      ASSERT_EQ(found.size(), 1) << found.join(QLatin1Char('\n')).toStdString();
      EXPECT_TRUE(found.first().contains(QStringLiteral("fixture-back \"Back\", not into fixture-name"))) << found.first().toStdString();
    } else {
      EXPECT_EQ(found, QStringList());
    }
  }
}

// A sign-in step: a window whose first control is its field, sent by a filled button; the screen itself holding
// the focus is nowhere a key can go.
TEST(RenderCheckTypingFocus, ASignInStepWantsTheFocusInItsFirstField) {
  for (const bool inField : {false, true}) {
    SCOPED_TRACE(inField);
    ScreenRig rig(20);
    QLineEdit *pin = nullptr;
    QWidget *screen = rig.show([&](QWidget *parent) {
      auto *step = new QWidget(parent);
      step->setObjectName(QStringLiteral("fixture-step"));
      step->setFocusPolicy(Qt::StrongFocus);
      auto *column = new QVBoxLayout(step);
      pin = addField(step, column, "fixture-pin", "PIN");
      addButton(step, column, "fixture-unlock", "Unlock", "filled");
      return step;
    }, {500, 400});
    (inField ? static_cast<QWidget *>(pin) : screen)->setFocus();
    rig.settle();
    EXPECT_EQ(findingsOf(rig), inField ? QStringList()
                                       : QStringList{QStringLiteral("the page: the keys typed go to fixture-step, not into fixture-pin")});
  }
}

}  // namespace
}  // namespace tavro::test
