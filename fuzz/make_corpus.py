#!/usr/bin/env python3
"""Writes the seeds of the fuzz targets into fuzz/corpus/TARGET/, beside what
fuzz/run.sh --refresh merged there. hebdate_format_fuzz: one input per kind of
request, value, host set-up and pool schedule, in the input layout described
at the top of hebdate_format_fuzz.cpp. hebdate_inputs_fuzz: a reader byte, a
millennium byte and a text, for each form every reader takes and the ways
each refuses one."""
import math
import pathlib
import struct

# A locale entry is (name, kind, locale) by index into the target's tables:
#   names   "he", "iw", "he_IL", "h", "HE", "hebrew", "", "he" and a zero byte
#   kinds   4, 2, 1, 16, 0, 3, 8, -1
#   locales 37, -1, 0, 1, 255, 1255, 20, 0x7FFFFFFF


def value_bits(value):
    return struct.unpack("<Q", struct.pack("<d", value))[0]


def case(value=22177.0, width=24, decimals=0, flags=1, failures=0, record=True,
         lists_fail=False, indicator=False, number=20, identifier=1255,
         locales=((0, 0, 0),), listed=0, first=(1255,), second=()):
    bits = value if isinstance(value, int) else value_bits(value)
    options = (1 if record else 0) | (2 if lists_fail else 0) | (4 if indicator else 0)
    data = struct.pack("<QiiBBBB", bits, width, decimals, flags, failures, options, len(locales))
    data += struct.pack("<ii", number, identifier)
    table = b"".join(bytes(entry) for entry in locales).ljust(12, b"\0")
    data += table
    data += bytes([listed, len(first), len(second), 0])
    data += struct.pack("<4i", *(list(first) + [0] * (4 - len(first))))
    data += struct.pack("<4i", *(list(second) + [0] * (4 - len(second))))
    assert len(data) == 76
    return data


SEEDS = {
    # Widths of every layout, validated, and wider fields without validation.
    **{f"width_{w}": case(width=w) for w in (1, 5, 6, 9, 11, 13, 14, 16, 17, 19, 24)},
    "width_30_unvalidated": case(width=30, flags=0),
    "width_320_unvalidated": case(width=320, flags=0, decimals=3),
    # Refusals.
    "width_0": case(width=0, decimals=1),
    "width_negative_unvalidated": case(width=-1, flags=0),
    "width_25": case(width=25, decimals=-1),
    "decimals_negative": case(decimals=-1),
    "decimals_positive": case(decimals=1, flags=0xFF),
    # Values at the edges, and those that cannot be shown.
    "first_day": case(value=-138061.0),
    "before_first_day": case(value=-138061.5),
    "last_day": case(value=6589335.9, width=17),
    "after_last_day": case(value=6589336.0),
    "minus_half": case(value=-0.5, width=9),
    "minus_zero": case(value=0x8000000000000000),
    "subnormal": case(value=0x0000000000000001, width=14),
    "quiet_nan": case(value=0x7FF8000000000000),
    "signaling_nan_payload": case(value=0x7FF0000000000001),
    "negative_nan_payload": case(value=0xFFFFFFFFFFFFFFFF),
    "infinity": case(value=math.inf),
    "minus_infinity": case(value=-math.inf),
    "largest_double": case(value=0x7FEFFFFFFFFFFFFF),
    "adar_one": case(value=23430.0, width=17),
    "adar_two": case(value=23461.0, width=20),
    "year_6000": case(value=102175.0, width=7),
    "year_23000": case(value=6311367.0, width=13),
    # The encoding test: by number, by the locale he of each kind, failing.
    "no_record_first_list": case(record=False),
    "number_7_second_list": case(number=7, first=(862,), second=(28598, 1255)),
    "he_by_kind_2": case(record=False, locales=((0, 1, 0),)),
    "he_by_kind_16": case(record=False, locales=((1, 0, 0), (0, 3, 0))),
    "he_answers_minus_1_then_kind_1": case(record=False, locales=((0, 0, 1), (0, 2, 0))),
    "he_not_found_lists_of_minus_1": case(record=False, locales=((1, 0, 0),), listed=1),
    "not_in_lists": case(record=False, identifier=1252),
    "lists_fail": case(record=False, lists_fail=True),
    # Scratch memory: the first request fails, the second, both; the second pool.
    "first_scratch_fails": case(failures=1),
    "second_scratch_fails": case(failures=2, width=14),
    "both_scratch_fail": case(failures=3, width=8),
    "second_context_pool": case(indicator=True),
}


