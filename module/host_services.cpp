/*
 * Answers whether the host's current encoding belongs to the Hebrew locale. The locale name is
 * first turned into an identifier by the host's locale service, then that locale's two encoding
 * lists are searched for the current identifier. The calls go through the shared state, so
 * mcn_main must have filled it before any of them runs.
 */
#include "module/host_services.hpp"
#include "render/text_tables.hpp"

namespace qorvelin::module {

module_state state{nullptr, nullptr};

namespace {

// Tried in this order and the first hit wins, so reordering changes both the locale found and the
// reported match.
constexpr std::int32_t lookup_kinds[] = {4, 2, 1, 16};

std::int32_t match_for_plain_name(std::int32_t length) {
  return length == 2 ? 4 : 3;
}

std::int32_t match_for_kind(std::int32_t kind, const char* name, std::int32_t length) {
  switch (kind) {
    case 4:
      return 2;
    case 2:
      return 1;
    case 1:
      return match_for_plain_name(length);
    default:
      // Kind 16: the first '_' decides, so "he_IL" gives 1 and "heb_IL" gives 2.
      for (std::int32_t i = 0; i < length; ++i) {
        if (name[i] == '_') return i == 2 ? 1 : 2;
      }
      return match_for_plain_name(length);
  }
}

bool list_holds(const void* record, std::size_t list_offset, std::size_t count_offset,
                std::int32_t encoding) {
  // A count of zero or less gives false without reading through the list pointer.
  const auto* const list = host_load<const std::int32_t*>(record, list_offset);
  const auto count = host_load<std::int32_t>(record, count_offset);
  for (std::int32_t i = 0; i < count; ++i) {
    if (list[i] == encoding) return true;
  }
  return false;
}

}  // namespace

std::int32_t locale_by_name(const char* name, std::int32_t length, std::int32_t* match) {
  if (match != nullptr) *match = 0;
  void* const service = locale_service(state.national_language);
  const auto find = object_slot<find_locale_routine>(service, host_slot::find_locale);
  for (const std::int32_t kind : lookup_kinds) {
    const std::int32_t locale = find(service, name, length, kind);
    if (locale != -1) {
      if (match != nullptr) *match = match_for_kind(kind, name, length);
      return locale;
    }
  }
  return -1;
}

std::int32_t encoding_in_locale(std::int32_t encoding, std::int32_t locale) {
  void* const service = locale_service(state.national_language);
  // Starts as null so that a successful call that sets no record also counts as no encodings.
  void* record = nullptr;
  const auto encodings =
      object_slot<locale_encodings_routine>(service, host_slot::locale_encodings);
  if (encodings(service, locale, &record) != 0 || record == nullptr) return 0;
  return list_holds(record, host_offset::first_list, host_offset::first_count, encoding) ||
                 list_holds(record, host_offset::second_list, host_offset::second_count, encoding)
             ? 1
             : 0;
}

bool encoding_of_locale_shows_hebrew() {
  const std::int32_t locale = locale_by_name(reinterpret_cast<const char*>(hebrew_locale_name),
                                             hebrew_locale_name_length, nullptr);
  return encoding_in_locale(current_encoding_identifier(state.host_context), locale) == 1;
}

}  // namespace qorvelin::module
