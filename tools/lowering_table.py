#!/usr/bin/env python3
"""How many declarations the import keeps of the shared corpus, with and
without the lowering in front of it.

Runs `cssfilter check FILE` and `cssfilter check --lower FILE` (with the
lowering options given after --) on every file of the corpus's MANIFEST.tsv
and reads the "N declarations kept" of each summary line. Prints a Markdown
table: the two files the lowering is measured on (bootstrap.css and
bulma.css), then one row per package and the whole corpus.

    tools/lowering_table.py --corpus ../shared/corpus --command build/cssfilter
    tools/lowering_table.py --corpus ../shared/corpus --command build/cssfilter -- --media screen
"""
import argparse
import collections
import pathlib
import re
import subprocess
import sys

KEPT = re.compile(r"(\d+) declarations kept")
HIGHLIGHTED = ("bootstrap/dist/css/bootstrap.css", "bulma/css/bulma.css")


def kept(command, args, path):
    """The declarations that `check` reports kept, or None when it gives no summary."""
    done = subprocess.run([command, "check", *args, str(path)], capture_output=True)
    lines = (done.stdout + done.stderr).decode("utf-8", "replace").splitlines()
    for line in reversed(lines):
        match = KEPT.search(line)
        # `check --lower` names the lowered text "PATH (lowered)".
        if match and (line.startswith(str(path) + ":") or line.startswith(str(path) + " (lowered):")):
            return int(match.group(1))
    return None


def ratio(before, after):
    return f"{after / before:.2f}×" if before else "—"


def cell(value):
    return "—" if value is None else f"{value:,}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--corpus", required=True, type=pathlib.Path)
    parser.add_argument("--command", required=True)
    parser.add_argument("lowering", nargs="*", help="options of the lowering, after --")
    options = parser.parse_args()

    rows = [line.split("\t") for line in (options.corpus / "MANIFEST.tsv").read_text().splitlines()[1:]]
    results = {}  # file -> (package, without, with)
    for package, _version, _licence, file, *_ in rows:
        path = options.corpus / file
        results[file] = (package, kept(options.command, [], path),
                         kept(options.command, ["--lower", *options.lowering], path))

    print("| style sheet | kept without --lower | kept with --lower | ratio |")
    print("|---|---:|---:|---:|")
    for file in HIGHLIGHTED:
        if file in results:
            _package, without, with_lower = results[file]
            print(f"| {file} | {cell(without)} | {cell(with_lower)} | {ratio(without or 0, with_lower or 0)} |")
    packages = collections.OrderedDict()
    for file, (package, without, with_lower) in results.items():
        sums = packages.setdefault(package, [0, 0, 0])
        sums[0] += 1
        sums[1] += without or 0
        sums[2] += with_lower or 0
    for package, (files, without, with_lower) in packages.items():
        print(f"| {package} ({files} files) | {without:,} | {with_lower:,} | {ratio(without, with_lower)} |")
    total_without = sum(p[1] for p in packages.values())
    total_with = sum(p[2] for p in packages.values())
    print(f"| **whole corpus** ({len(results)} files) | **{total_without:,}** | **{total_with:,}** | "
          f"**{ratio(total_without, total_with)}** |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
