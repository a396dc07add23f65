#!/usr/bin/python3
"""Stages the game's resources for the web package: the files the native build made, its WebP pictures as
PNG, its Ogg Opus sounds as their MP3 twins, and in place of the installed fonts it points at, copies cut
down to the characters the game can show."""
import argparse
import os
import re
import shutil
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

TEXT_SUFFIXES = ('.cpp', '.h', '.txt', '.js', '.html')


def shown_characters(paths):
    """Every character in the game's sources and the host's lists, and all of printable ASCII: numbers,
    coin counts and Latin names are built at run time."""
    chars = set(chr(c) for c in range(0x20, 0x7f))
    chars.update('\u3000…—“”‘’·×')
    for path in paths:
        files = [path] if os.path.isfile(path) else [
            os.path.join(root, name) for root, _, names in os.walk(path) for name in names
            if name.endswith(TEXT_SUFFIXES)]
        for name in files:
            with open(name, encoding='utf-8', errors='ignore') as text:
                chars.update(c for c in text.read() if ord(c) >= 0x80 and c.isprintable())
    return chars


def read_fontmap(path):
    entries = []
    with open(path, encoding='utf-8') as lines:
        for line in lines:
            fields = line.rstrip('\n').split('\t')
            if len(fields) >= 2:
                entries.append((fields[0], fields[1], int(fields[2]) if len(fields) > 2 and fields[2] else 0))
    return entries


def open_face(path, index):
    if path.lower().endswith(('.ttc', '.otc')):
        return TTCollection(path, lazy=False).fonts[index]
    return TTFont(path, lazy=False)


def subset_face(path, index, chars, out):
    font = open_face(path, index)
    options = subset.Options()
    options.layout_features = ['*']
    options.name_IDs = ['*']
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=''.join(sorted(chars)))
    subsetter.subset(font)
    font.save(out)


def holds_webp(path):
    with open(path, 'rb') as picture:
        start = picture.read(12)
    return start[:4] == b'RIFF' and start[8:12] == b'WEBP'


def holds_ogg(path):
    with open(path, 'rb') as sound:
        return sound.read(4) == b'OggS'


def file_stager(web_sounds):
    """The native pictures are lossless WebP under .png names; the web reads PNG only, and dwebp gives back
    the very same pixels. The native sounds are Ogg Opus under .mp3 names, which the web's mixer cannot
    play: the native build encoded each as MP3 too, into web_sounds, under the same name."""
    def stage_file(source, target):
        if holds_webp(source):
            subprocess.run(['dwebp', '-quiet', source, '-o', target], check=True)
        elif holds_ogg(source):
            twin = os.path.join(web_sounds, os.path.basename(source))
            if not os.path.isfile(twin):
                sys.exit(f'{source} is Ogg, and the browser\'s MP3 of it, {twin}, was not built')
            shutil.copy2(twin, target)
        else:
            shutil.copy2(source, target)
    return stage_file


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--resources', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--web-sounds', required=True, help="the native build's MP3s of its sounds")
    parser.add_argument('--texts', nargs='+')
    parser.add_argument('--pictures-only', action='store_true',
                        help='for the node runner: every file as the native build made it, its pictures as PNG')
    args = parser.parse_args()
    stage_file = file_stager(args.web_sounds)

    if args.pictures_only:
        if os.path.isdir(args.out):
            shutil.rmtree(args.out)
        shutil.copytree(args.resources, args.out, copy_function=stage_file)
        return

    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(os.path.join(args.out, 'fonts'))
    for name in os.listdir(args.resources):
        source = os.path.join(args.resources, name)
        if os.path.isfile(source) and '.' in name and not name.endswith(('.cmake', '.txt')):
            stage_file(source, os.path.join(args.out, name))

    chars = shown_characters(args.texts)
    fontmap = read_fontmap(os.path.join(args.resources, 'fonts', 'fontmap.txt'))
    made = {}
    lines = []
    for name, path, index in fontmap:
        if not os.path.isabs(path):
            path = os.path.join(args.resources, 'fonts', path)
        key = (path, index)
        if key not in made:
            base = re.sub(r'[^A-Za-z0-9]+', '-', os.path.splitext(os.path.basename(path))[0]).strip('-')
            made[key] = f'{base}-{index}.otf' if path.lower().endswith(('.otf', '.ttc', '.otc')) else f'{base}-{index}.ttf'
            subset_face(path, index, chars, os.path.join(args.out, 'fonts', made[key]))
        lines.append(f'{name}\t{made[key]}\t0\n')
    with open(os.path.join(args.out, 'fonts', 'fontmap.txt'), 'w', encoding='utf-8') as out:
        out.writelines(lines)
    print(f'web fonts: {len(chars)} characters in {len(made)} faces', file=sys.stderr)


if __name__ == '__main__':
    main()
