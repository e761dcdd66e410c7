#!/usr/bin/env python3
"""Times exec -> first rendered frame and reads the peak resident memory of
programs that print "first-frame <CLOCK_MONOTONIC ns>" (KIVORA_FIRST_FRAME_PROBE)
and end, interleaved run by run; then the peak memory of the session probe idle
and with a loaded session. Prints medians and ratios; never fails on a figure."""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run_once(cmd, env, timeout):
    """(seconds from exec to first frame or None, peak RSS in KiB, last stdout line,
    CPU seconds of the process, all threads)."""
    start = time.monotonic_ns()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + timeout
    out = b""
    os.set_blocking(proc.stdout.fileno(), False)
    while True:
        try:
            chunk = proc.stdout.read()
        except BlockingIOError:
            chunk = None
        if chunk:
            out += chunk
        pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
        if pid:
            rest = proc.stdout.read()
            if rest:
                out += rest
            break
        if time.monotonic() > deadline:
            proc.kill()
            pid, status, usage = os.wait4(proc.pid, 0)
            out += b"\ntimeout"
            break
        time.sleep(0.002)
    proc.returncode = 0  # reaped above
    proc.stdout.close()
    seconds = None
    text = out.decode(errors="replace")
    for line in text.splitlines():
        if line.startswith("first-frame "):
            seconds = (int(line.split()[1]) - start) / 1e9
    last = text.strip().splitlines()[-1] if text.strip() else ""
    return seconds, usage.ru_maxrss, last, usage.ru_utime + usage.ru_stime


def mib(kib):
    return kib / 1024.0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--memory-runs", type=int, default=3)
    ap.add_argument("--empty", required=True)
    ap.add_argument("--planner", required=True)
    ap.add_argument("--session-probe")
    ap.add_argument("--session-file")
    ap.add_argument("--timeout", type=float, default=30.0)
    args = ap.parse_args()

    env = dict(os.environ)
    env["KIVORA_FIRST_FRAME_PROBE"] = "1"

    programs = [("empty window", [args.empty]), ("planner", [args.planner])]
    # One start each first, so both find the libraries and caches warm.
    for _, cmd in programs:
        run_once(cmd, env, args.timeout)
    times = {name: [] for name, _ in programs}
    peaks = {name: [] for name, _ in programs}
    cpus = {name: [] for name, _ in programs}
    ratios = []
    for i in range(args.runs):
        order = programs if i % 2 == 0 else list(reversed(programs))
        got = {}
        for name, cmd in order:
            seconds, peak, last, cpu = run_once(cmd, env, args.timeout)
            if seconds is None:
                print(f"bench-start: {name} showed no frame ({last})", file=sys.stderr)
                continue
            times[name].append(seconds)
            peaks[name].append(peak)
            cpus[name].append(cpu)
            got[name] = seconds
        if len(got) == 2:
            ratios.append(got["planner"] / got["empty window"])

    if not times["empty window"] or not times["planner"]:
        print("START: not measured (no frame)")
        return 1
    med = {n: statistics.median(v) for n, v in times.items()}
    mem = {n: statistics.median(v) for n, v in peaks.items()}
    cpu = {n: statistics.median(v) for n, v in cpus.items()}
    for name in times:
        v = times[name]
        print(f"start  {name:<13} median {med[name]:.3f} s  (min {min(v):.3f}, max {max(v):.3f}, n={len(v)})"
              f"  CPU {cpu[name]:.3f} s  peak RSS {mib(mem[name]):.1f} MiB")
    ratio = med["planner"] / med["empty window"]
    print(f"START RATIO planner / empty window: {ratio:.2f}  (medians of {len(times['planner'])} interleaved runs;"
          f" per-pair median {statistics.median(ratios):.2f}, range {min(ratios):.2f}-{max(ratios):.2f}; budget 1.20)")
    # CPU time hardly depends on what else the machine runs: read it when the wall
    # clock figures are noisy.
    print(f"START CPU planner / empty window: {cpu['planner'] / cpu['empty window']:.2f}"
          f"  ({cpu['planner']:.3f} s / {cpu['empty window']:.3f} s, all threads)")
    print(f"START MEMORY planner {mib(mem['planner']):.1f} MiB, empty window {mib(mem['empty window']):.1f} MiB"
          f" (+{mib(mem['planner'] - mem['empty window']):.1f} MiB)")

    if args.session_probe and args.session_file:
        probe_env = dict(os.environ)
        probe_env.pop("KIVORA_FIRST_FRAME_PROBE", None)
        idle, loaded = [], []
        for i in range(args.memory_runs):
            for mode in (["idle"], ["loaded", args.session_file]) if i % 2 == 0 else \
                        (["loaded", args.session_file], ["idle"]):
                _, peak, last, _ = run_once([args.session_probe] + mode, probe_env, args.timeout * 2)
                if last != mode[0]:
                    print(f"bench-start: session probe {mode[0]} did not finish ({last})", file=sys.stderr)
                    continue
                (idle if mode[0] == "idle" else loaded).append(peak)
        if idle and loaded:
            i_med, l_med = statistics.median(idle), statistics.median(loaded)
            print(f"SESSION MEMORY 10,000 athletes / 2,000 pools, athletes + pools routes shown:"
                  f" peak {mib(l_med):.1f} MiB, idle {mib(i_med):.1f} MiB (+{mib(l_med - i_med):.1f} MiB);"
                  f" over the empty window +{mib(l_med - mem['empty window']):.1f} MiB (budget +50 MB)"
                  f"  (medians of {len(loaded)})")
        else:
            print("SESSION MEMORY: not measured")
    return 0


if __name__ == "__main__":
    sys.exit(main())
