// A secret copied for the user: marked for every platform's clipboard history and managers, and gone from
// the clipboard after its lifetime unless the user copied something else meanwhile.
#include "platform/secret_clipboard.h"

#include "tests/support/event_loop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace tavro {
namespace {

using namespace std::chrono_literals;

TEST(SecretClipboard, TheCopyCarriesTheSecretMarksOfEveryPlatform) {
  const std::unique_ptr<QMimeData> data(secretClipboardData(QStringLiteral("tvl_9fK2mQ7xLp0aZ4")));
  EXPECT_EQ(data->text(), QStringLiteral("tvl_9fK2mQ7xLp0aZ4"));
  const QByteArray no(4, '\0');
  EXPECT_EQ(data->data(QStringLiteral("application/x-qt-windows-mime;value=\"CanIncludeInClipboardHistory\"")), no);
  EXPECT_EQ(data->data(QStringLiteral("application/x-qt-windows-mime;value=\"CanUploadToCloudClipboard\"")), no);
  EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\"")));
  EXPECT_EQ(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
}

TEST(SecretClipboard, TheSecretIsClearedAfterItsLifetimeButWhatTheUserCopiedLaterStays) {
  QClipboard *clipboard = QGuiApplication::clipboard();
  copySecretToClipboard(QStringLiteral("JBSWY3DPEHPK3PXP"), 80ms);
  EXPECT_EQ(clipboard->text(), QStringLiteral("JBSWY3DPEHPK3PXP"));
  EXPECT_TRUE(test::processEventsUntil([&] { return clipboard->text().isEmpty(); }, 5000));

  copySecretToClipboard(QStringLiteral("JBSWY3DPEHPK3PXP"), 80ms);
  clipboard->setText(QStringLiteral("Order 1042 for Rahim"));
  // A timer due after the clearing one fires after it.
  bool past = false;
  QTimer::singleShot(120ms, qApp, [&past] { past = true; });
  ASSERT_TRUE(test::processEventsUntil([&] { return past; }, 5000));
  EXPECT_EQ(clipboard->text(), QStringLiteral("Order 1042 for Rahim"));
}

}  // namespace
}  // namespace tavro
