// The module's identity: image information, module descriptor, version
// record, and the two exports that hand them to the host.
#include "module/exports.hpp"
#include "module/host_services.hpp"
#include "module/records.hpp"
#include "qorvelin_build_info.hpp"

namespace qorvelin::module {

namespace {
// The tag takes 26 bytes and the blanks 39, which makes the 65 checked below; a longer tag must
// give up as many blanks.
constexpr char hotfix_field[] = "ZYL_VERSION_HOTFIX_NUMBER=                                       ";
constexpr char image_description_field[] =
    "VERCON_IMAGE_DESCRIPTION=                                        ";
static_assert(sizeof hotfix_field - 1 == 65 && sizeof image_description_field - 1 == 65);
static_assert(sizeof build_info::short_release - 1 == 4);
static_assert(sizeof build_info::long_release - 1 == 16);
// The version record holds this text and the build ids only as pointers, so copy_text never
// measures them; these checks alone catch a changed length.
static_assert(sizeof build_info::dated_release - 1 == 18);
static_assert(sizeof build_info::build_date - 1 == 11);
static_assert(sizeof build_info::build_id_8 - 1 == 8);
static_assert(sizeof build_info::build_id_14 - 1 == 14);
static_assert(sizeof build_info::build_id_19 - 1 == 19);
static_assert(sizeof build_info::platform - 1 == 5);

// Fills the start of a zero-initialised field; the rest stays zero. With the
// two builders below it makes the records constants.
template <std::size_t field_size, std::size_t text_size>
consteval void copy_text(char (&field)[field_size], const char (&text)[text_size]) {
  // text_size counts the terminating zero, so a text that passes is always terminated in its
  // field: "qorvelin" needs 9 of the 12 bytes of name.
  static_assert(text_size <= field_size, "text does not fit its field");
  for (std::size_t i = 0; i < text_size; ++i) field[i] = text[i];
}

consteval image_information make_image_information() {
  image_information info{};
  copy_text(info.tag, "ZYL_Image_Information=");
  info.build_value = build_info::version_value;
  info.eight = 8;
  copy_text(info.short_release, build_info::short_release);
  copy_text(info.long_release, build_info::long_release);
  copy_text(info.build_date, build_info::build_date);
  // Points into the final image_info, not into the local info, whose address would be dead after
  // the return. Only the address is taken, so image_info need not be initialised yet.
  info.module_list = image_info.modules;
  info.notice = build_info::notice;
  copy_text(info.level, "001");
  info.modules[0] = &descriptor;
  info.modules[1] = nullptr;
  return info;
}

consteval module_descriptor make_module_descriptor() {
  module_descriptor d{};
  d.zero = 0;
  d.all_ones = 0xFFFF;
  d.first_size = 1024;
  d.second_size = 1024;
  copy_text(d.name, "qorvelin");
  d.query = &hebdate_query;
  d.one = 1;
  d.build_values[0] = build_info::version_value;
  d.build_values[1] = build_info::build_date_value;
  d.build_values[2] = build_info::build_clock_value;
  return d;
}
}  // namespace

// constinit rejects an initialiser that would have to run at load time.
constinit const image_information image_info = make_image_information();
constinit const module_descriptor descriptor = make_module_descriptor();

// The values are matched to the fields by position, and most are text pointers, so two swapped
// entries would still compile. The closing {} nulls the nine unused slots.
constinit const version_record version = {
    build_info::dated_release,
    build_info::build_stream,
    "",
    build_info::build_time,
    "base",
    build_info::build_id_8,
    "sup",
    build_info::build_id_19,
    "",
    "version",
    "::",
    "",
    hotfix_field,
    build_info::build_id_14,
    image_description_field,
    build_info::platform,
    build_info::build_time_text,
    {},
};

}  // namespace qorvelin::module

using namespace qorvelin::module;

// Must run before any call that reaches the host, since those calls read state. The host context
// is kept by pointer, not copied, so it has to stay valid; it must not be null, as it is read at
// once.
extern "C" QORVELIN_EXPORT const image_information* mcn_main(const void* host,
                                                             std::uint64_t /*unused*/) {
  state.host_context = host;
  // Read once here: if the host later replaces this object, the module keeps using the old
  // pointer.
  state.national_language = national_language_object(host);
  return &image_info;
}

// Needs room for 208 bytes at buffer, of any alignment. The texts are not copied, only their
// pointers, so the result is usable only while the module stays loaded. It does not touch state
// and can be called before mcn_main.
extern "C" QORVELIN_EXPORT std::uint64_t tkvercn1(void* buffer) {
  const auto* const source = reinterpret_cast<const unsigned char*>(&version);
  auto* const target = static_cast<unsigned char*>(buffer);
  for (std::size_t i = 0; i < sizeof version; ++i) target[i] = source[i];
  return 0;
}
