"""A mail server for tests: STARTTLS required before anything, AUTH required over TLS.

usage: smtp_server.py PORT CERT KEY USER PASSWORD FOLDER
With CERT "-" it offers no STARTTLS at all and takes AUTH and mail in clear.
Prints "ready" once it serves; each mail it takes becomes FOLDER/N.eml (first line the sender,
second the recipients, then the message as it came). Stops on SIGTERM.
"""
import signal
import ssl
import sys
import threading
import warnings
from pathlib import Path

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def main():
    warnings.simplefilter("ignore")  # the clear server's warning about AUTH without TLS is its purpose
    port, cert, key, user, password, folder = sys.argv[1:7]
    tls = cert != "-"
    context = None
    if tls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(cert, key)
    taken = []

    class Keeper:
        async def handle_DATA(self, server, session, envelope):
            taken.append(1)
            text = envelope.mail_from + "\n" + ",".join(envelope.rcpt_tos) + "\n"
            Path(folder, f"{len(taken)}.eml").write_bytes(text.encode() + envelope.original_content)
            return "250 OK"

    def check(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user and auth_data.password.decode() == password
        return AuthResult(success=ok, handled=False)

    controller = Controller(Keeper(), hostname="127.0.0.1", port=int(port), tls_context=context, require_starttls=tls,
                            auth_required=True, auth_require_tls=tls, authenticator=check)
    controller.start()
    print("ready", flush=True)
    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    stop.wait()
    controller.stop()


if __name__ == "__main__":
    main()
