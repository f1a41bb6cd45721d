#!/usr/bin/env bash
# Measures the block kernels on this machine and writes the report,
# bench/REPORT.md.
#
#   scripts/bench-report.sh [COMPILER[:standard]...]
#
# For each compiler (default: the one that the bench preset finds), builds
# the bench preset with it, its kernels' lanes in the compiler's vectors or,
# with ":standard", in plain arrays of standard C++
# (QUADRIXEL_STANDARD_LANES), runs LaneMultiply, TermFloor, TermBlockKernel at
# orders 11 and 12 and Determinant at orders 11 and 12, five times each,
# interleaved, and keeps the fastest of each; then reads the kernels'
# objects for what a term costs beside its multiplies: the loads, the
# register copies and the accesses to the stack of the functions that add a
# group's terms (x86 alone). The report names the processor, the compilers
# and the date. Its last section, "Design figures", holds figures measured
# by hand for the choices made in the code, and is kept as it stands.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh bench-report >&2
report=bench/REPORT.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compilers=("$@")
[ ${#compilers[@]} -gt 0 ] || compilers=("")
runs=()
for form in "${compilers[@]}"; do
  compiler=${form%:standard}
  build=build/bench
  configure=(cmake --preset bench)
  if [ -n "$compiler" ]; then
    build=build/bench-$(basename "$compiler")
    configure+=(-DCMAKE_CXX_COMPILER="$compiler")
  fi
  if [ "$form" != "$compiler" ]; then
    build=$build-standard
    configure+=(-DQUADRIXEL_STANDARD_LANES=ON)
  fi
  "${configure[@]}" -B "$build" >&2
  cmake --build "$build" >&2
  run=$work/run-${#runs[@]}
  mkdir "$run"
  sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt" >"$run/compiler-path"
  lanes="the compiler's vectors"
  [ "$form" = "$compiler" ] || lanes="plain arrays"
  echo "$("$(cat "$run/compiler-path")" --version | head -n 1), lanes in $lanes" >"$run/compiler"
  echo "== measuring with $(cat "$run/compiler")" >&2
  "$build/bench/quadrixel_benchmarks" \
    --benchmark_filter='^(LaneMultiply|TermFloor)/|^TermBlockKernel/.*/1[12]$|^Determinant/n:1[12]/' \
    --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
    --benchmark_out="$run/runs.json" --benchmark_out_format=json >&2
  for object in $(find "$build" -name 'term_blocks_*.cpp.o' | sort); do
    name=$(basename "$object" .cpp.o)
    objdump -d -C --no-show-raw-insn "$object" >"$run/${name#term_blocks_}.dis"
  done
  runs+=("$run")
done

model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -n 1)
family=$(sed -n 's/^cpu family[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -n 1)
number=$(sed -n 's/^model[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -n 1)
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
# The report itself does not count as a change to what it measures.
git diff --quiet HEAD -- src bench CMakeLists.txt ':(exclude)bench/REPORT.md' 2>/dev/null ||
  commit="$commit with changes"

python3 - "$report" "${model:-unknown}" "${family:-?}" "${number:-?}" "$(nproc)" \
  "$(date -u +%F)" "$commit" "${runs[@]}" <<'EOF'
import json, os, re, sys

report, model, family, number, cpus, date, commit = sys.argv[1:8]
runs = sys.argv[8:]
ORDERS = (11, 12)

def fastest(benchmarks, name, counter):
    """The least value of `counter` over the repetitions of `name`."""
    values = [b[counter] for b in benchmarks
              if b.get('run_name') == name and b.get('run_type') == 'iteration'
              and counter in b and not b.get('error_occurred')]
    return min(values) if values else None

def operands_of(text):
    """The operands of an AT&T instruction, split at commas outside brackets."""
    parts, depth, current = [], 0, ''
    for c in text.split('#')[0].strip():
        depth += c == '('
        depth -= c == ')'
        if c == ',' and depth == 0:
            parts.append(current.strip())
            current = ''
        else:
            current += c
    if current.strip():
        parts.append(current.strip())
    return parts

def count(listing):
    """Loads, register copies and stack accesses of the functions that add a
    group's terms, by order: addGroupTerms once and addColumnTerms three times
    make one group's block."""
    counts = {}
    function = None
    for line in listing.splitlines():
        head = re.match(r'^[0-9a-f]+ <(.*)>:$', line)
        if head:
            match = re.search(r'add(Group|Column)Terms<(\d+), ', head.group(1))
            function = (match.group(1), int(match.group(2))) if match else None
            continue
        body = re.match(r'^\s*[0-9a-f]+:\s+([a-z0-9.]+)\s*(.*)$', line)
        if not function or not body:
            continue
        mnemonic, operands = body.group(1), operands_of(body.group(2))
        memory = [o for o in operands if '(' in o]
        weight = 3 if function[0] == 'Column' else 1
        tally = counts.setdefault(function[1], {'loads': 0, 'copies': 0, 'stack': 0})
        moves = re.match(r'^v?mov', mnemonic) is not None
        if memory and not (moves and operands[-1] in memory and len(memory) == 1):
            tally['loads'] += weight
        if moves and len(operands) == 2 and all(o.startswith('%') for o in operands):
            tally['copies'] += weight
        if any(re.search(r'%[re]?(sp|bp)\b', o) for o in memory) or mnemonic in ('push', 'pop'):
            tally['stack'] += weight
    return counts

def number_text(value, digits):
    return '-' if value is None else f'{value:.{digits}f}'

lines = [
    '# The kernels, measured',
    '',
    f'Made by `scripts/bench-report.sh` on {date}, at commit {commit}. Each',
    'figure is the fastest of five repetitions, run interleaved with the',
    'others, on one thread unless a table says otherwise.',
    '',
    f'- Processor: {model} (family {family}, model {number}), {cpus} logical',
    '  processors.',
    '',
    'For each compiler, a term\'s time in each kernel, and the same in lane',
    'multiplies of the kernel\'s own instruction set (`LaneMultiply`). The',
    'floor (`TermFloor`) runs the kernel\'s own multiplies and additions in its',
    'own proportions, from registers alone, and the kernel\'s time over the',
    'floor\'s is how near it comes. The floor\'s stream has 1.368 multiplies a',
    'term; where the floor comes under that, `LaneMultiply` itself falls short',
    'of the multiplier\'s peak in that instruction set. The counts are read',
    'from the kernel\'s object: the instructions of one group\'s block',
    '(`addGroupTerms` and three `addColumnTerms`) over its terms, each term a',
    'vector of the kernel\'s lanes: loads (an instruction that reads memory),',
    'register copies (a move between registers) and accesses to the stack.',
]
sections = []
for run in runs:
    compiler = open(os.path.join(run, 'compiler')).read().strip()
    data = json.load(open(os.path.join(run, 'runs.json')))
    benchmarks = data['benchmarks']
    # The kernels in the order of their table, which is the order in which
    # their benchmarks were registered.
    kernels = []
    for b in sorted(benchmarks, key=lambda b: b['family_index']):
        match = re.match(r'^TermBlockKernel/([A-Za-z0-9]+)/12$', b['run_name'])
        if match and match.group(1) not in [k for k, _ in kernels]:
            kernels.append((match.group(1), b.get('label') or ''))
    ran = [(k, label) for k, label in kernels
           if fastest(benchmarks, f'TermBlockKernel/{k}/12', 'time/step') is not None]
    skipped = [k for k, _ in kernels if k not in [r for r, _ in ran]]
    text = [f'## {compiler}', '']
    text.append('Kernels run: ' + ', '.join(f'{k} ({label})' for k, label in ran) + '.'
                + (' Not run here: ' + ', '.join(skipped) + '.' if skipped else ''))
    text += ['',
             '| kernel | order | ps a term | multiplies a term | floor | kernel / floor '
             '| loads a term | copies a term | stack accesses a term |',
             '|---|---|---|---|---|---|---|---|---|']
    for kernel, _ in ran:
        listing_path = os.path.join(run, kernel.lower() + '.dis')
        counts = {}
        if os.path.exists(listing_path):
            listing = open(listing_path).read()
            if re.search(r'file format [a-z0-9]+-(x86-64|i386)', listing):
                counts = count(listing)
        multiply = fastest(benchmarks, f'LaneMultiply/{kernel}', 'time/multiply')
        floor = fastest(benchmarks, f'TermFloor/{kernel}', 'time/step')
        floor = floor / multiply if floor and multiply else None
        for n in ORDERS:
            seconds = fastest(benchmarks, f'TermBlockKernel/{kernel}/{n}', 'time/step')
            multiplies = seconds / multiply if seconds and multiply else None
            terms = n * (n - 1) * (n - 2)
            tally = counts.get(n)
            per_term = (lambda key: number_text(tally[key] / terms, 3)) if tally else (lambda key: '-')
            ratio = multiplies / floor if multiplies and floor else None
            text.append(f'| {kernel} | {n} | {number_text(seconds and seconds * 1e12, 1)} '
                        f'| {number_text(multiplies, 2)} | {number_text(floor, 2)} '
                        f'| {number_text(ratio, 2)} | {per_term("loads")} '
                        f'| {per_term("copies")} | {per_term("stack")} |')
    text += ['', 'One lane multiply, and the floor\'s term:', '',
             '| kernel | ps a lane multiply | floor, ps a term |', '|---|---|---|']
    for kernel, _ in ran:
        multiply = fastest(benchmarks, f'LaneMultiply/{kernel}', 'time/multiply')
        floor = fastest(benchmarks, f'TermFloor/{kernel}', 'time/step')
        text.append(f'| {kernel} | {number_text(multiply and multiply * 1e12, 1)} '
                    f'| {number_text(floor and floor * 1e12, 1)} |')
    text += ['', 'The determinant as the program takes it, its kernel chosen for the',
             'order, on one thread and on every hardware thread:', '',
             '| order | threads | ms | ps a term |', '|---|---|---|---|']
    for n in ORDERS:
        for threads, shown in (('1', '1'), ('0', 'all')):
            name = f'Determinant/n:{n}/threads:{threads}/real_time'
            milliseconds = fastest(benchmarks, name, 'real_time')
            seconds = fastest(benchmarks, name, 'time/step')
            text.append(f'| {n} | {shown} | {number_text(milliseconds, 1)} '
                        f'| {number_text(seconds and seconds * 1e12, 1)} |')
    sections += [''] + text

kept = []
if os.path.exists(report):
    old = open(report).read().splitlines()
    if '## Design figures' in old:
        kept = [''] + old[old.index('## Design figures'):]
with open(report, 'w') as out:
    out.write('\n'.join(lines + sections + kept) + '\n')
print(f'wrote {report}', file=sys.stderr)
EOF
