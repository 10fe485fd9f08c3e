// A listener registration that ends when the object is destroyed (or `close` is called).
#pragma once

#include <memory>

namespace tavro {

namespace state_detail {
class NodeBase;
struct ListenerEntry;
struct GraphLife;
}  // namespace state_detail

class ProviderSubscription {
 public:
  ProviderSubscription() = default;
  ProviderSubscription(std::weak_ptr<state_detail::GraphLife> life, state_detail::NodeBase *node,
                       std::shared_ptr<state_detail::ListenerEntry> entry);
  ProviderSubscription(ProviderSubscription &&other) noexcept;
  ProviderSubscription &operator=(ProviderSubscription &&other) noexcept;
  ProviderSubscription(const ProviderSubscription &) = delete;
  ProviderSubscription &operator=(const ProviderSubscription &) = delete;
  ~ProviderSubscription();

  // Stops the listener at once (a notification already queued for it is not delivered). Safe to repeat,
  // and safe after the container is gone.
  void close();
  bool isActive() const;

 private:
  std::weak_ptr<state_detail::GraphLife> life_;
  state_detail::NodeBase *node_ = nullptr;
  std::shared_ptr<state_detail::ListenerEntry> entry_;
};

}  // namespace tavro