# Readers of hebdate_inputs_fuzz, by its first byte.
GREGORIAN, DAY_COUNT, OPTION_NUMBER, HEBREW_DATE, HEBREW_MONTH, TEMPLATE, FIELD = range(7)
FIRST_DAY, DAYS = -138061, 6589336 + 138061


def text_case(reader, text, millennium=6):
    data = text.encode("utf-8") if isinstance(text, str) else text
    return bytes([reader, millennium - 1]) + data


def w1255(text):
    """Hebrew letters, geresh and gershayim of `text` in Windows-1255."""
    out = bytearray()
    for c in text:
        if "\u05d0" <= c <= "\u05ea":
            out.append(0xE0 + ord(c) - 0x5D0)
        elif c in "\u05f3\u05f4":
            out.append(0xD7 if c == "\u05f3" else 0xD8)
        elif "\u05b0" <= c <= "\u05c2":  # niqqud: Windows-1255 0xC0..0xD2
            out.append(0xC0 + ord(c) - 0x5B0)
        else:
            out += c.encode("ascii")
    return bytes(out)


def template_case(template, day=22177, windows_1255=False, hebrew_marks=False):
    """A template written for host day `day`, in UTF-8 or Windows-1255."""
    data = template.encode("utf-8") if isinstance(template, str) else template
    shape = (2 if windows_1255 else 0) | (1 if hebrew_marks else 0)
    return bytes([TEMPLATE, shape]) + (day - FIRST_DAY).to_bytes(3, "big") + data


def field_case(line, value, number=1, delimiter=","):
    """Field `number` of `line` replaced with `value`."""
    def raw(t):
        return t.encode("utf-8") if isinstance(t, str) else t
    shape = ",;\t|".index(delimiter) | (number - 1) << 2
    return bytes([FIELD, shape, len(raw(value))]) + raw(value) + raw(line)


