#!/usr/bin/env python3
"""Serves a built web game folder on this machine only (127.0.0.1).

    web/serve.py SITE_DIR [PORT]    PORT 0 (the default) picks a free one

Prints "serving http://127.0.0.1:PORT/" once it listens. Every answer says
"no-cache", so a rebuilt game is fetched again (the browser still revalidates
cheaply), and .wasm goes out as application/wasm, which streaming compilation
needs. No other site may show the page in a frame of its own: every answer
sends "Content-Security-Policy: frame-ancestors 'none'" (and the older
"X-Frame-Options: DENY"), which a <meta> tag in the page cannot set.
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Security-Policy", "frame-ancestors 'none'")
        self.send_header("X-Frame-Options", "DENY")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 0
    handler = functools.partial(Handler, directory=sys.argv[1])
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
