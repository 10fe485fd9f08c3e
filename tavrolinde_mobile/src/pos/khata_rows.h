// The customer's due account ("khata") in text: the few rows at the foot of a sale receipt that tell the
// balance before the sale, what the sale added and the balance after it, and the closing lines of a due
// statement. A negative balance means the customer owes the shop; a positive one is an advance.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace tavro {

struct KhataLabels {
  QString title;
  QString previousDue;
  QString advanceBefore;
  QString thisSale;
  QString closingDue;
  QString dueStamp;
  QString inAdvance;
  QString balance;
  QString settledStamp;
  QString asOf;
  QString unconfirmed;
};

// Bengali when the language code starts with "bn", else English.
KhataLabels khataLabels(const QString &languageCode);

enum class KhataRowKind { opening, charge, closing, asOf, stamp, unknown };
QString toString(KhataRowKind kind);

struct KhataRow {
  KhataRowKind kind = KhataRowKind::unknown;
  QString label;
  // None for label-only rows.
  std::optional<QString> value;
  // "" or "+", put before the value.
  QString sign;
  // Only the closing row: renderers that can print bold do.
  bool emphasis = false;

  bool operator==(const KhataRow &other) const = default;
};

using KhataMoneyText = std::function<QString(qint64 minor)>;

// The rows of one sale's khata: none when disabled or nothing was charged; one unconfirmed row while the
// balance after the sale is unknown; otherwise the balance before, this sale, the closing balance with its
// stamp, and the as-of time when given.
QList<KhataRow> buildKhataRows(const std::optional<QString> &asOfText, std::optional<qint64> balanceAfterMinor,
                               qint64 chargedMinor, const KhataLabels &labels, const KhataMoneyText &money,
                               bool enabled = true);

// The rows laid out in `cols` columns under a rule and the title; empty when there are no rows.
QStringList buildKhataBlock(const std::optional<QString> &asOfText, std::optional<qint64> balanceAfterMinor,
                            qint64 chargedMinor, int cols, bool enabled, const KhataLabels &labels,
                            const KhataMoneyText &money);

// The closing lines of a statement for an account balance.
QStringList buildKhataClosing(qint64 balanceMinor, int cols, const KhataLabels &labels, const KhataMoneyText &money);

}  // namespace tavro
