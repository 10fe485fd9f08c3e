// The cash drawer's test kick: the pulse through the receipt printer, else the USB-serial drawer.
#include "tavrolinde_mobile/src/hardware/pos_hardware.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_kit_p.h"
#include "tavrolinde_mobile/src/screens/settings/printer_settings_sections_p.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/pos_printer.h"
#include "tavrolinde_mobile/src/state/print_station_service.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavro {

namespace drawer_section_detail {

// True when either path opened the drawer. A platform without a serial drawer only counts as failed;
// any other fault is reported and counts as failed too.
QCoro::Task<bool> kickDrawer(std::shared_ptr<Printer> printer, std::shared_ptr<PosHardware> hardware) {
  try {
    // The placeholder printer is skipped: its "true" would open nothing.
    if (co_await openStationDrawer(std::move(printer))) co_return true;
    co_return co_await hardware->openCashDrawer();
  } catch (const UnsupportedHardwareOperation &) {
    co_return false;
  } catch (...) {
    reportUnhandledTaskError(QStringLiteral("cash drawer test kick"), std::current_exception());
  }
  co_return false;
}

// The test kick opens the cash drawer with no sale behind it: for owners and admins only.
bool mayTestKick(ProviderContainer &container) {
  const std::optional<AuthUser> user = container.read(currentUserProvider);
  return user && (user->role == QLatin1String("owner") || user->role == QLatin1String("admin"));
}

}  // namespace drawer_section_detail

CashDrawerSection::CashDrawerSection(ProviderContainer &container, QWidget *parent) : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("cash-drawer-section"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto *frame = new PrinterSectionFrame(trEnBn(bn, QStringLiteral("Cash drawer"), QStringLiteral("ক্যাশ ড্রয়ার")),
                                        trEnBn(bn, QStringLiteral("The drawer opens via the printer's kicker pin or USB serial."),
                                               QStringLiteral("প্রিন্টারের কিকার পিন বা USB সিরিয়াল দিয়ে ড্রয়ার খোলা হয়।")),
                                        this);
  column->addWidget(frame);
  test_ = new PrinterActionButton(QStringLiteral("cash-drawer-test-button"),
                                  trEnBn(bn, QStringLiteral("Test drawer kick"), QStringLiteral("ড্রয়ার টেস্ট কিক")),
                                  trEnBn(bn, QStringLiteral("Sending…"), QStringLiteral("পাঠানো হচ্ছে…")), this);
  frame->body()->addWidget(test_);
  connect(test_->button(), &QPushButton::clicked, this, [this] { fireAndForget(testKick(), QStringLiteral("settings.drawer_kick")); });
  if (!drawer_section_detail::mayTestKick(container_)) {
    test_->hide();
    auto *note = new QLabel(trEnBn(bn, QStringLiteral("Only an owner or admin can test the drawer: it opens the cash drawer without a sale."),
                                   QStringLiteral("শুধু মালিক বা অ্যাডমিন ড্রয়ার টেস্ট করতে পারেন: এতে বিক্রি ছাড়াই ক্যাশ ড্রয়ার খোলে।")),
                            this);
    note->setObjectName(QStringLiteral("cash-drawer-test-no-right"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    frame->body()->addWidget(note);
  }
  refresh();
}

void CashDrawerSection::refresh() {
  test_->setBusy(sending_);
  test_->setEnabled(!sending_);
}

QCoro::Task<void> CashDrawerSection::testKick() {
  if (sending_ || !drawer_section_detail::mayTestKick(container_)) co_return;
  QPointer<CashDrawerSection> self(this);
  const bool bn = isBengaliContext(this);
  sending_ = true;
  refresh();
  bool opened = false;
  {
    SectionBusyGuard busy(this, [this] {
      sending_ = false;
      refresh();
    });
    ProviderContainer &container = container_;
    opened = co_await drawer_section_detail::kickDrawer(container.read(posPrinterProvider), container.read(posHardwareProvider));
    // Every opening outside a sale is on the record, even when the page was closed meanwhile.
    if (opened) {
      try {
        co_await recordDrawerOpening(container, QStringLiteral("test_kick"));
      } catch (...) {
        reportUnhandledTaskError(QStringLiteral("cash drawer test kick record"), std::current_exception());
      }
    }
  }
  if (!self) co_return;
  settingsSnack(self, opened ? trEnBn(bn, QStringLiteral("Drawer kick sent."), QStringLiteral("ড্রয়ার খোলার সংকেত পাঠানো হয়েছে।"))
                             : trEnBn(bn, QStringLiteral("Drawer did not respond."), QStringLiteral("ড্রয়ার সাড়া দেয়নি।")));
}

}  // namespace tavro
