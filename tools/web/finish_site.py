#!/usr/bin/python3
"""Finishes the web site beside the built game: the page and its script, the manifest with icons drawn from
the game's icon, and a service worker whose cache is named after the content of this build's files, so that
a new build replaces the old files and an unchanged one keeps them."""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import tempfile

GAME_FILES = ['wobblix.js', 'wobblix.wasm', 'wobblix.data']
ICON_SIZES = [192, 512]


def draw_icons(sheetpack, svg, site):
    with open(svg, encoding='utf-8') as source:
        text = source.read()
    names = []
    for size in ICON_SIZES:
        scaled = re.sub(r'<svg([^>]*?) width="\d+" height="\d+"', rf'<svg\1 width="{size}" height="{size}"', text, count=1)
        with tempfile.NamedTemporaryFile('w', suffix='.svg', delete=False, encoding='utf-8') as out:
            out.write(scaled)
        name = f'icon-{size}.png'
        subprocess.run([sheetpack, '--image', os.path.join(site, name), out.name], check=True)
        os.unlink(out.name)
        names.append(name)
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--source', required=True)
    parser.add_argument('--site', required=True)
    parser.add_argument('--icon', required=True)
    parser.add_argument('--sheetpack', required=True)
    args = parser.parse_args()

    page_files = []
    for name in sorted(os.listdir(args.source)):
        if name == 'sw.js':
            continue
        shutil.copy2(os.path.join(args.source, name), os.path.join(args.site, name))
        page_files.append(name)
    page_files += draw_icons(args.sheetpack, args.icon, args.site)

    digest = hashlib.sha256()
    for name in sorted(page_files) + GAME_FILES:
        with open(os.path.join(args.site, name), 'rb') as data:
            digest.update(name.encode() + b'\0' + data.read())
    version = digest.hexdigest()[:16]
    offline = ['./'] + [name for name in sorted(page_files) + GAME_FILES if name != 'index.html']
    with open(os.path.join(args.source, 'sw.js'), encoding='utf-8') as template:
        worker = template.read()
    worker = worker.replace("'__VERSION__'", json.dumps(version)).replace("['__FILES__']", json.dumps(offline))
    with open(os.path.join(args.site, 'sw.js'), 'w', encoding='utf-8') as out:
        out.write(worker)
    with open(os.path.join(args.site, 'version.txt'), 'w', encoding='utf-8') as out:
        out.write(version + '\n')


if __name__ == '__main__':
    main()
