#include "tests/sim/network/tcp4.h"

#include <algorithm>

#include "platform/owners.h"
#include "tests/sim/core/core.h"

namespace sim {
namespace {

// How often the driver's own timer moves its connections on, in units of 100 ns.
constexpr UINT64 kTickPeriod = 100'000;

void EFIAPI OnTick(EFI_EVENT, void* context);

void Complete(EFI_TCP4_COMPLETION_TOKEN& token, EFI_STATUS status) {
  token.Status = status;
  gBS->SignalEvent(token.Event);
}

}  // namespace

class Tcp4Service::Child {
 public:
  explicit Child(Tcp4Service& service) : service_(service) {
    tcp_.GetModeData = Method<&Child::GetModeData>::Call;
    tcp_.Configure = Method<&Child::Configure>::Call;
    tcp_.Routes = Method<&Child::Routes>::Call;
    tcp_.Connect = Method<&Child::Connect>::Call;
    tcp_.Accept = Method<&Child::Accept>::Call;
    tcp_.Transmit = Method<&Child::Transmit>::Call;
    tcp_.Receive = Method<&Child::Receive>::Call;
    tcp_.Close = Method<&Child::Close>::Call;
    tcp_.Cancel = Method<&Child::Cancel>::Call;
    tcp_.Poll = Method<&Child::Poll>::Call;
  }
  ~Child() {
    if (handle) UninstallProtocol(handle, tcp_.Interface());
  }

  EFI_STATUS Install(EFI_HANDLE* on) {
    const EFI_STATUS status = InstallProtocol(*on, tcp_.Interface());
    if (!EFI_ERROR(status)) handle = *on;
    return status;
  }

  // Moves the connection on by one step: what the far end said reaches the tokens waiting for it.
  void Process() {
    const RaisedTpl raised(TPL_CALLBACK);
    if (connect_ && service_.connect_result) {
      state_ = EFI_ERROR(*service_.connect_result) ? Tcp4StateClosed : Tcp4StateEstablished;
      Complete(*std::exchange(connect_, nullptr), *service_.connect_result);
    }
    while (service_.completes_transmits && !transmits_.empty()) {
      Complete(transmits_.front()->CompletionToken, EFI_SUCCESS);
      transmits_.pop_front();
    }
    if (!receives_.empty() && !incoming_.empty()) {
      EFI_TCP4_IO_TOKEN& token = *receives_.front();
      receives_.pop_front();
      Deliver(*token.Packet.RxData);
      Complete(token.CompletionToken, EFI_SUCCESS);
    }
    if (incoming_.empty() && (peer_finished_ || peer_reset_)) {
      for (EFI_TCP4_IO_TOKEN* token : std::exchange(receives_, {})) {
        Complete(token->CompletionToken, peer_reset_ ? EFI_CONNECTION_RESET : EFI_CONNECTION_FIN);
      }
    }
    if (close_ && service_.answers_close) {
      state_ = Tcp4StateClosed;
      Complete(std::exchange(close_, nullptr)->CompletionToken, EFI_SUCCESS);
    }
  }

  void Queue(Bytes chunk) { incoming_.push_back(ToBuffer(chunk)); }
  void PeerFinishes() { peer_finished_ = true; }
  void PeerResets() {
    peer_reset_ = true;
    incoming_.clear();
  }
  bool Established() const { return state_ == Tcp4StateEstablished; }
  size_t Pending() const { return (connect_ != nullptr) + (close_ != nullptr) + transmits_.size() + receives_.size(); }

  EFI_HANDLE handle = nullptr;

 private:
  EFI_STATUS GetModeData(EFI_TCP4_CONNECTION_STATE* state, EFI_TCP4_CONFIG_DATA* config, EFI_IP4_MODE_DATA*,
                         EFI_MANAGED_NETWORK_CONFIG_DATA*, EFI_SIMPLE_NETWORK_MODE*) {
    if (!configured_) return EFI_NOT_STARTED;
    if (state) *state = state_;
    if (config) *config = config_;
    return EFI_SUCCESS;
  }

  EFI_STATUS Configure(EFI_TCP4_CONFIG_DATA* config) {
    if (!config) {
      AbortAll();
      configured_ = false;
      state_ = Tcp4StateClosed;
      return EFI_SUCCESS;
    }
    if (configured_) return EFI_ACCESS_DENIED;
    service_.configuration = *config;
    service_.configuration->ControlOption = nullptr;
    service_.option.reset();
    if (config->ControlOption) service_.option = *config->ControlOption;
    if (EFI_ERROR(service_.configure_result)) return service_.configure_result;
    config_ = *config;
    configured_ = true;
    return EFI_SUCCESS;
  }

