// The buyback payouts history of the trade-in feature: the server's paged list of past trade-ins narrowed
// by branch, dates, free text or national-id number, the export of every matching payout as CSV, and one
// intake's detail with the seller's identity data and its media.
//
// A refresh or a filter change supersedes a load still running; its answer is dropped, so rows of an older
// filter never show under a newer one and an old next page is never appended to a fresh first page. A page
// that cannot be read fails the load like any other failure and ends it.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

// A number (truncated) above 0: above 10^12 epoch milliseconds, else epoch seconds; a non-empty text read as
// ISO-8601 (without a zone: local time); anything else none. Always UTC.
std::optional<QDateTime> parseTradeInTimestamp(const Json *value);

struct TradeInListItem {
  QString id;
  qint64 payoutMinor = 0;
  std::optional<QString> buybackNo;
  std::optional<QString> productUnitId;
  std::optional<QString> modelName;
  std::optional<QString> variantLabel;
  std::optional<QString> serialNo;
  std::optional<QString> imei;
  std::optional<QString> conditionGrade;
  std::optional<QString> payoutMethod;
  std::optional<QString> unitStatus;
  std::optional<QString> intakeId;
  std::optional<QString> intakeNo;
  std::optional<QDateTime> acquiredAt;
  std::optional<QString> branchId;
  std::optional<QString> customerId;
  std::optional<QString> customerName;
  std::optional<QString> sellerName;

  // The customer's name, else the seller's.
  std::optional<QString> partyName() const;
  // Model and variant joined by " · ".
  QString displayName() const;
  // Throws WireFieldTypeError for an "id" that is not text or a "payout_minor" that is not a number.
  static TradeInListItem fromJson(const Json &object);
  bool operator==(const TradeInListItem &) const = default;
};

struct TradeInPage {
  QList<TradeInListItem> items;
  bool hasMore = false;
  std::optional<QString> nextCursor;
  bool operator==(const TradeInPage &) const = default;
};

struct TradeInHistoryFilters {
  std::optional<QString> branchId;
  std::optional<qint64> fromEpochSeconds;
  std::optional<qint64> toEpochSeconds;
  std::optional<QString> q;
  std::optional<QString> nid;

  struct Changes {
    std::optional<QString> branchId = std::nullopt;
    bool clearBranchId = false;
    std::optional<qint64> fromEpochSeconds = std::nullopt;
    bool clearFrom = false;
    std::optional<qint64> toEpochSeconds = std::nullopt;
    bool clearTo = false;
    std::optional<QString> q = std::nullopt;
    bool clearQ = false;
    std::optional<QString> nid = std::nullopt;
    bool clearNid = false;
  };
  TradeInHistoryFilters copyWith(const Changes &changes) const;
  // Branch, from and to unset and both texts unset or blank.
  bool isEmpty() const;
  bool operator==(const TradeInHistoryFilters &) const = default;
};
size_t qHash(const TradeInHistoryFilters &filters, size_t seed = 0) noexcept;

struct TradeInHistoryState {
  QList<TradeInListItem> items;
  bool started = false;
  std::optional<QString> nextCursor;
  bool hasMore = true;
  bool isLoading = false;
  bool isLoadingMore = false;
  TradeInHistoryFilters filters;
  std::optional<QString> error;
  bool operator==(const TradeInHistoryState &) const = default;
};

struct IntakeMedia {
  QString kind;
  QString contentType;
  qint64 bytes = 0;
  std::optional<qint64> durationMs;
  QString mediaUrl;
  bool isVideo() const { return contentType.startsWith(QLatin1String("video/")); }
  static IntakeMedia fromJson(const Json &object);
  bool operator==(const IntakeMedia &) const = default;
};

