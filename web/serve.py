#!/usr/bin/env python3
"""Serves the web build's folder over HTTP for playing and testing.

Prints one line "serving http://HOST:PORT/" once it listens (port 0 picks a
free one). Every response says no-cache, so a rebuilt page is never mixed
with an old program from the browser's cache.
"""

import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".json": "application/json",
        ".webmanifest": "application/manifest+json",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        # As some servers do (Apache's AddEncoding): the browser unpacks them.
        if self.server.label_gz and self.path.split("?")[0].endswith(".gz"):
            self.send_header("Content-Encoding", "gzip")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--dir", required=True)
    parser.add_argument("--verbose", action="store_true", help="log every request")
    parser.add_argument("--label-gz", action="store_true", help="send .gz files as gzip-encoded (for tests)")
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.dir)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler)
    server.verbose = args.verbose
    server.label_gz = args.label_gz
    host, port = server.server_address[:2]
    print("serving http://%s:%d/" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
