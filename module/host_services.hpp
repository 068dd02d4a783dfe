#pragma once
// The host as the module sees it.
//
// The host lends the module everything: memory, the answer to "can the current
// encoding show Hebrew?", and a way to report a fatal error. All of it is
// reached from the host_context that mcn_main receives and keeps.
//
// host_context, as read (every entry a pointer unless said otherwise):
//     0  routine-vector table: vector v at 8*v, its routine i at 8*i
//     8  in-use flags, one byte per vector
//    40  memory_pool                (scratch blocks, given back in the same call)
//    80  descriptor_allocator       (descriptors, which then belong to the host)
//   104  encoding settings: at 24 the current encoding record or null;
//        the record's 32-bit encoding number is at 76
//   264  encoding identifier settings: 32-bit current encoding identifier at 1156
//   656  national-language object, read once by mcn_main; locale_service at 216
//   760  64-bit indicator
//   768  second host context: consulted only while the indicator is non-zero,
//        when the memory_pool is the one at offset 40 of that context. This is
//        how a host that runs the module on behalf of another session lends
//        that session's pool.
//
// Host objects hold their own routine pointers: slot k at byte 8*k, and every
// routine takes its object first.
//   memory_pool           slot 0 allocate(pool, size, flags) -> block or null
//                         slot 1 release(pool, block, 0, 4)  (result ignored)
//   descriptor_allocator  slot 0 allocate(allocator, size, flags) -> block or null
//   locale_service        slot 112 find_locale(service, name, length, kind)
//                                  -> locale identifier or -1
//                         slot 75  locale_encodings(service, locale, &record) -> 0
//                                  on success; the record holds two lists of
//                                  32-bit encoding identifiers: pointer at 8 with
//                                  32-bit count at 16, pointer at 24 with count at 32
// Every request for memory carries the flag word 0x2006.
//
// Numbered routine vectors are called through host_call_stub, which first sets
// the vector's in-use flag. A vector routine receives the caller's four
// arguments unchanged, followed by its vector and routine numbers.
//
// Every read of a host object goes through the accessors below; no call site
// computes an offset of its own.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qorvelin::module {

namespace host_offset {
inline constexpr std::size_t routine_vectors = 0;
inline constexpr std::size_t in_use_flags = 8;
inline constexpr std::size_t memory_pool = 40;
inline constexpr std::size_t descriptor_allocator = 80;
inline constexpr std::size_t encoding_settings = 104;
inline constexpr std::size_t identifier_settings = 264;
inline constexpr std::size_t national_language = 656;
inline constexpr std::size_t indicator = 760;
inline constexpr std::size_t second_context = 768;

inline constexpr std::size_t current_encoding_record = 24;  // in the encoding settings
inline constexpr std::size_t encoding_number = 76;          // in the encoding record
inline constexpr std::size_t encoding_identifier = 1156;    // in the identifier settings
inline constexpr std::size_t locale_service = 216;          // in the national-language object

inline constexpr std::size_t first_list = 8;  // in a locale_encodings record
inline constexpr std::size_t first_count = 16;
inline constexpr std::size_t second_list = 24;
inline constexpr std::size_t second_count = 32;
}  // namespace host_offset

namespace host_slot {
inline constexpr int allocate = 0;
inline constexpr int release = 1;
inline constexpr int find_locale = 112;
inline constexpr int locale_encodings = 75;
}  // namespace host_slot

inline constexpr std::uint32_t host_memory_flags = 0x2006;
inline constexpr int fatal_error_vector = 39;
inline constexpr int fatal_error_routine = 4;
inline constexpr std::uint64_t descriptor_failure_code = 1016;

// The host's routine types.
using allocate_routine = void* (*)(void* object, std::uint64_t size, std::uint32_t flags);
using release_routine = std::int64_t (*)(void* pool, void* block, std::int32_t, std::int32_t);
using find_locale_routine = std::int32_t (*)(void* service, const char* name, std::int32_t length,
                                             std::int32_t kind);
using locale_encodings_routine = std::int32_t (*)(void* service, std::int32_t locale,
                                                  void** record);
using vector_routine = std::uint64_t (*)(std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t,
                                         std::int32_t vector, std::int32_t routine);

// --- module-wide state, written by mcn_main only ---------------------------
struct module_state {
  const void* host_context;
  const void* national_language;
};
extern module_state state;

// Raw reads and writes of host memory, unaligned-safe.
template <class value_type>
inline value_type host_load(const void* base, std::size_t offset) {
  value_type value;
  __builtin_memcpy(&value, static_cast<const unsigned char*>(base) + offset, sizeof value);
  return value;
}
template <class value_type>
inline void host_store(void* base, std::size_t offset, value_type value) {
  __builtin_memcpy(static_cast<unsigned char*>(base) + offset, &value, sizeof value);
}

