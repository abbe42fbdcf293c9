#!/usr/bin/env bash
# Runs the command-line examples of README.md, in order, in a temporary
# folder, so that the README never shows a command the tool refuses.
# Usage: readme_examples_test.sh README.md KELVORA_CLI
#
# Every indented line of the README that starts with `kelvora-cli` (with its
# continuation lines), or that pipes through `jq`, is an example. Long runs
# are shortened to a few hundred steps: the examples show how to call the
# tool, and a short run goes through the same options.
set -euo pipefail

readme="$1"
cli="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

examples="$work/examples.sh"
/usr/bin/python3 - "$readme" > "$examples" <<'PY'
import re
import sys

lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
commands, i = [], 0
while i < len(lines):
    line = lines[i]
    if re.match(r"^    (kelvora-cli|jq) ", line):
        command = line.strip()
        while command.endswith("\\") and i + 1 < len(lines):
            i += 1
            command = command[:-1].rstrip() + " " + lines[i].strip()
        command = re.sub(r"\s+#\s.*$", "", command).strip()
        commands.append(command)
    i += 1
if not commands:
    sys.exit("no examples found")
for c in commands:
    print(re.sub(r"--steps \d+", "--steps 300", c))
PY

echo "examples:"
sed 's/^/  /' "$examples"
cd "$work"
mkdir bin
ln -s "$cli" bin/kelvora-cli
export PATH="$work/bin:$PATH"
n=0
while IFS= read -r example; do
  n=$((n + 1))
  if ! bash -euo pipefail -c "$example" > "out.$n" 2> "err.$n"; then
    echo "example $n failed: $example" >&2
    cat "err.$n" >&2
    exit 1
  fi
done < "$examples"
echo "all $n examples ran"
