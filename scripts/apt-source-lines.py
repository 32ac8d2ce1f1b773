#!/usr/bin/env python3
"""Prints deb-src lines (deb822) for one suite, copied from the binary archives the machine's apt lists use.

Reads /etc/apt/sources.list and /etc/apt/sources.list.d/*.list and *.sources, keeps the entries of type deb
that carry the suite (or its -updates) with the main component, and prints them as a deb-src stanza: the
same addresses and keys, so nothing is named here that the machine does not already trust.
usage: apt-source-lines.py CODENAME [APT_DIR]
"""
import pathlib
import sys


def deb822_entries(text):
    """Yields one dict per stanza of a .sources file; continuation lines are joined to their field."""
    for stanza in text.split("\n\n"):
        fields, key = {}, None
        for line in stanza.splitlines():
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            if line[0].isspace() and key:
                fields[key] += " " + line.strip()
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if fields:
            yield {
                "types": fields.get("types", "").split(),
                "uris": fields.get("uris", "").split(),
                "suites": fields.get("suites", "").split(),
                "components": fields.get("components", "").split(),
                "signed-by": fields.get("signed-by", ""),
                "enabled": fields.get("enabled", "yes").lower() != "no",
            }


def one_line_entries(text):
    """Yields the entries of a one-line .list file: deb [options] uri suite component..."""
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if len(words) < 3:
            continue
        kind, rest = words[0], words[1:]
        signed_by = ""
        if rest[0].startswith("["):
            options = []
            while rest:
                word = rest.pop(0)
                options.append(word.strip("[]"))
                if word.endswith("]"):
                    break
            for option in options:
                if option.startswith("signed-by="):
                    signed_by = option.split("=", 1)[1]
        if len(rest) < 2:
            continue
        yield {"types": [kind], "uris": [rest[0]], "suites": [rest[1]], "components": rest[2:],
               "signed-by": signed_by, "enabled": True}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[-1])
    codename = sys.argv[1]
    apt_dir = pathlib.Path(sys.argv[2] if len(sys.argv) == 3 else "/etc/apt")
    entries = []
    if (apt_dir / "sources.list").is_file():
        entries += one_line_entries((apt_dir / "sources.list").read_text())
    for path in sorted((apt_dir / "sources.list.d").glob("*.list")):
        entries += one_line_entries(path.read_text())
    for path in sorted((apt_dir / "sources.list.d").glob("*.sources")):
        entries += deb822_entries(path.read_text())

    wanted = (codename, codename + "-updates")
    stanzas = []
    for entry in entries:
        suites = [s for s in entry["suites"] if s in wanted]
        if entry["enabled"] and "deb" in entry["types"] and suites and "main" in entry["components"]:
            stanza = ["Types: deb-src", "URIs: " + " ".join(entry["uris"]), "Suites: " + " ".join(suites),
                      "Components: main"]
            if entry["signed-by"]:
                stanza.append("Signed-By: " + entry["signed-by"])
            if stanza not in stanzas:
                stanzas.append(stanza)
    if not stanzas:
        sys.exit(f"No apt list here names an archive for {codename} main: add a deb-src line for it by hand")
    print("\n\n".join("\n".join(stanza) for stanza in stanzas))


if __name__ == "__main__":
    main()
