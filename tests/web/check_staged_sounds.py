#!/usr/bin/python3
"""The web's mixer plays no Opus: every sound the native build made under an .mp3 name must reach each web
staging under that same name, as MP3."""
import os
import sys


def is_mp3(path):
    with open(path, 'rb') as sound:
        start = sound.read(3)
    return start == b'ID3' or (len(start) >= 2 and start[0] == 0xFF and start[1] & 0xE0 == 0xE0)


def main():
    native, stagings = sys.argv[1], sys.argv[2:]
    names = sorted(name for name in os.listdir(native) if name.endswith('.mp3'))
    faults = []
    if not names:
        faults.append(f'{native} holds no sounds')
    for staging in stagings:
        for name in names:
            staged = os.path.join(staging, name)
            if not os.path.isfile(staged):
                faults.append(f'{staged} is missing')
            elif not is_mp3(staged):
                faults.append(f'{staged} is not MP3')
    for fault in faults:
        print(fault)
    print(f'{len(names)} sounds checked in {len(stagings)} stagings, {len(faults)} faults')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
