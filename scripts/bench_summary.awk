#!/usr/bin/awk -f
# Reads "SUMMARY figure | ours | reference | ratio | goal" lines, prints one table with met/not,
# and writes the same rows as JSON to the file named by -v json=PATH.
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
function jstr(s) { gsub(/\\/, "\\\\", s); gsub(/"/, "\\\"", s); return "\"" s "\"" }
# "<= 2x" / ">= 0.5x" / "== 1": a ratio meets the goal when it is on the named side of the bound (or
# equal to it). A goal with no comparison and bound ("-", "informational", "reported") is no goal.
function met(ratio, goal,   op, bound) {
  if (goal !~ /^(<=|>=|==|<|>)[ \t]*[0-9.]+x?$/) return "-"
  op = goal; sub(/[ \t]*[0-9.].*$/, "", op)
  bound = goal; sub(/^[^0-9.]*/, "", bound); sub(/x$/, "", bound)
  if (ratio !~ /^[0-9.eE+-]+$/) return "?"
  if (op == "<=") return (ratio + 0 <= bound + 0) ? "met" : "NOT met"
  if (op == "<") return (ratio + 0 < bound + 0) ? "met" : "NOT met"
  if (op == ">=") return (ratio + 0 >= bound + 0) ? "met" : "NOT met"
  if (op == ">") return (ratio + 0 > bound + 0) ? "met" : "NOT met"
  return (ratio + 0 == bound + 0) ? "met" : "NOT met"
}
/^SUMMARY / {
  line = substr($0, 9)
  k = split(line, f, "|")
  if (k < 5) next
  n++
  fig[n] = trim(f[1]); ours[n] = trim(f[2]); ref[n] = trim(f[3])
  ratio[n] = trim(f[4]); sub(/x$/, "", ratio[n]); goal[n] = trim(f[5])
  verdict[n] = met(ratio[n], goal[n])
  if (length(fig[n]) > w) w = length(fig[n])
}
END {
  if (w < 6) w = 6
  printf "\n== summary\n"
  fmt = "%-" w "s | %-14s | %-14s | %-8s | %-8s | %s\n"
  printf fmt, "figure", "ours", "reference", "ratio", "goal", "verdict"
  for (i = 1; i <= n; i++) printf fmt, fig[i], ours[i], ref[i], ratio[i] "x", goal[i], verdict[i]
  if (json != "") {
    printf "[\n" > json
    for (i = 1; i <= n; i++) {
      # A row without a goal has nothing to meet: it carries no "met" key rather than one that reads
      # as missed.
      metKey = ""
      if (verdict[i] != "-")
        metKey = ", \"met\": " (verdict[i] == "met" ? "true" : (verdict[i] == "NOT met" ? "false" : "null"))
      printf "  {\"figure\": %s, \"ours\": %s, \"reference\": %s, \"ratio\": %s, \"goal\": %s%s}%s\n",
        jstr(fig[i]), jstr(ours[i]), jstr(ref[i]), (ratio[i] ~ /^[0-9.eE+-]+$/ ? ratio[i] : "null"),
        jstr(goal[i]), metKey, (i < n ? "," : "") > json
    }
    printf "]\n" > json
    close(json)
    printf "written to %s\n", json
  }
}
