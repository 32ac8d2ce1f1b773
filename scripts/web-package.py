#!/usr/bin/env python3
"""Lays out the browser build for serving, from what the link made and the home-screen icons.

Copies the page, its script, WebAssembly and packed data, the manifest, the icons, the UI fonts (which the
loading screen shows its words in, as the game does) and the install dialog's screenshots into OUT. Every file but the three a browser asks for by a fixed name (index.html, sw.js and the
manifest) is served under a name that carries a digest of its content (index.3f0c....wasm), so a server may
let browsers keep it for good: a new build is new names. The page's own script and style are moved out of it
into such files too, so the page runs under a Content-Security-Policy that allows no inline script. The page is
told the served names and the download's sizes; the service worker gets the build's name, a digest of every
file it keeps, so a new build is a new cache. build.json records the build's name and its served names for
tools and tests. Each file that shrinks is stored precompressed beside it: FILE.gz always, FILE.br when Debian's
brotli is there. Prints each file's sizes. The folder is emptied first, so no file of an older build is left.
usage: web-package.py LINK_DIR ICONS_DIR WEB_SOURCE_DIR ASSETS_DIR OUT
"""
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys

LINKED = ["index.js", "index.wasm", "index.data"]
ICONS = ["pawlinko-192.png", "pawlinko-512.png", "pawlinko-maskable-512.png"]
FONTS = ["ui-regular.ttf", "ui-bold.ttf"]
SCREENSHOTS = ["screenshot-narrow.png", "screenshot-wide.png"]  # only for the install dialog: not kept offline
COMPRESSIBLE = {".html", ".js", ".css", ".wasm", ".data", ".webmanifest", ".json", ".ttf"}


def fill(text, marker, value, name):
    """Puts value between /*marker*/ and /**/ in text, where the source holds a placeholder."""
    pattern = re.compile(r"/\*" + re.escape(marker) + r"\*/.*?/\*\*/", re.S)
    if not pattern.search(text):
        sys.exit(f"web-package: {name} has no /*{marker}*/ placeholder")
    return pattern.sub(lambda _: f"/*{marker}*/{value}/**/", text, count=1)


def content_name(name, data):
    """The name a file is served under: its stem, a digest of its bytes, its suffix."""
    stem, dot, suffix = name.partition(".")
    return f"{stem}.{hashlib.sha256(data).hexdigest()[:16]}{dot}{suffix}"


def store(out, name, data, served):
    """Writes data under its content name and records it in served."""
    served[name] = content_name(name, data)
    (out / served[name]).write_bytes(data)


def rename_references(text, served):
    """Points every src="NAME", href="NAME", "src": "NAME" and url("NAME") of text at NAME's served name."""
    for name, new in served.items():
        text = re.sub(r'((?:src|href)="|"src":\s*"|url\(")' + re.escape(name) + '"', lambda m: m.group(1) + new + '"', text)
    return text


def move_out_inline_code(page, out, served, index):
    """Moves the page's inline scripts and styles into content-named files; refuses inline handlers."""
    inline = re.search(r"<[a-z][^>]*\s(on[a-z]+|style)\s*=", page, re.I)
    if inline:
        sys.exit(f"web-package: the page has an inline {'style' if inline.group(1).lower() == 'style' else 'event handler'}, "
                 f"which its security policy forbids (set it from the page's script instead): {inline.group(0)}")
    kinds = [("script", r"<script>(.*?)</script>", "js", lambda n: f'<script src="{n}"></script>'),
             ("style", r"<style>(.*?)</style>", "css", lambda n: f'<link rel="stylesheet" href="{n}">')]
    for kind, pattern, suffix, tag in kinds:
        def replace(match):
            count = len([k for k in served if k.startswith("page") and k.endswith("." + suffix)])
            name = f"page.{suffix}" if count == 0 else f"page-{count + 1}.{suffix}"
            store(out, name, match.group(1).encode(), served)
            return tag(served[name])
        page = re.sub(pattern, replace, page, flags=re.S)
    leftover = re.search(r"<script(?![^>]*\ssrc=)[^>]*>|<style[^>]*>", page)
    if leftover:
        sys.exit(f"web-package: {index} keeps inline code the build cannot move out: {leftover.group(0)}")
    return page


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

    served = {}
    for name in LINKED:
        store(out, name, (linked / name).read_bytes(), served)
    for name in ICONS:
        store(out, name, (icons / name).read_bytes(), served)
    for name in FONTS:
        store(out, name, (assets / name).read_bytes(), served)
    for name in SCREENSHOTS:
        store(out, name, (source / "screenshots" / name).read_bytes(), served)
    files = dict(served)  # what the page asks for by its build name

    page = (linked / "index.html").read_text()
    sizes = {name: (linked / name).stat().st_size for name in ("index.wasm", "index.data")}
    page = fill(page, "download sizes", json.dumps(sizes), "index.html")
    page = fill(page, "served names", json.dumps(files), "index.html")
    page = move_out_inline_code(rename_references(page, served), out, served, "index.html")
    (out / "index.html").write_text(page)
    manifest = rename_references((source / "manifest.webmanifest").read_text(), served)
    (out / "manifest.webmanifest").write_text(manifest)

    offline = sorted(p.name for p in out.iterdir() if p.name not in {served[s] for s in SCREENSHOTS})
    digest = hashlib.sha256()
    for name in offline:
        digest.update(name.encode() + b"\0" + (out / name).read_bytes() + b"\0")
    build = digest.hexdigest()[:16]
    worker = (source / "service_worker.js").read_text()
    worker = fill(worker, "build", f'"{build}"', "service_worker.js")
    worker = fill(worker, "files", json.dumps(offline), "service_worker.js")
    (out / "sw.js").write_text(worker)
    (out / "build.json").write_text(json.dumps({"build": build, "files": served}, indent=1) + "\n")

    brotli = shutil.which("brotli")
    if not brotli:
        print("web-package: brotli is not installed, so only gzip copies are made")
    kb = lambda n: f"{n / 1024:8.0f} KB"
    for name in sorted(p.name for p in out.iterdir()):
        path = out / name
        made = precompress(path, brotli) if path.suffix in COMPRESSIBLE else {}
        line = f"  {name:40} {kb(path.stat().st_size)}"
        for suffix in (".gz", ".br"):
            if suffix in made:
                line += f"  {suffix[1:]:>4} {kb(made[suffix])}"
        print(line)
    print(f"  build {build}")


if __name__ == "__main__":
    main()
