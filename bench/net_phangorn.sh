#!/bin/bash
# FENKNET against R's phangorn (neighborNet), the reference implementation
# of the same method, on the lexical distances of a published study: the
# splits each keeps, and the largest difference of their weights. Not part
# of make test (R is too heavy for the test set-up); it installs R's phangorn
# (scripts/setup.sh phangorn) when it is missing.
#
#   bench/net_phangorn.sh BUILD_DIR [STUDY_DIR STEM]
#
# The study is uralex of ../shared/realdata unless another is named. The
# distances given to R are those of the tree's first stage, 1000 ln(100/p)
# rounded, 6000 for 0, 7000 for a missing pair, as FENKNET takes them.
set -eu
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
study=${2:-}
if [ -z "$study" ]; then
  for candidate in "$here/../../shared/realdata/uralex" "$here/../../../shared/realdata/uralex"; do
    [ -d "$candidate" ] && study=$candidate && break
  done
fi
stem=${3:-URALEX}
"$here/../scripts/setup.sh" phangorn
command -v Rscript > /dev/null || { echo "Rscript missing (apt-get install r-cran-phangorn): skipped"; exit 0; }
Rscript -e 'suppressMessages(library(phangorn))' 2> /dev/null || { echo "phangorn missing: skipped"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$study/$stem.S00" "$work/"
cd "$work"
"$build/pc/FENKPC" "$stem.S00" > /dev/null
"$build/net/FENKNET" "$stem" > net.out

tr -d '\r' < "$stem.PC" | awk '
  NR == 1 { n = $1; next } NR == 2 { next } NR == 3 { row = 1; next }
  /^[0-9]+ / { row++; col = 0; next }
  { for (k = 1; k <= NF; k++) { col++
      p = $k + 0
      d = p < 0 ? 7000 : (p == 0 ? 6000 : (p >= 100 ? 0 : int(1000 * log(100 / p) + 0.5)))
      D[row, col] = D[col, row] = d } }
  END { for (i = 1; i <= n; i++) { line = ""; for (j = 1; j <= n; j++) line = line (j > 1 ? " " : "") (i == j ? 0 : D[i, j]); print line } }' > distances.txt

cat > nn.R <<'R'
suppressMessages(library(phangorn))
D <- as.matrix(read.table("distances.txt", header = FALSE))
n <- nrow(D)
rownames(D) <- colnames(D) <- as.character(1:n)
spl <- neighborNet(as.dist(D))$splits
w <- attr(spl, "weights")
# The splits and the cycle number the labels as the splits hold them.
labels <- as.integer(attr(spl, "labels"))
cat("CYCLE", labels[attr(spl, "cycle")], "\n")
for (k in seq_along(spl)) {
  side <- sort(labels[spl[[k]]])
  if (1 %in% side) side <- setdiff(1:n, side)
  if (length(side) == 0 || w[k] <= 0) next
  cat(sprintf("%.9f", w[k]), side, "\n")
}
R
Rscript nn.R > phangorn.txt
# Ours: the side without language 1 and the weight of every split.
network=$( [ ${#stem} -lt 8 ] && echo "${stem}_" || echo "${stem:0:7}_" )
tr -d '\r' < "$network.NEX" | awk '/^MATRIX/ { on = 1; next } on && /^;/ { on = 0 } on {
    sub(/^\[[^]]*\][ \t]*/, ""); sub(/,$/, ""); w = $1; $1 = ""; sub(/^ /, ""); print w, $0 }' > ours.txt
grep '^CYCLE' "$network.NEX" | tr -d '\r;' > our_cycle.txt
compare() {
awk -v stem="$1" '
  FNR == 1 { file++ }
  file == 1 && /^CYCLE/ { next }
  { w = $1; $1 = ""; key = $0; if (file == 1) theirs[key] = w; else ours[key] = w }
  END {
    for (k in theirs) { nt++; if (k in ours) { common++; d = ours[k] - theirs[k]; if (d < 0) d = -d; if (d > maxd) maxd = d
                            if (theirs[k] > maxw) maxw = theirs[k] } else { onlyt++; if (theirs[k] > maxonlyt) maxonlyt = theirs[k] } }
    for (k in ours) { no++; if (!(k in theirs)) { onlyo++; if (ours[k] > maxonlyo) maxonlyo = ours[k] } }
    printf "%s: phangorn keeps %d splits, FENKNET %d; %d in both\n", stem, nt, no, common
    printf "  largest weight difference on the common splits: %.3g (the largest weight %.6g, relative %.2g)\n", maxd, maxw, maxd / maxw
    printf "  only phangorn: %d (heaviest %.3g); only FENKNET: %d (heaviest %.3g)\n", onlyt, maxonlyt, onlyo, maxonlyo
  }' phangorn.txt "$2"
}
compare "$stem" ours.txt
echo "  phangorn's $(grep '^CYCLE' phangorn.txt)"
echo "  FENKNET's  $(cat our_cycle.txt)"
grep -E '^(Least-squares fit|Splits of positive)' net.out | sed 's/^/  /'
# phangorn's reader of SplitsTree's SPLITS blocks takes FENKNET's file: the
# same splits and weights, the same cycle.
cat > read.R <<R
suppressMessages(library(phangorn))
spl <- read.nexus.splits("$network.NEX")
w <- attr(spl, "weights")
for (k in seq_along(spl)) cat(sprintf("%.6f", w[k]), sort(as.integer(spl[[k]])), "\n")
cat("CYCLE", attr(spl, "cycle"), "\n")
R
Rscript read.R > read_back.txt 2> read.err || { echo "  phangorn could not read $network.NEX:"; cat read.err; exit 1; }
if [ -s read.err ]; then echo "  phangorn's reader warned:"; head -3 read.err; fi
grep -v '^CYCLE' read_back.txt | sed 's/ *$//' > read_splits.txt
sed 's/ *$//' ours.txt > ours_trimmed.txt
if cmp -s read_splits.txt ours_trimmed.txt && [ "$(grep '^CYCLE' read_back.txt | xargs)" = "$(xargs < our_cycle.txt)" ]; then
  echo "  phangorn's read.nexus.splits reads $network.NEX: the same $(wc -l < ours.txt) splits, weights and cycle"
else
  echo "  phangorn's read.nexus.splits reads $network.NEX otherwise:"; diff read_splits.txt ours_trimmed.txt | head -5
fi
# Where the orders differ (equal criteria in the agglomeration, which each
# breaks its own way), FENKNET's weights on phangorn's order.
theirs=$(grep '^CYCLE' phangorn.txt | sed 's/^CYCLE //')
if [ "$(echo $theirs)" != "$(sed 's/^CYCLE //' our_cycle.txt | xargs)" ]; then
  # shellcheck disable=SC2086  # the order's numbers are meant to be split
  "$build/bench/net_bench" --on-order distances.txt $theirs > on_their_order.txt
  compare "$stem on phangorn's order" on_their_order.txt
fi
