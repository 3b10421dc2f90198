#!/usr/bin/env python3
"""Runs the built benchmark programs and prints one table of figures beside their baselines.

Every executable under the build's bench/ folder is a benchmark program. Which benchmark
is the baseline of which comes from the file `baselines` in the program's source folder
(bench/<folder>/baselines): one rule a line, a regular expression over a figure's run name
and the baseline's run name, in which \\1, \\2 ... stand for the expression's groups.
A benchmark without a rule is listed alone; a baseline is shown beside its figures.

Each program runs once, all its chosen benchmarks repeated and interleaved at random, so a
figure and its baseline share the machine's load. The figure of a benchmark is the median
of its repetitions (real time for benchmarks measured in real time, CPU time otherwise).
"""
import argparse
import datetime
import json
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile

PROGRAM_TIMEOUT_SECONDS = 300
TABLE_BEGIN = "<!-- bench-table:begin -->"
TABLE_END = "<!-- bench-table:end -->"
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def find_programs(build_dir):
    programs = []
    for folder, subfolders, files in os.walk(build_dir):
        subfolders[:] = sorted(d for d in subfolders if d != "CMakeFiles")
        for name in sorted(files):
            path = os.path.join(folder, name)
            if os.access(path, os.X_OK) and not name.endswith((".so", ".a", ".cmake", ".sh")):
                programs.append(path)
    return programs


def read_rules(source_folder):
    rules = []
    path = os.path.join(source_folder, "baselines")
    if not os.path.exists(path):
        return rules
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            parts = line.split()
            if len(parts) != 2:
                sys.exit(f"{path}:{number}: expected 'figure-pattern baseline-name'")
            rules.append((re.compile(parts[0]), parts[1]))
    return rules


def list_benchmarks(program):
    listed = subprocess.run([program, "--benchmark_list_tests=true"], capture_output=True, text=True,
                            timeout=60, check=True)
    return [line.strip() for line in listed.stdout.splitlines() if line.strip()]


def baselines_of(name, rules, available):
    found = []
    for pattern, template in rules:
        match = pattern.fullmatch(name)
        if match:
            baseline = match.expand(template)
            if baseline in available and baseline != name and baseline not in found:
                found.append(baseline)
    return found


def ere_escape(text):
    # The benchmark library's filter is a POSIX extended expression: escape only its own
    # special characters.
    return re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", text)


def run_program(program, names, repetitions, min_time):
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        out_path = out.name
    command = [program,
               "--benchmark_filter=^(" + "|".join(ere_escape(n) for n in names) + ")$",
               f"--benchmark_repetitions={repetitions}",
               "--benchmark_enable_random_interleaving=true",
               f"--benchmark_min_time={min_time}",
               f"--benchmark_out={out_path}", "--benchmark_out_format=json"]
    try:
        finished = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                  timeout=PROGRAM_TIMEOUT_SECONDS)
        problem = None if finished.returncode == 0 else f"exit code {finished.returncode}: {finished.stderr[-300:]}"
        with open(out_path, encoding="utf-8") as data:
            report = json.load(data) if os.path.getsize(out_path) else {"benchmarks": []}
    except subprocess.TimeoutExpired:
        problem, report = f"stopped after {PROGRAM_TIMEOUT_SECONDS} s", {"benchmarks": []}
    except json.JSONDecodeError:
        problem, report = "unreadable output", {"benchmarks": []}
    finally:
        os.unlink(out_path)
    return report, problem


# The members of a run in the library's JSON that are not counters of the benchmark's own.
RUN_MEMBERS = {"name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
               "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit",
               "bytes_per_second", "items_per_second", "label", "error_occurred", "error_message",
               "aggregate_name", "aggregate_unit"}


def summarise(report):
    """run name -> (median in ns, coefficient of variation, repetitions, error, counters), the
    counters being the benchmark's own (state.counters) as "name median" texts."""
    times, errors, counters = {}, {}, {}
    for run in report.get("benchmarks", []):
        if run.get("run_type") != "iteration":
            continue
        name = run["run_name"]
        if run.get("error_occurred"):
            errors[name] = run.get("error_message", "error")
            continue
        field = "real_time" if "/real_time" in name or "/manual_time" in name else "cpu_time"
        times.setdefault(name, []).append(run[field] * NANOSECONDS[run.get("time_unit", "ns")])
        for key, value in run.items():
            if key not in RUN_MEMBERS and isinstance(value, (int, float)) and not isinstance(value, bool):
                counters.setdefault(name, {}).setdefault(key, []).append(value)
    summary = {}
    for name, values in times.items():
        mean = statistics.fmean(values)
        cv = statistics.stdev(values) / mean if len(values) > 1 and mean > 0 else 0.0
        own = ", ".join(f"{key} {statistics.median(v):.3g}" for key, v in sorted(counters.get(name, {}).items()))
        summary[name] = (statistics.median(values), cv, len(values), None, own)
    for name, message in errors.items():
        summary.setdefault(name, (None, None, 0, message, ""))
    return summary


