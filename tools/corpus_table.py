#!/usr/bin/env python3
"""How the style sheets of the shared corpus fare through `cssfilter convert`.

Runs `cssfilter import` and `cssfilter convert` on every file of the corpus's
MANIFEST.tsv with each command given (for instance one built before a change
and one built after it) and prints a Markdown table per package: the files
that convert (exit status 0), the styles their import makes and how many of
those have a "}" in their name (the mark of a misread block); then the files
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


def style_names(block):
    """The names of the records of an importer block."""
    names = []
    _total, offset, count = struct.unpack_from("<III", block, 0)
    for _ in range(count):
        size = struct.unpack_from("<I", block, offset)[0]
        name_bytes = struct.unpack_from("<H", block, offset + 246)[0]
        names.append(block[offset + 274:offset + 274 + name_bytes].decode("utf-16-le", "replace").rstrip("\0"))
        offset += size
    return names


def outcome(command, path, scratch):
    block = scratch / "block"
    status, _ = run(command, ["import", str(path), "-o", str(block)])
    names = style_names(block.read_bytes()) if status == 0 else []
    convert_status, errors = run(command, ["convert", str(path), "-o", str(scratch / "out.css")])
    return {"converts": convert_status == 0, "status": convert_status, "styles": len(names),
            "braced": sum("}" in name for name in names), "why": errors[0] if errors else ""}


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
    print("| package | files | " +
          " | ".join(f"convert ({l}) | styles ({l}) | names with }} ({l})" for l in labels) + " |")
    print("|---|---:|" + "---:|---:|---:|" * len(labels))
    packages = collections.OrderedDict()
    for (package, file), by_label in results.items():
        packages.setdefault(package, []).append(by_label)
    keys = ("converts", "styles", "braced")
    totals = {l: dict.fromkeys(keys, 0) for l in labels}
    for package, files in packages.items():
        cells = []
        for l in labels:
            sums = {k: sum(f[l][k] for f in files) for k in keys}
            for k in keys:
                totals[l][k] += sums[k]
            cells.append(f"{sums['converts']} | {sums['styles']:,} | {sums['braced']:,}")
        print(f"| {package} | {len(files)} | " + " | ".join(cells) + " |")
    print(f"| **all** | {len(results)} | " + " | ".join(
        f"**{totals[l]['converts']}** | **{totals[l]['styles']:,}** | **{totals[l]['braced']:,}**" for l in labels) +
          " |")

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
