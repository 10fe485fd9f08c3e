// The store settings fixture for the counter and payment pages: the page opened from the Settings area, a
// switch's state read by name, the shown texts of a page, and the manager PIN typed into its dialog.
#pragma once

#include "tests/tavrolinde_mobile/screens/settings/store_settings_fixture.h"

#include "tavrolinde_mobile/src/services/breadcrumbs.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"

#include <QCheckBox>
#include <QToolButton>

namespace tavro::settings_test {

class PaymentSettingsFixture : public StoreSettingsFixture {
 public:
  explicit PaymentSettingsFixture(SettingsSetup setup = {}, const Json &changes = Json::object()) : StoreSettingsFixture(setup, changes) {}

  // The switch's state; throws when it does not show.
  bool on(const char *key) {
    auto *toggle = shown<QCheckBox>(key);
    if (!toggle) throw std::runtime_error(std::string("no switch ") + key);
    return toggle->isChecked();
  }
  void toggle(const char *key) {
    auto *box = shown<QCheckBox>(key);
    if (!box) throw std::runtime_error(std::string("no switch ") + key);
    box->click();
    settle();
  }
  QString text(const QString &key) {
    auto *label = shown<QLabel>(key);
    return label ? label->text() : QString();
  }
  QString text(const char *key) { return text(QString::fromLatin1(key)); }
  bool enabled(const QString &key) {
    QWidget *widget = shown(key);
    return widget && widget->isEnabled();
  }
  // Every visible label's text under the widget of that name.
  QStringList texts(const QString &key) {
    QStringList found;
    if (QWidget *root = shown(key)) {
      for (QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisibleTo(&window) && !label->text().isEmpty()) found.append(label->text());
      }
    }
    return found;
  }
  // Types the PIN into the open dialog whose fields carry `prefix` ("payment-gateways-bkash") and submits.
  void enterPin(const QString &prefix, const QString &pin) {
    type((prefix + QStringLiteral("-pin")).toLatin1().constData(), pin);
    click(prefix + QStringLiteral("-submit"));
  }
  // Hides the notice showing now, so that the next one is told apart from it.
  void clearSnack() {
    AppSnackBarMessenger::of(&window).hideCurrent();
    settle();
  }
  QString lastBreadcrumb() {
    const QStringList crumbs = Breadcrumbs::snapshot();
    return crumbs.isEmpty() ? QString() : crumbs.last();
  }
};

}  // namespace tavro::settings_test