struct TradeInIntakeDetail {
  QString id;
  std::optional<QString> buybackNo;
  std::optional<QString> intakeNo;
  QString status = QStringLiteral("unknown");
  std::optional<QString> imei;
  std::optional<QString> serialNo;
  std::optional<QString> unitStatus;
  std::optional<QString> modelName;
  std::optional<QString> variantLabel;
  std::optional<QString> ram;
  std::optional<QString> region;
  QStringList accessories;
  std::optional<QString> sellerName;
  std::optional<QString> sellerPhone;
  std::optional<QDateTime> sellerPhoneVerifiedAt;
  std::optional<QString> fatherName;
  std::optional<QString> motherName;
  std::optional<QDateTime> dob;
  std::optional<QString> sellerAddress;
  std::optional<QString> sellerEmail;
  std::optional<QString> idType;
  std::optional<QString> idNumber;
  std::optional<QString> idHmacStatus;
  std::optional<QString> nomineeName;
  std::optional<QString> nomineeRelation;
  std::optional<QString> nomineePhone;
  std::optional<QDateTime> nomineePhoneVerifiedAt;
  std::optional<QString> nomineeIdType;
  std::optional<QString> nomineeIdNumber;
  std::optional<QString> nomineeIdHmacStatus;
  std::optional<bool> nomineeConsentAcknowledged;
  bool consentGiven = false;
  std::optional<QString> consentVersion;
  std::optional<QString> consentChannel;
  std::optional<QDateTime> consentRecordedAt;
  std::optional<QString> voidReason;
  std::optional<QDateTime> voidedAt;
  QList<IntakeMedia> media;

  bool isVoided() const { return status == QLatin1String("voided"); }
  bool hasNominee() const;
  static TradeInIntakeDetail fromJson(const Json &object);
  bool operator==(const TradeInIntakeDetail &) const = default;
};

// "limit", "cursor", "branch_id", "from", "to", then "nid" or else "q" (each only when it applies).
ApiQuery buildTradeInQuery(const TradeInHistoryFilters &filters, const std::optional<QString> &cursor, int limit);
// Throws for an "items" that is not a list or a "has_more" that is not a boolean.
TradeInPage parseTradeInPage(const Json &data);
// GET "/api/trade-ins"; without a client an empty last page. A page that cannot be read is an AuthServerError.
QCoro::Task<Result<TradeInPage, AuthApiError>> fetchTradeInPage(std::shared_ptr<ApiClient> api,
                                                                std::optional<QString> cursor,
                                                                TradeInHistoryFilters filters, int limit = 50);
// GET "/api/trade-ins/<id>" (one encoded segment).
QCoro::Task<Result<TradeInIntakeDetail, AuthApiError>> fetchTradeInIntake(std::shared_ptr<ApiClient> api, QString intakeId);

// 00:00:00 (or 23:59:59) of that calendar date in Dhaka, as epoch seconds.
qint64 dhakaDayBoundEpochSeconds(const QDate &date, bool endOfDay = false);

// One cell: an apostrophe before a leading "=", "+", "-", "@", tab or carriage return, then quoted when it
// holds a comma, a double quote, a line feed or a carriage return.
QString tradeInCsvCell(const QString &text);
// The sixteen-column payouts document: no byte-order mark, each line ended by a line feed.
QString buildTradeInPayoutsCsv(const QList<TradeInListItem> &rows);

class TradeInHistoryController : public StateNotifier<TradeInHistoryState> {
 public:
  static constexpr int kPageSize = 50;
  static constexpr int kExportPageSize = 500;
  static constexpr int kExportMaxPages = 200;

  explicit TradeInHistoryController(std::shared_ptr<ApiClient> api);

  QCoro::Task<void> refresh();
  QCoro::Task<void> loadMore();
  // Back to an empty list with the new filters, then a refresh.
  QCoro::Task<void> applyFilters(TradeInHistoryFilters filters);
  // Every payout matching the current filters, in pages of 500 (at most 200 pages).
  QCoro::Task<Result<QByteArray, QString>> exportCsvBytes();

 private:
  std::shared_ptr<ApiClient> api_;
  quint64 generation_ = 0;
};

extern const StateNotifierProvider<TradeInHistoryController> tradeInListProvider;
// Fails with ApiErrorException ("No active workspace" without an API client).
extern const FutureProviderFamily<TradeInIntakeDetail, QString> tradeInIntakeDetailProvider;

// The origin a trade-in's media addresses are resolved against: the active workspace's API origin, empty
// without one.
QString tradeInMediaOrigin(ProviderContainer &container);

}  // namespace tavro
