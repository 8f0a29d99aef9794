#!/usr/bin/env python3
"""A published study through FENKPC into FENKNET: the network's picture must
parse as SVG (xmllint) and name every language of the matrix exactly once,
and its NEXUS file must be of all the languages.

    net_pictures.py FENKPC FENKNET STUDY_DIR STEM [FENKBOOT]

STUDY_DIR holds the marked series STEM.S00, which is copied to a scratch
folder first. With FENKBOOT, the study goes through FENKBOOT --network as
well: its picture of the network must parse and name every language once
too, and carry the support of every split its NEXUS file gives a confidence
(a language's own split only below 100), the same figure, no figure over
another."""
import os
import re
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
        check_picture(picture, names)
        with open(os.path.join(work, network + '.NEX'), encoding='utf-8') as f:
            nexus = f.read()
        if 'DIMENSIONS ntax=%d;' % len(names) not in nexus:
            fail('the NEXUS file is not of %d languages' % len(names))
        for line in net.stdout.splitlines():
            if line.startswith('Least-squares fit') or line.startswith('Splits of positive'):
                print('  ' + line)
        print('ok: %s, %d languages, each named once in the picture' % (stem, len(names)))
        if len(sys.argv) > 5:
            check_support(sys.argv[5], work, stem, names)
    finally:
        shutil.rmtree(work)


def check_picture(picture, names):
    """The picture parses and names every language once; answers its root."""
    checked = subprocess.run(['xmllint', '--noout', picture], capture_output=True, text=True)
    if checked.returncode != 0:
        fail('%s does not parse:\n%s' % (picture, checked.stderr))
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
    return root


def check_support(fenkboot, work, stem, names):
    """FENKBOOT --network's picture against the confidences of its NEXUS."""
    boot = subprocess.run([fenkboot, stem + '.S00', '20', 'SEED=1', '--network'], cwd=work,
                          capture_output=True, text=True)
    if boot.returncode != 0:
        fail('FENKBOOT exit code %d:\n%s' % (boot.returncode, boot.stdout))
    network = (stem if len(stem) <= 6 else stem[:6]) + '_B'
    root = check_picture(os.path.join(work, network + '.SVG'), names)
    with open(os.path.join(work, network + '.NEX'), encoding='utf-8') as f:
        nexus = f.read()
    if 'FORMAT labels=no weights=yes confidences=yes intervals=no;' not in nexus:
        fail('the NEXUS file has no confidences')
    rows = re.findall(r'\[\d+, size=(\d+)\]\t[0-9.]+\t(\d+)\t[0-9 ]+,', nexus)
    if not rows:
        fail('the NEXUS file has no splits with their support')
    n = len(names)
    wanted = sorted(int(c) for size, c in rows if 1 < int(size) < n - 1 or int(c) < 100)
    labels = []
    for group in root.iter(SVG + 'g'):
        if group.get('id') == 'support':
            labels += [(float(t.get('x')), float(t.get('y')), t.text) for t in group.iter(SVG + 'text')]
    if sorted(int(text) for _, _, text in labels) != wanted:
        fail('the picture shows %d figures of support, the NEXUS file %d' % (len(labels), len(wanted)))
    # A figure's box: 0.62 of its 9 pixels a digit, centred on its point.
    boxes = [(x - len(t) * 2.79 - 1, y - 5.5, x + len(t) * 2.79 + 1, y + 5.5) for x, y, t in labels]
    for a in range(len(boxes)):
        for b in range(a + 1, len(boxes)):
            one, other = boxes[a], boxes[b]
            if one[0] + 0.2 < other[2] and other[0] + 0.2 < one[2] and one[1] + 0.2 < other[3] and other[1] + 0.2 < one[3]:
                fail('figures %s and %s of the support overlap' % (labels[a], labels[b]))
    print('ok: %s through FENKBOOT --network, %d figures of support in the picture' % (stem, len(labels)))


main()
