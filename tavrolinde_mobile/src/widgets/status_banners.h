// The strips the home shell stacks under its top bar, above every page: the install notice, sync trouble
// (refused sync credentials or failed outbox rows) and a platform incident from the public status page.
// Each takes no space while it has nothing to say.
#pragma once

#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/color_token.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace tavro {

class LineCappedLabel;
class Router;

// A full-width strip on `background` with an icon and up to two lines of text in `foreground`, then any
// trailing controls; a tap anywhere runs `onTap` when one is set.
class BannerStrip final : public QWidget {
  Q_OBJECT

 public:
  BannerStrip(const QString &key, ColorToken background, ColorToken foreground, QWidget *parent = nullptr);

  void setContent(const QString &icon, const QString &text);
  // A banner a tap opens is a button to a screen reader, named by its text.
  void setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    if (onTap_ && !announcedAsButton(this)) {
      announceAsButton(this, [this] {
        if (onTap_) onTap_();
      });
    }
  }
  void addTrailing(QWidget *widget);
  QString text() const;
  ColorToken background() const { return background_; }

  // A 44 by 44 close button with a cross, tooltip "Dismiss".
  QWidget *makeCloseButton(const QString &key, std::function<void()> onClose);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  ColorToken background_;
  ColorToken foreground_;
  std::function<void()> onTap_;
  QHBoxLayout *row_;
  QLabel *icon_;
  LineCappedLabel *text_;
};

class InstallNoticeBanner final : public QWidget {
 public:
  InstallNoticeBanner(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  ProviderContainer &container_;
};

// "Sync needs sign-in", or how many changes failed; a tap opens the diagnostics page.
QString syncHealthBannerText(bool authBroken, qint64 failedCount, bool bengali);

class SyncHealthBanner final : public QWidget {
 public:
  SyncHealthBanner(ProviderContainer &container, Router &router, QWidget *parent = nullptr);

 private:
  void refresh();
  ProviderContainer &container_;
  QPointer<Router> router_;
};

// The key a dismissal is kept under: the overall state and the UTC hour of the check ("down:2025-03-05T14").
QString platformStatusDismissKey(const PlatformStatus &status);
// Whether a status shows: degraded or down, checked at most 20 minutes before `nowUtc`, not dismissed.
bool platformStatusShows(const std::optional<PlatformStatus> &status, const QDateTime &nowUtc,
                         const std::optional<QString> &dismissedKey);

// The dismissal key of the status the user closed; kept for the run, never stored.
extern const StateProvider<std::optional<QString>> platformStatusBannerDismissedStateProvider;
extern const Provider<bool> platformStatusBannerVisibleProvider;

class PlatformStatusBanner final : public QWidget {
 public:
  PlatformStatusBanner(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void refresh();
  void refetchWhenStale();
  ProviderContainer &container_;
  bool refreshScheduled_ = false;
};

}  // namespace tavro
