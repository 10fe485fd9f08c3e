// The shop's loyalty rules and one customer's points with their recent ledger, on the loyalty endpoints.
// Every failure is an Err; nothing throws.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

// Numbers are read leniently: a JSON number truncated toward zero, a text holding a whole decimal number,
// anything else 0.
struct LoyaltyProgram {
  bool enabled = false;
  qint64 earnPointsPer100 = 0;
  qint64 redeemPaisaPerPoint = 0;
  qint64 minRedeemPoints = 0;

  static LoyaltyProgram fromJson(const Json &object);
  // The save body, each number clamped into what the server accepts.
  Json toWriteJson() const;
  bool operator==(const LoyaltyProgram &) const = default;
};

struct LoyaltyLedgerEntry {
  QString id;
  qint64 deltaPoints = 0;
  // "earn", "redeem", "refund_reversal" or "adjust" (when absent).
  QString reason = QStringLiteral("adjust");
  qint64 createdAt = 0;
  bool operator==(const LoyaltyLedgerEntry &) const = default;
};

struct LoyaltyAccount {
  qint64 pointsBalance = 0;
  qint64 lifetimePoints = 0;
  QList<LoyaltyLedgerEntry> ledger;

  static LoyaltyAccount fromJson(const Json &object);
  bool operator==(const LoyaltyAccount &) const = default;
};

enum class LoyaltyErrorKind { validation, server, unauthorized, network };

struct LoyaltyError {
  LoyaltyErrorKind kind = LoyaltyErrorKind::server;
  QString message;
  // Validation refusals only.
  QString code;

  QString typeName() const;
  bool operator==(const LoyaltyError &) const = default;
};

class LoyaltyClient {
 public:
  explicit LoyaltyClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/loyalty/accounts/<id>" with the first page of 50 ledger entries.
  QCoro::Task<Result<LoyaltyAccount, LoyaltyError>> fetchAccount(QString customerId);
  // GET "/api/loyalty/program".
  QCoro::Task<Result<LoyaltyProgram, LoyaltyError>> fetchProgram();
  // PUT "/api/loyalty/program"; the saved rules as the server answers them.
  QCoro::Task<Result<LoyaltyProgram, LoyaltyError>> updateProgram(LoyaltyProgram program);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without an API client.
extern const Provider<std::shared_ptr<LoyaltyClient>> loyaltyClientProvider;

}  // namespace tavro
