// The customer money pages (profile, collect due sheet, statement, due book, reminders) in a themed window
// offscreen, over the customer screens' rig: a loopback server, a real database, fake time, and a network
// receipt printer on loopback TCP.
#pragma once

#include "tavrolinde_mobile/src/screens/customers/collect_due_sheet.h"
#include "tavrolinde_mobile/src/screens/customers/customer_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/customers/customer_statement_section_p.h"
#include "tavrolinde_mobile/src/screens/customers/due_book_screen_p.h"
#include "tavrolinde_mobile/src/screens/customers/send_reminder_button_p.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tests/support/loopback_raw_printer.h"
#include "tests/tavrolinde_mobile/screens/customers/customers_screens_test_support.h"

#include <QLineEdit>

namespace tavro::customer_money_test {

using namespace tavro::customers_screens_test;

// Builds one statement movement as the server sends it. Amounts are in paisa and signed from the
// customer's side, so a sale is negative and a payment positive; the time is in Unix seconds. The
// running balance is not computed here, so the caller must keep it in step with the deltas.
inline Json statementEntry(const char *id, const char *type, qint64 delta, qint64 running, qint64 at, const char *ref = "",
                           const char *method = nullptr) {
  Json entry{{"id", id}, {"type", type}, {"ref", ref}, {"delta_minor", delta}, {"running_balance_minor", running}, {"at", at}};
  // The method key is left out entirely when none is given, rather than sent as null.
  if (method) entry["method"] = method;
  return entry;
}

// The next_cursor key is present on every page, and null marks the last one. Passing a cursor is
// what gives the card its load-older button.
inline LoopbackHttpResponse statementPage(const Json &items, const char *nextCursor = nullptr) {
  return okData(Json{{"items", items}, {"next_cursor", nextCursor ? Json(nextCursor) : Json()}});
}

// Adds a user with a chosen role, a loopback receipt printer and openers for the money pages to
// the customers rig.
class MoneyRig : public CustomersRig {
 public:
  explicit MoneyRig(bool signedIn = true, const char *role = "owner") : CustomersRig(signedIn) {
    // The base class sets up the session first; this then replaces the auth state to give the user
    // the wanted role. It dereferences the active workspace, so it runs only for a signed-in rig.
    if (signedIn) {
      AuthUser user;
      user.id = QStringLiteral("usr_1");
      user.email = QStringLiteral("owner@example.com");
      user.role = QString::fromLatin1(role);
      user.hasPin = true;
      container->notifier(authNotifierProvider).setAuthState(Authenticated{*container->notifier(workspacesProvider).active(), user});
    }
  }
  // The body of a destructor runs before members and base classes are destroyed, so the window
  // closes while the printer, server and container its pages use still exist.
  ~MoneyRig() { closeWindow(); }

  // The customer the profile loads, with its statement's first page.
  void serveCustomer(const Json &customer, const LoopbackHttpResponse &statement = statementPage(Json::array())) {
    // The id is taken from the customer itself, so both routes match it. The JSON must therefore
    // hold a text id.
    const QString id = QString::fromStdString(customer["id"].get<std::string>());
    server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/") + id, okData(Json{{"customer", customer}}));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/") + id + QStringLiteral("/statement"), statement);
  }
  CustomerDetailScreen *openDetail(const QString &id, QSize size = {900, 900}, bool bengali = false,
                                   Brightness brightness = Brightness::light) {
    // The router is moved to the page's location first, because the screen is built directly and
    // not by the router.
    router->push(QStringLiteral("/home/customers/") + id);
    return show([&](QWidget *parent) { return new CustomerDetailScreen(*container, router.get(), id, parent); }, size, bengali,
                brightness);
  }
  DueBookScreen *openDueBook(QSize size = {900, 900}, bool bengali = false, Brightness brightness = Brightness::light) {
    router->push(QStringLiteral("/home/customers/due-book"));
    return show([&](QWidget *parent) { return new DueBookScreen(*container, router.get(), parent); }, size, bengali, brightness);
  }
  // The network receipt printer on the loopback printer.
  void useLoopbackPrinter() {
    // Waits for the settings to be stored, so a print started right afterwards finds the printer.
    test::awaitTask(container->notifier(printerNetworkSettingsProvider).setSettings(QStringLiteral("127.0.0.1"), int(printer.port())));
  }
  void usePrinterPort(quint16 port) {
    test::awaitTask(container->notifier(printerNetworkSettingsProvider).setSettings(QStringLiteral("127.0.0.1"), int(port)));
  }
  void setText(const QString &name, const QString &text) {
    // A missing field throws with its name, which fails the test at the cause instead of crashing
    // on a null pointer.
    auto *field = visible<QLineEdit>(name);
    if (!field) throw std::runtime_error("no field " + name.toStdString());
    field->setText(text);
    settle(30);
  }
  QString errorText() const { return textOf(QStringLiteral("collect-due-error")); }

  // Exists in every rig but is not configured until useLoopbackPrinter is called, so a test can
  // also check that nothing was sent to it.
  test::LoopbackRawPrinter printer;
};

}  // namespace tavro::customer_money_test
