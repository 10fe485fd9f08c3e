// The widgets behind edit_unit_sheet.h (EditUnitSheet), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/edit_unit_sheet.h"
#include "tavrolinde_mobile/src/db/used_stock_unit.h"
#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/net/products_values.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/product_units_section.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavro {

class ProviderContainer;

class EditUnitSheet final : public QWidget {
 public:
  EditUnitSheet(ProviderContainer &container, UsedStockUnit unit, UnitsChangedCallback onChanged,
                std::function<void()> close, QWidget *parent = nullptr);

  // The three operations are coroutine members: the task's frame holds a plain `this`, which does
  // not keep the sheet alive while it is suspended.
  QCoro::Task<void> save();
  QCoro::Task<void> remove();
  QCoro::Task<void> addPhoto();
  // Stored photos still kept plus those added in the sheet: 3 kept keys and 2 new photos give 5. A
  // key taken out of keptKeys_ stops counting at once.
  int photoCount() const { return int(keptKeys_.size() + newPhotos_.size()); }

 private:
  void buildPhotos();
  void refreshBusy();
  EditUnitDraft draft() const;
  void say(const QString &text);

  // Held by reference, so the container has to outlive the sheet.
  ProviderContainer &container_;
  UsedStockUnit unit_;
  UnitsChangedCallback onChanged_;
  std::function<void()> close_;
  bool bn_ = false;
  QLineEdit *price_ = nullptr;
  QComboBox *condition_ = nullptr;
  // These three are callables rather than widget pointers, so a reader of the value need not know
  // which input supplies it. They start empty, and calling an empty std::function throws, so they
  // must be assigned before a draft is read.
  std::function<QString()> colorText_;
  std::function<QString()> storageText_;
  std::function<std::optional<QString>()> regionValue_;
  QLineEdit *battery_ = nullptr;
  QLineEdit *warranty_ = nullptr;
  QPlainTextEdit *notes_ = nullptr;
  QCheckBox *listed_ = nullptr;
  QComboBox *status_ = nullptr;
  QWidget *photos_ = nullptr;
  QPushButton *save_ = nullptr;
  QPushButton *remove_ = nullptr;
  QList<QWidget *> inputs_;
  QString prevModelStatus_;
  QStringList originalKeys_;
  QStringList keptKeys_;
  QList<CapturedPhoto> newPhotos_;
  bool saving_ = false;
  bool removing_ = false;
};

}  // namespace tavro
