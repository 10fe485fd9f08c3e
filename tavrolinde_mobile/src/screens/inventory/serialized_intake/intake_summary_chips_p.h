// The stock-in's counts as badges: valid units always, duplicates and IMEIs to check only when there are
// some. Numbers in Bengali digits in Bengali.
#pragma once

#include <QWidget>

namespace tavro {

class DetailBadge;

class IntakeSummaryChips final : public QWidget {
 public:
  IntakeSummaryChips(bool bn, const QString &keyPrefix, QWidget *parent = nullptr);
  void setCounts(qint64 valid, qint64 duplicates, qint64 mistyped);

 private:
  bool bn_;
  DetailBadge *valid_;
  DetailBadge *duplicates_;
  DetailBadge *mistyped_;
};

}  // namespace tavro
