#!/usr/bin/env bash
# Runs the README's commands (or another Markdown file's) verbatim, in order,
# in one shell from the repository root, so the text cannot drift from what
# works:
#   ```sh blocks       run as they stand; any failing command fails the run;
#   ```console blocks  each "$ command" line runs, and what it prints (stdout
#                      and stderr) must equal the lines shown below it.
# Usage: .ci/readme.sh [README.md | docs/riravu.md | ...]
set -euo pipefail
cd "$(dirname "$0")/.."
readme=${1:-README.md}
script=$(mktemp)
trap 'rm -f "$script"' EXIT

awk '
  # The text as a double-quoted shell word.
  function esc(s) { gsub(/[\\"$`]/, "\\\\&", s); return s }
  function flush_console() {
    if (cmd == "") return
    print "__out=$( {"
    print substr(cmd, 3)
    print "} 2>&1 ) || true"
    print "__exp=$(cat <<'"'"'__README_EXPECTED__'"'"'"
    printf "%s", expected
    print "__README_EXPECTED__"
    print ")"
    print "if [ \"$__out\" != \"$__exp\" ]; then"
    print "  echo \"README output differs for: " esc(substr(cmd, 3)) "\" >&2"
    print "  diff <(printf \"%s\\n\" \"$__exp\") <(printf \"%s\\n\" \"$__out\") >&2 || true"
    print "  exit 1"
    print "fi"
    cmd = ""; expected = ""
  }
  /^```sh$/      { mode = "sh"; print "echo \"+ README block at line " NR "\""; next }
  /^```console$/ { mode = "console"; next }
  /^```/ && mode != "" { if (mode == "console") flush_console(); mode = ""; next }
  mode == "sh" { print; next }
  mode == "console" {
    if ($0 ~ /^\$ /) { flush_console(); cmd = $0; print "echo \"+ " esc(substr($0, 3)) "\""; }
    else if (cmd != "") expected = expected $0 "\n"
    next
  }
' "$readme" > "$script"

bash -euo pipefail "$script"
echo "every command of $readme ran as shown"
