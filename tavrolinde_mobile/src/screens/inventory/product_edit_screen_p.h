// The edit page of one existing product ("/home/inventory/products/:productId/edit"). The product comes
// from the device (so the page opens offline) and is completed by four fields only the server holds
// (reorder level, warranty, device category and the recall flag); a save writes only what changed, as one
// sparse update of the local row with a queued "product.update". Compliance changes (recall, NCD class,
// antibiotic) need the signed-in user's own manager PIN, which leaves the device only as a hash.
//
// Photos, the Facebook channel and the website page are edited by embedded editors that save by themselves
// and never make the form dirty. Every text field is made once with the screen; the cards only place them
// and are brought in line with the values after every change, so focus, cursor and typed text survive.
#pragma once

#include "tavrolinde_mobile/src/db/product_edit_values.h"
#include "tavrolinde_mobile/src/pos/pack_price_edit.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

namespace tavro {

class AppSaveBar;
class BasicInfoSection;
class ClassificationSection;
class ComplianceSection;
class InventorySection;
class MediaSection;
class PricingSection;
class ProductAddInlineError;
class ProviderContainer;
class Router;
class StatusChannelsSection;
class UnsavedChangesGuard;

class ProductEditScreen final : public QWidget {
 public:
  ProductEditScreen(ProviderContainer &container, Router *router, QString productId, QWidget *parent = nullptr);

  const QString &productId() const { return productId_; }

  // The column below the Media card that holds the product's website page and specification editors. They
  // save by themselves; one with unsaved edits of its own puts an UnsavedChangesGuard of its own inside it,
  // which the back button and the router's leave check both ask about. Empty until they are added.
  QVBoxLayout *websitePageSlot() const { return websiteSlot_; }

  // --- The form's rules, read live ---
  std::optional<QString> validationError() const;
  // What a save would send now; the PIN hash only with `hashPin`.
  ProductFields buildSparseFields(bool hashPin = true) const;
  bool isDirty() const;
  bool isHydrated() const { return hydrated_; }
  // Whether the server's answer for the fields only it holds has come and been applied (or failed).
  bool onlineFieldsSettled() const { return onlineFieldsSettled_; }
  bool isSaving() const { return saving_; }
  bool saveEnabled() const { return !validationError() && !saving_; }
  bool pinNeeded() const;
  const std::optional<QString> &actionError() const { return actionError_; }
  const PackPriceEdit &packModel() const { return edit_; }
  // The MRP a save confirms before the update: a correction, else the first MRP of a product without one.
  std::optional<qint64> mrpToConfirm() const;

  QCoro::Task<void> submit();
  // Back: at once without unsaved edits, else after "Discard changes?".
  void requestBack();
  QCoro::Task<void> scanBarcodeIntoField();

 private:
  struct Loaded {
    QString name, genericName, manufacturer, brand, strength, form, storageLocation, barcode;
    std::optional<QString> deviceCategory;
    qint64 sellingMinor = 0;
    qint64 mrpMinor = 0;
    std::optional<qint64> compareAtMinor;
    std::optional<qint64> pricePerUomMinor;
    qint64 reorderLevel = 0;
    std::optional<qint64> warrantyDays;
    std::optional<NcdClass> ncdClass;
    bool antibiotic = false;
    bool rxRequired = false;
    bool recalled = false;
    QString status = QStringLiteral("active");
    bool listed = true;
    std::optional<bool> looseSale;
    QString soldBy = QStringLiteral("each");
    std::optional<QString> weightUom;
    std::optional<QString> catalogSource;
  };

  QCoro::Task<void> loadOnlineFields();
  void showProductValue();
  void hydrate(const ProductWithBatches &loaded);
  void buildForm();
  // The cards made again (a language switched) around the fields, photos and website page that stay.
  void rebuildForm();
  void rebuildFormKeepingPlace();
  // Brings every card, the error box, the save bar and the leave check in line with the values.
  void refresh();

  // --- Pack and price ---
  PackPriceEdit editForSending() const;
  bool priceEdited() const;
  std::optional<qint64> sellingPerPack() const;
  qint64 rowUnitsPerPack() const;
  bool packApplies() const;
  bool hierarchyWritable() const;
  std::optional<qint64> mrpCorrection() const;
  std::optional<qint64> mrpGapFill() const;
  void seedPricePerPiece(qint64 factor);
  QString priceUnitWord(bool bn, qint64 factor) const;
  void onPackText(const QString &text);

  bool complianceChanged() const;
  bool soldByChanged() const;
  bool soldByIncomplete() const;
  qint64 warrantyDaysCurrent() const;
  QString hashPin(const QString &pin) const;
  bool bengali() const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  QString productId_;

  QLineEdit *name_;
  QLineEdit *generic_;
  QLineEdit *manufacturer_;
  QLineEdit *brand_;
  QLineEdit *strength_;
  QLineEdit *form_;
  QLineEdit *compareAt_;
  QLineEdit *reorder_;
  QLineEdit *storage_;
  QLineEdit *barcode_;
  QLineEdit *pin_;
  QLineEdit *mrpCorrection_;
  QLineEdit *packText_;
  QLineEdit *price_;
  QLineEdit *warranty_;
  QLineEdit *pricePerUom_;
  QString deviceCategory_;

  Loaded loaded_;
  std::optional<NcdClass> ncdClass_;
  bool antibiotic_ = false;
  bool rxRequired_ = false;
  bool recalled_ = false;
  bool recallTouched_ = false;
  QString status_ = QStringLiteral("active");
  bool listed_ = true;
  std::optional<bool> looseSale_;
  QString soldBy_ = QStringLiteral("each");
  QString weightUnit_ = QStringLiteral("kg");

  PackPriceEdit edit_ = PackPriceEdit::hydrated(StoredPack(1, std::nullopt));
  qint64 seedPerPiece_ = 0;
  bool mrpCorrectionOpen_ = false;

  bool hydrated_ = false;
  bool reorderLoaded_ = false;
  bool onlineFieldsSettled_ = false;
  bool warrantyLoaded_ = false;
  bool recallLoaded_ = false;
  bool deviceCategoryLoaded_ = false;
  bool saving_ = false;
  std::optional<QString> actionError_;
  std::optional<QStringList> learnedCategories_;

  QStackedLayout *stack_;
  QWidget *statePage_ = nullptr;
  QWidget *formPage_ = nullptr;
  BasicInfoSection *basic_ = nullptr;
  ClassificationSection *classification_ = nullptr;
  PricingSection *pricing_ = nullptr;
  InventorySection *inventory_ = nullptr;
  ComplianceSection *compliance_ = nullptr;
  StatusChannelsSection *statusSection_ = nullptr;
  MediaSection *media_ = nullptr;
  QWidget *gallery_ = nullptr;  // the photos, made once the product is known
  QWidget *channel_ = nullptr;  // the Facebook switch, made with the photos
  QVBoxLayout *websiteSlot_ = nullptr;
  ProductAddInlineError *errorBox_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;
  UnsavedChangesGuard *guard_;
  bool refreshing_ = false;
};

}  // namespace tavro
