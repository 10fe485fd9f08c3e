// The screen dump that tests driving the real program from outside read: what every shown window holds,
// where each control is on the screen, rewritten only when something changed, and never a typed secret.
#include "tavrolinde_mobile/src/app/screen_dump.h"

#include "platform/secret_clipboard.h"

#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/router/shell_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tavro {
namespace {

using Json = nlohmann::ordered_json;

Json readDump(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Json();
  const QByteArray bytes = file.readAll();
  return Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
}

const Json *widgetNamed(const Json &dump, const char *name) {
  for (const Json &widget : dump["widgets"]) {
    if (widget.value("name", "") == name) return &widget;
  }
  return nullptr;
}

TEST(ScreenDump, WritesEveryShownWindowWithWhereEachControlIsAndOnlyTheDotsOfASecret) {
  shell_test::ShellFixture fixture;
  fixture.router().go(QStringLiteral("/home/more"));
  shell_test::ShellFixture::settle();

  // A second window: a PIN field, a label that is hidden, and two tabs.
  QWidget sheet;
  auto *column = new QVBoxLayout(&sheet);
  auto *pin = new QLineEdit(&sheet);
  pin->setObjectName(QStringLiteral("sheet-pin"));
  pin->setEchoMode(QLineEdit::Password);
  pin->setText(QStringLiteral("2468"));
  column->addWidget(pin);
  // A token shown once, marked as a secret: listed by its name, never its text.
  auto *token = new QLabel(QStringLiteral("tvl_9fK2mQ7xLp0aZ4"), &sheet);
  token->setObjectName(QStringLiteral("sheet-token"));
  token->setAccessibleName(QStringLiteral("tvl_9fK2mQ7xLp0aZ4"));
  token->setProperty(kSecretTextProperty, true);
  column->addWidget(token);
  auto *hidden = new QLabel(QStringLiteral("not shown"), &sheet);
  hidden->setObjectName(QStringLiteral("sheet-hidden"));
  hidden->hide();
  auto *tabs = new QTabWidget(&sheet);
  tabs->addTab(new QWidget, QStringLiteral("Batches"));
  tabs->addTab(new QWidget, QStringLiteral("Network"));
  column->addWidget(tabs);
  sheet.show();

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("screen.json"));
  new ScreenDump(path, *fixture.app);  // the root view owns it
  ASSERT_TRUE(test::processEventsUntil([&] { return QFile::exists(path); }));
  const Json first = readDump(path);
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["seq"], 1);
  EXPECT_EQ(first["route"], "/home/more");

  const Json *search = widgetNamed(first, "more-module-search");
  ASSERT_NE(search, nullptr);
  const QWidget *field = fixture.find(QStringLiteral("more-module-search"));
  const QPoint at = field->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ((*search)["window"], 0);
  EXPECT_EQ((*search)["x"], at.x());
  EXPECT_EQ((*search)["y"], at.y());
  EXPECT_EQ((*search)["w"], field->width());
  EXPECT_EQ((*search)["placeholder"], field->property("placeholderText").toString().toStdString());

  const Json *secret = widgetNamed(first, "sheet-pin");
  ASSERT_NE(secret, nullptr);
  EXPECT_EQ((*secret)["window"], 1);
  EXPECT_EQ((*secret)["text"], pin->displayText().toStdString());
  EXPECT_EQ(first.dump().find("2468"), std::string::npos);
  const Json *tokenEntry = widgetNamed(first, "sheet-token");
  ASSERT_NE(tokenEntry, nullptr);
  EXPECT_TRUE(tokenEntry->value("secret", false));
  EXPECT_EQ(first.dump().find("tvl_9fK2"), std::string::npos);
  EXPECT_EQ(widgetNamed(first, "sheet-hidden"), nullptr);
  int tabCount = 0, selected = 0;
  for (const Json &widget : first["widgets"]) {
    if (widget.value("class", "") != "tab") continue;
    ++tabCount;
    selected += widget.value("selected", false);
  }
  EXPECT_EQ(tabCount, 2);
  EXPECT_EQ(selected, 1);

  // Unchanged, it is not written again; a change is.
  EXPECT_FALSE(test::processEventsUntil([&] { return readDump(path).value("seq", 0) != 1; }, 3 * ScreenDump::kIntervalMs))
      << "an unchanged screen was written again";
  EXPECT_EQ(readDump(path)["seq"], 1);
  hidden->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return readDump(path).value("seq", 0) == 2; }));
  EXPECT_NE(widgetNamed(readDump(path), "sheet-hidden"), nullptr);

  // An open drop-down lists its rows where they show, under the drop-down's name, so that a row can be
  // clicked from outside.
  auto *methods = new QComboBox(&sheet);
  methods->setObjectName(QStringLiteral("sheet-method"));
  methods->addItems({QStringLiteral("Cash"), QStringLiteral("Card"), QStringLiteral("On account")});
  column->addWidget(methods);
  methods->showPopup();
  Json items = Json::array();
  ASSERT_TRUE(test::processEventsUntil(
      [&] {
        items = Json::array();
        const Json dump = readDump(path);
        for (const Json &widget : dump["widgets"]) {
          if (widget.value("class", "") == "item" && widget.value("name", "") == "sheet-method") items.push_back(widget);
        }
        return items.size() == 3;
      }))
      << readDump(path).dump();
  EXPECT_EQ(items[2]["text"], "On account");
  EXPECT_EQ(items[0].value("selected", false), true);
  EXPECT_GT(items[2]["y"].get<int>(), items[1]["y"].get<int>());
  EXPECT_NE(items[2]["window"], 0) << "the open list is a window of its own";
  methods->hidePopup();
}

}  // namespace
}  // namespace tavro
