/*
 * Defines two auto-disposed provider families that turn a query into one call of the reorder
 * client. The client reports errors as results, while a provider fails by exception, so both
 * bodies unwrap the answer and throw a ReorderFailure.
 */
#include "tavrolinde_mobile/src/state/velocity_reports.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/reorder_and_distribution.h"

#include <memory>

namespace tavro {

namespace velocity_reports_detail {

// Turns a count of days into seconds: 7 days are 604,800.
constexpr qint64 kDaySeconds = 86'400;

ReorderFailure noWorkspace() {
  return ReorderFailure(ReorderError(ReorderErrorKind::missingWorkspace, QStringLiteral("No active workspace")));
}

}  // namespace velocity_reports_detail

namespace vrd = velocity_reports_detail;

const FutureProviderFamily<VelocityReport, VelocityQuery> velocityReportProvider{
    QStringLiteral("velocityReportProvider"),
    [](Ref ref, VelocityQuery query) -> QCoro::Task<VelocityReport> {
      // Watched, not read, so that a change of client, as on a switch of workspace, computes the
      // report anew.
      const std::shared_ptr<ReorderClient> client = ref.watch(reorderClientProvider);
      if (!client) throw vrd::noWorkspace();
      const ReorderResult<VelocityReport> answer = co_await client->fetchVelocity(query.days, query.order);
      if (answer.isErr()) throw ReorderFailure(answer.error());
      co_return answer.value();
    },
    Lifetime::autoDispose};

const FutureProviderFamily<TrendReport, TrendQuery> trendReportProvider{
    QStringLiteral("trendReportProvider"),
    [](Ref ref, TrendQuery query) -> QCoro::Task<TrendReport> {
      const std::shared_ptr<ReorderClient> client = ref.watch(reorderClientProvider);
      if (!client) throw vrd::noWorkspace();
      // Whole seconds, rounded down (the clock never runs before 1970 here).
      const qint64 now = ref.read(clockProvider)->nowMicros() / 1'000'000;
      // With now at 1,700,000,000 and 30 days, the window starts at 1,700,000,000 − 2,592,000 =
      // 1,697,408,000. Both ends come from the same reading of the clock, so the length is exact.
      const ReorderResult<TrendReport> answer =
          co_await client->fetchTrends(query.metric, query.granularity, now - qint64(query.days) * vrd::kDaySeconds, now);
      if (answer.isErr()) throw ReorderFailure(answer.error());
      co_return answer.value();
    },
    Lifetime::autoDispose};

}  // namespace tavro