template <class routine_type>
inline routine_type object_slot(const void* object, int slot) {
  return host_load<routine_type>(object, 8 * static_cast<std::size_t>(slot));
}

// --- host_context accessors ------------------------------------------------
inline void* context_pointer(const void* context, std::size_t offset) {
  return host_load<void*>(context, offset);
}
inline void* const* routine_vectors(const void* context) {
  return static_cast<void* const*>(context_pointer(context, host_offset::routine_vectors));
}
inline unsigned char* in_use_flags(const void* context) {
  return static_cast<unsigned char*>(context_pointer(context, host_offset::in_use_flags));
}
inline std::uint64_t host_indicator(const void* context) {
  return host_load<std::uint64_t>(context, host_offset::indicator);
}
inline void* memory_pool(const void* context) {
  const void* owner = context;
  if (host_indicator(context) != 0) owner = context_pointer(context, host_offset::second_context);
  return context_pointer(owner, host_offset::memory_pool);
}
inline void* descriptor_allocator(const void* context) {
  return context_pointer(context, host_offset::descriptor_allocator);
}
inline const void* current_encoding_record(const void* context) {
  return host_load<const void*>(context_pointer(context, host_offset::encoding_settings),
                                host_offset::current_encoding_record);
}
inline std::int32_t encoding_number(const void* encoding_record) {
  return host_load<std::int32_t>(encoding_record, host_offset::encoding_number);
}
inline std::int32_t current_encoding_identifier(const void* context) {
  return host_load<std::int32_t>(context_pointer(context, host_offset::identifier_settings),
                                 host_offset::encoding_identifier);
}
inline const void* national_language_object(const void* context) {
  return context_pointer(context, host_offset::national_language);
}
inline void* locale_service(const void* national_language) {
  return host_load<void*>(national_language, host_offset::locale_service);
}

// --- the calls the module makes --------------------------------------------

// Sets the in-use flag of `vector`, then calls its routine `routine`.
inline std::uint64_t host_call_stub(int vector, int routine, std::uint64_t a0 = 0,
                                    std::uint64_t a1 = 0, std::uint64_t a2 = 0,
                                    std::uint64_t a3 = 0) {
  const void* const context = state.host_context;
  // Several threads may report at once; the flag is only ever set to 1.
  std::atomic_ref<unsigned char>(in_use_flags(context)[vector]).store(1, std::memory_order_relaxed);
  void* const* const routines = static_cast<void* const*>(routine_vectors(context)[vector]);
  const auto target = reinterpret_cast<vector_routine>(routines[routine]);
  return target(a0, a1, a2, a3, vector, routine);
}

inline void host_fatal_error(std::uint64_t code, std::uint64_t detail) {
  host_call_stub(fatal_error_vector, fatal_error_routine, code, detail);
}

inline void* pool_allocate(std::uint64_t size) {
  void* const pool = memory_pool(state.host_context);
  return object_slot<allocate_routine>(pool, host_slot::allocate)(pool, size, host_memory_flags);
}
inline void pool_release(void* block) {
  void* const pool = memory_pool(state.host_context);
  object_slot<release_routine>(pool, host_slot::release)(pool, block, 0, 4);
}
inline void* descriptor_allocate(std::uint64_t size) {
  void* const allocator = descriptor_allocator(state.host_context);
  return object_slot<allocate_routine>(allocator, host_slot::allocate)(allocator, size,
                                                                       host_memory_flags);
}

// The locale identifier of `name` (not terminated; `length` bytes), trying the
// lookup kinds 4, 2, 1 and 16 in turn, or -1. `match`, when given, is set to 0
// and then to how the winning kind matched: 2 for kind 4, 1 for kind 2, for
// kind 1 4 when the name has two letters and 3 otherwise, for kind 16 1 when
// the first '_' is at index 2, 2 when elsewhere and as for kind 1 when absent.
std::int32_t locale_by_name(const char* name, std::int32_t length, std::int32_t* match);

// 1 when `locale`'s encodings list `encoding`; 0 otherwise, also when the host
// cannot list them.
std::int32_t encoding_in_locale(std::int32_t encoding, std::int32_t locale);

// The encoding number by which a host marks an encoding that shows Hebrew.
inline constexpr std::int32_t hebrew_capable_encoding = 20;

// True when the host's current encoding identifier belongs to the locale "he".
bool encoding_of_locale_shows_hebrew();

}  // namespace qorvelin::module
