// Drives the vehicle intake wizard on the motors rig as a dealer would: picks by the controls' names, typed
// text, the primary button; and the loopback answers of the intake paths.
#pragma once

#include "tavrolinde_mobile/src/screens/vehicles/intake/vehicle_intake_wizard_screen_p.h"
#include "tests/tavrolinde_mobile/screens/vehicles/vehicle_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <gtest/gtest.h>

#include <deque>

namespace tavro::vehicles_test {

// Gives intake tests the API paths, ready-made answers and a driver for the wizard. A test routes
// its answers on the rig's server, builds an IntakeWizard on that rig, calls show() and then moves
// through the steps by object name. The helpers wait for a control before using it, and their
// ASSERTs leave only the helper, so a test should check step() where the step matters.
// PickedBirthdays replaces the wizard's date picker for as long as it lives.
inline const QString kOtpRequest = QStringLiteral("/api/vehicles/intake/phone-otp/request");
inline const QString kOtpVerify = QStringLiteral("/api/vehicles/intake/phone-otp/verify");
inline const QString kIntake = QStringLiteral("/api/vehicles/intake");
inline const QString kSearch = QStringLiteral("/api/vehicles/catalog/search");
inline const QString kCandidates = QStringLiteral("/api/vehicles/catalog/candidates");
inline const QString kProducts = QStringLiteral("/api/products");

// The code doubles as the message, so a test can recognise the refusal in either field.
inline LoopbackHttpResponse intakeRefusal(int status, const char *code) {
  return LoopbackHttpResponse::json(status, Json{{"ok", false}, {"error", code}, {"message", code}});
}
inline LoopbackHttpResponse createdProduct(const char *id, const char *name) {
  return LoopbackHttpResponse::json(201, Json{{"ok", true}, {"data", {{"id", id}, {"name", name}, {"inventory_mode", "serialized"}}}});
}

// Names and image key that are not given are left out of the object, not sent as null. A hit with
// only a make, for example, has make_name but no model_name.
inline Json hit(const char *id, const char *level, const char *name, std::optional<const char *> make = std::nullopt,
                std::optional<const char *> model = std::nullopt, const char *key = nullptr) {
  Json object{{"id", id}, {"level", level}, {"name", name}};
  if (make) object["make_name"] = *make;
  if (model) object["model_name"] = *model;
  if (key) object["image_r2_key"] = key;
  return object;
}

// The dates the picker answers, in turn; none when the list runs out (the picker closed).
struct PickedBirthdays {
  // The picker is set on the class, not on one screen, and the lambda keeps a pointer to this
  // object. It must therefore stay where it was built, without copies, while a wizard can open the
  // picker.
  PickedBirthdays() {
    VehicleIntakeWizardScreen::setDatePicker([this](QWidget *, QDate initial, QDate, QDate) -> QCoro::Task<std::optional<QDate>> {
      initials.push_back(initial);
      std::optional<QDate> day;
      // With one day queued, the first opening answers it and the second answers none, as if the
      // picker had been closed.
      if (!days.empty()) {
        day = days.front();
        days.pop_front();
      }
      co_return day;
    });
  }
  ~PickedBirthdays() {
    // Puts the real panel back, as the replaced picker would otherwise point to a destroyed
    // object. An outer PickedBirthdays is not restored, so these should not be nested.
    VehicleIntakeWizardScreen::setDatePicker(
        [](QWidget *context, QDate initial, QDate first, QDate last) { return showDatePickerPanel(context, initial, first, last); });
  }
  std::deque<QDate> days;
  std::vector<QDate> initials;
};

struct IntakeWizard {
  VehicleRig &rig;
  VehicleIntakeWizardScreen *screen = nullptr;

