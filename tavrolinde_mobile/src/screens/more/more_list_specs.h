// The server-backed record lists the More hub reaches (sales, customers, suppliers, purchase orders, ...):
// for each, its key (the last segment of "/home/more/<key>"), title, icon, API path with its fixed query,
// how a record becomes a row, where a tapped row leads, and which search, create and filter controls the
// list screen offers. One generic screen shows them all.
#pragma once

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace tavro {

class AppLocalizations;
class ProviderContainer;

struct ListStatusOption {
  std::optional<QString> value;  // none: the All option, which sends nothing
  QString en;
  QString bn;
  QString queryKey = QStringLiteral("status");

  QString label(bool bengali) const { return bengali ? bn : en; }
};

// What a row reads besides its record.
struct MoreListRowContext {
  bool bengali = false;
  bool pharmacy = true;
};

// The standard row: a leading icon, a bold one-line title, a muted subtitle of up to two lines and an
// optional bold trailing text.
struct TwoLineRowTexts {
  QString icon;
  QString title;
  QString subtitle;
  std::optional<QString> trailing;
  bool operator==(const TwoLineRowTexts &) const = default;
};

// The supplier row: contact line, an opening balance line when it is not zero, a status chip and the
// payment terms.
struct SupplierRowTexts {
  QString title;
  QString contactLine;
  std::optional<QString> openingLine;
  bool archived = false;
  std::optional<QString> terms;
  bool operator==(const SupplierRowTexts &) const = default;
};

struct MoreListSpec {
  QString key;
  QString titleEn;
  QString titleBn;
  QString icon;
  QString path;
  // The standard row's texts; none for the supplier list, which has a row of its own.
  std::function<TwoLineRowTexts(const MoreListRowContext &, const Json &item)> row;
  std::optional<QString> rowRouteBase;
  bool searchable = false;
  std::optional<QString> searchHintEn;
  std::optional<QString> searchHintBn;
  std::optional<QString> createRoute;
  QList<ListStatusOption> statusOptions;
  std::optional<QString> defaultStatus;
  bool supplierFilter = false;
  bool dateFilter = false;
  // The device's own copies of records still waiting in the outbox, put before the server's first page
  // when no filter is set; each server record may be marked with the step still waiting for it. None for
  // lists the outbox does not write.
  std::function<std::vector<Json>(ProviderContainer &container, std::vector<Json> serverItems)> withQueued;

  QString title(const AppLocalizations &texts) const;
  QString title(bool bengali) const { return bengali ? titleBn : titleEn; }
  // The route a tapped row opens; none when the list's rows are not tappable or the row has no id.
  std::optional<QString> rowRoute(const Json &item) const;
  // Builds the row widget of one record.
  QWidget *buildRow(const MoreListRowContext &context, const Json &item, QWidget *parent) const;
};

const std::vector<MoreListSpec> &moreListSpecs();
// Exact, case-sensitive key.
const MoreListSpec *findMoreListSpec(const QString &key);

// The small value functions the rows use.
QString moreListStr(const Json *value);
qint64 moreListInt(const Json *value);
QString moreListDate(const Json *value, bool bengali);
QString moreListTk(qint64 minor, bool bengali);
std::optional<QString> moreListIdRoute(const QString &base, const Json &item);
QString moreListPoStatusLabel(const Json *value, bool bengali);
SupplierRowTexts supplierRowTexts(const MoreListRowContext &context, const Json &item);

}  // namespace tavro
