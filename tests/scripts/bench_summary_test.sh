#!/usr/bin/env bash
# The bench summary judges every row that has a goal ("<=", ">=", "==", with or without "x") and gives
# a row without one ("-", "informational", "reported") no "met" key, so no reader takes it as missed.
set -euo pipefail
awk_file="$(cd "$(dirname "$0")/../.." && pwd)/scripts/bench_summary.awk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/lines" <<'ROWS'
SUMMARY below | 1 | 2 | 0.50x | <= 1.3x
SUMMARY above, bare bound | 1 | 2 | 3.00 | <= 1.2
SUMMARY informational row | 1 | 2 | 0.30 | informational
SUMMARY reported row | 1 | 2 | 0.30 | reported
SUMMARY dash row | 1 | 2 | 0.30 | -
SUMMARY one thread | 1.00 | 1 | 1.00 | == 1
SUMMARY two threads | 2.00 | 1 | 2.00 | == 1
SUMMARY at least, met | 1 | 2 | 0.95 | >= 0.9x
SUMMARY at least, missed | 1 | 2 | 0.40x | >= 0.5x
ROWS
cat >"$work/expected" <<'JSON'
[
  {"figure": "below", "ours": "1", "reference": "2", "ratio": 0.50, "goal": "<= 1.3x", "met": true},
  {"figure": "above, bare bound", "ours": "1", "reference": "2", "ratio": 3.00, "goal": "<= 1.2", "met": false},
  {"figure": "informational row", "ours": "1", "reference": "2", "ratio": 0.30, "goal": "informational"},
  {"figure": "reported row", "ours": "1", "reference": "2", "ratio": 0.30, "goal": "reported"},
  {"figure": "dash row", "ours": "1", "reference": "2", "ratio": 0.30, "goal": "-"},
  {"figure": "one thread", "ours": "1.00", "reference": "1", "ratio": 1.00, "goal": "== 1", "met": true},
  {"figure": "two threads", "ours": "2.00", "reference": "1", "ratio": 2.00, "goal": "== 1", "met": false},
  {"figure": "at least, met", "ours": "1", "reference": "2", "ratio": 0.95, "goal": ">= 0.9x", "met": true},
  {"figure": "at least, missed", "ours": "1", "reference": "2", "ratio": 0.40, "goal": ">= 0.5x", "met": false}
]
JSON
awk -f "$awk_file" -v json="$work/summary.json" "$work/lines" >"$work/table"
diff -u "$work/expected" "$work/summary.json"
# The printed table gives the same verdicts, and never "?" for a row whose goal can be judged.
! grep -q ' ?$' "$work/table"
echo "bench summary rows judged as expected"
