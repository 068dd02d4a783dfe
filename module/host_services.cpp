#include "module/host_services.hpp"

#include "module/format_host.hpp"

#include "render/text_tables.hpp"

namespace qorvelin::module {

module_state state{nullptr, nullptr};

namespace {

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
      for (std::int32_t i = 0; i < length; ++i) {
        if (name[i] == '_') return i == 2 ? 1 : 2;
      }
      return match_for_plain_name(length);
  }
}

bool list_holds(const void* record, std::size_t list_offset, std::size_t count_offset,
                std::int32_t encoding) {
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
  void* record = nullptr;
  const auto encodings =
      object_slot<locale_encodings_routine>(service, host_slot::locale_encodings);
  if (encodings(service, locale, &record) != 0 || record == nullptr) return 0;
  return list_holds(record, host_offset::first_list, host_offset::first_count, encoding) ||
                 list_holds(record, host_offset::second_list, host_offset::second_count, encoding)
             ? 1
             : 0;
}

bool current_encoding_shows_hebrew() {
  constexpr std::int32_t hebrew_capable_encoding = 20;
  const void* const context = state.host_context;
  const void* const record = current_encoding_record(context);
  if (record != nullptr && encoding_number(record) == hebrew_capable_encoding) return true;
  const std::int32_t locale = locale_by_name(reinterpret_cast<const char*>(hebrew_locale_name),
                                             hebrew_locale_name_length, nullptr);
  return encoding_in_locale(current_encoding_identifier(context), locale) == 1;
}

bool format_host_services::encoding_shows_hebrew() const {
  return current_encoding_shows_hebrew();
}
void* format_host_services::allocate_scratch(std::uint64_t size) const {
  return pool_allocate(size);
}
void format_host_services::release_scratch(void* block) const {
  pool_release(block);
}

}  // namespace qorvelin::module
