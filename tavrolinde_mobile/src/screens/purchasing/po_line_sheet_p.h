// The widget classes of po_line_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/po_line_sheet.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class GadgetRegionDropdown;
class GadgetSuggestField;
class GrnPackEntryFields;
class PickField;
class ProviderContainer;

class PoLineSheet final : public QWidget {
  Q_OBJECT

 public:
  PoLineSheet(ProviderContainer &container, std::function<void(PurchaseOrderLineInput)> onCommit, QWidget *parent = nullptr);

  void applyProduct(const OrderProductHit &hit);
  bool isValid() const;
  QList<PoColourRowText> colourRows() const;

 private:
  // Sets a part's words now and again in a language switched while the sheet is open.
  void say(std::function<void(bool bn)> put);
  struct ColourRow {
    QWidget *box = nullptr;
    GadgetSuggestField *value = nullptr;
    QLineEdit *qty = nullptr;
    GadgetSuggestField *storage = nullptr;
    GadgetSuggestField *ram = nullptr;
    GadgetRegionDropdown *region = nullptr;
    QString regionText;
  };

  QCoro::Task<void> pickProduct();
  void addColourRow();
  void removeColourRow(QWidget *box);
  std::optional<qint64> unitCostPaisa() const;
  bool variantSumOk() const;
  qint64 variantSum() const;
  bool unitIsKnown() const;
  QString pieceWord() const;
  std::optional<qint64> piecesPerPack() const;
  void remakePackEntry();
  void commit();
  void refresh();

  ProviderContainer &container_;
  std::function<void(PurchaseOrderLineInput)> onCommit_;
  bool bengali_;
  bool pharmacy_;
  bool gadget_;
  QString productId_;
  QString productName_;
  std::optional<QString> variantLabel_;
  std::optional<qint64> mrpMinor_;
  std::optional<qint64> packSize_;
  std::optional<QString> baseUom_;
  std::optional<QString> dosageForm_;
  std::optional<QString> uomHierarchy_;
  QList<ColourRow> rows_;
  // Packs typed as the supplier sells them become the pieces the order counts, as a receipt line's do.
  bool packMode_ = false;

  PickField *product_ = nullptr;
  QLabel *mrp_ = nullptr;
  QLabel *qtyLabel_ = nullptr;
  QLineEdit *qty_ = nullptr;
  QLabel *costLabel_ = nullptr;
  QLineEdit *cost_ = nullptr;
  QLineEdit *vat_ = nullptr;
  QPushButton *packToggle_ = nullptr;
  QVBoxLayout *packHost_ = nullptr;
  GrnPackEntryFields *packEntry_ = nullptr;
  QLabel *sum_ = nullptr;
  QVBoxLayout *rowsColumn_ = nullptr;
  QLabel *sumWarning_ = nullptr;
  QPushButton *add_ = nullptr;
  std::vector<std::function<void(bool bn)>> tellers_;  // each puts one part's words in a language
};

}  // namespace tavro
