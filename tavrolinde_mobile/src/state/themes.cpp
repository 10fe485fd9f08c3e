#include "tavrolinde_mobile/src/state/themes.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QHash>

#include <exception>

namespace tavro {

namespace themes_state_detail {

ThemesError themesError(ThemesErrorKind kind, const char *message) { return ThemesError{kind, QString::fromUtf8(message)}; }

// The theme applied on this device per workspace slug. Never disposed: it lives until the program stops.
const StateProvider<QHash<QString, ThemeId>> pendingThemesProvider{
    QStringLiteral("pendingThemesProvider"), [](Ref &) { return QHash<QString, ThemeId>{}; }};

QCoro::Task<ThemeId> loadCurrentTheme(Ref ref) {
  const std::optional<QString> slug = watchActiveWorkspaceSlug(ref);
  const QHash<QString, ThemeId> pending = ref.watch(pendingThemesProvider);
  if (slug) {
    const auto found = pending.constFind(*slug);
    if (found != pending.constEnd()) co_return *found;
  }
  const std::shared_ptr<ThemesClient> client = ref.watch(themesClientProvider);
  if (!client) co_return ThemeId::minimal();
  const Result<ThemeId, ThemesError> theme = co_await client->getCurrentTheme();
  // A request that failed says nothing about the website's theme: calling it "minimal" would tell a shop on
  // another theme the wrong one and refuse to apply Minimal. The page shows the failure instead.
  if (theme.isErr()) throw ThemesLoadException(theme.error().message);
  co_return theme.value();
}

}  // namespace themes_state_detail

namespace tsd = themes_state_detail;

std::optional<ThemesError> ThemesController::validatePin(const QString &pin) {
  // Characters as given: a PIN is not trimmed here, and its digits are the dialog's to check.
  const qsizetype length = pin.toUcs4().size();
  if (length == 0) return tsd::themesError(ThemesErrorKind::invalidPin, "PIN is required");
  if (length < 4) return tsd::themesError(ThemesErrorKind::invalidPin, "PIN must be at least 4 digits");
  if (length > 32) return tsd::themesError(ThemesErrorKind::invalidPin, "PIN exceeds 32 characters");
  return std::nullopt;
}

ThemesResult ThemesController::applyTheme(const std::optional<QString> &appliedBy, const QString &pin,
                                          const ThemeId &themeId) {
  if (!workspaceSlug_ || workspaceSlug_->isEmpty()) {
    return Err(tsd::themesError(ThemesErrorKind::noWorkspace, "No active workspace"));
  }
  if (!writer_) return Err(tsd::themesError(ThemesErrorKind::storage, "Outbox not ready"));
  if (std::optional<ThemesError> refused = validatePin(pin)) return Err(std::move(*refused));
  if (!appliedBy || appliedBy->isEmpty()) {
    return Err(tsd::themesError(ThemesErrorKind::missingActor, "Sign in required to apply a theme"));
  }
  const QString pinHash = pinAttestationHash(*appliedBy, pin);
  const QString appliedAt = isoUtcTimestamp(clock_->nowUtc());
  Json payload = Json::object();
  payload["theme_id"] = utf8FromQString(themeId.id);
  payload["manager_pin_hash"] = utf8FromQString(pinHash);
  payload["applied_at"] = utf8FromQString(appliedAt);
  payload["applied_by"] = utf8FromQString(*appliedBy);
  payload["manager_user_id"] = utf8FromQString(*appliedBy);
  try {
    writer_->enqueue(QStringLiteral("theme.apply"), payload, *workspaceSlug_);
  } catch (...) {
    return Err(ThemesError{ThemesErrorKind::storage, QStringLiteral("Failed to enqueue theme apply: ") +
                                                         describeException(std::current_exception())});
  }
  return Ok();
}

const Provider<std::shared_ptr<ThemesController>> themesControllerProvider{
    QStringLiteral("themesControllerProvider"), [](Ref &ref) {
      const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      std::shared_ptr<OutboxWriter> writer = database ? ref.watch(outboxWriterProvider) : nullptr;
      std::optional<QString> slug = watchActiveWorkspaceSlug(ref);
      const Clock *clock = ref.watch(clockProvider);
      return std::make_shared<ThemesController>(std::move(writer), std::move(slug), *clock);
    }};

ThemesResult applyThemeAction(ProviderContainer &container, const ApplyThemeRequest &request) {
  const std::shared_ptr<ThemesController> controller = container.read(themesControllerProvider);
  ThemesResult result = controller->applyTheme(request.appliedBy, request.pin, request.themeId);
  if (result.isOk()) {
    // The controller refused without a slug, so the row's workspace is known here.
    const QString slug = *controller->workspaceSlug();
    container.update(tsd::pendingThemesProvider, [&](QHash<QString, ThemeId> pending) {
      pending.insert(slug, request.themeId);
      return pending;
    });
    container.invalidate(currentThemeProvider);
  }
  return result;
}

const Provider<ApplyTheme> applyThemeProvider{QStringLiteral("applyThemeProvider"), [](Ref &ref) -> ApplyTheme {
                                                const ProviderContainerHandle handle = ref.container().handle();
                                                return [handle](const ApplyThemeRequest &request) -> ThemesResult {
                                                  ProviderContainer *container = handle.get();
                                                  if (!container) throw StateError("applyTheme used after its container ended");
                                                  return applyThemeAction(*container, request);
                                                };
                                              }};

const FutureProvider<ThemeId> currentThemeProvider{
    QStringLiteral("currentThemeProvider"), [](Ref ref) { return tsd::loadCurrentTheme(std::move(ref)); },
    Lifetime::autoDispose};

}  // namespace tavro
