// The counter rig for the last leg of a sale: the sell screen's rig with system dialogs that print or save
// where the test says, a URL launcher that records what it opens, the print dialog registered, a real branch
// and a signed-in owner, and a receipt printer on loopback TCP.
#pragma once

#include "tests/support/event_loop.h"
#include "tests/tavrolinde_mobile/screens/pos_sell_test_support.h"

#include "tavrolinde_mobile/src/hardware/media_pickers.h"
#include "tavrolinde_mobile/src/screens/pos/pos_checkout.h"
#include "tavrolinde_mobile/src/screens/pos/pos_checkout_views.h"
#include "tavrolinde_mobile/src/screens/pos/pos_chrome.h"
#include "tavrolinde_mobile/src/widgets/pos_print_dialog.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include "tests/support/await_task.h"
#include "tests/support/fake_media_dialogs.h"
#include "tests/support/fake_url_launcher.h"
#include "tests/support/loopback_raw_printer.h"
#include "tests/support/find_named.h"

#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

#include <gtest/gtest.h>

namespace tavro::pos_checkout_test {

using namespace pos_sell_test;

inline BranchContext realBranch() {
  BranchContext branch;
  branch.branchId = QStringLiteral("br-dhanmondi");
  branch.branchName = QStringLiteral("Dhanmondi");
  branch.businessName = QStringLiteral("Shapla Pharmacy");
  branch.address = QStringLiteral("House 12, Road 5, Dhanmondi, Dhaka");
  return branch;
}

inline test::LoopbackHttpResponse okData(const Json &data) {
  return test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}});
}

inline QByteArray readFile(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

class CheckoutRig : public PosSellRig {
 public:
  explicit CheckoutRig(BusinessVertical vertical = BusinessVertical::virarozi,
                       std::shared_ptr<test::FakeMediaDialogs> media = std::make_shared<test::FakeMediaDialogs>(),
                       std::shared_ptr<FakeUrlLauncher> urls = std::make_shared<FakeUrlLauncher>(),
                       std::vector<Override> extra = {})
      : PosSellRig(vertical, {}, withOverrides(std::move(extra), media, urls)),
        dialogs(std::move(media)),
        launcher(std::move(urls)) {
    installPosCheckoutViews(*container);
    // The operator's token, so that the outbox pushes.
    test::awaitTask(container->read(secureStoreProvider)->write(QStringLiteral("jwt_") + QString::fromLatin1(kSlug),
                                                                QStringLiteral("operator-token")));
    signIn();
    container->set(branchContextProvider, realBranch());
  }
  ~CheckoutRig() {
    closeScreen();
    setSalePrintDialogOpener({});
    for (int slot = 0; slot < int(PosScreen::Slot::count); ++slot) PosScreen::slotFactory(PosScreen::Slot(slot)) = {};
    PosScreen::bodyScope() = {};
    posReprintBannerSlot() = {};
    posSaleSheets() = {};
  }

  // The rig's system dialogs and link opener, then the test's own overrides.
  static std::vector<Override> withOverrides(std::vector<Override> extra, const std::shared_ptr<test::FakeMediaDialogs> &media,
                                             const std::shared_ptr<FakeUrlLauncher> &urls) {
    extra.insert(extra.begin(), {overrideWithValue(mediaDialogsProvider, std::static_pointer_cast<MediaDialogs>(media)),
                                 overrideWithValue(urlLauncherProvider, std::static_pointer_cast<UrlLauncher>(urls))});
    return extra;
  }

  // The network receipt printer on the loopback printer.
  void useLoopbackPrinter() {
    test::awaitTask(container->notifier(printerNetworkSettingsProvider)
                        .setSettings(QStringLiteral("127.0.0.1"), int(printer.port())));
  }
  void usePrinterPort(quint16 port) {
    test::awaitTask(container->notifier(printerNetworkSettingsProvider).setSettings(QStringLiteral("127.0.0.1"), int(port)));
  }

  // The first shown widget of that name: a closed panel's widgets linger hidden until they are deleted.
  template <class W = QWidget>
  W *find(const QString &name) const {
    return visible<W>(name);
  }

  void click(const QString &name) {
    auto *button = find<QAbstractButton>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
  }
  QString text(const QString &name) const {
    const auto *label = find<QLabel>(name);
    return label ? label->text() : QString();
  }
  bool waitFor(const QString &name, int ms = test::waitDeadlineMs()) {
    return settleUntil([&] { return find<QWidget>(name) != nullptr; }, ms);
  }
  // The top-most open panel's widgets named `name`.
  int countOf(const QString &name) const {
    int shown = 0;
    if (window()) {
      for (QWidget *widget : window()->findChildren<QWidget *>(name)) shown += widget->isVisible() ? 1 : 0;
    }
    return shown;
  }

  std::shared_ptr<test::FakeMediaDialogs> dialogs;
  std::shared_ptr<FakeUrlLauncher> launcher;
  test::LoopbackRawPrinter printer;
  QTemporaryDir files;
};

}  // namespace tavro::pos_checkout_test
