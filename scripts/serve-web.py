#!/usr/bin/env python3
"""Serves a built page folder on 127.0.0.1, as a static web host would.

Usage: serve-web.py FOLDER [PORT]    (PORT 0, or taken, means any free port)

Prints the address on the first line of its output, then serves until stopped. Every file is
sent with its type (.wasm as application/wasm, which browsers require to compile it while it
downloads) and revalidated on each visit, so that a new version is seen; requests from a
browser that asks for gzip get it, as a real host sends them. Each file is compressed once and
kept until it changes, as a host does that compresses ahead or caches what it compressed: the
page's first visit is then timed without a compression of the program on every request.
"""
import gzip
import http.server
import io
import os
import sys
import threading

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".html": "text/html; charset=utf-8",
    ".css": "text/css",
}
COMPRESSED = {".wasm", ".js", ".html", ".css", ".webmanifest", ".svg"}

_compressed = {}
_compressed_lock = threading.Lock()


def compressed(path):
    """The file gzip-compressed, made again only when the file has changed."""
    status = os.stat(path)
    key = (status.st_mtime_ns, status.st_size)
    with _compressed_lock:
        kept = _compressed.get(path)
        if kept is None or kept[0] != key:
            with open(path, "rb") as f:
                kept = (key, gzip.compress(f.read(), 6))
            _compressed[path] = kept
        return kept[1]


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    # As a host answers: in HTTP/1.0 a browser takes no ETag for a validator, so with no date of
    # change it kept none of the files, and the service worker's copies and every visit without
    # it downloaded each file again in full.
    protocol_version = "HTTP/1.1"

    _tag = None

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        if self._tag:
            self.send_header("ETag", self._tag)
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        gzipped = ("gzip" in self.headers.get("Accept-Encoding", "")
                   and os.path.splitext(path)[1] in COMPRESSED and os.path.isfile(path))
        # A browser that holds the file asks whether it changed, as it would of any host. The
        # answer goes by the file's exact change time and size: a date has whole seconds only,
        # and a file replaced within the second it was fetched would be taken as unchanged.
        del self.headers["If-Modified-Since"]
        self._tag = None
        if os.path.isfile(path):
            status = os.stat(path)
            self._tag = f'"{status.st_mtime_ns:x}-{status.st_size:x}{"-gzip" if gzipped else ""}"'
            if self._tag in self.headers.get("If-None-Match", ""):
                self.send_response(304)
                self.end_headers()
                return None
        if not gzipped:
            return super().send_head()
        body = compressed(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, format, *args):
        pass


def main():
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 0

    def handler(*args, **kwargs):
        return PageHandler(*args, directory=folder, **kwargs)

    try:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    except OSError:
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
