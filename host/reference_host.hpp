#pragma once
// A host for the module, built from what the module expects of one: a
// host_context laid out exactly as the module reads it, with a memory pool and
// a descriptor allocator that keep books, the current-encoding settings, a
// locale service answering from a table, the routine vectors with their in-use
// flags, and a recorder for fatal errors. Safe to call from several threads.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "calendar/record_layout.hpp"

namespace qorvelin::host {

// host_context as this host lays it out.
struct host_context_block {
  const void* const* routine_vectors;  // 0
  std::uint8_t* in_use_flags;          // 8
  std::uint8_t reserved_16[24];
  void* memory_pool;  // 40
  std::uint8_t reserved_48[32];
  void* descriptor_allocator;  // 80
  std::uint8_t reserved_88[16];
  const void* encoding_settings;  // 104
  std::uint8_t reserved_112[152];
  const void* identifier_settings;  // 264
  std::uint8_t reserved_272[384];
  const void* national_language;  // 656
  std::uint8_t reserved_664[96];
  std::uint64_t indicator;                   // 760
  const host_context_block* second_context;  // 768, used while the indicator is set
};
QORVELIN_RECORD_SIZE(host_context_block, 776);
QORVELIN_FIELD_AT(host_context_block, in_use_flags, 8);
QORVELIN_FIELD_AT(host_context_block, memory_pool, 40);
QORVELIN_FIELD_AT(host_context_block, descriptor_allocator, 80);
QORVELIN_FIELD_AT(host_context_block, encoding_settings, 104);
QORVELIN_FIELD_AT(host_context_block, identifier_settings, 264);
QORVELIN_FIELD_AT(host_context_block, national_language, 656);
QORVELIN_FIELD_AT(host_context_block, indicator, 760);
QORVELIN_FIELD_AT(host_context_block, second_context, 768);

struct encoding_settings_block {
  std::uint8_t reserved_0[24];
  const void* current_encoding;  // 24: encoding record or null
};
QORVELIN_RECORD_SIZE(encoding_settings_block, 32);

struct encoding_record_block {
  std::uint8_t reserved_0[76];
  std::int32_t encoding_number;  // 76
};
QORVELIN_RECORD_SIZE(encoding_record_block, 80);

struct identifier_settings_block {
  std::uint8_t reserved_0[1156];
  std::int32_t encoding_identifier;  // 1156
};
QORVELIN_RECORD_SIZE(identifier_settings_block, 1160);

struct national_language_block {
  std::uint8_t reserved_0[216];
  void* locale_service;  // 216
};
QORVELIN_RECORD_SIZE(national_language_block, 224);

// What locale_encodings hands back.
struct encoding_lists_block {
  std::uint8_t reserved_0[8];
  const std::int32_t* first;  // 8
  std::int32_t first_count;   // 16
  std::uint8_t reserved_20[4];
  const std::int32_t* second;  // 24
  std::int32_t second_count;   // 32
  std::uint8_t reserved_36[4];
};
QORVELIN_RECORD_SIZE(encoding_lists_block, 40);
QORVELIN_FIELD_AT(encoding_lists_block, second, 24);
QORVELIN_FIELD_AT(encoding_lists_block, second_count, 32);

inline constexpr std::uint8_t fresh_block_byte = 0xCD;  // what a new block holds

struct allocation_request {
  std::uint64_t size;
  std::uint32_t flags;
};

struct release_request {
  const void* block;
  std::int32_t first;
  std::int32_t second;
  std::vector<std::uint8_t> bytes;  // the block's bytes as it came back; empty for a foreign one
};

// A host allocator object: its routines in slots 0 (allocate) and 1
// (release), then its books. Blocks are real heap blocks of exactly the size
// asked for, filled with fresh_block_byte.
class counting_allocator {
 public:
  explicit counting_allocator(bool releasable);
  ~counting_allocator();
  counting_allocator(const counting_allocator&) = delete;
  counting_allocator& operator=(const counting_allocator&) = delete;

  void* object() { return &slots_; }

  // Fail the requests whose 1-based numbers, counted from now, are set in
  // `mask` (bit 0: the next request). fail_nth(n) fails the n-th alone.
  void fail_requests(std::uint64_t mask);
  void fail_nth(unsigned n) { fail_requests(n == 0 ? 0 : std::uint64_t{1} << (n - 1)); }
  // Books per request and per block cost a lock; benchmarks and the
  // command-line program turn them off before the first request. Without
  // books nothing is counted, only blocks of up to 16 bytes are served (from a
  // per-thread cache, not filled), and scheduled failures still happen.
  void keep_books(bool on) { books_ = on; }

  std::int64_t outstanding() const { return outstanding_.load(); }
  std::uint64_t requests() const { return requests_.load(); }
  std::uint64_t failures() const { return failures_.load(); }
  std::vector<allocation_request> allocations() const;
  // Each release in order, with a copy of the block's bytes as they were.
  std::vector<release_request> releases() const;
  // Releases of blocks this allocator did not hand out, or handed out already.
  std::uint64_t foreign_releases() const { return foreign_releases_.load(); }
  void clear_books();

