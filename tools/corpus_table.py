#!/usr/bin/env python3
"""How the style sheets of the shared corpus fare through `cssfilter convert`.

Runs `cssfilter import` and `cssfilter convert` on every file of the corpus's
MANIFEST.tsv with each command given (for instance one built before a change
and one built after it) and prints a Markdown table per package: the files
that convert (exit status 0), the styles their import makes, and the files
whose outcome differs between the commands, with the first line of each
failure.

    tools/corpus_table.py --corpus ../shared/corpus \\
        --label before --command /tmp/old/cssfilter \\
        --label after --command build/cssfilter
"""
import argparse
import collections
import pathlib
import struct
import subprocess
import sys
import tempfile


def run(command, args):
    done = subprocess.run([command, *args], capture_output=True)
    return done.returncode, done.stderr.decode("utf-8", "replace").strip().splitlines()


def outcome(command, path, scratch):
    block = scratch / "block"
    status, _ = run(command, ["import", str(path), "-o", str(block)])
    styles = 0
    if status == 0:
        header = block.read_bytes()[:12]
        styles = struct.unpack("<III", header)[2] if len(header) == 12 else 0
    convert_status, errors = run(command, ["convert", str(path), "-o", str(scratch / "out.css")])
    return {"converts": convert_status == 0, "status": convert_status, "styles": styles,
            "why": errors[0] if errors else ""}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--corpus", required=True, type=pathlib.Path)
    parser.add_argument("--label", action="append", required=True)
    parser.add_argument("--command", action="append", required=True)
    options = parser.parse_args()
    if len(options.label) != len(options.command):
        parser.error("give one --label for each --command")

    rows = [line.split("\t") for line in (options.corpus / "MANIFEST.tsv").read_text().splitlines()[1:]]
    results = collections.defaultdict(dict)  # file -> label -> outcome
    with tempfile.TemporaryDirectory() as scratch:
        for package, _version, _licence, file, *_ in rows:
            for label, command in zip(options.label, options.command):
                results[(package, file)][label] = outcome(command, options.corpus / file, pathlib.Path(scratch))

    labels = options.label
    print("| package | files | " + " | ".join(f"convert ({l}) | styles ({l})" for l in labels) + " |")
    print("|---|---:|" + "---:|---:|" * len(labels))
    packages = collections.OrderedDict()
    for (package, file), by_label in results.items():
        packages.setdefault(package, []).append(by_label)
    totals = {l: [0, 0] for l in labels}
    for package, files in packages.items():
        cells = []
        for l in labels:
            converts = sum(f[l]["converts"] for f in files)
            styles = sum(f[l]["styles"] for f in files)
            totals[l][0] += converts
            totals[l][1] += styles
            cells.append(f"{converts} | {styles:,}")
        print(f"| {package} | {len(files)} | " + " | ".join(cells) + " |")
    print(f"| **all** | {len(results)} | " +
          " | ".join(f"**{totals[l][0]}** | **{totals[l][1]:,}**" for l in labels) + " |")

    changed = [(key, by_label) for key, by_label in results.items()
               if len({by_label[l]["converts"] for l in labels}) > 1]
    if changed:
        print()
        print("Files whose conversion succeeds with one command and fails with another:")
        print()
        print("| file | " + " | ".join(labels) + " |")
        print("|---|" + "---|" * len(labels))
        for (package, file), by_label in changed:
            cells = []
            for l in labels:
                o = by_label[l]
                cells.append("converts" if o["converts"] else f"exit {o['status']}: {o['why']}".replace("|", "\\|"))
            print(f"| {file} | " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
