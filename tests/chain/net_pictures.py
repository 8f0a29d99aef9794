#!/usr/bin/env python3
"""A published study through FENKPC into FENKNET: the network's picture must
parse as SVG (xmllint) and name every language of the matrix exactly once,
and its NEXUS file must be of all the languages.

    net_pictures.py FENKPC FENKNET STUDY_DIR STEM

STUDY_DIR holds the marked series STEM.S00, which is copied to a scratch
folder first."""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

SVG = '{http://www.w3.org/2000/svg}'


def fail(message):
    print('FAIL: ' + message)
    sys.exit(1)


def matrix_names(path):
    """The names of a matrix file: line 3, then the "i name" row headers."""
    with open(path, encoding='utf-8', errors='surrogateescape') as f:
        lines = [line.rstrip('\r\n') for line in f]
    names = [lines[2]]
    for line in lines[3:]:
        if line and not line.startswith(' '):
            names.append(line.split(' ', 1)[1])
    return names


def main():
    fenkpc, fenknet, study, stem = sys.argv[1:5]
    work = tempfile.mkdtemp()
    try:
        shutil.copy(os.path.join(study, stem + '.S00'), work)
        pc = subprocess.run([fenkpc, stem + '.S00'], cwd=work, capture_output=True, text=True)
        if pc.returncode != 0:
            fail('FENKPC exit code %d' % pc.returncode)
        net = subprocess.run([fenknet, stem], cwd=work, capture_output=True, text=True)
        if net.returncode != 0:
            fail('FENKNET exit code %d:\n%s' % (net.returncode, net.stdout))
        # The network's files: the name part marked with "_" (the 8th
        # character giving way to it).
        network = (stem if len(stem) < 8 else stem[:7]) + '_'
        picture = os.path.join(work, network + '.SVG')
        checked = subprocess.run(['xmllint', '--noout', picture], capture_output=True, text=True)
        if checked.returncode != 0:
            fail('%s does not parse:\n%s' % (picture, checked.stderr))
        names = matrix_names(os.path.join(work, stem + '.PC'))
        root = ElementTree.parse(picture).getroot()
        shown = []
        for group in root.iter(SVG + 'g'):
            if group.get('id') == 'names':
                shown += [text.text for text in group.iter(SVG + 'text')]
        if sorted(shown) != sorted(names):
            missing = sorted(set(names) - set(shown))
            extra = sorted(set(shown) - set(names))
            fail('the picture names %d languages of %d (missing %s, extra %s)'
                 % (len(shown), len(names), missing[:5], extra[:5]))
        with open(os.path.join(work, network + '.NEX'), encoding='utf-8') as f:
            nexus = f.read()
        if 'DIMENSIONS ntax=%d;' % len(names) not in nexus:
            fail('the NEXUS file is not of %d languages' % len(names))
        for line in net.stdout.splitlines():
            if line.startswith('Least-squares fit') or line.startswith('Splits of positive'):
                print('  ' + line)
        print('ok: %s, %d languages, each named once in the picture' % (stem, len(names)))
    finally:
        shutil.rmtree(work)


main()
