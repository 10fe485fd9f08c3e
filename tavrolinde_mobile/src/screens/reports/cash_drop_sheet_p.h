// The widget classes of cash_drop_sheet.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/reports/cash_drop_sheet.h"
#include "tavrolinde_mobile/src/db/cash_drop_rows.h"
#include "tavrolinde_mobile/src/state/cash_drop_book.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tavro {

class FilterChip;
class ProviderContainer;

// Members keep their declaration order at construction: container_ and the ids are initialised
// before book_, so a book_ built from them finds them ready.
class CashDropSheet final : public QWidget {
  Q_OBJECT

 public:
  // `onDone` gets the changed flag when "Done" is pressed.
  CashDropSheet(ProviderContainer &container, QString branchId, QString shiftId, QString workspaceSlug,
                std::function<void(bool)> onDone, QWidget *parent = nullptr);

  bool changed() const { return changed_; }
  const QList<CashDrop> &drops() const { return drops_; }

 private:
  QString userId() const;
  void reload();
  void renderLines();
  void renderDrops();
  void record();
  // The drop and the title are taken by value, so the coroutine frame owns copies that stay valid
  // across a suspension, even if drops_ is replaced meanwhile.
  QCoro::Task<void> approve(CashDrop drop, QString title);
  QCoro::Task<void> reverse(CashDrop drop);

  // Held by reference, so the container must outlive the sheet.
  ProviderContainer &container_;
  QString branchId_;
  QString shiftId_;
  CashDropBook book_;
  std::function<void(bool)> onDone_;
  bool bn_ = false;
  // Starts at the third entry of kCashDropDestinations, not at the first chip, "safe".
  QString destination_ = QStringLiteral("owner");
  QList<CashDrop> drops_;
  qint64 approvedTotal_ = 0;
  qint64 pendingTotal_ = 0;
  bool changed_ = false;
  // nullopt means there is no message, which an empty string could not tell apart from a blank
  // one.
  std::optional<QString> error_;
  std::optional<QString> notice_;
  QLineEdit *amount_ = nullptr;
  QLineEdit *reference_ = nullptr;
  QLabel *errorLabel_ = nullptr;
  QLabel *noticeLabel_ = nullptr;
  QLabel *totalLabel_ = nullptr;
  QLabel *pendingLabel_ = nullptr;
  // A QMap walks its keys in sorted order, so the order of the chips on screen cannot be read back
  // from it.
  QMap<QString, FilterChip *> chips_;
  QVBoxLayout *rows_ = nullptr;
};

}  // namespace tavro
