#!/usr/bin/python3
"""An FTP server on loopback for Vorlick's integration tests, built on pyftpdlib.

One user, one root folder. Options make the server refuse writes (or everything but uploads), slow its data connections down, or
enforce a storage quota (answered with 552 the way a full account on a hosting server answers). Every
command a client sends is appended to a log file, the password masked, so a test can read what the client
really said. Once the server listens it prints "LISTENING <port>" on its own line.
"""

import argparse
import ipaddress
import itertools
import logging
import os
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.ioloop import RetryError
from pyftpdlib.servers import FTPServer

LOOPBACK = ipaddress.ip_network("127.0.0.0/8")  # never anything else: the tests must not open a port to the network
WRITE_PERMISSIONS = "adfmwMT"
READ_PERMISSIONS = "elr"
UPLOAD_ONLY_PERMISSIONS = "elw"  # a drop box: files go in, nothing is read, deleted or renamed
QUOTA_REPLY = "552 Requested file action aborted. Exceeded storage allocation."


def folder_usage(root):
    total = 0
    for folder, _, files in os.walk(root):
        for name in files:
            try:
                total += os.lstat(os.path.join(folder, name)).st_size
            except OSError:
                pass  # removed while we walked: it holds nothing any more
    return total


class LockableAuthorizer(DummyAuthorizer):
    """Refuses every write while the lock file exists, so a test can take write access away mid-session."""

    write_lock = None

    def has_perm(self, username, perm, path=None):
        if perm in WRITE_PERMISSIONS and self.write_lock and os.path.exists(self.write_lock):
            return False
        return super().has_perm(username, perm, path)


class QuotaThrottledDTPHandler(ThrottledDTPHandler):
    """Data connection with an optional rate limit (both directions) and an optional storage quota."""

    quota = 0
    root = None

    def enable_receiving(self, type, cmd):
        # The target was opened (and so truncated) before this runs, so the usage excludes what it held.
        self._usage_before = folder_usage(self.root) if self.quota else 0
        super().enable_receiving(type, cmd)

    def handle_read(self):
        if not self.quota:
            return super().handle_read()
        try:
            chunk = self.recv(self.ac_in_buffer_size)
        except RetryError:
            return
        except socket.error:
            self.handle_error()
            return
        room = self.quota - self._usage_before - self.tot_bytes_received
        self.tot_bytes_received += len(chunk)
        if not chunk:
            self.transfer_finished = True
            return
        if len(chunk) > room:
            # Keep what fits, as a server whose disk fills up would, then refuse the rest.
            if room > 0:
                self.file_obj.write(chunk[:room])
            self._resp = (QUOTA_REPLY, logging.getLogger("pyftpdlib").info)
            self.close()
            return
        if self._data_wrapper is not None:
            chunk = self._data_wrapper(chunk)
        self.file_obj.write(chunk)

    # The base class binds the event to its own handle_read; ours must be the one called.
    handle_read_event = handle_read


class LoggingFTPHandler(FTPHandler):
    command_log = None
    sessions = itertools.count(1)

    def on_connect(self):
        self.session_number = next(self.sessions)

    def pre_process_command(self, line, cmd, arg):
        shown = "PASS ****" if cmd == "PASS" else line
        self.command_log.write("%d %s\n" % (getattr(self, "session_number", 0), shown))
        self.command_log.flush()
        super().pre_process_command(line, cmd, arg)


def loopback_address(text):
    try:
        address = ipaddress.ip_address(text)
    except ValueError:
        raise argparse.ArgumentTypeError("%r is no address" % text)
    if address not in LOOPBACK:
        raise argparse.ArgumentTypeError("%s is not a loopback address" % text)
    return str(address)


def parse_arguments(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", type=loopback_address, default="127.0.0.1", help="an address of 127.0.0.0/8")
    parser.add_argument("--port", type=int, default=0, help="port on that address, 0 for any free one")
    parser.add_argument("--root", required=True, help="folder the user logs into")
    parser.add_argument("--user", required=True)
    parser.add_argument("--password-file", required=True, help="file holding the password (not on the command line)")
    parser.add_argument("--command-log", required=True, help="file the received commands are appended to")
    parser.add_argument("--banner", default="Vorlick test server ready.")
    parser.add_argument("--readonly", action="store_true", help="the user may list and read, but not write")
    parser.add_argument("--upload-only", action="store_true",
                        help="the user may store files, but not read, delete or rename them")
    parser.add_argument("--write-lock", metavar="FILE", help="while FILE exists, the user may not write")
    parser.add_argument("--throttle", type=int, default=0, metavar="BYTES_PER_SEC",
                        help="limit each data connection to this rate in both directions")
    parser.add_argument("--quota", type=int, default=0, metavar="BYTES",
                        help="refuse with 552 an upload that would make the root folder hold more than this")
    parser.add_argument("--no-enter", action="append", default=[], metavar="FOLDER",
                        help="a folder below the root (relative, made when missing) that the user may list but not "
                        "enter (CWD gets 550)")
    return parser.parse_args(argv)


def main(argv):
    options = parse_arguments(argv)
    with open(options.password_file, encoding="utf-8") as password_file:
        password = password_file.read().rstrip("\n")

    # pyftpdlib's own log would go to stderr and say nothing the command log does not.
    logging.basicConfig(level=logging.ERROR)

    authorizer = LockableAuthorizer()
    authorizer.write_lock = options.write_lock
    if options.upload_only:
        permissions = UPLOAD_ONLY_PERMISSIONS
    elif options.readonly:
        permissions = READ_PERMISSIONS
    else:
        permissions = READ_PERMISSIONS + WRITE_PERMISSIONS
    authorizer.add_user(options.user, password, options.root, perm=permissions)
    for folder in options.no_enter:
        # pyftpdlib's per-folder rights, which want the folder to be there: it loses "e" (change into it), nothing
        # else.
        path = os.path.join(options.root, folder)
        os.makedirs(path, exist_ok=True)
        authorizer.override_perm(options.user, path, permissions.replace("e", ""), recursive=False)

    dtp_handler = QuotaThrottledDTPHandler
    dtp_handler.read_limit = options.throttle
    dtp_handler.write_limit = options.throttle
    dtp_handler.quota = options.quota
    dtp_handler.root = options.root

    handler = LoggingFTPHandler
    handler.authorizer = authorizer
    handler.dtp_handler = dtp_handler
    handler.banner = options.banner
    handler.command_log = open(options.command_log, "a", encoding="utf-8")
    # Tests try wrong passwords on purpose; a real server's pause would only slow them down.
    handler.auth_failed_timeout = 0

    server = FTPServer((options.host, options.port), handler)
    print("LISTENING %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main(sys.argv[1:])
