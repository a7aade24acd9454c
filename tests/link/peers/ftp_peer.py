"""FTP server for the tests: pyftpdlib on 127.0.0.1, a free port, one user.

Prints "PORT <n>" once listening. --readonly makes a folder (relative to the
root) unwritable for the user; --hang makes the server swallow one command
without any reply, as a receiver that stops answering. The --die-* options
make the whole server process end at a chosen upload or rename, as a
receiver that loses power; --full-after answers uploads with 552.
--deny CMD:NAME answers one command (RETR, RNTO, ...) with 550 for the file
of that name only, as a receiver that will not give or take one file (NAME
may hold the wildcards * and ?: "*" is every file).
--empty-listing answers every name listing with "226" and no names; --hide
NAME leaves that file out of listings; --list-form long answers a name
listing in "ls -l" form, --list-form blanks adds trailing blanks to the
names; --cut-retr NAME:N sends only the first N bytes of that file and
still answers "226" (SIZE tells the truth); --die-at-retr NAME ends the
server when that file is asked for. A full disk can also be the real kind:
--full-426-after and --quota make the server's own writes fail with "No
space left on device", which it answers 426 as receivers do;
--drop-inside-stor cuts the connection in the middle of an upload while the
server lives on; --slow-stor makes every upload take a while (the server
serves one command at a time, so every client waits); --slow-retr does the
same before every download, so that a read lasts a while (a send's lock files
are given at once).
--hang-at CMD:N swallows command number N + 1 of that kind (a send's lock
files not counted) and writes the file --hang-mark names, so that a test can
kill the client while it waits there. --lie-rnto NAME does a rename to a
file of that name and still answers 550, as a receiver whose server reports
an error after the rename was done.

Uploads and renames are counted for the --die-*, --drop-* and --full-*
options as files of the settings: what a send keeps in its lock folder
(".chanforge-lock*") is not counted.
"""
import argparse
import errno
import fnmatch
import io
import logging
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

from peer_common import exit_with_parent


