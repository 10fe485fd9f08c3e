// Serialized stock-in ("/home/inventory/serialized-intake"): a gadget shop picks the model, sets one
// price, cost, condition, optional unit attributes, warranty and supplier, then scans or types one IMEI or
// serial per line. Submitting queues one "product_unit.new_receive" outbox row per line, all in one
// transaction, and leaves; the server makes the units and the catalog mirror brings them back.
//
// A keyboard-wedge scanner types into the focused serials field as well as reaching the scan stream, so
// the burst is taken back out of the field before the code is appended: each scan becomes one line.
//
// A language switched while the page is open turns it in place: every field keeps what was typed or chosen,
// the serials keep their focus and undo, and the form stays where it was scrolled.
#pragma once

#include "tavrolinde_mobile/src/pos/suffix_warning.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/utils/serialized_unit_fields.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class AppSaveBar;
class ConditionGradeChips;
class IntakeSummaryChips;
class ProviderContainer;
class Router;
class SectionCard;

class SerializedIntakeScreen final : public QWidget {
 public:
  SerializedIntakeScreen(ProviderContainer &container, Router *router, QString modelId, QString modelName,
                         QWidget *parent = nullptr);
  ~SerializedIntakeScreen() override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  struct KeyRecord;

  QWidget *buildForm();
  QWidget *notGadgetNotice();
  QWidget *nothingScannedNotice();
  // `field` under its caption, told again on a switch; `%1` in the words stands for the currency symbol.
  QWidget *captioned(const char *en, const char *bn, QWidget *field, QWidget *parent);
  ConditionGradeChips *gradeChips(QWidget *parent);
  SectionCard *titledCard(QWidget *body, const char *en, const char *bn, QWidget *parent);
  void tellAgain();
  void start();
  void applyPresetModel(const QString &id, const QString &name);
  void applyLastCostPrefill(const QString &productId);
  QCoro::Task<void> pickModel();
  QCoro::Task<void> pickSupplier();
  QCoro::Task<void> onTapScan();
  void handleScan(const QString &code);
  void appendScanned(const QString &code);
  void undoBurst(const QString &code);
  void submit();
  void setModel(std::optional<Product> model);
  void rebuildFields();
  QWidget *unitFieldInput(const UnitFieldDef &def, QWidget *parent);
  void refresh();
  // The model's name in the model field, ended in an ellipsis where the field is narrower than it.
  void fitModelField();
  std::optional<QString> blockReason(const IntakeLines &lines) const;
  bool showCostPrefillHint() const;
  QList<SerializedUnitField> fields() const;
  QList<SerializedUnitField> shownFields() const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString modelId_;
  QString modelName_;
  bool bengali_ = false;
  bool gadget_ = false;
  bool busy_ = false;
  bool costTouched_ = false;
  bool showAllFields_ = false;
  bool started_ = false;
  bool presetApplied_ = false;
  std::optional<qint64> lastRecordedCost_;
  std::optional<Product> model_;
  std::optional<QString> grade_ = QStringLiteral("brand_new");
  std::optional<SupplierPick> supplier_;
  QHash<QString, QString> fieldValues_;
  QList<SuffixWarning> shownWarnings_;
  // The units found under the suffixed lines' bare numbers at the last refresh.
  QHash<QString, std::optional<ProductUnit>> heldLookups_;
  QList<KeyRecord> keys_;
  // The page's fixed texts in both languages.
  TwoLanguageTexts words_{false};

  QPushButton *modelField_ = nullptr;
  QString modelFieldText_;
  QLabel *stockingInto_ = nullptr;
  QLineEdit *price_ = nullptr;
  QLineEdit *cost_ = nullptr;
  QLabel *costHint_ = nullptr;
  ConditionGradeChips *grades_ = nullptr;
  QWidget *fieldsBox_ = nullptr;
  QVBoxLayout *fieldsColumn_ = nullptr;
  // Each unit field input's enabled switch (busy disables them).
  QList<std::function<void(bool)>> fieldEnablers_;
  QPushButton *moreFields_ = nullptr;
  QLineEdit *warranty_ = nullptr;
  QPushButton *supplierField_ = nullptr;
  QToolButton *supplierClear_ = nullptr;
  QPushButton *scan_ = nullptr;
  QPlainTextEdit *serials_ = nullptr;
  QLabel *count_ = nullptr;
  QLabel *imeiWarning_ = nullptr;
  QVBoxLayout *suffixColumn_ = nullptr;
  IntakeSummaryChips *narrowChips_ = nullptr;
  QWidget *pane_ = nullptr;
  IntakeSummaryChips *paneChips_ = nullptr;
  QWidget *paneEmpty_ = nullptr;
  QListWidget *paneList_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;
  QScrollArea *scroll_ = nullptr;
  QWidget *notGadget_ = nullptr;
};

}  // namespace tavro
