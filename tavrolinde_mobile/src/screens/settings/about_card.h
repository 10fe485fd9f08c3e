// What this program is and where it talks to: the About card of Settings (version, build, server and the
// update row) and the app card of the diagnostics page (version, platform, media waiting to upload and the
// platform's public status page).
#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

// "Windows", "Linux", "macOS", ... for the platform this build runs on; the same in both languages.
QString appPlatformName();

class AboutCard final : public QWidget {
  Q_OBJECT

 public:
  AboutCard(ProviderContainer &container, QWidget *parent = nullptr);

 private:
  void rebuild();

  ProviderContainer &container_;
  QVBoxLayout *column_;
};

class AppInfoCard final : public QWidget {
  Q_OBJECT

 public:
  AppInfoCard(ProviderContainer &container, bool bengali, QWidget *parent = nullptr);

  // The media waiting in both upload queues; 0 without them, and 0 (reported to the crash log) when a
  // count fails.
  qint64 queuedMediaCount() const;

 private:
  void rebuild();

  ProviderContainer &container_;
  bool bengali_;
  QVBoxLayout *column_;
};

}  // namespace tavro
