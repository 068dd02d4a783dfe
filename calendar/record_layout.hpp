#pragma once
// One idiom for every fixed binary record: those that cross the boundary
// between the module and its host, the calendar's hebrew_date that the
// format routine hands the host as it stands, and the calendar's own table
// rows. The record is a plain struct of fixed-width fields and is closed by
// QORVELIN_RECORD_SIZE; each field the other side reads is pinned with
// QORVELIN_FIELD_AT. It lives in calendar/ so that calendar/ and render/ both
// include it and render -> calendar stays the only direction.
#include <cstddef>
#include <type_traits>

#define QORVELIN_RECORD_SIZE(type, bytes)                                              \
  static_assert(std::is_standard_layout_v<type> && std::is_trivially_copyable_v<type>, \
                #type " must be a plain record");                                      \
  static_assert(sizeof(type) == (bytes), #type " must be " #bytes " bytes")

#define QORVELIN_FIELD_AT(type, field, offset) \
  static_assert(offsetof(type, field) == (offset), #type "::" #field " must be at " #offset)

static_assert(sizeof(void*) == 8, "the host records are laid out for 64-bit pointers");
