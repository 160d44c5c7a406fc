"""Runs one of scripts/checks/ over a small tree of its own, for the checks'
tests."""
import os
import subprocess
import sys
import tempfile

CHECKS = os.path.join(os.path.dirname(__file__), '..', '..', '..', 'scripts', 'checks')


def run_check(script, tree, others=None):
    """Runs scripts/checks/<script> over a tree of {path under src/: text}
    and of others, {path under the root: text}; its status and output."""
    with tempfile.TemporaryDirectory() as root:
        files = {os.path.join('src', path): text for path, text in tree.items()}
        files.update(others or {})
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        done = subprocess.run([sys.executable, os.path.join(CHECKS, script), root], capture_output=True, text=True)
        return done.returncode, done.stdout


# Spellings of an include that the preprocessor reads alike, each as a
# pattern of the header's path and the brackets it is named in: the include
# checks see each as the plain #include "x.h" or #include <x.h>.
INCLUDE_SPELLINGS = [
    ('#include"{}"\n', '"'),
    ('#include<{}>\n', '<'),
    ('#  include "{}"\n', '"'),
    ('#\tinclude\t<{}>\n', '<'),
    ('  # include <{}>\n', '<'),
    ('#include "{}"  // why\n', '"'),
    ('/* why */ #include "{}"\n', '"'),
    ('#/* why */include"{}"\n', '"'),
    ('#include /* why */ <{}>\n', '<'),
    ('#include \\\n"{}"\n', '"'),
    ('#inc\\\nlude <{}>\n', '<'),
]


def spelt(spelling, header):
    return spelling.format(header)
