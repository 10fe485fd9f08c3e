// The SMS templates of the workspace ("/api/notification-templates"): for each kind of message the server's
// ready-made wording in English and Bengali, and the shop's own wording when it has switched that on.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavro {

struct SmsTemplate {
  QString templateKey;  // "due_reminder", "order_ready", "rx_ready", or another the server adds
  QStringList placeholders;
  QString defaultEn;
  QString defaultBn;
  std::optional<QString> bodyEn;
  std::optional<QString> bodyBn;
  bool enabled = false;     // the shop's own wording is switched on
  bool wired = false;       // the server already sends this template
  bool customized = false;  // the shop's wording is in use

  // Texts of another kind read as absent (empty for the key and the defaults); flags are true only when
  // exactly true; placeholders keep their text elements in order.
  static SmsTemplate fromJson(const Json &object);

  bool operator==(const SmsTemplate &) const = default;
};

// The list could not be read; carries the API client's message, or what was wrong with the answer.
class SmsTemplatesLoadException : public std::runtime_error {
 public:
  explicit SmsTemplatesLoadException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// None without an active workspace. An absent "templates" is an empty list; one that is not a list fails
// the provider. Auto-disposed; reloaded when the workspace changes and after every save.
extern const FutureProvider<std::optional<QList<SmsTemplate>>> smsTemplatesProvider;

class SmsTemplatesController {
 public:
  explicit SmsTemplatesController(ProviderContainerHandle container) : container_(std::move(container)) {}

  // PATCH of the template's wording, both bodies exactly as typed (empty ones too), and the switch. None
  // means saved (the list reloads); otherwise the English text to show.
  QCoro::Task<std::optional<QString>> save(QString templateKey, QString bodyBn, QString bodyEn, bool enabled);

 private:
  ProviderContainerHandle container_;
};

extern const Provider<std::shared_ptr<SmsTemplatesController>> smsTemplatesControllerProvider;

}  // namespace tavro
