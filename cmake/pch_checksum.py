#!/usr/bin/env python3
"""Makes a precompiled header (the compiler command in the arguments) and writes OUTPUT.sum
beside it.

The checksum covers the compiler's version, the command with the checkout's folder left out,
and the name and content of every file the header read (from the dependency file the command
writes): everything the header is made of but the folders it was made in.
"""
import hashlib
import os
import subprocess
import sys

command = sys.argv[1:]
output = command[command.index("-o") + 1]
checksum = output + ".sum"
if os.path.exists(checksum):
    os.remove(checksum)
status = subprocess.call(command)
if status != 0:
    sys.exit(status)

base = os.environ.get("CCACHE_BASEDIR", os.getcwd()).rstrip("/") + "/"


def portable(text):
    return text.replace(base, "@/")


digest = hashlib.sha256()
compiler = command[0]
digest.update(subprocess.run([compiler, "--version"], capture_output=True).stdout)
for word in command:
    digest.update(portable(word).encode() + b"\0")
with open(command[command.index("-MF") + 1]) as dependencies:
    names = dependencies.read().replace("\\\n", " ").split(":", 1)[1].split()
for name in sorted(set(os.path.abspath(n) for n in names), key=portable):
    with open(name, "rb") as source:
        digest.update(portable(name).encode() + b"\0" + hashlib.sha256(source.read()).digest())
with open(checksum, "w") as out:
    out.write(digest.hexdigest() + "\n")
