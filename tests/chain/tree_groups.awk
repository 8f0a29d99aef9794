# Whether the named languages make one group of a tree drawing (.TRE): at
# some level, exactly those languages and no others.
#
#   awk -v names="North Saami,Inari Saami" -f tree_groups.awk DATA.TRE
#
# Exit 0 when they do, 1 (with the reason) when they do not. A language's row
# is its name (right-aligned, blanks allowed inside it), a blank and its
# branches; the branches of all rows start in one column, so the columns are
# counted from there. At a column where groups join, a group runs from a row
# whose branch goes on there (":" or "-") down to the row before the next
# such row.
BEGIN { n = split(names, want, ","); for (i = 1; i <= n; i++) wanted[want[i]] = 1 }
{ sub(/\r$/, "") }
match($0, / -[-0-9:|' ]*$/) {
  name = substr($0, 1, RSTART - 1); sub(/^ +/, "", name)
  rows++; line[rows] = substr($0, RSTART + 1)
  if (name in wanted) { member[rows] = 1; count++ }
  if (length(line[rows]) > width) width = length(line[rows])
}
END {
  if (count != n) { print "not every language of the group is in the tree"; exit 1 }
  for (c = 1; c <= width; c++) {
    junction = 0
    for (r = 1; r <= rows; r++) if (substr(line[r], c, 1) == ":") junction = 1
    if (!junction) continue
    for (r = 1; r <= rows; r++) {
      ch = substr(line[r], c, 1)
      if (ch != ":" && ch != "-") continue
      size = 0; inside = 0
      for (q = r; q <= rows; q++) {
        if (q > r) { cq = substr(line[q], c, 1); if (cq == ":" || cq == "-") break }
        size++; if (q in member) inside++
      }
      if (size == n && inside == n) exit 0
    }
  }
  print "the tree splits the group"
  exit 1
}
