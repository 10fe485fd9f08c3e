// The widgets behind about_card.h (AboutCard, AppInfoCard), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/about_card.h"

#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace tavro {

class ProviderContainer;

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
