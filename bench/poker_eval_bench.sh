#!/bin/sh
# `amberdraw poker eval` over every five-card hand of the 52-card deck, for the
# six variants in turn: the wall time of each run and of all six.
#   bench/poker_eval_bench.sh [build/amberdraw]
set -e
bin=${1:-build/amberdraw}
hands=${TMPDIR:-/tmp}/amber_all_hands.txt
if [ ! -s "$hands" ]; then
    python3 - "$hands" <<'PY'
import itertools, sys
cards = [r + s for s in "cdhs" for r in "A23456789TJQK"]
with open(sys.argv[1], "w") as f:
    for h in itertools.combinations(cards, 5):
        f.write(" ".join(h) + "\n")
PY
fi
total_start=$(date +%s.%N)
for v in jacks-or-better tens-or-better joker-poker deuces-wild double-deuces-wild all-american; do
    start=$(date +%s.%N)
    "$bin" poker eval --variant "$v" < "$hands" > /dev/null
    end=$(date +%s.%N)
    echo "$v: $(echo "$end - $start" | bc) s"
done
total_end=$(date +%s.%N)
echo "all six: $(echo "$total_end - $total_start" | bc) s for $(wc -l < "$hands") hands each"