  EFI_STATUS Routes(BOOLEAN deleted, EFI_IPv4_ADDRESS* subnet, EFI_IPv4_ADDRESS* mask, EFI_IPv4_ADDRESS* gateway) {
    if (!configured_) return EFI_NOT_STARTED;
    if (!subnet || !mask || !gateway) return EFI_INVALID_PARAMETER;
    service_.routes.push_back({deleted != 0, *subnet, *mask, *gateway});
    return service_.routes_result;
  }

  EFI_STATUS Connect(EFI_TCP4_CONNECTION_TOKEN* token) {
    if (!token || !token->CompletionToken.Event) return EFI_INVALID_PARAMETER;
    if (!configured_) return EFI_NOT_STARTED;
    if (state_ != Tcp4StateClosed || connect_) return EFI_ACCESS_DENIED;
    state_ = Tcp4StateSynSent;
    connect_ = &token->CompletionToken;
    return EFI_SUCCESS;
  }

  EFI_STATUS Accept(EFI_TCP4_LISTEN_TOKEN*) { return EFI_UNSUPPORTED; }

  EFI_STATUS Transmit(EFI_TCP4_IO_TOKEN* token) {
    if (!token || !token->CompletionToken.Event || !token->Packet.TxData) return EFI_INVALID_PARAMETER;
    const EFI_TCP4_TRANSMIT_DATA& data = *token->Packet.TxData;
    if (data.FragmentCount == 0) return EFI_INVALID_PARAMETER;
    if (!configured_) return EFI_NOT_STARTED;
    if (state_ != Tcp4StateEstablished || peer_reset_) return EFI_NOT_STARTED;
    if (Queued(transmits_, token)) return EFI_ACCESS_DENIED;
    std::string bytes;
    for (UINT32 i = 0; i < data.FragmentCount; ++i) {
      const EFI_TCP4_FRAGMENT_DATA& fragment = data.FragmentTable[i];
      bytes.append(static_cast<const char*>(fragment.FragmentBuffer), fragment.FragmentLength);
    }
    if (bytes.size() != data.DataLength) return EFI_INVALID_PARAMETER;
    transmits_.push_back(token);
    service_.transmitted.push_back(bytes);
    if (service_.on_transmit) service_.on_transmit(bytes);
    return EFI_SUCCESS;
  }

  EFI_STATUS Receive(EFI_TCP4_IO_TOKEN* token) {
    if (!token || !token->CompletionToken.Event || !token->Packet.RxData) return EFI_INVALID_PARAMETER;
    const EFI_TCP4_RECEIVE_DATA& data = *token->Packet.RxData;
    if (data.FragmentCount == 0 || data.DataLength == 0) return EFI_INVALID_PARAMETER;
    if (!configured_ || state_ == Tcp4StateClosed || state_ == Tcp4StateSynSent) return EFI_NOT_STARTED;
    if (Queued(receives_, token)) return EFI_ACCESS_DENIED;
    if (incoming_.empty() && peer_reset_) return EFI_CONNECTION_RESET;
    if (incoming_.empty() && peer_finished_) return EFI_CONNECTION_FIN;
    receives_.push_back(token);
    return EFI_SUCCESS;
  }

  EFI_STATUS Close(EFI_TCP4_CLOSE_TOKEN* token) {
    if (!token || !token->CompletionToken.Event) return EFI_INVALID_PARAMETER;
    if (!configured_) return EFI_NOT_STARTED;
    if (close_) return EFI_ACCESS_DENIED;
    ++service_.closes;
    close_ = token;
    return EFI_SUCCESS;
  }

  EFI_STATUS Cancel(EFI_TCP4_COMPLETION_TOKEN* token) {
    ++service_.cancels;
    if (!configured_) return EFI_NOT_STARTED;
    const RaisedTpl raised(TPL_CALLBACK);
    if (!token) {
      AbortAll();
      return EFI_SUCCESS;
    }
    if (connect_ == token) {
      connect_ = nullptr;
      state_ = Tcp4StateClosed;
    } else if (close_ && &close_->CompletionToken == token) {
      close_ = nullptr;
    } else if (!Remove(transmits_, token) && !Remove(receives_, token)) {
      return EFI_NOT_FOUND;
    }
    Complete(*token, EFI_ABORTED);
    return EFI_SUCCESS;
  }

  EFI_STATUS Poll() {
    if (!configured_) return EFI_NOT_STARTED;
    Process();
    return EFI_SUCCESS;
  }

  static bool Queued(const std::deque<EFI_TCP4_IO_TOKEN*>& queue, const EFI_TCP4_IO_TOKEN* token) {
    return std::ranges::any_of(queue, [token](const EFI_TCP4_IO_TOKEN* queued) {
      return queued == token || queued->CompletionToken.Event == token->CompletionToken.Event;
    });
  }

  static bool Remove(std::deque<EFI_TCP4_IO_TOKEN*>& queue, const EFI_TCP4_COMPLETION_TOKEN* token) {
    return std::erase_if(queue, [token](EFI_TCP4_IO_TOKEN* queued) { return &queued->CompletionToken == token; });
  }

