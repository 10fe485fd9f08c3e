// The widgets behind sms_templates_screen.h (SmsTemplateCard, SmsTemplatesScreen), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/sms_templates_screen.h"

#include "tavrolinde_mobile/src/state/sms_templates.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class Router;
class BannerStrip;
class SettingsPageView;

namespace sms_templates_screen_detail {
class PreviewBubble;
class TemplateEditor;
}  // namespace sms_templates_screen_detail

// One message kind's card, named "sms-tpl-card-" + the template key. The page keeps it across list
// reloads and hands it the reloaded template, so typed texts, the switch and the saved values stay.
class SmsTemplateCard final : public QWidget {
  Q_OBJECT
 public:
  SmsTemplateCard(ProviderContainer &container, const SmsTemplate &start, bool bn, bool nonPharmacy, QWidget *parent = nullptr);

  // The reloaded template: its ready-made wording, "wired" flag and tokens; the card's own state stays.
  void setTemplate(const SmsTemplate &reloaded);
  const SmsTemplate &smsTemplate() const { return template_; }
  bool dirty() const;

 private:
  void onChanged();
  void insertToken(sms_templates_screen_detail::TemplateEditor *editor, const QString &token);
  QCoro::Task<void> save();

  ProviderContainer &container_;
  SmsTemplate template_;
  bool bn_;
  bool nonPharmacy_;
  bool enabled_;
  bool saving_ = false;
  QString baseBn_;
  QString baseEn_;
  bool baseEnabled_;
  bool customized_;
  QLabel *title_ = nullptr;
  QWidget *notActive_ = nullptr;
  QWidget *customisedBadge_ = nullptr;
  sms_templates_screen_detail::PreviewBubble *previewBn_ = nullptr;
  sms_templates_screen_detail::PreviewBubble *previewEn_ = nullptr;
  QCheckBox *switch_ = nullptr;
  QLabel *switchNote_ = nullptr;
  QWidget *editors_ = nullptr;
  sms_templates_screen_detail::TemplateEditor *editorBn_ = nullptr;
  sms_templates_screen_detail::TemplateEditor *editorEn_ = nullptr;
  QPushButton *save_ = nullptr;
  QLabel *saveLabel_ = nullptr;
  QLabel *saveIcon_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
};

class SmsTemplatesScreen final : public QWidget {
  Q_OBJECT
 public:
  SmsTemplatesScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

 private:
  void startWatching();
  void showTemplates(const QList<SmsTemplate> &templates);
  QList<SmsTemplate> shownTemplates() const;  // those of the last answer this shop's kind shows
  void fillCards();
  // The strip above the cards that says a reload failed (the cards stay as they were).
  void showReloadFailed(bool failed);

  ProviderContainer &container_;
  SettingsPageView *view_ = nullptr;
  QPointer<QWidget> list_;
  QPointer<BannerStrip> reloadBanner_;
  QPushButton *reloadRetry_ = nullptr;
  bool reloadFailed_ = false;
  QList<SmsTemplate> shown_;
  bool watching_ = false;
  bool bn_ = false;
};

}  // namespace tavro
