#!/usr/bin/env bash
# Formatting and static checks.
#   clang-format: every tracked C++ file must already be formatted (.clang-format).
#   clang-tidy:   the module and host sources, and through them the calendar and
#                 render headers, with the checks of .clang-tidy, warnings as errors.
# Usage: scripts/lint.sh [BUILD_DIR]   (default build/linux, for compile_commands.json)
set -uo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/linux}
jobs=$(nproc)
status=0

mapfile -t cxx_files < <(git ls-files -- '*.cpp' '*.hpp' '*.h' '*.inc' '*.cc')
echo "-- clang-format: ${#cxx_files[@]} files"
# Names each file that differs from its formatted self, with the size of the difference.
unformatted=$(printf '%s\n' "${cxx_files[@]}" | xargs -P "$jobs" -I{} sh -c \
  'n=$(clang-format --style=file "$1" | diff "$1" - | grep -c "^>"); [ "$n" -eq 0 ] || echo "$1 ($n lines)"' _ {})
if [ -n "$unformatted" ]; then
  echo "$unformatted" | sort
  echo "clang-format: these files differ from .clang-format (fix: clang-format -i FILE)" >&2
  status=1
fi

if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "clang-tidy: no $build_dir/compile_commands.json (configure the linux preset first)" >&2
  exit 1
fi
# Translation units of the module and the host, as the build compiles them.
mapfile -t tidy_files < <(python3 - "$build_dir/compile_commands.json" "$PWD" <<'PY'
import json, os, sys
root = os.path.realpath(sys.argv[2])
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.split(os.sep)[0] in ("module", "calendar", "render", "host") and rel not in seen:
        seen.add(rel)
        print(rel)
PY
)
echo "-- clang-tidy: ${#tidy_files[@]} files, $jobs at a time"
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT
printf '%s\n' "${tidy_files[@]}" |
  xargs -P "$jobs" -I{} sh -c 'clang-tidy -p "$1" --quiet "$2" > "$3/$(echo "$2" | tr / _).log" 2>&1 || echo "$2" >> "$3/failed"' _ "$build_dir" {} "$log"
if [ -f "$log/failed" ]; then
  # The same header finding shows once per file that includes it: print each once.
  cat "$log"/*.log | grep -E '(warning|error):' | sort -u
  echo "clang-tidy: findings in: $(sort "$log/failed" | tr '\n' ' ')" >&2
  status=1
fi
exit $status
