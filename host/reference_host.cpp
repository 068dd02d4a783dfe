/*
 * Serves the calls a module makes through its context and logs them. The constructor wires the
 * tables together: the contexts hold addresses of the host's own members, and the static entry
 * routines sit in numbered slots. An allocator or locale entry finds its object again through the
 * owner pointer stored behind those slots, while the fatal-error entry, which is handed no object,
 * goes through a process-wide pointer. Logs and locale tables are guarded by mutexes and counters
 * are atomic. The context must not be used after the host is gone.
 */
#include "host/reference_host.hpp"

#include <cstdlib>
#include <cstring>

namespace qorvelin::host {

namespace {
constexpr std::size_t call_log_limit = 1024;  // keeps a long run's books bounded
constexpr std::int32_t first_kind_default = 4;
// A vector routine learns only its arguments and numbers, so the fatal-error
// recorder writes to the newest reference host of the process.
std::atomic<reference_host*> fatal_error_host{nullptr};
// Without books the pool serves blocks of up to 16 bytes from a per-thread
// cache: the format path borrows two tiny blocks for every value, and a heap
// round trip for each would cost more than the formatting itself.
constexpr std::uint64_t cached_block_size = 16;
// A free list threaded through the free blocks themselves, so it needs no memory of its own; a
// block must therefore have room for a pointer, which 16 bytes give. Being per thread it needs no
// lock, and a block released on another thread simply joins that thread's list.
struct block_cache {
  void* head = nullptr;  // each free block holds the next one's address
  void* take() {
    void* block = head;
    if (block == nullptr) return std::malloc(cached_block_size);
    std::memcpy(&head, block, sizeof head);
    return block;
  }
  void give(void* block) {
    std::memcpy(block, &head, sizeof head);
    head = block;
  }
  ~block_cache() {
    while (head != nullptr) std::free(take());
  }
};
thread_local block_cache cache;
}  // namespace

// --- counting_allocator -----------------------------------------------------

counting_allocator::counting_allocator(bool releasable)
    : slots_{reinterpret_cast<void*>(&allocate_entry), reinterpret_cast<void*>(&release_entry),
             this},
      releasable_(releasable) {}

// Frees the blocks that were never given back along with the kept descriptors. Blocks served from
// the per-thread cache are in neither container and are freed when their thread ends.
counting_allocator::~counting_allocator() {
  for (const auto& [block, size] : live_) std::free(block);
  for (void* block : kept_) std::free(block);
}

counting_allocator& counting_allocator::owner_of(void* object) {
  return *static_cast<slots*>(object)->owner;
}

void counting_allocator::fail_requests(std::uint64_t mask) {
  fail_base_.store(requests_.load());
  fail_mask_.store(mask);
}

// Takes the next request number and looks up its mask bit. After fail_requests(5) at 7 requests,
// request 8 has since 1 and fails by bit 0, request 9 passes, and request 10 has since 3 and fails
// by bit 2. The range test comes before the shift because shifting a 64-bit value by 64 or more is
// undefined.
bool counting_allocator::next_request_fails() {
  const std::uint64_t mask = fail_mask_.load(std::memory_order_relaxed);
  const std::uint64_t number = requests_.fetch_add(1) + 1;
  if (mask == 0) return false;
  const std::uint64_t since = number - fail_base_.load();  // 1-based, from fail_requests
  const bool fail = since >= 1 && since <= 64 && ((mask >> (since - 1)) & 1) != 0;
  if (fail) failures_.fetch_add(1);
  return fail;
}

void* counting_allocator::allocate_entry(void* object, std::uint64_t size, std::uint32_t flags) {
  counting_allocator& self = owner_of(object);
  if (!self.books_ && self.releasable_) {
    // Without books the counter moves only while failures are scheduled; fail_base_ was taken from
    // the same counter, so the numbering from fail_requests still holds.
    if (self.fail_mask_.load(std::memory_order_relaxed) != 0 && self.next_request_fails()) {
      return nullptr;
    }
    if (size > cached_block_size) return nullptr;  // a bookless pool serves small blocks only
    return cache.take();
  }
  return self.allocate_with_books(size, flags);
}

void* counting_allocator::allocate_with_books(std::uint64_t size, std::uint32_t flags) {
  void* block = nullptr;
  if (!next_request_fails()) {
    // malloc(0) may return null, which would look like a failure, so an empty request gets one
    // byte; the fill writes nothing for it.
    block = std::malloc(size == 0 ? 1 : size);
    if (block != nullptr) std::memset(block, fresh_block_byte, size);
  }
  std::lock_guard lock(mutex_);
  if (allocations_.size() < call_log_limit) allocations_.push_back({size, flags});
  if (block == nullptr) return nullptr;
  if (releasable_) {
    live_.emplace(block, size);
    outstanding_.fetch_add(1);
  } else {
    kept_.push_back(block);
  }
  return block;
}

std::int64_t counting_allocator::release_entry(void* object, void* block, std::int32_t first,
                                               std::int32_t second) {
  counting_allocator& self = owner_of(object);
  if (!self.books_) {
    cache.give(block);
    return 0;
  }
  return self.release_with_books(block, first, second);
}

std::int64_t counting_allocator::release_with_books(void* block, std::int32_t first,
                                                    std::int32_t second) {
  {
    std::lock_guard lock(mutex_);
    // In a non-releasable allocator each release counts as foreign: the answer is -1 and the block
    // stays in kept_ until the destructor.
    const auto live = releasable_ ? live_.find(block) : live_.end();
    if (releases_.size() < call_log_limit) {
      release_request& r = releases_.emplace_back(release_request{block, first, second, {}});
      if (live != live_.end()) {
        const auto* const bytes = static_cast<const std::uint8_t*>(block);
        r.bytes.assign(bytes, bytes + live->second);
      }
    }
    if (live == live_.end()) {
      foreign_releases_.fetch_add(1);
      return -1;
    }
    // Struck off the books before the memory is freed: otherwise malloc could give another thread
    // the same address, and its emplace would meet the old entry and add nothing.
    live_.erase(live);
  }
  outstanding_.fetch_sub(1);
  std::free(block);
  return 0;
}

std::vector<allocation_request> counting_allocator::allocations() const {
  std::lock_guard lock(mutex_);
  return allocations_;
}

std::vector<release_request> counting_allocator::releases() const {
  std::lock_guard lock(mutex_);
  return releases_;
}

void counting_allocator::clear_books() {
  std::lock_guard lock(mutex_);
  allocations_.clear();
  releases_.clear();
}

// --- reference_host ---------------------------------------------------------

reference_host::reference_host() {
  // Each vector is the address of eight routine slots inside this object; slots that are not set
  // below stay null.
  for (std::size_t v = 0; v < vector_count; ++v) vectors_[v] = vector_routines_[v].data();
  vector_routines_[39][4] = reinterpret_cast<const void*>(&fatal_error_entry);
  locale_service_.slots[112] = reinterpret_cast<void*>(&find_locale_entry);
  locale_service_.slots[75] = reinterpret_cast<void*>(&locale_encodings_entry);
  locale_service_.owner = this;
  national_language_.locale_service = &locale_service_;

  for (host_context_block* block : {&context_, &second_context_}) {
    block->routine_vectors = vectors_.data();
    block->in_use_flags = flags_.data();
    block->descriptor_allocator = descriptors_.object();
    block->encoding_settings = &encoding_settings_;
    block->identifier_settings = &identifier_settings_;
    block->national_language = &national_language_;
  }
  context_.memory_pool = pool_.object();
  second_context_.memory_pool = second_pool_.object();
  context_.second_context = &second_context_;

  // A host whose current encoding is marked as able to show Hebrew, and whose
  // "he" locale lists the Hebrew code page.
  set_encoding_number(20);
  set_encoding_identifier(hebrew_encoding_identifier);
  set_locales({{"he", first_kind_default, hebrew_locale}});
  set_locale_encodings(hebrew_locale, {hebrew_encoding_identifier}, {});
  // Done last, when the host is complete, because from here on the recorder may write to it.
  previous_fatal_error_host_ = fatal_error_host.exchange(this);
}

reference_host::~reference_host() {
  // Puts the earlier host back only if this one is still the newest. Whether that earlier host
  // still lives is not checked, so nested hosts must go in reverse order of their creation.
  reference_host* self = this;
  fatal_error_host.compare_exchange_strong(self, previous_fatal_error_host_);
}

void reference_host::set_encoding_number(std::optional<std::int32_t> number) {
  encoding_record_.encoding_number = number.value_or(0);
  encoding_settings_.current_encoding = number ? &encoding_record_ : nullptr;
}

void reference_host::set_encoding_identifier(std::int32_t identifier) {
  identifier_settings_.encoding_identifier = identifier;
}

void reference_host::set_locales(std::vector<locale_entry> table) {
  std::lock_guard lock(mutex_);
  locales_ = std::move(table);
}

void reference_host::set_locale_encodings(std::int32_t locale, std::vector<std::int32_t> first,
                                          std::vector<std::int32_t> second) {
  std::lock_guard lock(mutex_);
  std::erase_if(lists_, [&](const locale_lists& l) { return l.locale == locale; });
  lists_.push_back({locale, std::move(first), std::move(second), {}});
  // The blocks are filled once the vectors have settled in lists_, so that their pointers name the
  // stored data. A record handed out earlier by locale_encodings_entry must not be used after this
  // call.
  for (locale_lists& l : lists_) {
    l.block = {};
    l.block.first = l.first.data();
    l.block.first_count = static_cast<std::int32_t>(l.first.size());
    l.block.second = l.second.data();
    l.block.second_count = static_cast<std::int32_t>(l.second.size());
  }
}

std::vector<find_locale_call> reference_host::find_locale_calls() const {
  std::lock_guard lock(mutex_);
  return find_calls_;
}

void reference_host::clear_locale_calls() {
  std::lock_guard lock(mutex_);
  find_calls_.clear();
  encodings_calls_.store(0);
}

std::vector<reference_host::fatal_error> reference_host::fatal_errors() const {
  std::lock_guard lock(mutex_);
  return fatal_errors_;
}

std::uint8_t reference_host::in_use_flag(std::size_t vector) const {
  return std::atomic_ref<const std::uint8_t>(flags_[vector]).load();
}

std::uint64_t reference_host::fatal_error_entry(std::uint64_t code, std::uint64_t detail,
                                                std::uint64_t, std::uint64_t, std::int32_t vector,
                                                std::int32_t routine) {
  reference_host* const host = fatal_error_host.load();
  if (host != nullptr) {
    std::lock_guard lock(host->mutex_);
    host->fatal_errors_.push_back({code, detail, vector, routine});
  }
  return 0;
}

std::int32_t reference_host::find_locale_entry(void* service, const char* name, std::int32_t length,
                                               std::int32_t kind) {
  reference_host& self = *static_cast<locale_service_object*>(service)->owner;
  // The name need not end in a zero, as just length characters are read; a negative length gives
  // an empty name but is logged as it came. With the default table, "he" with length 2 and kind 4
  // gives 37, and with another kind -1.
  const std::string wanted(name, static_cast<std::size_t>(length < 0 ? 0 : length));
  std::lock_guard lock(self.mutex_);
  if (self.find_calls_.size() < call_log_limit) self.find_calls_.push_back({wanted, length, kind});
  for (const locale_entry& entry : self.locales_) {
    if (entry.name == wanted && entry.kind == kind) return entry.locale;
  }
  return -1;
}

std::int32_t reference_host::locale_encodings_entry(void* service, std::int32_t locale,
                                                    void** record) {
  reference_host& self = *static_cast<locale_service_object*>(service)->owner;
  self.encodings_calls_.fetch_add(1);
  // A scheduled failure answers 1 and an unknown locale 2; both leave *record untouched, and both
  // have already been counted as calls.
  if (self.encodings_fail_.load()) return 1;
  std::lock_guard lock(self.mutex_);
  for (locale_lists& l : self.lists_) {
    if (l.locale == locale) {
      *record = &l.block;
      return 0;
    }
  }
  return 2;
}

}  // namespace qorvelin::host