def main():
    exit_with_parent()
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--readonly", action="append", default=[])
    ap.add_argument("--hang", action="append", default=[])
    ap.add_argument("--banner", default="Test receiver FTP ready.",
                    help="greeting; \\n starts a new line (long ones go multi-line)")
    ap.add_argument("--hang-retr-of", default="",
                    help="swallow RETR of files with this name only")
    ap.add_argument("--fail", action="append", default=[],
                    help="answer this command with 550 (e.g. NLST)")
    ap.add_argument("--refuse", action="append", default=[],
                    help="answer this command with 502, as a server without it")
    ap.add_argument("--die-after-stor", type=int, default=-1,
                    help="end the server when upload number n + 1 begins")
    ap.add_argument("--die-inside-stor", type=int, default=-1,
                    help="end the server after the first block of upload n + 1")
    ap.add_argument("--die-after-rnto", type=int, default=-1,
                    help="end the server when rename number n + 1 is asked")
    ap.add_argument("--full-after", type=int, default=-1,
                    help="answer uploads after the first n with 552")
    ap.add_argument("--deny", action="append", default=[],
                    help="CMD:NAME - answer CMD with 550 when its file is named NAME (wildcards * ?)")
    ap.add_argument("--empty-listing", action="store_true",
                    help="answer NLST with 226 and no names")
    ap.add_argument("--hide", action="append", default=[],
                    help="leave the file of this name out of listings")
    ap.add_argument("--list-form", choices=["plain", "long", "blanks"], default="plain",
                    help="name listings in ls -l form, or with trailing blanks")
    ap.add_argument("--cut-retr", action="append", default=[],
                    help="NAME:N - send only the first N bytes of that file")
    ap.add_argument("--die-at-retr", default="",
                    help="end the server when the file of this name is asked for")
    ap.add_argument("--drop-inside-stor", type=int, default=-1,
                    help="close the connection after the first block of upload n + 1")
    ap.add_argument("--full-426-after", type=int, default=-1,
                    help="the disk is full from upload n + 1 on (426 No space left)")
    ap.add_argument("--slow-stor", type=int, default=0,
                    help="take this many ms before each upload, as a slow receiver")
    ap.add_argument("--slow-retr", type=int, default=0,
                    help="take this many ms before each download (not of lock files)")
    ap.add_argument("--quota", type=int, default=-1,
                    help="the disk holds this many bytes under the root (426 No space left)")
    ap.add_argument("--hang-at", action="append", default=[],
                    help="CMD:N - swallow command number N + 1 of that kind and write --hang-mark")
    ap.add_argument("--hang-mark", default="",
                    help="the file written when --hang-at swallows its command")
    ap.add_argument("--lie-rnto", action="append", default=[],
                    help="rename to a file of this name (wildcards * ?), then answer 550")
    args = ap.parse_args()
    counts = {"stor": 0, "rnto": 0}

    def lock_path(path):
        return ".chanforge-lock" in path

    def used_bytes():
        total = 0
        for folder, _dirs, files in os.walk(args.root):
            for f in files:
                try:
                    total += os.path.getsize(os.path.join(folder, f))
                except OSError:
                    pass
        return total

    auth = DummyAuthorizer()
    auth.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    for folder in args.readonly:
        auth.override_perm(args.user, args.root.rstrip("/") + "/" + folder.strip("/"),
                           perm="elr", recursive=True)

    class Handler(FTPHandler):
        pass

    Handler.authorizer = auth
    Handler.passive_ports = None
    Handler.auth_failed_timeout = 0.1
    Handler.banner = args.banner.replace("\\n", "\r\n")
    for cmd in args.hang:
        setattr(Handler, "ftp_" + cmd.upper(), lambda self, *a: None)
    if args.die_at_retr:
        living_retr = Handler.ftp_RETR

        def dying_retr(self, file):
            if os.path.basename(file) == args.die_at_retr:
                os._exit(0)
            return living_retr(self, file)
        Handler.ftp_RETR = dying_retr
    if args.hang_retr_of:
        original = FTPHandler.ftp_RETR

        def retr(self, file):
            if file.endswith("/" + args.hang_retr_of):
                return None
            return original(self, file)
        Handler.ftp_RETR = retr
    if args.slow_retr > 0:
        quick_retr = Handler.ftp_RETR

        def slow_retr(self, file):
            if not lock_path(file):
                time.sleep(args.slow_retr / 1000.0)
            return quick_retr(self, file)
        Handler.ftp_RETR = slow_retr
    for cmd in args.fail:
        setattr(Handler, "ftp_" + cmd.upper(),
                lambda self, *a: self.respond("550 Listing refused."))
    for cmd in args.refuse:
        setattr(Handler, "ftp_" + cmd.upper(),
                lambda self, *a: self.respond("502 Command not implemented."))

    original_stor = Handler.ftp_STOR

    def stor(self, file, mode="w"):
        if lock_path(file):
            return original_stor(self, file, mode)
        counts["stor"] += 1
        n = counts["stor"]
        if args.slow_stor > 0:
            time.sleep(args.slow_stor / 1000.0)
        if args.die_after_stor >= 0 and n > args.die_after_stor:
            os._exit(0)
        if args.full_after >= 0 and n > args.full_after:
            self.respond("552 Requested file action aborted. Exceeded storage allocation.")
            return None
        return original_stor(self, file, mode)
    Handler.ftp_STOR = stor

    class DyingFile:
        """An upload's file that ends the server after its first block."""
        def __init__(self, f):
            self._f = f

        def write(self, data):
            n = self._f.write(data)
            self._f.flush()
            os._exit(0)
            return n

        def __getattr__(self, name):
            return getattr(self._f, name)

    class DroppingFile:
        """An upload's file whose first block ends the connection."""
        def __init__(self, f, handler):
            self._f = f
            self._handler = handler

        def write(self, data):
            n = self._f.write(data)
            self._f.flush()
            self._handler.close()
            return n

        def __getattr__(self, name):
            return getattr(self._f, name)

    class FullDiskFile:
        """An upload's file on a disk that is full (or fills up)."""
        def __init__(self, f, room):
            self._f = f
            self._room = room

        def write(self, data):
            if self._room is not None and len(data) <= self._room:
                self._room -= len(data)
                return self._f.write(data)
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))

        def __getattr__(self, name):
            return getattr(self._f, name)

    cuts = {}
    for rule in args.cut_retr:
        name, n = rule.rsplit(":", 1)
        cuts[name] = int(n)
    hidden = set(args.hide)

    class DyingFS(AbstractedFS):
        def open(self, filename, mode):
            f = AbstractedFS.open(self, filename, mode)
            if "r" in mode and os.path.basename(filename) in cuts:
                head = f.read(cuts[os.path.basename(filename)])
                f.close()
                return io.BytesIO(head)
            if "w" not in mode or lock_path(filename):
                return f
            if args.die_inside_stor >= 0 and counts["stor"] > args.die_inside_stor:
                return DyingFile(f)
            if args.drop_inside_stor >= 0 and counts["stor"] == args.drop_inside_stor + 1:
                return DroppingFile(f, self.cmd_channel)
            if args.full_426_after >= 0 and counts["stor"] > args.full_426_after:
                return FullDiskFile(f, None)
            if args.quota >= 0:
                return FullDiskFile(f, max(0, args.quota - used_bytes()))
            return f

        def listdir(self, path):
            names = [n for n in AbstractedFS.listdir(self, path) if n not in hidden]
            if args.list_form == "blanks":
                names = [n + "  " for n in names]
            return names
    Handler.abstracted_fs = DyingFS
    # A cut file is served from memory, which sendfile() cannot send.
    Handler.use_sendfile = False
    if args.empty_listing:
        Handler.ftp_NLST = lambda self, path: self.respond("226 Transfer complete.")

    if args.list_form == "long":
        def nlst_long(self, path):
            try:
                names = list(self.run_as_current_user(self.fs.listdir, path))
            except OSError as err:
                self.respond("550 %s." % err.strerror)
                return None
            names.sort()
            data = b"".join(self.fs.format_list(path, names))
            self.push_dtp_data(data, cmd="NLST")
            return path
        Handler.ftp_NLST = nlst_long

    original_rnto = Handler.ftp_RNTO

    def rnto(self, path):
        if lock_path(path):
            return original_rnto(self, path)
        counts["rnto"] += 1
        if args.die_after_rnto >= 0 and counts["rnto"] > args.die_after_rnto:
            os._exit(0)
        return original_rnto(self, path)
    Handler.ftp_RNTO = rnto

    # Last, so a refusal comes before any other behaviour of the command.
    denied = {}
    for rule in args.deny:
        cmd, name = rule.split(":", 1)
        denied.setdefault(cmd.upper(), set()).add(name)
    for cmd, names in denied.items():
        def refusing(self, path, *rest, _names=names, _inner=getattr(Handler, "ftp_" + cmd)):
            if any(fnmatch.fnmatchcase(os.path.basename(path), n) for n in _names):
                self.respond("550 Permission denied.")
                return None
            return _inner(self, path, *rest)
        setattr(Handler, "ftp_" + cmd, refusing)

    for rule in args.lie_rnto:
        def lying_rnto(self, path, _name=rule, _inner=Handler.ftp_RNTO):
            if not fnmatch.fnmatchcase(os.path.basename(path), _name):
                return _inner(self, path)
            respond = self.respond
            self.respond = lambda *a, **k: None
            try:
                _inner(self, path)
            finally:
                self.respond = respond
            self.respond("550 Rename failed.")
            return None
        Handler.ftp_RNTO = lying_rnto

    hang_counts = {}
    for rule in args.hang_at:
        cmd, n = rule.split(":", 1)
        cmd = cmd.upper()

        def hanging(self, path, *rest, _cmd=cmd, _n=int(n), _inner=getattr(Handler, "ftp_" + cmd)):
            if not lock_path(path):
                hang_counts[_cmd] = hang_counts.get(_cmd, 0) + 1
                if hang_counts[_cmd] == _n + 1:
                    if args.hang_mark:
                        with open(args.hang_mark, "w") as mark:
                            mark.write(_cmd + " " + path + "\n")
                    return None
            return _inner(self, path, *rest)
        setattr(Handler, "ftp_" + cmd, hanging)

    logging.basicConfig(level=logging.WARNING)
    logging.getLogger('pyftpdlib').setLevel(logging.WARNING)
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(timeout=0.2)


if __name__ == "__main__":
    sys.exit(main())
