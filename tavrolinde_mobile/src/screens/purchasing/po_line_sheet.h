// The sheet in which one purchase order line is composed: the product picked from the server, the quantity,
// the unit cost, the VAT rate and, in a gadget shop, a split of the quantity by colour with storage, RAM and
// region. It writes nothing and closes with the line, or nothing when dismissed.
#pragma once

#include "tavrolinde_mobile/src/net/order_types.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class GadgetRegionDropdown;
class GadgetSuggestField;
class PickField;
class ProviderContainer;

// A typed whole number, trimmed; none for anything else (a blank, a sign, a point, too many digits).
std::optional<qint64> poWholeNumber(const QString &text);
// The ordered quantity: a whole number from 1 to 1,000,000.
std::optional<qint64> poLineQty(const QString &text);

// The typed texts of one colour row.
struct PoColourRowText {
  QString value;
  QString qty;
  QString storage;
  QString ram;
  QString region;
};
// The rows as entries, in order: quantity a whole number (0 when not one), texts trimmed and absent when
// blank; only entries with a colour and a quantity above 0 are kept.
QList<VariantBreakdownEntry> poVariantBreakdown(const QList<PoColourRowText> &rows);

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

  PickField *product_ = nullptr;
  QLabel *mrp_ = nullptr;
  QLabel *qtyLabel_ = nullptr;
  QLineEdit *qty_ = nullptr;
  QLabel *costLabel_ = nullptr;
  QLineEdit *cost_ = nullptr;
  QLineEdit *vat_ = nullptr;
  QLabel *sum_ = nullptr;
  QVBoxLayout *rowsColumn_ = nullptr;
  QLabel *sumWarning_ = nullptr;
  QPushButton *add_ = nullptr;
  std::vector<std::function<void(bool bn)>> tellers_;  // each puts one part's words in a language
};

// Opens the sheet with scrolling content; the finished line, or none when dismissed.
QCoro::Task<std::optional<PurchaseOrderLineInput>> showPoLineSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
