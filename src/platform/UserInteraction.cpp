#include "platform/UserInteraction.h"

#include <atomic>

#include "platform/HeadlessUserInteraction.h"

namespace platform {
namespace {

HeadlessUserInteraction& BuiltInDefault() {
  static HeadlessUserInteraction service;
  return service;
}

// The installed service, owned here; null means the built-in default.
std::unique_ptr<IUserInteraction>& InstalledService() {
  static std::unique_ptr<IUserInteraction> service;
  return service;
}

// Readers on calculation threads see either the old or the new service, never a torn pointer.
std::atomic<IUserInteraction*>& Current() {
  static std::atomic<IUserInteraction*> current{nullptr};
  return current;
}

}  // namespace

IUserInteraction& UI() {
  IUserInteraction* service = Current().load(std::memory_order_acquire);
  return service ? *service : BuiltInDefault();
}

std::unique_ptr<IUserInteraction> InstallUserInteraction(std::unique_ptr<IUserInteraction> service) {
  Current().store(service.get(), std::memory_order_release);
  std::unique_ptr<IUserInteraction> previous = std::move(InstalledService());
  InstalledService() = std::move(service);
  return previous;
}

ScopedUserInteraction::ScopedUserInteraction(std::unique_ptr<IUserInteraction> service)
    : previous_(InstallUserInteraction(std::move(service))) {}

ScopedUserInteraction::~ScopedUserInteraction() {
  InstallUserInteraction(std::move(previous_));
}

}  // namespace platform