def format_time(ns):
    if ns is None:
        return "—"
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def build_rows(program_name, selected, pairs, summary):
    rows = []
    shown_as_baseline = {b for name in selected for b in pairs.get(name, [])}
    for name in selected:
        figure = summary.get(name)
        if name in shown_as_baseline and not pairs.get(name):
            continue
        for baseline in pairs.get(name) or [None]:
            base = summary.get(baseline) if baseline else None
            ratio = spread = "—"
            if figure and base and figure[0] and base[0]:
                ratio = f"{figure[0] / base[0]:.2f}"
                spread = f"±{100 * math.hypot(figure[1], base[1]):.0f}%"
            note = (figure and figure[3]) or (base and base[3]) or ""
            if not note:
                # The benchmarks' own counters (medians), the figure's and then the baseline's.
                parts = [figure[4] if figure and figure[4] else ""]
                if base and base[4]:
                    parts.append("baseline: " + base[4])
                note = "; ".join(p for p in parts if p)
            rows.append([program_name, name, format_time(figure[0] if figure else None),
                         baseline or "—", format_time(base[0]) if baseline else "—", ratio, spread,
                         note if note else ""])
    return rows


def markdown(rows):
    header = ["program", "figure", "median", "baseline", "median", "ratio", "spread", "note"]
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(str(c).replace("|", "\\|") for c in row) + " |" for row in rows]
    return "\n".join(lines)


def load_text():
    return "/".join(f"{value:.1f}" for value in os.getloadavg())


def update_readme(path, table):
    with open(path, encoding="utf-8") as current:
        text = current.read()
    block = f"{TABLE_BEGIN}\n{table}\n{TABLE_END}"
    if TABLE_BEGIN in text and TABLE_END in text:
        start, end = text.index(TABLE_BEGIN), text.index(TABLE_END) + len(TABLE_END)
        text = text[:start] + block + text[end:]
    else:
        text = text.rstrip("\n") + "\n\n## Latest table\n\n" + block + "\n"
    with open(path, "w", encoding="utf-8") as updated:
        updated.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the build's bench folder")
    parser.add_argument("--source", required=True, help="the source bench folder (baselines files)")
    parser.add_argument("--filter", help="regular expression over program or benchmark names")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.1)
    parser.add_argument("--readme", help="README whose table is replaced by this run's")
    options = parser.parse_args()
    chosen = re.compile(options.filter) if options.filter else None

    started = datetime.datetime.now().astimezone()
    load_before = load_text()
    rows, problems = [], []
    for program in find_programs(options.build):
        program_name = os.path.basename(program)
        folder = os.path.relpath(os.path.dirname(program), options.build)
        rules = read_rules(os.path.join(options.source, folder))
        available = list_benchmarks(program)
        whole = chosen is None or chosen.search(program_name)
        selected = [n for n in available if whole or chosen.search(n)]
        if not selected:
            continue
        pairs = {n: baselines_of(n, rules, set(available)) for n in selected}
        to_run = list(dict.fromkeys(selected + [b for n in selected for b in pairs[n]]))
        print(f"=== {program_name}: {len(to_run)} benchmarks", file=sys.stderr, flush=True)
        report, problem = run_program(program, to_run, options.repetitions, options.min_time)
        if problem:
            problems.append(f"{program_name}: {problem}")
        rows += build_rows(program_name, selected, pairs, summarise(report))

    finished = datetime.datetime.now().astimezone()
    heading = (f"Run of {started:%Y-%m-%d %H:%M %Z} ({(finished - started).seconds // 60} min), "
               f"{os.cpu_count()} hardware threads, load average (1/5/15 min) {load_before} at the start "
               f"and {load_text()} at the end; {options.repetitions} repetitions of at least "
               f"{options.min_time:g} s each" + (f"; filter '{options.filter}'" if options.filter else "") + ".")
    table = heading + "\n\n" + markdown(rows)
    if problems:
        table += "\n\nNot measured completely:\n" + "\n".join(f"- {p}" for p in problems)
    print(table)
    if options.readme:
        update_readme(options.readme, table)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