 private:
  static void* allocate_entry(void* object, std::uint64_t size, std::uint32_t flags);
  static std::int64_t release_entry(void* object, void* block, std::int32_t, std::int32_t);
  static counting_allocator& owner_of(void* object);
  bool next_request_fails();
  // Out of line, so that the bookless paths stay small.
  [[gnu::noinline]] void* allocate_with_books(std::uint64_t size, std::uint32_t flags);
  [[gnu::noinline]] std::int64_t release_with_books(void* block, std::int32_t first,
                                                    std::int32_t second);

  struct slots {
    void* allocate;
    void* release;
    counting_allocator* owner;
  } slots_;
  bool releasable_;
  bool books_ = true;
  std::atomic<std::uint64_t> requests_{0};
  std::atomic<std::uint64_t> failures_{0};
  std::atomic<std::uint64_t> fail_mask_{0};
  std::atomic<std::uint64_t> fail_base_{0};
  std::atomic<std::int64_t> outstanding_{0};
  std::atomic<std::uint64_t> foreign_releases_{0};
  mutable std::mutex mutex_;
  std::vector<allocation_request> allocations_;
  std::vector<release_request> releases_;
  std::unordered_map<void*, std::uint64_t> live_;  // block -> size
  std::vector<void*> kept_;                        // descriptors stay the host's until it goes
};

struct locale_entry {
  std::string name;
  std::int32_t kind;
  std::int32_t locale;
};

struct find_locale_call {
  std::string name;
  std::int32_t length;
  std::int32_t kind;
};

class reference_host {
 public:
  static constexpr std::int32_t hebrew_encoding_identifier = 1255;
  static constexpr std::int32_t hebrew_locale = 37;

  reference_host();
  ~reference_host();
  reference_host(const reference_host&) = delete;
  reference_host& operator=(const reference_host&) = delete;

  // The context to hand to mcn_main.
  const void* context() const { return &context_; }

  counting_allocator& pool() { return pool_; }
  counting_allocator& descriptors() { return descriptors_; }
  // The pool of the second context, used while the indicator is set.
  counting_allocator& second_pool() { return second_pool_; }
  void set_indicator(std::uint64_t value) { context_.indicator = value; }

  // Encoding: a record with this number, or none at all.
  void set_encoding_number(std::optional<std::int32_t> number);
  void set_encoding_identifier(std::int32_t identifier);
  // Locale table (name, kind) -> identifier; by default "he" answers kind 4.
  void set_locales(std::vector<locale_entry> table);
  // Encoding lists of a locale; locales not listed fail.
  void set_locale_encodings(std::int32_t locale, std::vector<std::int32_t> first,
                            std::vector<std::int32_t> second);
  void fail_locale_encodings(bool fail) { encodings_fail_ = fail; }

  std::vector<find_locale_call> find_locale_calls() const;
  std::uint64_t locale_encodings_calls() const { return encodings_calls_.load(); }
  void clear_locale_calls();

  struct fatal_error {
    std::uint64_t code, detail;
    std::int32_t vector, routine;
  };
  std::vector<fatal_error> fatal_errors() const;
  std::uint8_t in_use_flag(std::size_t vector) const;

  static constexpr std::size_t vector_count = 40;

 private:
  static std::uint64_t fatal_error_entry(std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t,
                                         std::int32_t, std::int32_t);
  static std::int32_t find_locale_entry(void* service, const char* name, std::int32_t length,
                                        std::int32_t kind);
  static std::int32_t locale_encodings_entry(void* service, std::int32_t locale, void** record);

  struct locale_service_object {
    std::array<void*, 113> slots{};
    reference_host* owner = nullptr;
  };
  struct locale_lists {
    std::int32_t locale;
    std::vector<std::int32_t> first, second;
    encoding_lists_block block;
  };

  host_context_block context_{};
  host_context_block second_context_{};
  std::array<std::array<const void*, 8>, vector_count> vector_routines_{};
  std::array<const void*, vector_count> vectors_{};
  std::array<std::uint8_t, vector_count> flags_{};
  counting_allocator pool_{true};
  counting_allocator second_pool_{true};
  counting_allocator descriptors_{false};
  encoding_settings_block encoding_settings_{};
  encoding_record_block encoding_record_{};
  identifier_settings_block identifier_settings_{};
  national_language_block national_language_{};
  locale_service_object locale_service_{};

  mutable std::mutex mutex_;
  std::vector<locale_entry> locales_;
  std::vector<locale_lists> lists_;
  std::vector<find_locale_call> find_calls_;
  std::vector<fatal_error> fatal_errors_;
  reference_host* previous_fatal_error_host_ = nullptr;
  std::atomic<bool> encodings_fail_{false};
  std::atomic<std::uint64_t> encodings_calls_{0};
};

}  // namespace qorvelin::host
