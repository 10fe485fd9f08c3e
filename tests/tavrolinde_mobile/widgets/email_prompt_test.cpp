/*
 * Checks the email prompt at three levels: the address rule alone, the content widget with a
 * recording callback, and the whole prompt opened in a window and awaited as a task. Send hands
 * back the trimmed address, while cancelling or dismissing gives nullopt, even when the field
 * holds a sendable address. In the window tests the widgets are found by object name, acted on
 * first, and only then is the task awaited.
 */
#include "tavrolinde_mobile/src/widgets/email_prompt.h"

#include "tests/support/await_task.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro {
namespace {

using controls_test::TokenPage;

TEST(EmailPromptTest, SendableRule) {
  struct Case {
    const char *text;
    bool sendable;
  };
  const Case cases[] = {
      {"", false}, {"   ", false}, {"rahim@example.com", true}, {"  rahim@example.com  ", true},
      {"rahim@", false}, {"rahim", false}, {"rahim@example", false},
  };
  // Spaces around an address don't count against it, but blank text, a missing domain and a domain
  // without a dot ("rahim@example") do.
  for (const Case &c : cases) EXPECT_EQ(isSendableEmail(QString::fromLatin1(c.text)), c.sendable) << c.text;
}

TEST(EmailPromptTest, SendFlipsWithEachTypedCharacter) {
  TokenPage tokens;
  std::vector<std::optional<QString>> closed;
  auto *prompt = new EmailPromptContent(std::nullopt, [&](std::optional<QString> v) { closed.push_back(v); },
                                        tokens.page());
  EXPECT_TRUE(prompt->field()->text().isEmpty());
  EXPECT_FALSE(prompt->sendButton()->isEnabled());
  EXPECT_TRUE(prompt->cancelButton()->isEnabled());
  // Typed one character at a time: Send turns on at the first well-formed address ("a@b.c") and off again
  // when a space breaks it.
  const QString typed = QStringLiteral("a@b.co");
  QList<bool> states;
  for (const QChar ch : typed) {
    QTest::keyClick(prompt->field(), ch.toLatin1());
    states << prompt->sendButton()->isEnabled();
  }
  EXPECT_EQ(states, (QList<bool>{false, false, false, false, true, true}));
  QTest::keyClick(prompt->field(), Qt::Key_Return);  // Enter does not send
  EXPECT_TRUE(closed.empty());
  QTest::keyClick(prompt->field(), ' ');
  QTest::keyClick(prompt->field(), 'x');
  EXPECT_FALSE(prompt->sendButton()->isEnabled());
  QTest::keyClick(prompt->field(), Qt::Key_Backspace);
  QTest::keyClick(prompt->field(), Qt::Key_Backspace);
  QTest::mouseClick(prompt->sendButton(), Qt::LeftButton);
  // Exactly one entry shows that neither Enter nor the typing closed the prompt; it also guards
  // the index below.
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0], std::optional<QString>(QStringLiteral("a@b.co")));
}

TEST(EmailPromptTest, WellFormedInitialValueEnablesSendAndComesBackTrimmed) {
  controls_test::ModalWindow window(1200, 800);
  // An address copied out of a document can bring its byte-order mark along.
  QCoro::Task<std::optional<QString>> asking =
      promptForEmail(window.window(), QStringLiteral("\uFEFF  rahim@example.com "));
  // A QCoro task starts running when called, so the prompt's widgets can be found before anything
  // awaits it.
  auto *field = window.window()->findChild<QLineEdit *>(QStringLiteral("email-prompt-field"));
  auto *send = window.window()->findChild<QPushButton *>(QStringLiteral("email-prompt-send"));
  ASSERT_NE(field, nullptr);
  ASSERT_NE(send, nullptr);
  EXPECT_EQ(field->text(), QStringLiteral("\uFEFF  rahim@example.com "));  // shown as given
  EXPECT_TRUE(send->isEnabled());
  EXPECT_EQ(window.window()->findChild<QLabel *>(QStringLiteral("email-prompt-title"))->text(),
            QStringLiteral("Customer email"));
  send->click();
  EXPECT_EQ(test::awaitTask(std::move(asking)), std::optional<QString>(QStringLiteral("rahim@example.com")));
}

TEST(EmailPromptTest, CancelAfterAValidAddressAndDismissalGiveNothing) {
  controls_test::ModalWindow window(1200, 800, Brightness::light, true);
  QCoro::Task<std::optional<QString>> cancelled = promptForEmail(window.window());
  auto *field = window.window()->findChild<QLineEdit *>(QStringLiteral("email-prompt-field"));
  ASSERT_NE(field, nullptr);
  // With a sendable address in the field, the nullopt below can only come from Cancel, not from
  // empty input.
  field->setText(QStringLiteral("karim@example.com"));
  auto *cancel = window.window()->findChild<QPushButton *>(QStringLiteral("email-prompt-cancel"));
  EXPECT_EQ(cancel->text(), QStringLiteral("বাতিল"));
  EXPECT_EQ(window.window()->findChild<QPushButton *>(QStringLiteral("email-prompt-send"))->text(),
            QStringLiteral("পাঠান"));
  cancel->click();
  EXPECT_EQ(test::awaitTask(std::move(cancelled)), std::nullopt);
  controls_test::ModalWindow::settle();

  QCoro::Task<std::optional<QString>> dismissed = promptForEmail(window.window(), QStringLiteral("karim@example.com"));
  ASSERT_NE(window.overlay(), nullptr);
  // The key goes to the overlay, not the field, and the prefilled address is dropped.
  QTest::keyClick(window.overlay(), Qt::Key_Escape);
  EXPECT_EQ(test::awaitTask(std::move(dismissed)), std::nullopt);
}

}  // namespace
}  // namespace tavro
