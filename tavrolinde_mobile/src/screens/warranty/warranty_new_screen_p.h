// Opening a warranty claim ("/home/warranty/new"): the device's serial number or IMEI in one field (14 to
// 16 digits is an IMEI, anything else a serial), an optional lookup among the shop's sales that links the
// claim to the sale, the customer and the stock unit and warns of a claim already open on the device, then
// the intake channel, the warrantor, the box flags, the servicing branch and the problem. A claim can be
// opened without any match. Once it exists this screen gives way to the claim's detail.
//
// A lookup's links belong to the device it looked up: editing the device text drops the held result (panel,
// branch switch and links), so a claim is never tied to another device's sale. Of two lookups in flight only
// the latest one's answer is held.
#pragma once

#include "tavrolinde_mobile/src/state/warranty.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class FilterChip;
class ProviderContainer;
class Router;

class WarrantyNewScreen final : public QWidget {
  Q_OBJECT

 public:
  WarrantyNewScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  // The trimmed device text when it looks like an IMEI / a serial number.
  std::optional<QString> imei() const;
  std::optional<QString> serial() const;
  const std::optional<WarrantyLookupDto> &lookupResult() const { return lookup_; }

  QCoro::Task<void> doLookup();
  QCoro::Task<void> submit();

 private:
  void refresh();
  void renderLookup();
  // The row's label in English and Bengali; `tellers` gets what puts its texts in a language.
  QWidget *pickerRow(const std::pair<QString, QString> &label, const QStringList &values, QString (*labelOf)(const QString &, bool),
                     const QString &keyPrefix, QString *target, QList<std::function<void(bool)>> &tellers);
  std::optional<QString> serviceBranchId() const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bn_;
  QString channel_ = QStringLiteral("walk_in");
  QString warrantor_ = QStringLiteral("manufacturer");
  bool lookingUp_ = false;
  bool submitting_ = false;
  // The lookup that applies to the device text now: the last answer, while the text names its device.
  std::optional<WarrantyLookupDto> lookup_;
  std::optional<WarrantyLookupDto> answered_;
  QString answeredFor_;  // the trimmed device text the last answer was for
  QString askedFor_;     // the trimmed device text of the lookup running now
  quint64 lookupGeneration_ = 0;

  QLineEdit *device_;
  QPushButton *lookupButton_;
  QWidget *lookupSpinner_;
  QWidget *lookupHolder_;
  QVBoxLayout *lookupLayout_;
  QWidget *saleBranchRow_;
  QCheckBox *useSaleBranch_;
  QCheckBox *requiresBox_;
  QCheckBox *boxPresent_;
  QPlainTextEdit *problem_;
  QPushButton *create_;
  QList<FilterChip *> chips_;
};

}  // namespace tavro
