// The look of the shop's public website: applying a layout theme, which works offline (one outbox row of
// kind "theme.apply" carrying the manager's PIN attestation), and the theme that is current now.
//
// A theme applied on this device is current for that workspace at once, before the server knows of it, and
// stays so until the program stops. It is kept per workspace: another workspace shows its own applied theme,
// else what its server says.
#pragma once

#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/themes_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

using ThemesResult = Result<void, ThemesError>;

class ThemesController {
 public:
  // `writer` is null while the local database is not open; `workspaceSlug` none without a workspace.
  ThemesController(std::shared_ptr<OutboxWriter> writer, std::optional<QString> workspaceSlug,
                   const Clock &clock = systemClock())
      : writer_(std::move(writer)), workspaceSlug_(std::move(workspaceSlug)), clock_(&clock) {}

  // Refuses, in this order: no workspace, no outbox yet, the PIN's length (4 to 32 characters as given,
  // not trimmed and not checked for digits), no acting user. Then queues one "theme.apply" row with
  // "theme_id", "manager_pin_hash" (SHA-256 of "<user id>:<PIN>"), "applied_at", "applied_by" and
  // "manager_user_id", in that order. Synchronous; a failed insert leaves no row.
  ThemesResult applyTheme(const std::optional<QString> &appliedBy, const QString &pin, const ThemeId &themeId);

  const std::optional<QString> &workspaceSlug() const { return workspaceSlug_; }

 private:
  static std::optional<ThemesError> validatePin(const QString &pin);

  std::shared_ptr<OutboxWriter> writer_;
  std::optional<QString> workspaceSlug_;
  const Clock *clock_;
};

// Rebuilt when the database opens and when the active workspace changes.
extern const Provider<std::shared_ptr<ThemesController>> themesControllerProvider;

struct ApplyThemeRequest {
  std::optional<QString> appliedBy;  // the signed-in user's id
  QString pin;
  ThemeId themeId;
};

using ApplyTheme = std::function<ThemesResult(const ApplyThemeRequest &)>;

// Each call runs applyThemeAction on this container.
extern const Provider<ApplyTheme> applyThemeProvider;

// applyTheme on the current controller; on Ok the theme becomes the pending one of the controller's
// workspace and currentThemeProvider loads again.
ThemesResult applyThemeAction(ProviderContainer &container, const ApplyThemeRequest &request);

// The current theme could not be read from the server; carries the request's message.
class ThemesLoadException : public std::runtime_error {
 public:
  explicit ThemesLoadException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The pending theme of the active workspace when one was applied here since the program started; else
// "minimal" without a themes client; else the server's theme ("minimal" for a missing, empty or unknown
// id). Fails with ThemesLoadException when the request fails. Auto-disposed.
extern const FutureProvider<ThemeId> currentThemeProvider;

}  // namespace tavro
