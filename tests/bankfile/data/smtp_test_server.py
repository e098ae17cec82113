"""A local SMTP server for the mail tests: AUTH LOGIN/PLAIN with one user,
optionally STARTTLS (required) with a given certificate. A wrong login is
answered 535, or with --hang-up-on-wrong-login the connection is closed
without a reply. Prints "READY <port>" once it listens; every connection's
EHLO/HELO is logged in <out>/connections.log and every message is written
to <out>/msgN.eml. Runs until its standard input closes."""
import argparse
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

ap = argparse.ArgumentParser()
ap.add_argument("--out", required=True)
ap.add_argument("--user", default="")
ap.add_argument("--password", default="")
ap.add_argument("--cert")
ap.add_argument("--key")
ap.add_argument("--hang-up-on-wrong-login", action="store_true")
a = ap.parse_args()


def log_connection(kind):
    with open(os.path.join(a.out, "connections.log"), "a") as f:
        f.write(kind + "\n")


class Handler:
    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        log_connection("EHLO")
        session.host_name = hostname
        return responses

    async def handle_DATA(self, server, session, envelope):
        n = len([x for x in os.listdir(a.out) if x.endswith(".eml")])
        tmp = os.path.join(a.out, "msg%d.tmp" % n)
        with open(tmp, "wb") as f:
            f.write(b"MAILFROM " + envelope.mail_from.encode() + b"\n")
            for r in envelope.rcpt_tos:
                f.write(b"RCPT " + r.encode() + b"\n")
            f.write(b"AUTH " + (b"yes" if session.authenticated else b"no") + b"\n")
            f.write(b"TLS " + (b"yes" if session.ssl else b"no") + b"\n\n")
            f.write(envelope.original_content or envelope.content)
        os.rename(tmp, os.path.join(a.out, "msg%d.eml" % n))
        return "250 OK"


def authenticate(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword)
          and auth_data.login == a.user.encode()
          and auth_data.password == a.password.encode())
    if not ok and a.hang_up_on_wrong_login:
        server.transport.close()
        return AuthResult(success=False, handled=True)
    # handled=False: aiosmtpd sends the 535 itself (with the default,
    # handled=True, it sends nothing and the client waits for a reply).
    return AuthResult(success=ok, handled=False)


s = socket.socket()
s.bind(("127.0.0.1", 0))
port = s.getsockname()[1]
s.close()

kw = dict(hostname="127.0.0.1", port=port, authenticator=authenticate, auth_require_tls=bool(a.cert))
if a.cert:
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(a.cert, a.key)
    kw.update(tls_context=ctx, require_starttls=True)
controller = Controller(Handler(), **kw)
controller.start()
print("READY %d" % port, flush=True)
sys.stdin.read()
controller.stop()
