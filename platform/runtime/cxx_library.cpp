// The parts of libc++ that its headers expect to find in a compiled library.
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

_LIBCPP_BEGIN_NAMESPACE_STD

#define INSTANTIATE(...) template __VA_ARGS__;
_LIBCPP_STRING_V1_EXTERN_TEMPLATE_LIST(INSTANTIATE, char)
template string operator+(const char*, const string&);

// The sort calls its insertion step out of line too, for the same types.
#define INSTANTIATE_SORT(T)                                 \
  template void __sort<__less<T>&, T*>(T*, T*, __less<T>&); \
  template bool __insertion_sort_incomplete<__less<T>&, T*>(T*, T*, __less<T>&);
INSTANTIATE_SORT(unsigned char)
INSTANTIATE_SORT(short)
INSTANTIATE_SORT(unsigned short)
INSTANTIATE_SORT(int)
INSTANTIATE_SORT(unsigned)
INSTANTIATE_SORT(long)
INSTANTIATE_SORT(unsigned long)
INSTANTIATE_SORT(float)

// The bucket count of a hash table.
size_t __next_prime(size_t at_least) {
  const auto is_prime = [](size_t number) {
    for (size_t divisor = 2; divisor <= number / divisor; ++divisor) {
      if (number % divisor == 0) return false;
    }
    return true;
  };
  while (!is_prime(at_least)) ++at_least;
  return at_least;
}

__shared_count::~__shared_count() = default;
__shared_weak_count::~__shared_weak_count() = default;

// Both counts are kept as one less than the number of owners.
void __shared_weak_count::__release_weak() noexcept {
  if (__shared_weak_owners_-- == 0) __on_zero_shared_weak();
}

__shared_weak_count* __shared_weak_count::lock() noexcept {
  if (__shared_owners_ == -1) return nullptr;
  ++__shared_owners_;
  return this;
}

const void* __shared_weak_count::__get_deleter(const type_info&) const noexcept { return nullptr; }

_LIBCPP_END_NAMESPACE_STD