  // Fills the fragments from the first chunk; what does not fit stays for the next receive.
  void Deliver(EFI_TCP4_RECEIVE_DATA& data) {
    Buffer& chunk = incoming_.front();
    size_t taken = 0;
    for (UINT32 i = 0; i < data.FragmentCount; ++i) {
      EFI_TCP4_FRAGMENT_DATA& fragment = data.FragmentTable[i];
      const size_t size = std::min<size_t>(fragment.FragmentLength, chunk.size() - taken);
      std::copy_n(chunk.begin() + static_cast<ptrdiff_t>(taken), size, static_cast<uint8_t*>(fragment.FragmentBuffer));
      fragment.FragmentLength = static_cast<UINT32>(size);
      taken += size;
    }
    data.DataLength = static_cast<UINT32>(taken);
    chunk.erase(chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(taken));
    if (chunk.empty()) incoming_.pop_front();
  }

  void AbortAll() {
    if (connect_) Complete(*std::exchange(connect_, nullptr), EFI_ABORTED);
    if (close_) Complete(std::exchange(close_, nullptr)->CompletionToken, EFI_ABORTED);
    for (EFI_TCP4_IO_TOKEN* token : std::exchange(transmits_, {})) Complete(token->CompletionToken, EFI_ABORTED);
    for (EFI_TCP4_IO_TOKEN* token : std::exchange(receives_, {})) Complete(token->CompletionToken, EFI_ABORTED);
  }

  Tcp4Service& service_;
  Bound<EFI_TCP4_PROTOCOL, Child> tcp_{this};
  bool configured_ = false;
  EFI_TCP4_CONFIG_DATA config_{};
  EFI_TCP4_CONNECTION_STATE state_ = Tcp4StateClosed;
  EFI_TCP4_COMPLETION_TOKEN* connect_ = nullptr;
  EFI_TCP4_CLOSE_TOKEN* close_ = nullptr;
  std::deque<EFI_TCP4_IO_TOKEN*> transmits_;
  std::deque<EFI_TCP4_IO_TOKEN*> receives_;
  std::deque<Buffer> incoming_;
  bool peer_finished_ = false;
  bool peer_reset_ = false;
};

Tcp4Service::Tcp4Service(EFI_HANDLE device) : handle_(device) {
  binding_.CreateChild = Method<&Tcp4Service::CreateChild>::Call;
  binding_.DestroyChild = Method<&Tcp4Service::DestroyChild>::Call;
  InstallProtocol(handle_, binding_.Interface(), EFI_TCP4_PROTOCOL::kServiceBindingGuid);
  gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, OnTick, this, &timer_);
  gBS->SetTimer(timer_, TimerPeriodic, kTickPeriod);
}

Tcp4Service::~Tcp4Service() {
  gBS->CloseEvent(timer_);
  children_.clear();
  UninstallProtocol(handle_, binding_.Interface(), EFI_TCP4_PROTOCOL::kServiceBindingGuid);
}

EFI_STATUS Tcp4Service::CreateChild(EFI_HANDLE* child) {
  if (!child) return EFI_INVALID_PARAMETER;
  auto made = std::make_unique<Child>(*this);
  if (const EFI_STATUS status = made->Install(child); EFI_ERROR(status)) return status;
  children_.push_back(std::move(made));
  ++children_made;
  return EFI_SUCCESS;
}

EFI_STATUS Tcp4Service::DestroyChild(EFI_HANDLE child) {
  const auto found = std::ranges::find(children_, child, [](const auto& it) { return it->handle; });
  if (found == children_.end()) return EFI_UNSUPPORTED;
  // The real driver cannot take the protocol away from a user who still has it open.
  if (!ProtocolUsers(child, EFI_TCP4_PROTOCOL::kGuid).empty()) return EFI_ACCESS_DENIED;
  children_.erase(found);
  return EFI_SUCCESS;
}

namespace {
void EFIAPI OnTick(EFI_EVENT, void* context) { static_cast<Tcp4Service*>(context)->Tick(); }
}  // namespace

void Tcp4Service::Tick() {
  for (const auto& child : children_) child->Process();
}

Tcp4Service::Child* Tcp4Service::Newest() const {
  if (children_.empty()) Misuse("the far end of a TCP connection speaks before there is one");
  return children_.back().get();
}

void Tcp4Service::Send(Bytes chunk) { Newest()->Queue(chunk); }
void Tcp4Service::Finish() { Newest()->PeerFinishes(); }
void Tcp4Service::Reset() { Newest()->PeerResets(); }

bool Tcp4Service::Connected() const { return !children_.empty() && children_.back()->Established(); }

size_t Tcp4Service::PendingTokens() const {
  size_t pending = 0;
  for (const auto& child : children_) pending += child->Pending();
  return pending;
}

}  // namespace sim