NISAN_15_5785 = 'ט"ו ניסן ה\'תשפ"ה'
INPUT_SEEDS = {
    **{f"gregorian_{i}": text_case(GREGORIAN, t) for i, t in enumerate([
        "2020-09-19", "20200919", "12345-01-01", "123450101", "0001-01-01", "0000-12-31",
        "2020-02-30", "2021-13-01", "2020-9-19", "2020-09-1x", "99999-12-31"])},
    **{f"day_count_{i}": text_case(DAY_COUNT, t) for i, t in enumerate([
        "22177", "-138061", "6589335.9", "1e5", "+12", "nan", "-INF", "0x10", "1.5e400",
        "22177\n", "-0\n", "123456789012345\n", "1234567890123456\n", "+-1", "", "-"])},
    **{f"option_number_{i}": text_case(OPTION_NUMBER, t) for i, t in enumerate([
        "24", "-1", "2147483647", "2147483648", "-2147483649", "007", "+5", "1.0"])},
    **{f"hebrew_date_{i}": text_case(HEBREW_DATE, t) for i, t in enumerate([
        "5785-07-15", "15 Nisan 5785", "Nisan 15, 5785", "1 Adar I 5784", "1 Adar1 5784",
        "1 adar-ii 5784", "30 Heshvan 5784", "1 Adar 5784", "5784-06-01", "1 Tishri 23762",
        NISAN_15_5785, "ראשון " + NISAN_15_5785, "שני " + NISAN_15_5785,
        'ט\u05f4ו ניסן ה\u05f3תשפ\u05f4ה', 'יום שבת א\' תשרי תשפ"א', 'א\' בניסן תשפ"ה',
        'ט"ו מנחם אב תשפ"ה', 'ט"ו נִיסָן תשפ"ה', "\u200f" + NISAN_15_5785,
        "\u202e" + NISAN_15_5785, "15 Nisan\x1b[31m 5785", 'כ"ט אדר א\' תשפ"ד',
        'א\' אדר-ב\' תשפ"ד', 'ל\' חשון תשפ"ד'])},
    "hebrew_date_1255": text_case(HEBREW_DATE, w1255(NISAN_15_5785)),
    "hebrew_date_1255_weekday": text_case(HEBREW_DATE, w1255("ראשון " + NISAN_15_5785)),
    "hebrew_date_1255_marks": text_case(HEBREW_DATE, w1255('ט\u05f4ו ניסן תשפ\u05f4ה')),
    "hebrew_date_1255_niqqud": text_case(HEBREW_DATE, w1255('ט"ו נִיסָן תשפ"ה')),
    "hebrew_date_millennium_5": text_case(HEBREW_DATE, 'ט"ו ניסן תשפ"ה', millennium=5),
    "hebrew_date_millennium_24": text_case(HEBREW_DATE, 'א\' תשרי תשס"א', millennium=24),
    **{f"hebrew_month_{i}": text_case(HEBREW_MONTH, t) for i, t in enumerate([
        "5784-13", "5784-6", "Adar II 5784", 'טבת תשפ"ז', "Nisan", "5785-15"])},
    # Later spellings: hebcal's, the other marks, cantillation, ב and יום.
    **{f"hebrew_date_more_{i}": text_case(HEBREW_DATE, t) for i, t in enumerate([
        "15th of Sh'vat, 5786", "1 Adar Aleph 5784", "1 Adar-I 5784", "2020/9/19",
        "ט\u2019\u201dו ניסן תשפ\u201dה", 'ט"ו נִיסָן֑ תשפ"ה', 'יום ראשון, ט"ו בניסן תשפ"ה',
        "\u05b4" + NISAN_15_5785])},
    "hebrew_date_1255_quotes": text_case(HEBREW_DATE, b"\xe8\x94\xe5 \xf0\xe9\xf1\xef"),
    "quoting_1255_bidi": text_case(DAY_COUNT, b"\xfd\xe0\xfe\xca\xff\x81"),
    **{f"template_{i}": template_case(*t) for i, t in enumerate([
        ("%Y-%m-%d",), ("%Od %B %OY", 23430), ("%A %Od %B %Oy", 23461, False, True),
        ("%^EB %_5d %-m %010Y %EA",), ("%:F %:a %:A %:b %:B %:j %:U %:w %:W",),
        ("%:D %:x %:y %:Y %:e %:d %:m", -138061), ("%Oy %Om %Oe %e %y", 102175),
        ("%OY %:F", 6589335), ("plain text",), ("%1025d",), ("%q %E %O %: %5",),
        ("יום %A", 0, True), ("€ \u2713 %d", 0, True), (b"\xe9\xe5\xed %d\xff",),
        (b"\xe9\xe5\xed %d", 0, True), ("%%%n%t%B", 0, False, True)])},
    **{f"field_{i}": field_case(*t) for i, t in enumerate([
        ("a,b,c", 'ט"ו', 2), ('"x,y",z', "1", 1), ('"a""b",c', "a,b", 2),
        ('"abc,d', "x", 1), ('a\t"b\tc', '"q', 2, "\t"), ("a;b", "two\nlines", 2, ";"),
        ('a,"b"x,c', "", 3), ("", "v", 1), ("a|b", "c", 5, "|"),
        ('a\t"b"\tc', 'ט"ו', 3, "\t")])},
}


def write(target, seeds):
    out = pathlib.Path(__file__).resolve().parent / "corpus" / target
    out.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (out / name).write_bytes(data)
    print(f"{len(seeds)} seeds in {out}")


def main():
    write("hebdate_format_fuzz", SEEDS)
    write("hebdate_inputs_fuzz", INPUT_SEEDS)


if __name__ == "__main__":
    main()
