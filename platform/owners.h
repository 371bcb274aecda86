// Small types that own what the firmware lends: pool buffers, events and a raised task priority.
#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "platform/bytes.h"
#include "platform/services.h"

struct PoolDeleter {
  void operator()(const void* buffer) const { gBS->FreePool(const_cast<void*>(buffer)); }
};

// A pool buffer that another driver handed to us, or that we will hand on with release().
template <typename T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

// A zeroed pool buffer of `size` bytes; null when the pool is exhausted.
template <typename T = uint8_t>
PoolPtr<T> AllocatePool(size_t size, EFI_MEMORY_TYPE type = EfiBootServicesData) {
  void* buffer = nullptr;
  if (EFI_ERROR(gBS->AllocatePool(type, size, &buffer))) return nullptr;
  std::memset(buffer, 0, size);
  return PoolPtr<T>(static_cast<T*>(buffer));
}

template <typename T = uint8_t>
PoolPtr<T> CopyToPool(Bytes bytes) {
  auto copy = AllocatePool<T>(bytes.size());
  if (copy) CopyBytes({reinterpret_cast<uint8_t*>(copy.get()), bytes.size()}, bytes);
  return copy;
}

// A terminated copy of `text` in the pool.
inline PoolPtr<CHAR16> CopyTextToPool(std::u16string_view text) {
  return CopyToPool<CHAR16>(ByteWriter().Utf16z(text).Finish());
}

// An event that is closed with its owner. Each Create closes the event held before.
class Event {
 public:
  Event() = default;
  Event(Event&& other) noexcept : event_(other.Release()) {}
  Event& operator=(Event&& other) noexcept {
    const EFI_EVENT event = other.Release();
    Close();
    event_ = event;
    return *this;
  }
  ~Event() { Close(); }

  EFI_STATUS Create(UINT32 type, EFI_TPL tpl = TPL_CALLBACK, EFI_EVENT_NOTIFY notify = nullptr,
                    void* context = nullptr) {
    Close();
    return gBS->CreateEvent(type, tpl, notify, context, &event_);
  }

  EFI_STATUS CreateInGroup(const EFI_GUID& group, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context = nullptr) {
    Close();
    return gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, tpl, notify, context, &group, &event_);
  }

  // Notifies at callback priority whenever `protocol` is installed. The registration is for NextNotifiedHandle.
  EFI_STATUS CreateProtocolNotify(const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify, void* context = nullptr,
                                  void** registration = nullptr) {
    void* unused = nullptr;
    EFI_STATUS status = Create(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context);
    if (!EFI_ERROR(status))
      status = gBS->RegisterProtocolNotify(&protocol, event_, registration ? registration : &unused);
    if (EFI_ERROR(status)) Close();
    return status;
  }

  EFI_STATUS SetTimer(EFI_TIMER_DELAY type, UINT64 ticks) const { return gBS->SetTimer(event_, type, ticks); }
  EFI_STATUS Signal() const { return gBS->SignalEvent(event_); }

  // Whether the event was signalled since the last look.
  bool Check() const { return gBS->CheckEvent(event_) == EFI_SUCCESS; }

  void Close() {
    if (event_) gBS->CloseEvent(Release());
  }

  EFI_EVENT Get() const { return event_; }
  EFI_EVENT Release() { return std::exchange(event_, nullptr); }
  explicit operator bool() const { return event_ != nullptr; }

 private:
  EFI_EVENT event_ = nullptr;
};

// Holds off notifications of priority `tpl` and below for the length of a scope.
class RaisedTpl {
 public:
  explicit RaisedTpl(EFI_TPL tpl) : previous_(gBS->RaiseTPL(tpl)) {}
  RaisedTpl(const RaisedTpl&) = delete;
  RaisedTpl& operator=(const RaisedTpl&) = delete;
  ~RaisedTpl() { gBS->RestoreTPL(previous_); }

 private:
  EFI_TPL previous_;
};

// Drops to application priority, the only one at which waiting is allowed, for the length of a scope.
class ApplicationTpl {
 public:
  ApplicationTpl() : previous_(gBS->RaiseTPL(TPL_HIGH_LEVEL)) { gBS->RestoreTPL(TPL_APPLICATION); }
  ApplicationTpl(const ApplicationTpl&) = delete;
  ApplicationTpl& operator=(const ApplicationTpl&) = delete;
  ~ApplicationTpl() { gBS->RaiseTPL(previous_); }

 private:
  EFI_TPL previous_;
};
