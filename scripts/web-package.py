#!/usr/bin/env python3
"""Lays out the browser build for serving, from what the link made and the home-screen icons.

Copies the page, its script, WebAssembly and packed data, the manifest, the icons and the UI fonts (which
the loading screen shows its words in, as the game does) into OUT; writes the
download's sizes into the page (its loading bar counts unpacked bytes); writes the service worker with the
build's name, a digest of every file it keeps, so a new build is a new cache; and stores each file that
shrinks precompressed beside it: FILE.gz always, FILE.br when Debian's brotli is there. Prints each file's
sizes. The folder is emptied first, so no file of an older build is left to be served.
usage: web-package.py LINK_DIR ICONS_DIR WEB_SOURCE_DIR ASSETS_DIR OUT
"""
import gzip
import hashlib
import pathlib
import re
import shutil
import subprocess
import sys

LINKED = ["index.html", "index.js", "index.wasm", "index.data"]
ICONS = ["pawlinko-192.png", "pawlinko-512.png", "pawlinko-maskable-512.png"]
FONTS = ["ui-regular.ttf", "ui-bold.ttf"]
COMPRESSIBLE = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".ttf"}


def fill(text, marker, value, name):
    """Puts value between /*marker*/ and /**/ in text, where the source holds a placeholder."""
    pattern = re.compile(r"/\*" + re.escape(marker) + r"\*/.*?/\*\*/", re.S)
    if not pattern.search(text):
        sys.exit(f"web-package: {name} has no /*{marker}*/ placeholder")
    return pattern.sub(lambda _: f"/*{marker}*/{value}/**/", text, count=1)


def precompress(path, brotli):
    """Writes path.gz (and path.br), keeping only those smaller than the file itself."""
    raw = path.read_bytes()
    variants = {".gz": gzip.compress(raw, compresslevel=9, mtime=0)}
    if brotli:
        variants[".br"] = subprocess.run([brotli, "--best", "--stdout", str(path)], check=True,
                                         capture_output=True).stdout
    sizes = {}
    for suffix, data in variants.items():
        if len(data) < len(raw):
            path.with_name(path.name + suffix).write_bytes(data)
            sizes[suffix] = len(data)
    return sizes


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__.strip().splitlines()[-1])
    linked, icons, source, assets, out = (pathlib.Path(a) for a in sys.argv[1:])
    if out.exists():
        shutil.rmtree(out)
    out.mkdir(parents=True)
    for name in LINKED:
        shutil.copyfile(linked / name, out / name)
    for name in ICONS:
        shutil.copyfile(icons / name, out / name)
    for name in FONTS:
        shutil.copyfile(assets / name, out / name)
    shutil.copyfile(source / "manifest.webmanifest", out / "manifest.webmanifest")

    page = out / "index.html"
    sizes = {name: (out / name).stat().st_size for name in ("index.wasm", "index.data")}
    page.write_text(fill(page.read_text(), "download sizes",
                         "{" + ", ".join(f'"{k}": {v}' for k, v in sizes.items()) + "}", "index.html"))

    kept = sorted(p.name for p in out.iterdir())
    digest = hashlib.sha256()
    for name in kept:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes() + b"\0")
    worker = (source / "service_worker.js").read_text()
    worker = fill(worker, "build", f'"{digest.hexdigest()[:16]}"', "service_worker.js")
    worker = fill(worker, "files", "[" + ", ".join(f'"{name}"' for name in kept) + "]", "service_worker.js")
    (out / "sw.js").write_text(worker)

    brotli = shutil.which("brotli")
    if not brotli:
        print("web-package: brotli is not installed, so only gzip copies are made")
    kb = lambda n: f"{n / 1024:8.0f} KB"
    for name in sorted(p.name for p in out.iterdir()):
        path = out / name
        made = precompress(path, brotli) if path.suffix in COMPRESSIBLE else {}
        line = f"  {name:26} {kb(path.stat().st_size)}"
        for suffix in (".gz", ".br"):
            if suffix in made:
                line += f"  {suffix[1:]:>4} {kb(made[suffix])}"
        print(line)
    print(f"  build {digest.hexdigest()[:16]}")


if __name__ == "__main__":
    main()
