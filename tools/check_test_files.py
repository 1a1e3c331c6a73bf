#!/usr/bin/env python3
"""Runs CTest under strace and tells which files each test process changed.

Usage (in a test build folder, with the MariaDB test server's variables set as scripts/test
sets them):  tools/check_test_files.py [ctest arguments...]

Every test process runs as a user of its own, below one folder of the run's TMPDIR
(user-XXXXXX). This prints, for every test process, how many files it changed inside its own
folder, and fails when

  - a file was changed by two test processes (their own children counted with them), or
  - a test process changed a file outside its own folder and outside the build folder (the
    pictures that tests leave there for a person to look at, each drawn by one case), other
    than what LibreOffice writes at every start (listed apart).

A file counts as changed when it was opened for writing, created, renamed, linked, removed or
truncated, or when a folder was made or removed there.
"""
import collections
import os
import re
import subprocess
import sys
import tempfile

CALLS = ("open,openat,creat,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,rmdir,"
         "link,linkat,symlink,symlinkat,truncate,execve,clone,clone3,fork,vfork,chdir,fchdir")
LINE = re.compile(r"^(\d+) +(.*)$")
CALL = re.compile(r"^(\w+)\((.*)\) += (-?\d+|\?)")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
# A path argument of an ...at call: the folder (the working folder, or a descriptor that strace
# -y shows with its path) and the name.
AT_PATH = re.compile(r'(AT_FDCWD|-?\d+<([^>]*)>), "((?:[^"\\]|\\.)*)"')
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC")
# Written by the system for every process, never a file of the test's.
SYSTEM = ("/dev/", "/proc/", "/sys/")
# What LibreOffice writes at every start whatever it is told: the socket of its single-instance
# pipe, named after the profile (each conversion has a profile of its own), and the stamp of its
# bundled extensions in its installation, which it writes when it may (run as root). Neither is
# the test's, and the user's own LibreOffice profile is not touched.
PEERS = ("/tmp/OSL_PIPE_", "/usr/lib/libreoffice/")


def unescape(text):
    return bytes(text, "latin-1").decode("unicode_escape").encode("latin-1").decode("utf-8", "replace")


def changed_paths(call, arguments, cwd):
    """The paths that a successful call changed."""
    if call.endswith("at") or call == "renameat2":
        names = [os.path.join(cwd if fd == "AT_FDCWD" else folder, unescape(name))
                 for fd, folder, name in AT_PATH.findall(arguments)]
        # symlinkat's target is a plain string before the folder and name of the new link
    else:
        names = [os.path.join(cwd, unescape(name)) for name in STRING.findall(arguments)]
    if call in ("open", "openat"):
        return names[:1] if any(f in arguments for f in WRITE_FLAGS) else []
    if call in ("creat", "mkdir", "mkdirat", "unlink", "unlinkat", "rmdir", "truncate", "symlinkat"):
        return names[:1] if call != "symlinkat" else names[-1:]
    if call == "symlink":
        return names[-1:]
    if call in ("rename", "renameat", "renameat2", "link", "linkat"):
        return names[-2:]
    return []


def main():
    build = os.getcwd()
    scratch = os.environ.get("TMPDIR", "/tmp")
    trace = tempfile.NamedTemporaryFile(prefix="test-files-", suffix=".strace", delete=False).name
    run = subprocess.run(["strace", "-f", "-qq", "-y", "--seccomp-bpf", "-e", "trace=" + CALLS,
                          "-e", "status=successful", "-o", trace, "ctest", "--output-on-failure"]
                         + sys.argv[1:])

    parent = {}         # pid -> the pid that started it
    cwd = collections.defaultdict(lambda: build + "/tests")  # as CTest starts the tests
    program = {}        # pid -> the test executable it runs, for test processes
    writes = collections.defaultdict(set)  # pid -> changed paths
    pending = {}
    with open(trace, encoding="latin-1") as lines:
        for raw in lines:
            match = LINE.match(raw.rstrip("\n"))
            if not match:
                continue
            pid, text = int(match.group(1)), match.group(2)
            if text.endswith("<unfinished ...>"):
                pending[pid] = text[: -len("<unfinished ...>")]
                continue
            resumed = re.match(r"^<\.\.\. \w+ resumed>(.*)$", text)
            if resumed:
                text = pending.pop(pid, "") + resumed.group(1)
            found = CALL.match(text)
            if not found or found.group(3) == "?":
                continue
            call, arguments, result = found.group(1), found.group(2), int(found.group(3))
            if call in ("clone", "clone3", "fork", "vfork"):
                parent[result] = pid
                cwd[result] = cwd[pid]
            elif call == "chdir":
                cwd[pid] = os.path.join(cwd[pid], unescape(STRING.findall(arguments)[0]))
            elif call == "fchdir":
                folder = re.match(r"\d+<([^>]*)>", arguments)
                if folder:
                    cwd[pid] = folder.group(1)
            elif call == "execve":
                name = os.path.basename(unescape(STRING.findall(arguments)[0]))
                if name.startswith("test_"):
                    program[pid] = name
            else:
                for path in changed_paths(call, arguments, cwd[pid]):
                    writes[pid].add(os.path.normpath(path))
    os.unlink(trace)

    def test_process(pid):
        while pid is not None and pid not in program:
            pid = parent.get(pid)
        return pid

    by_process = collections.defaultdict(set)
    for pid, paths in writes.items():
        owner = test_process(pid)
        if owner is not None:
            by_process[owner] |= paths

    own = re.compile(re.escape(os.path.normpath(scratch)) + r"/(user-[^/]+)(/|$)")
    writers = collections.defaultdict(set)
    peers = collections.Counter()
    problems = []
    for owner, paths in sorted(by_process.items()):
        folders = collections.Counter()
        outside = []
        for path in sorted(paths):
            writers[path].add(owner)
            inside = own.match(path)
            if inside:
                folders[inside.group(1)] += 1
            elif path.startswith(PEERS):
                peers[path] += 1
            elif not path.startswith(SYSTEM) and not path.startswith(build + "/"):
                outside.append(path)
        print(f"{program[owner]} (pid {owner}): {sum(folders.values())} in "
              f"{', '.join(folders) or 'no folder of its own'}; "
              f"{len(paths) - sum(folders.values()) - len(outside)} in the build or system folders")
        if len(folders) > 1:
            problems.append(f"{program[owner]} (pid {owner}) wrote into {len(folders)} user folders")
        problems += [f"{program[owner]} (pid {owner}) changed {path}" for path in outside]
    for path, owners in sorted(writers.items()):
        if len(owners) > 1 and not path.startswith(SYSTEM + PEERS) and path != build + "/tests":
            problems.append(f"{path} changed by " + ", ".join(f"{program[o]} (pid {o})" for o in sorted(owners)))
    print(f"{len(by_process)} test processes")
    for path, count in sorted(peers.items()):
        print(f"left to LibreOffice: {path} ({count} test processes)")
    for problem in problems:
        print("SHARED OR OUTSIDE: " + problem)
    return 1 if problems or run.returncode else 0


if __name__ == "__main__":
    sys.exit(main())
