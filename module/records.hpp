#pragma once
// The constant records the host reads. Each is a plain struct of fixed-width
// little-endian fields, closed by its size check; every field the host reads
// is pinned to its offset.
#include <cstdint>

#include "calendar/record_layout.hpp"
#include "render/format_request.hpp"

namespace qorvelin::module {

struct module_descriptor;

// Returned by mcn_main: the module's identity and the list of its modules.
struct image_information {
  char tag[24];                                 // "ZYL_Image_Information=" and two zero bytes
  std::uint32_t build_value;                    // set by the build
  std::uint32_t eight;                          // 8
  char short_release[6];                        // "1.00"
  char long_release[20];                        // release, maintenance level, build date yymmdd
  char build_date[30];                          // "Dec 22 2026"
  const module_descriptor* const* module_list;  // -> modules, below
  const char* notice;                           // the maker's notice
  char level[8];                                // "001"
  const module_descriptor* modules[2];          // one descriptor and the null end
};
QORVELIN_RECORD_SIZE(image_information, 128);
QORVELIN_FIELD_AT(image_information, build_value, 24);
QORVELIN_FIELD_AT(image_information, eight, 28);
QORVELIN_FIELD_AT(image_information, short_release, 32);
QORVELIN_FIELD_AT(image_information, long_release, 38);
QORVELIN_FIELD_AT(image_information, build_date, 58);
QORVELIN_FIELD_AT(image_information, module_list, 88);
QORVELIN_FIELD_AT(image_information, notice, 96);
QORVELIN_FIELD_AT(image_information, level, 104);
QORVELIN_FIELD_AT(image_information, modules, 112);

using descriptor_query = void* (*)(std::int32_t type);

struct module_descriptor {
  std::uint16_t zero;             // 0
  std::uint16_t all_ones;         // 0xFFFF
  std::uint32_t first_size;       // 1024
  std::uint32_t second_size;      // 1024
  char name[12];                  // "qorvelin"
  descriptor_query query;         // hebdate_query
  std::uint32_t one;              // 1
  std::uint32_t build_values[3];  // set by the build
};
QORVELIN_RECORD_SIZE(module_descriptor, 48);
QORVELIN_FIELD_AT(module_descriptor, all_ones, 2);
QORVELIN_FIELD_AT(module_descriptor, first_size, 4);
QORVELIN_FIELD_AT(module_descriptor, second_size, 8);
QORVELIN_FIELD_AT(module_descriptor, name, 12);
QORVELIN_FIELD_AT(module_descriptor, query, 24);
QORVELIN_FIELD_AT(module_descriptor, one, 32);
QORVELIN_FIELD_AT(module_descriptor, build_values, 36);

// Copied out by tkvercn1: 26 fields of 8 bytes, texts as pointers into the
// module's constant data.
struct version_record {
  const char* release;            // 1: release with the build date as eight digits
  const char* build_stream;       // 2
  const char* empty_3;            // 3
  std::uint64_t build_time;       // 4: seconds since 1970-01-01 UTC
  const char* base;               // 5: "base"
  const char* build_id_8;         // 6
  const char* sup;                // 7: "sup"
  const char* build_id_19;        // 8
  const char* empty_9;            // 9
  const char* version;            // 10: "version"
  const char* separator;          // 11: "::"
  const char* empty_12;           // 12
  const char* hotfix;             // 13: tag and 39 blanks of room
  const char* build_id_14;        // 14
  const char* image_description;  // 15: tag and 40 blanks of room
  const char* platform;           // 16
  const char* build_time_text;    // 17: "Tue Dec 22 15:43:29 UTC 2026"
  const void* unused[9];          // 18 to 26: null
};
QORVELIN_RECORD_SIZE(version_record, 208);
QORVELIN_FIELD_AT(version_record, build_time, 24);
QORVELIN_FIELD_AT(version_record, hotfix, 96);
QORVELIN_FIELD_AT(version_record, build_time_text, 128);
QORVELIN_FIELD_AT(version_record, unused, 136);

// The HEBDATE name record handed out by descriptor type 1.
struct format_info {
  char name[32];              // "HEBDATE"
  std::uint32_t zero_32;      // 0
  std::uint16_t zero_36;      // 0
  std::uint16_t name_length;  // 7
  std::uint16_t max_width;    // 24
  std::uint16_t sixteen;      // 16
  std::uint8_t zero_44[20];
};
QORVELIN_RECORD_SIZE(format_info, 64);
QORVELIN_FIELD_AT(format_info, zero_32, 32);
QORVELIN_FIELD_AT(format_info, zero_36, 36);
QORVELIN_FIELD_AT(format_info, name_length, 38);
QORVELIN_FIELD_AT(format_info, max_width, 40);
QORVELIN_FIELD_AT(format_info, sixteen, 42);

// Descriptors are allocated from the host and only partly written: the bytes
// the module leaves alone keep what the allocator gave.
namespace descriptor_offset {
inline constexpr std::size_t format_count = 0;   // type 1: int32
inline constexpr std::size_t info_pointer = 8;   // type 1: pointer to the format_info
inline constexpr std::size_t first_routine = 8;  // type 2: routine pointers from here
}  // namespace descriptor_offset
inline constexpr std::uint64_t format_list_descriptor_size = 16;

extern const image_information image_info;
extern const module_descriptor descriptor;
extern const version_record version;
extern const format_info hebdate_format_info;

// Builds a descriptor of `type` (1: `count` and `info`; 2: `count` routines
// from `routines`) in memory from the host's descriptor_allocator. Null for
// any other type, or when the allocator has nothing (after reporting it).
void* make_descriptor(std::int32_t type, std::int32_t count, const format_info* info,
                      const format_routine* routines);

// The module's descriptor query: type 1 the name record, type 2 the routine table.
void* hebdate_query(std::int32_t type);

}  // namespace qorvelin::module
