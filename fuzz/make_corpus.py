#!/usr/bin/env python3
"""Writes the seed corpus of hebdate_format_fuzz into fuzz/corpus/: one input
per kind of request, value, host set-up and pool schedule, in the input
layout described at the top of hebdate_format_fuzz.cpp."""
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


def main():
    out = pathlib.Path(__file__).resolve().parent / "corpus"
    out.mkdir(exist_ok=True)
    for old in out.iterdir():
        old.unlink()
    for name, data in SEEDS.items():
        (out / name).write_bytes(data)
    print(f"{len(SEEDS)} seeds in {out}")


if __name__ == "__main__":
    main()
