// The records, exports and descriptor query of the built module, reached only
// through the operating system's loader and the reference host.
#include <array>
#include <cctype>
#include <chrono>
#include <vector>

#include "tests/module/module_fixture.hpp"

namespace qorvelin::test {
namespace {

// The lengths must agree before any character is compared, so the index never passes the end of
// the pattern. A space in the pattern matches only a space, while '.' takes either a space or a
// digit: "AAA .9 9999" accepts both "Jan  5 2024" and "Jan 15 2024".
bool matches(const std::string& text, const char* pattern) {
  // '9' stands for a digit, 'A' for a letter, '.' for any character.
  if (text.size() != std::strlen(pattern)) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // isdigit and isalpha are undefined for negative values, which a plain char may hold.
    const auto c = static_cast<unsigned char>(text[i]);
    const char p = pattern[i];
    // Each arm is true on a mismatch; the last one compares literal characters and lets '.'
    // through.
    if (p == '9' ? !std::isdigit(c) : p == 'A' ? !std::isalpha(c) : p != '.' && p != text[i]) {
      return false;
    }
  }
  return true;
}

class image_test : public loaded_module_test {
 protected:
  // Both descriptor types are one 16-byte request with the flag word 0x2006.
  const void* query_one_descriptor(std::int32_t type) {
    // The count of one relies on SetUp having cleared the books, so a test can use this helper
    // only once unless it clears them again.
    const void* descriptor = module->query(type);
    const auto allocations = host.descriptors().allocations();
    EXPECT_EQ(allocations.size(), 1u);
    for (const auto& a : allocations) {
      EXPECT_EQ(a.size, 16u);
      EXPECT_EQ(a.flags, 0x2006u);
    }
    return descriptor;
  }
};

TEST_F(image_test, image_information_bytes) {
  const void* image = &module->image();
  // Comparing 24 bytes, not a string, also checks the two zero bytes after the 22 characters of
  // text.
  EXPECT_EQ(std::memcmp(image, "ZYL_Image_Information=\0\0", 24), 0);
  EXPECT_EQ(read_at<std::uint32_t>(image, 28), 8u);
  EXPECT_TRUE(matches(text_at(image, 32), "9.99"));
  EXPECT_TRUE(all_bytes(image, 36, 38, 0));
  const std::string long_release = text_at(image, 38);
  // Sixteen characters from offset 38 end at 54, exactly where the next run of zeros must begin.
  EXPECT_EQ(long_release.size(), 16u);
  EXPECT_EQ(long_release.substr(0, 4), text_at(image, 32));
  EXPECT_TRUE(all_bytes(image, 54, 58, 0));
  EXPECT_TRUE(matches(text_at(image, 58), "AAA .9 9999")) << text_at(image, 58);
  EXPECT_TRUE(all_bytes(image, 69, 88, 0));
  // The pointer at 88 leads back into the same block, to a list at 112 that holds one descriptor
  // and ends with a null pointer.
  EXPECT_EQ(read_at<const void*>(image, 88), static_cast<const unsigned char*>(image) + 112);
  EXPECT_FALSE(text_at(read_at<const char*>(image, 96), 0).empty());
  EXPECT_EQ(std::memcmp(static_cast<const char*>(image) + 104, "001\0\0\0\0\0", 8), 0);
  EXPECT_EQ(read_at<const void*>(image, 112), &module->descriptor());
  EXPECT_EQ(read_at<const void*>(image, 120), nullptr);
}

TEST_F(image_test, module_descriptor_bytes) {
  const void* d = &module->descriptor();
  EXPECT_EQ(read_at<std::uint16_t>(d, 0), 0);
  EXPECT_EQ(read_at<std::uint16_t>(d, 2), 0xFFFF);
  EXPECT_EQ(read_at<std::uint32_t>(d, 4), 1024u);
  EXPECT_EQ(read_at<std::uint32_t>(d, 8), 1024u);
  // Eight letters and four zeros fill bytes 12 to 23, up to the pointer at 24.
  EXPECT_EQ(std::memcmp(static_cast<const char*>(d) + 12, "qorvelin\0\0\0\0", 12), 0);
  EXPECT_NE(read_at<const void*>(d, 24), nullptr);
  EXPECT_EQ(read_at<std::uint32_t>(d, 32), 1u);
}

// Queries allocate from the host whose context was passed last, and the second argument changes
// nothing in the result. Handing back the fixture's context also matters for lifetime: `other` is
// destroyed when the test ends.
TEST_F(image_test, mcn_main_returns_one_block_and_keeps_the_last_context) {
  host::reference_host other;
  const std::uint64_t before = host.descriptors().requests();
  EXPECT_EQ(module->mcn_main()(other.context(), 0), &module->image());
  ASSERT_NE(module->query(1), nullptr);
  EXPECT_EQ(other.descriptors().requests(), 1u);
  EXPECT_EQ(host.descriptors().requests(), before);
  EXPECT_EQ(module->mcn_main()(host.context(), 12345), &module->image());
  ASSERT_NE(module->query(1), nullptr);
  EXPECT_EQ(host.descriptors().requests(), before + 1);
}

// Seconds since 1970 of "Www Mmm dd hh:mm:ss ZZZ yyyy" read as UTC, with the zone.
std::int64_t parse_build_time(const std::string& text, std::string& zone) {
  static const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  // The position in the packed names gives the month: "Mar" is found at 6, and 6 / 3 + 1 is 3.
  const auto month = static_cast<unsigned>(months.find(text.substr(4, 3)) / 3 + 1);
  // stoi skips leading blanks, so a day padded as " 5" is read correctly.
  const auto day = static_cast<unsigned>(std::stoi(text.substr(8, 2)));
  const int hours = std::stoi(text.substr(11, 2));
  const int minutes = std::stoi(text.substr(14, 2));
  const int seconds = std::stoi(text.substr(17, 2));
  const std::size_t year_at = text.rfind(' ') + 1;
  // The zone is cut relative to the year, so its length may vary: with "CEST" the year starts at
  // 25 and 25 - 21 gives four characters.
  zone = text.substr(20, year_at - 21);
  const int year = std::stoi(text.substr(year_at));
  const std::chrono::sys_days date = std::chrono::year_month_day{
      std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  return std::int64_t{date.time_since_epoch().count()} * 86400 + hours * 3600 + minutes * 60 +
         seconds;
}

TEST_F(image_test, tkvercn1_copies_the_version_record) {
  std::array<unsigned char, 208 + 16> buffer;
  buffer.fill(0xAB);
  EXPECT_EQ(module->tkvercn1()(buffer.data()), 0u);
  EXPECT_TRUE(all_bytes(buffer.data(), 208, buffer.size(), 0xAB));
  // The second buffer starts as zeros and the first as 0xAB, so a byte the routine left unwritten
  // would make the two copies differ.
  std::array<unsigned char, 208> again{};
  module->tkvercn1()(again.data());
  EXPECT_EQ(std::memcmp(buffer.data(), again.data(), 208), 0);

  // Fields are numbered from 1 in slots of eight bytes: field 26 starts at offset 200 and ends the
  // 208-byte record.
  const auto field = [&](int n) { return read_at<const char*>(buffer.data(), 8 * (n - 1)); };
  const auto text = [&](int n) { return std::string(field(n)); };
  const std::string release = text_at(&module->image(), 32);
  EXPECT_EQ(text(1).size(), 18u);
  EXPECT_EQ(text(1).substr(0, 4), release);
  EXPECT_FALSE(text(2).empty());
  const struct {
    int field;
    const char* text;
  } fixed[] = {{3, ""}, {5, "base"}, {7, "sup"}, {9, ""}, {10, "version"}, {11, "::"}, {12, ""}};
  for (const auto& f : fixed) EXPECT_EQ(text(f.field), f.text) << "field " << f.field;
  // The padding brings this text and field 15 to 65 characters each.
  EXPECT_EQ(text(13), "ZYL_VERSION_HOTFIX_NUMBER=" + std::string(39, ' '));
  EXPECT_EQ(text(15), "VERCON_IMAGE_DESCRIPTION=" + std::string(40, ' '));
  const struct {
    int field;
    std::size_t length;
  } identifiers[] = {{6, 8}, {8, 19}, {14, 14}, {16, 5}};
  // Only length and printable, blank-free characters are checked, so a new value of the same
  // length still passes.
  for (const auto& id : identifiers) {
    EXPECT_EQ(text(id.field).size(), id.length) << "field " << id.field;
    for (const char c : text(id.field)) EXPECT_TRUE(std::isgraph(static_cast<unsigned char>(c)));
  }
  for (int n = 18; n <= 26; ++n) EXPECT_EQ(field(n), nullptr) << "field " << n;

  const std::string shown = text(17);
  // A three-letter zone gives 28 characters; a longer zone cannot fit the pattern and is accepted
  // by length alone.
  EXPECT_TRUE(matches(shown, "AAA AAA .9 99:99:99 ... 9999") || shown.size() > 28) << shown;
  std::string zone;
  const std::int64_t parsed = parse_build_time(shown, zone);
  // Field 4, at offset 24, holds the time as a number and must not be read through the text
  // helper.
  const auto stamped = static_cast<std::int64_t>(read_at<std::uint64_t>(buffer.data(), 24));
  if (zone == "UTC" || zone == "GMT") {
    EXPECT_EQ(stamped, parsed) << shown;
  } else {  // local time: a whole zone offset away
    // Zone offsets are whole quarter hours: at +05:45 the difference is 20700 seconds, or 23 times
    // 900.
    EXPECT_EQ((parsed - stamped) % 900, 0) << shown;
    EXPECT_LE(std::abs(parsed - stamped), 14 * 3600) << shown;
  }
}

TEST_F(image_test, name_descriptor_leads_to_the_format_record) {
  const void* descriptor = query_one_descriptor(1);
  ASSERT_NE(descriptor, nullptr);
  EXPECT_EQ(read_at<std::int32_t>(descriptor, 0), 1);
  // The module leaves the gap between the 32-bit type and the pointer unwritten, so the
  // allocator's fill byte is still there.
  EXPECT_TRUE(all_bytes(descriptor, 4, 8, host::fresh_block_byte));

  const void* info = read_at<const void*>(descriptor, 8);
  EXPECT_EQ(std::memcmp(info, "HEBDATE", 8), 0);
  EXPECT_TRUE(all_bytes(info, 7, 38, 0));
  EXPECT_EQ(read_at<std::uint16_t>(info, 38), 7);
  EXPECT_EQ(read_at<std::uint16_t>(info, 40), 24);
  EXPECT_EQ(read_at<std::uint16_t>(info, 42), 16);
  EXPECT_TRUE(all_bytes(info, 44, 64, 0));
}

TEST_F(image_test, routine_descriptor_holds_the_format_routine) {
  const void* descriptor = query_one_descriptor(2);
  ASSERT_NE(descriptor, nullptr);
  // Unlike type 1, this descriptor does not get its type number written: all eight leading bytes
  // keep the fill.
  EXPECT_TRUE(all_bytes(descriptor, 0, 8, host::fresh_block_byte));
  EXPECT_EQ(read_at<format_routine>(descriptor, 8), module->routine());
  EXPECT_NE(module->routine(), nullptr);
}

TEST_F(image_test, other_descriptor_types_allocate_nothing) {
  const std::uint64_t before = host.descriptors().requests();
  // 0 and 3 lie just outside the two valid types.
  for (const std::int32_t type : {0, 3, -1, 1000}) {
    EXPECT_EQ(module->query(type), nullptr) << type;
  }
  EXPECT_EQ(host.descriptors().requests(), before);
  EXPECT_TRUE(host.fatal_errors().empty());
}

TEST_F(image_test, allocator_failure_reports_1016_and_returns_null) {
  for (const std::int32_t type : {1, 2}) {
    // A new host for each type starts with an empty error list and clear flags, so one error and
    // one flag can be expected exactly.
    host::reference_host failing;
    module->mcn_main()(failing.context(), 0);
    failing.descriptors().fail_nth(1);
    EXPECT_EQ(failing.in_use_flag(39), 0);
    EXPECT_EQ(module->query(type), nullptr) << type;
    const auto errors = failing.fatal_errors();
    ASSERT_EQ(errors.size(), 1u) << type;
    EXPECT_EQ(errors[0].code, 1016u);
    EXPECT_EQ(errors[0].detail, 0u);
    EXPECT_EQ(errors[0].vector, 39);
    EXPECT_EQ(errors[0].routine, 4);
    EXPECT_EQ(failing.in_use_flag(39), 1);
    for (std::size_t v = 0; v < host::reference_host::vector_count; ++v) {
      if (v != 39) {
        EXPECT_EQ(failing.in_use_flag(v), 0) << v;
      }
    }
    // The module keeps the last context it was given, so it must get the fixture's back before
    // `failing` is destroyed at the end of this pass.
    module->mcn_main()(host.context(), 0);
  }
}

}  // namespace
}  // namespace qorvelin::test