  // Size comes last here but before the language in rig.show. Call this before step(), which reads
  // through the screen pointer.
  VehicleIntakeWizardScreen *show(bool bn = false, Brightness brightness = Brightness::light, QSize size = {}) {
    screen = rig.show([this](QWidget *parent) { return new VehicleIntakeWizardScreen(*rig.container, rig.router.get(), parent); }, size, bn,
                      brightness);
    return screen;
  }
  QPushButton *primary() const { return rig.visible<QPushButton>(QStringLiteral("vehicle-intake-next")); }
  bool nextEnabled() const { return primary() && primary()->isEnabled(); }
  QProgressBar *progress() const { return rig.visible<QProgressBar>(QStringLiteral("vehicle-intake-progress")); }
  QString step() const { return screen->currentStep(); }
  bool shows(const QString &name) const {
    return rig.settleUntil([&] { return rig.visible(name) != nullptr; });
  }
  void press(const QString &name) {
    ASSERT_TRUE(shows(name)) << name.toStdString();
    rig.click(name);
  }
  void next() {
    ASSERT_TRUE(rig.settleUntil([&] { return nextEnabled(); })) << "Next stays off on " << step().toStdString();
    const QString before = step();
    QTest::mouseClick(primary(), Qt::LeftButton);
    // The outcome is ignored on purpose of no failure here: if the step does not change within the
    // limit, next() simply returns.
    rig.settleUntil([&] { return step() != before; }, 1000);
  }
  void type(const QString &name, const QString &text) {
    ASSERT_TRUE(shows(name)) << name.toStdString();
    rig.type(name, text);
  }
  void replace(const QString &name, const QString &text) {
    ASSERT_TRUE(shows(name)) << name.toStdString();
    auto *edit = rig.visible<QLineEdit>(name);
    edit->selectAll();
    // Clears the field by key, as a user would. QLineEdit::setText would not emit textEdited.
    QTest::keyClick(edit, Qt::Key_Delete);
    rig.type(name, text);
  }
  void choose(const QString &name, const QString &value) {
    ASSERT_TRUE(shows(name)) << name.toStdString();
    auto *box = rig.visible<QComboBox>(name);
    // Finds the item by its data, not its label, so the same value works in both languages. A
    // value that is not there gives -1 and fails below.
    const int index = box->findData(value);
    ASSERT_GE(index, 0) << value.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it is sent
    // by hand.
    emit box->activated(index);
  }
  void tick(const QString &name) {
    ASSERT_TRUE(shows(name));
    // A check box takes clicks only on its box and label, and the middle of a wide one can lie
    // beyond them. The click goes near the left edge instead.
    QTest::mouseClick(rig.visible<QCheckBox>(name), Qt::LeftButton, {}, QPoint(8, rig.visible<QCheckBox>(name)->height() / 2));
  }
  // Entry, identity confirmed as typed names (the server answers the product), spec, to the price step.
  void toIdentity(const char *entry) {
    press(QString::fromLatin1(entry));
    next();
  }
  void confirmIdentity(const QString &make, const QString &model = {}, const QString &trim = {}) {
    type(QStringLiteral("vehicle-intake-identity-make"), make);
    if (!model.isEmpty()) type(QStringLiteral("vehicle-intake-identity-model"), model);
    if (!trim.isEmpty()) type(QStringLiteral("vehicle-intake-identity-trim"), trim);
    press(QStringLiteral("vehicle-intake-identity-confirm"));
    // The change control is the sign that the identity has been confirmed, so the caller can go on
    // to the next step.
    ASSERT_TRUE(shows(QStringLiteral("vehicle-intake-identity-change")));
  }
  void fillSpec(const QString &vin = QStringLiteral("NZE161-3012345"), const QString &year = QStringLiteral("2018")) {
    type(QStringLiteral("vehicle-intake-spec-vin"), vin);
    type(QStringLiteral("vehicle-intake-spec-year-mfg"), year);
  }
  // The consent is toggled, not set, so a second call on the same page would take it off again.
  void fillKyc(const QString &phone = QStringLiteral("01712345678")) {
    type(QStringLiteral("vehicle-intake-kyc-seller-name"), QStringLiteral("Rahim Uddin"));
    type(QStringLiteral("vehicle-intake-kyc-seller-phone"), phone);
    type(QStringLiteral("vehicle-intake-kyc-id-number"), QStringLiteral("1990123456789"));
    tick(QStringLiteral("vehicle-intake-kyc-consent"));
  }
  // Unlike the other helpers this one does not wait; use shows() first for a label that is still
  // to come.
  QString text(const QString &name) const { return rig.labelText(name); }
};

}  // namespace tavro::vehicles_test
