// The fixed vocabularies of cash receipts (money in without a sale) and expenses: the known methods, the
// built-in receipt purposes with their labels, the shape of a shop-defined purpose id, and the reader of
// the tenant's purpose list.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavro {

bool isCashReceiptMethod(const QString &method);
bool isExpensePaidFromMethod(const QString &method);
bool isBuiltinCashReceiptPurpose(const QString &purpose);
// "csrp_" followed by at least one more character.
bool isCustomCashReceiptPurposeId(const QString &id);

// Labels from the tables; anything else in title case, in both languages alike.
QString cashReceiptMethodLabel(const QString &method, bool bengali);
QString expensePaidFromMethodLabel(const QString &method, bool bengali);
QString builtinCashReceiptPurposeLabel(const QString &purpose, bool bengali);
// Underscores become spaces and the first character is upper-cased; nothing is trimmed.
QString vocabularyTitleCase(const QString &text);

struct CashReceiptPurposes {
  struct Custom {
    QString id;
    QString name;
    bool operator==(const Custom &) const = default;
  };
  QStringList builtin;
  QList<Custom> custom;

  // Texts of "builtin"; objects of "custom" with a non-empty "id". Anything else is skipped.
  static CashReceiptPurposes fromJson(const Json &data);
  bool operator==(const CashReceiptPurposes &) const = default;
};

}  // namespace tavro
