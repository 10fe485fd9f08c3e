#include "platform/push_service.h"

namespace tavro {

QCoro::Task<PushAvailability> PushServiceUnsupported::initialize() { co_return PushAvailability::unsupportedPlatform; }
QCoro::Task<PushPermission> PushServiceUnsupported::currentPermission() { co_return PushPermission::notApplicable; }
QCoro::Task<PushPermission> PushServiceUnsupported::requestPermission() { co_return PushPermission::notApplicable; }
QCoro::Task<std::optional<QString>> PushServiceUnsupported::token() { co_return std::nullopt; }
QCoro::Task<void> PushServiceUnsupported::deleteToken() { co_return; }

}  // namespace tavro
